#pragma once
// Small pieces every form uses: the hourglass guard, field colours that follow the enabled
// state, control names of control arrays, What's This topics, and the localization
// adapters that let clsLocalization set captions of Qt widgets, actions and menus.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>
#include <string>

#include "platform/clsLocalization.h"

namespace ui {

// The hourglass pointer for the guard's lifetime; every path, an error included, restores
// the pointer.
class HourglassGuard {
public:
    HourglassGuard() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassGuard() { QApplication::restoreOverrideCursor(); }
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;
};

// Enables or disables a field. From then on the field shows the palette's base colour while
// it is enabled and the button colour while it is disabled, however its state changes later.
void SetFieldEnabled(QWidget* field, bool enabled);

// A list of names that come from outside the program (dial-up entries, adapters, printers,
// profiles): it asks for room for ten characters and takes the width its form's layout gives
// it, never that of its longest entry, so that a long name cannot make the form wider than
// the screen. A longer entry shows cut in the closed list.
// The hint is worked out here rather than with Qt's size-adjust setters, which build the
// list's popup at once: forms that are never shown (hidden runs) would pay for it.
class NameList : public QComboBox {
public:
    explicit NameList(QWidget* parent = nullptr) : QComboBox(parent) {}
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// Whether the control itself is enabled: the state its own setEnabled gave it. Qt's isEnabled()
// is false as well while its frame, tab page or window is disabled, which says nothing about
// the value the control stands for.
bool IsOwnEnabled(const QWidget* control);

// "name(index)": the object name of a member of a control array.
QString ArrayName(const QString& name, int index);

// A label that shows its text as it stands: a file name or a caption with "<b>" or "&lt;" in it
// is never read as markup, as a window's label never reads it.
QLabel* NewLabel(const QString& text, QWidget* parent);

// A text a menu item or a frame's title shows as it stands (a file name, an add-in's name):
// each "&", which would otherwise mark the access key, doubled.
QString LiteralMenuText(QString text);

// Splits an object name into name and index (index 0 for a control in no array).
void SplitArrayName(const QString& objectName, QString* name, int* index);

// The help topic number a control opens in What's This mode.
void SetHelpTopic(QWidget* control, int topic);
int HelpTopic(const QWidget* control);

// A form localized again (another language chosen) starts from its design captions: the
// first call remembers the object's caption (and an action's tool tip) as designed, every
// later call puts them back, so that what the new language file leaves out shows the design
// text rather than the last language's.
void RestoreDesignCaption(QObject* object);

// A widget, action or menu as clsLocalization sees it: the caption is a window's title, a
// button's or label's or action's text, a menu's title, a group box's title.
class LocalizableObject : public platform::ILocalizableControl {
public:
    explicit LocalizableObject(QObject* object) : object_(object) {}
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    std::string Name() const override;
    int Index() const override;
    QObject* Object() const { return object_; }

private:
    QObject* object_;
};

}  // namespace ui
