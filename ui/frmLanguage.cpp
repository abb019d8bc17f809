/*
 * Shows a modal list of languages (the built-in English first, then each readable ".wlf" file in
 * the program folder whose [Language] section has a Name) and shows the chosen file's name, author
 * and web address beneath it. Each list row stores the index of its Entry in mEntries, so the
 * details and the saved choice are found through that index and not through the row's position.
 * The constructor builds the widgets first, then localizes the captions, then fills the list.
 * While the list is being filled, mblnLoading keeps the selection handler from running; one call
 * at the end shows the preselected row. OK writes the chosen entry's base name as the stored
 * language.
 */
#include "ui/frmLanguage.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/clsLocalization.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/FormSupport.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Shell.h"
#include "winsys/Text.h"

namespace ui {

namespace {

// Serves as the first caption of labels 5 and 6 and as the default for missing Author and
// AuthorURL keys; NotProvided treats this exact text like blank text, so a file that writes it
// also shows grey.
constexpr const char* kNotProvided = "Not Provided";
constexpr const char* kMakerHomePage = "http://www.kexlor.com/";

// Goes through unsigned char so bytes above 127 never reach tolower as negative values; used to
// compare file names without case, e.g. "French.WLF" becomes "french.wlf".
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ReadLanguageKey(const std::string& file, const char* key, const char* defaultValue) {
    // Zero-filled, so the text is read up to its first null even when the call writes nothing.
    char buffer[255] = {};
    winsys::GetPrivateProfileStringA("Language", key, defaultValue, buffer, sizeof buffer,
                                     file.c_str());
    return std::string(buffer);
}

bool NotProvided(const std::string& text) {
    // True for empty or all-space text or exactly kNotProvided: "   " gives true, " x" gives
    // false.
    return text.find_first_not_of(' ') == std::string::npos || text == kNotProvided;
}

// The pointing hand over the web address: 32 x 32, hot spot at the fingertip.
QCursor HandPointer() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // The half-pixel offsets put the one-pixel pen on whole pixels, so the antialiased outline
    // stays sharp.
    painter.drawRoundedRect(QRectF(9.5, 1.5, 5, 16), 2, 2);    // the finger
    painter.drawRoundedRect(QRectF(7.5, 13.5, 16, 14), 4, 4);  // the hand
    return QCursor(picture, 12, 1);
}

// Label 5 or 6: grey when nothing was provided.
void ShowGrey(QLabel* label, bool grey, const QColor& other) {
    // Changes only WindowText on a copy of the label's own palette; the grey is the style's
    // disabled text colour for that label.
    QPalette palette = label->palette();
    const QColor greyText =
        QApplication::palette(label).color(QPalette::Disabled, QPalette::WindowText);
    palette.setColor(QPalette::WindowText, grey ? greyText : other);
    label->setPalette(palette);
}

}  // namespace

frmLanguage::frmLanguage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLanguage"));
    setWindowTitle(QStringLiteral("Language Options"));
    setModal(true);

    // By index: 0 the prompt, 1 to 3 the field names, 4 the file name (empty until a row is
    // chosen), 5 and 6 author and web address.
    const char* const captions[7] = {
        "Select the desired language from the list below and click OK to make it the "
        "default language.",
        "Filename:",
        "Author:",
        "Web Site:",
        "",
        kNotProvided,
        kNotProvided};
    for (int i = 0; i < 7; ++i) {
        auto* label = NewLabel(QString::fromLatin1(captions[i]), this);
        label->setObjectName(ArrayName(QStringLiteral("lblLabel"), i));
        mlblLabel.push_back(label);
    }
    mlblLabel[0]->setWordWrap(true);
    ShowGrey(mlblLabel[5], true, Qt::black);
    ShowGrey(mlblLabel[6], true, Qt::black);
    // QLabel has no click signal; the filter turns a mouse release on label 6 into
    // lblLabel6_Click.
    mlblLabel[6]->installEventFilter(this);

    mlstLanguage = new QListWidget(this);
    mlstLanguage->setObjectName(QStringLiteral("lstLanguage"));

    const char* const buttons[3] = {"OK", "Cancel", "&Help"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(buttons[i]), this);
        button->setObjectName(ArrayName(QStringLiteral("cmdButton"), i));
        // Each button passes its own index: 0 OK, 1 Cancel, 2 Help.
        connect(button, &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
        mcmdButton.push_back(button);
    }
    mcmdButton[0]->setDefault(true);

    // Row r pairs label 1+r with label 4+r, so each field name sits beside its value; column 1
    // stretches to take the spare width.
    auto* details = new QGridLayout;
    for (int row = 0; row < 3; ++row) {
        details->addWidget(mlblLabel[static_cast<std::size_t>(1 + row)], row, 0);
        details->addWidget(mlblLabel[static_cast<std::size_t>(4 + row)], row, 1);
    }
    details->setColumnStretch(1, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (QPushButton* button : mcmdButton)
        buttonRow->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mlblLabel[0]);
    layout->addWidget(mlstLanguage, 1);
    layout->addLayout(details);
    layout->addLayout(buttonRow);
    resize(420, 320);

    // The chosen row is the selected one: a list that takes the focus makes its first row
    // current without choosing it.
    connect(mlstLanguage, &QListWidget::itemSelectionChanged, this,
            [this] { lstLanguage_Click(); });

    LocalizeForm();
    FillLanguageList();
    // Set after filling, so Cancelled() reports true until OK is clicked.
    mblnCancelled = true;
}

void frmLanguage::LocalizeForm() {
    namespace loc = platform::modLocalization;
    LocalizableObject form(this);
    loc::SetControlCaption(form, 11, "WindowTitles", "");
    // The LocalizableObject wrappers live only for this call: the unique_ptr vector owns them, and
    // the raw-pointer vector is what SetControlArrayCaption takes.
    auto localize = [](const auto& widgets, const char* section, const char* prefix) {
        std::vector<std::unique_ptr<LocalizableObject>> items;
        std::vector<platform::ILocalizableControl*> controls;
        for (QObject* widget : widgets) {
            items.push_back(std::make_unique<LocalizableObject>(widget));
            controls.push_back(items.back().get());
        }
        loc::SetControlArrayCaption(controls, section, prefix, false);
    };
    localize(mcmdButton, "Buttons", "");
    localize(mlblLabel, "Labels", "Language");
}

void frmLanguage::FillLanguageList() {
    // setCurrentItem inside addRow fires itemSelectionChanged; this flag makes lstLanguage_Click
    // return early until the list is complete.
    mblnLoading = true;
    // Defaults to "en-US", so on a first run the built-in English row is the one selected.
    mstrStoredLanguage =
        platform::modUtilities::GetRegSetting("Wendaro", "UserInfo", "Language", "en-US");
    mlstLanguage->clear();
    mEntries.clear();

    auto addRow = [this](const std::string& name, Entry entry, bool selected) {
        auto* row = new QListWidgetItem(ToQString(name));
        // The index is the entry's future position, since the entry is pushed just after: the
        // first row gets 0, the next 1.
        row->setData(Qt::UserRole, static_cast<int>(mEntries.size()));
        mlstLanguage->addItem(row);
        mEntries.push_back(std::move(entry));
        if (selected)
            mlstLanguage->setCurrentItem(row);
    };
    // English is matched against the stored language exactly and with case, whereas files are
    // matched without case.
    addRow("English (United States)", {"en-US", "Kexlor Technologies, LLC", kMakerHomePage},
           mstrStoredLanguage == "en-US");

    namespace fs = std::filesystem;
    std::error_code error;
    const std::string folder = winsys::AppPath();
    // The first error ends the listing quietly; a folder that cannot be read leaves English alone
    // in the list.
    for (fs::directory_iterator it(winsys::ResolvePath(folder), error), end; !error && it != end;
         it.increment(error)) {
        // The language files are read through the machine, which names them in its own
        // text; a name with a character outside the code page is none it could read.
        const std::optional<std::string> ansiName =
            winsys::AnsiFromHostName(it->path().filename().native());
        if (!ansiName)
            continue;
        const std::string& fileName = *ansiName;
        const std::string lower = Lower(fileName);
        const std::string file = folder + "/" + fileName;
        // Skips names shorter than ".wlf", other extensions, "en-us.wlf" in any case (English
        // already has its row) and files that are not readable language files.
        if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".wlf") != 0 ||
            lower == "en-us.wlf" || !platform::clsLocalization::IsReadableLanguageFile(file))
            continue;
        const std::string name = ReadLanguageKey(file, "Name", "");
        // A file without a Name key is not listed.
        if (name.empty())
            continue;
        // Drops the four-character extension but keeps the case: "French.wlf" gives "French",
        // which is the text OK stores.
        Entry entry{fileName.substr(0, fileName.size() - 4),
                    ReadLanguageKey(file, "Author", kNotProvided),
                    ReadLanguageKey(file, "AuthorURL", kNotProvided)};
        // Selected when the name equals the stored language plus ".wlf" without case: a stored
        // "fr-FR" selects "FR-fr.WLF".
        addRow(platform::modUtilities::TrimNull(name), std::move(entry),
               lower == Lower(mstrStoredLanguage + ".wlf"));
    }
    mblnLoading = false;
    // Shows the preselected row once; when no row matched the stored language, nothing is selected
    // and the labels keep their first captions.
    lstLanguage_Click();
}

QListWidgetItem* frmLanguage::ChosenRow() const {
    const QList<QListWidgetItem*> selected = mlstLanguage->selectedItems();
    // Null when nothing is selected; with more than one selected item, the first one listed is
    // used.
    return selected.isEmpty() ? nullptr : selected.front();
}

void frmLanguage::lstLanguage_Click() {
    QListWidgetItem* row = ChosenRow();
    if (row == nullptr || mblnLoading)
        return;
    // Looks up the entry through the index that addRow stored in the row.
    const Entry& entry = mEntries[static_cast<std::size_t>(row->data(Qt::UserRole).toInt())];
    mlblLabel[4]->setText(ToQString(entry.baseName + ".wlf"));
    mlblLabel[5]->setText(ToQString(entry.author));
    mlblLabel[6]->setText(ToQString(entry.webAddress));
    ShowGrey(mlblLabel[5], NotProvided(entry.author), Qt::black);
    // The address works as a link only when it is neither blank nor kNotProvided; it shows blue
    // with the hand cursor when active and grey with the default cursor when not.
    mblnLinkActive = !NotProvided(entry.webAddress);
    ShowGrey(mlblLabel[6], !mblnLinkActive, QColor(0, 0, 255));
    if (mblnLinkActive)
        mlblLabel[6]->setCursor(HandPointer());
    else
        mlblLabel[6]->unsetCursor();
}

void frmLanguage::lblLabel6_Click() {
    // A greyed address does nothing when clicked; otherwise the label's own text is handed to the
    // shell, and the result of that call is ignored.
    if (!mblnLinkActive)
        return;
    (void)winsys::ShellExecuteA(0, nullptr, FromQString(mlblLabel[6]->text()).c_str(), nullptr,
                                "c:\\", winsys::SW_SHOWNORMAL);
}

bool frmLanguage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mlblLabel[6] && event->type() == QEvent::MouseButtonRelease)
        lblLabel6_Click();
    // Always passes the event on, so label 6 keeps its normal handling after the click.
    return QDialog::eventFilter(watched, event);
}

void frmLanguage::cmdButton_Click(int index) {
    switch (index) {
        case 0: {
            QListWidgetItem* row = ChosenRow();
            // Without a chosen row the stored language stays, as after Cancel.
            if (row == nullptr) {
                mblnCancelled = true;
                reject();
                return;
            }
            // The stored value is the base name without ".wlf", e.g. "French".
            const Entry& entry =
                mEntries[static_cast<std::size_t>(row->data(Qt::UserRole).toInt())];
            (void)platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language",
                                                         entry.baseName);
            mblnCancelled = false;
            accept();
            return;
        }
        case 1:
            mblnCancelled = true;
            reject();
            return;
        case 2:
            // Help leaves the dialog open and does not change mblnCancelled.
            platform::modUtilities::ShowHelpTopic(0, 125);
            return;
        default:
            return;
    }
}

}  // namespace ui
