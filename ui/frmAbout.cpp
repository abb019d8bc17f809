/*
 * Builds the About dialog in code: eight labels in an array, an OK button and a framed layout,
 * then fills in captions, version, title and link addresses in Form_Load. Each link label has this
 * dialog as its event filter. A left-button release on a label in the array goes to
 * lblLabel_Click, which acts only for the two link indices. ShowModeless keeps a single unowned
 * instance through a static guarded pointer.
 */
#include "ui/frmAbout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/modLocalization.h"
#include "ui/AnsiText.h"
#include "ui/FormSupport.h"
#include "winsys/Application.h"
#include "winsys/Shell.h"

namespace ui {

namespace {

// Indices into mLabels; labels 0 and 1 hold the notices, placed last in the frame below the
// product and maker texts and links.
constexpr int kVersionLabel = 7;
constexpr int kTitleLabel = 6;
constexpr int kProductText = 3;
constexpr int kProductLink = 4;
constexpr int kMakerText = 2;
constexpr int kMakerLink = 5;

std::string PlainVersion() {
    // Joins major, minor and revision with dots, so 4, 1 and 1 give "4.1.1"; the same text tags
    // the link query.
    return std::to_string(winsys::AppMajor()) + "." + std::to_string(winsys::AppMinor()) + "." +
           std::to_string(winsys::AppRevision());
}

}  // namespace

std::string frmAbout::VersionText() {
    return "Version " + PlainVersion() + " - BETA RELEASE 2";
}

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Wendaro"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    // Taken from the style at 32 pixels, and the label is fixed at that size so the title row does
    // not stretch it.
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    picture->setFixedSize(32, 32);

    for (int i = 0; i < static_cast<int>(mLabels.size()); ++i) {
        auto* label = NewLabel(QString(), this);
        label->setObjectName(ArrayName(QStringLiteral("lblLabel"), i));
        mLabels[static_cast<std::size_t>(i)] = label;
    }
    lblLabel(0)->setText(QStringLiteral("Wendaro is free software for private use."));
    lblLabel(1)->setText(QStringLiteral("All rights reserved."));
    lblLabel(0)->setWordWrap(true);
    for (int link : {kProductLink, kMakerLink}) {
        QLabel* label = lblLabel(link);
        label->setStyleSheet(QStringLiteral("color: blue;"));
        label->setCursor(Qt::PointingHandCursor);
        // QLabel has no click signal, so clicks reach lblLabel_Click only through this filter.
        label->installEventFilter(this);
    }

    mOK = new QPushButton(QStringLiteral("OK"), this);
    mOK->setObjectName(ArrayName(QStringLiteral("cmdButton"), 0));
    mOK->setDefault(true);
    mOK->setAutoDefault(true);
    connect(mOK, &QPushButton::clicked, this, [this] { cmdButton_Click(0); });

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraFrame"));
    auto* frameLayout = new QVBoxLayout(frame);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(picture);
    auto* titleColumn = new QVBoxLayout;
    titleColumn->addWidget(lblLabel(kTitleLabel));
    titleColumn->addWidget(lblLabel(kVersionLabel));
    titleRow->addLayout(titleColumn, 1);
    frameLayout->addLayout(titleRow);
    for (int i : {kProductText, kProductLink, kMakerText, kMakerLink, 0, 1})
        frameLayout->addWidget(lblLabel(i));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // Must follow the label loop: before it, the array holds null pointers that setText would
    // dereference.
    Form_Load();
}

frmAbout* frmAbout::ShowModeless() {
    // The QPointer turns null once WA_DeleteOnClose deletes the window, so the next call builds a
    // fresh one. While the window lives, calls only show, raise and activate it.
    static QPointer<frmAbout> open;
    if (open.isNull()) {
        open = new frmAbout(nullptr);
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setModal(false);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open.data();
}

void frmAbout::Form_Load() {
    HourglassGuard hourglass;
    LocalizeForm();
    lblLabel(kVersionLabel)->setText(ToQString(VersionText()));
    lblLabel(kTitleLabel)->setText(ToQString(winsys::AppTitle()));
    // The link labels hold the bare address; lblLabel_Click reads it back from the text, so
    // changing this text changes the target.
    lblLabel(kProductLink)->setText(ToQString(kProductSiteAddress));
    lblLabel(kMakerLink)->setText(ToQString(kMakerSiteAddress));
}

void frmAbout::LocalizeForm() {
    using namespace platform::modLocalization;
    LocalizableObject window(this);
    SetControlCaption(window, 0, "WindowTitles", "", "Wendaro");
    lblLabel(kProductText)->setText(ToQString(GetMessageText(61)));
    lblLabel(kMakerText)->setText(ToQString(GetMessageText(62)));
    LocalizableObject ok(mOK);
    SetControlCaption(ok, 0, "Buttons", "");
    // The two notices, from [Labels] under the prefix "About".
    LocalizableObject notice(lblLabel(0));
    LocalizableObject rights(lblLabel(1));
    SetControlArrayCaption({&notice, &rights}, "Labels", "About", false);
}

void frmAbout::cmdButton_Click(int index) {
    if (index == 0)
        accept();
}

void frmAbout::lblLabel_Click(int index) {
    if (index != kProductLink && index != kMakerLink)
        return;
    // With version 4.1.1, the link opens its address followed by "?src=App:4.1.1"; the shell
    // call's result is not checked.
    const std::string target = FromQString(lblLabel(index)->text()) + "?src=App:" + PlainVersion();
    winsys::ShellExecuteA(0, nullptr, target.c_str(), nullptr, "c:\\", winsys::SW_SHOWNORMAL);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < static_cast<int>(mLabels.size()); ++i) {
            if (watched == mLabels[static_cast<std::size_t>(i)]) {
                lblLabel_Click(i);
                // Returning true consumes the release. Other events, and events on objects that
                // are not labels, go on to QDialog.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui
