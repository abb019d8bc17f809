#pragma once
// The toolkit's message box behind platform::IMessageBox. Without a display the question is
// written to standard error (title and text) and the default button answers it, so a hidden
// or offscreen run never waits for a person.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/MessageBox.h"

namespace ui {

// True when no person can see a window: Qt runs on the offscreen or minimal platform.
bool IsHeadless();

// Before the QApplication is made: without DISPLAY and WAYLAND_DISPLAY (and no platform
// named by the user) the programs run on Qt's offscreen platform.
void ChooseQtPlatform();

class FontConfigurationPreload;

// Every change the programs make to their own environment, made first thing in main while the
// process has one thread: a setenv or unsetenv while another thread reads the environment can
// free what that thread is reading (the font configuration's thread reads variables throughout).
// It sets the user's locale as the QApplication will, chooses the Qt platform
// (ChooseQtPlatform), and chooses Qt's own event loop instead of GLib's. GLib's
// loop makes a system call for every event posted to it, and building the main window posts
// some hundreds; Qt's makes one until the loop runs. The programs need no GLib loop: they have
// no GLib sources, and their file dialogs are Qt's. Qt reads that choice from QT_NO_GLIB when
// the QApplication is made; Release takes it back, once the preload's thread is over, so that
// programs started from here choose for themselves. A value the user set already stands.
class QtStartEnvironment {
public:
    QtStartEnvironment();
    ~QtStartEnvironment() { TakeBack(); }
    QtStartEnvironment(const QtStartEnvironment&) = delete;
    QtStartEnvironment& operator=(const QtStartEnvironment&) = delete;
    // Waits for `preload` (started from this environment), then takes the choice back.
    void Release(FontConfigurationPreload& preload);

private:
    void TakeBack();
    bool set_ = false;
};

class QtMessageBox : public platform::IMessageBox {
public:
    // `owner` (may be null) is the window the box is modal to when no window of the program
    // is active.
    explicit QtMessageBox(QWidget* owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }
    int Show(const std::string& prompt, int buttons, const std::string& title) override;
    // The box Show opens where a person can answer: the text as it stands, with the buttons,
    // the default and the Escape button of `buttons`, owned as Owner() says.
    std::unique_ptr<QMessageBox> MakeBox(const std::string& prompt, int buttons,
                                         const std::string& title) const;
    // The window a box opened now belongs to: the active modal dialog, else the active
    // window, else the given owner. A box so owned stays above its owner, even above a
    // dialog that stays on top of all others.
    QWidget* Owner() const;

private:
    QPointer<QWidget> owner_;
};

// Installs a QtMessageBox for its lifetime and puts back the previous service afterwards.
class ScopedQtMessageBox {
public:
    explicit ScopedQtMessageBox(QWidget* owner = nullptr);
    ~ScopedQtMessageBox();
    ScopedQtMessageBox(const ScopedQtMessageBox&) = delete;
    ScopedQtMessageBox& operator=(const ScopedQtMessageBox&) = delete;
    QtMessageBox& Get() { return box_; }

private:
    QtMessageBox box_;
    platform::IMessageBox* previous_;
};

}  // namespace ui
