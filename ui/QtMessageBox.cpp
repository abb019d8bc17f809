/*
 * Puts a Qt message box behind the platform's message box service and prepares the environment
 * before the QApplication exists. QtStartEnvironment runs first and sets the locale, the Qt
 * platform and QT_NO_GLIB. Show either answers on standard error when headless, or builds a box
 * with MakeBox, mapping the vb button and icon codes to Qt's and the pressed button back to its
 * answer. ScopedQtMessageBox swaps the service in for its lifetime.
 */
#include "ui/QtMessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "ui/AnsiText.h"
#include "ui/FontPreload.h"
#include "winsys/ApplyLock.h"
#include "winsys/Text.h"

namespace ui {

using namespace platform;

bool IsHeadless() {
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

void ChooseQtPlatform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QtStartEnvironment::QtStartEnvironment() {
    // The QApplication sets the user's locale; set here, its later call changes nothing that
    // the font configuration's thread reads (numbers in the configuration files).
    std::setlocale(LC_ALL, "");
    ChooseQtPlatform();
    if (qEnvironmentVariableIsSet("QT_NO_GLIB"))
        return;
    // set_ records whether this object wrote the variable, so TakeBack removes only its own value
    // and leaves one the user set.
    set_ = qputenv("QT_NO_GLIB", "1");
}

void QtStartEnvironment::Release(FontConfigurationPreload& preload) {
    // The preload's thread must be over before qunsetenv, which can free environment memory that
    // thread is still reading.
    preload.Wait();
    TakeBack();
}

void QtStartEnvironment::TakeBack() {
    if (set_)
        qunsetenv("QT_NO_GLIB");
    // Cleared so the destructor's TakeBack after a Release does nothing.
    set_ = false;
}

namespace {

struct ButtonSpec {
    int answer;
    QMessageBox::StandardButton button;
};

std::vector<ButtonSpec> ButtonsOf(int buttons) {
    // The low four bits pick the button set; any value outside the five listed gives OK alone.
    switch (buttons & 0x0F) {
        case vbOKCancel:
            return {{vbOK, QMessageBox::Ok}, {vbCancel, QMessageBox::Cancel}};
        case vbAbortRetryIgnore:
            return {{vbAbort, QMessageBox::Abort},
                    {vbRetry, QMessageBox::Retry},
                    {vbIgnore, QMessageBox::Ignore}};
        case vbYesNoCancel:
            return {{vbYes, QMessageBox::Yes},
                    {vbNo, QMessageBox::No},
                    {vbCancel, QMessageBox::Cancel}};
        case vbYesNo:
            return {{vbYes, QMessageBox::Yes}, {vbNo, QMessageBox::No}};
        case vbRetryCancel:
            return {{vbRetry, QMessageBox::Retry}, {vbCancel, QMessageBox::Cancel}};
        default:
            return {{vbOK, QMessageBox::Ok}};
    }
}

QMessageBox::Icon IconOf(int buttons) {
    // These bits pick the icon; an unmatched combination shows none.
    switch (buttons & 0x70) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbQuestion:
            return QMessageBox::Question;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int QtMessageBox::Show(const std::string& prompt, int buttons, const std::string& title) {
    if (IsHeadless()) {
        std::cerr << winsys::AnsiToUtf8(title) << ": " << winsys::AnsiToUtf8(prompt) << '\n';
        return DefaultAnswer(buttons);
    }
    const std::unique_ptr<QMessageBox> box = MakeBox(prompt, buttons, title);
    // Another program's apply does not wait for the person to answer.
    const winsys::ApplyLockPause pause;
    // A pressed value that matches no spec falls back to DefaultAnswer below.
    const auto chosen = static_cast<QMessageBox::StandardButton>(box->exec());
    for (const ButtonSpec& spec : ButtonsOf(buttons)) {
        if (spec.button == chosen)
            return spec.answer;
    }
    return DefaultAnswer(buttons);
}

std::unique_ptr<QMessageBox> QtMessageBox::MakeBox(const std::string& prompt, int buttons,
                                                   const std::string& title) const {
    // The box starts with no buttons, and all of them come from ButtonsOf, the same list Show maps
    // the result back through.
    auto box = std::make_unique<QMessageBox>(IconOf(buttons), ToQString(title), QString(),
                                             QMessageBox::NoButton, Owner());
    // A file name with "<b>" in it is shown as it stands, as Windows shows it.
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(prompt));
    const std::vector<ButtonSpec> specs = ButtonsOf(buttons);
    for (const ButtonSpec& spec : specs)
        box->addButton(spec.button);
    // The default button is the one whose answer equals DefaultAnswer(buttons), the same answer a
    // headless run returns.
    const int answerForDefault = DefaultAnswer(buttons);
    for (const ButtonSpec& spec : specs) {
        if (spec.answer == answerForDefault)
            box->setDefaultButton(spec.button);
    }
    // Escape answers Cancel where there is one, else the only button.
    for (const ButtonSpec& spec : specs) {
        // With OK alone, Escape answers OK. Yes/No and Abort/Retry/Ignore have no Cancel and more
        // than one button, so they get no Escape button.
        if (spec.answer == vbCancel || specs.size() == 1)
            box->setEscapeButton(spec.button);
    }
    return box;
}

QWidget* QtMessageBox::Owner() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // owner_ is a QPointer, so a deleted owner yields null and the box opens without an owner.
    return owner_.data();
}

ScopedQtMessageBox::ScopedQtMessageBox(QWidget* owner)
    : box_(owner), previous_(SetMessageBoxService(&box_)) {}

ScopedQtMessageBox::~ScopedQtMessageBox() {
    SetMessageBoxService(previous_);
}

}  // namespace ui
