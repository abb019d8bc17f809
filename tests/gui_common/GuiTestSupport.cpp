#include "GuiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

namespace gui_testing {

bool IsUsable(const QWidget* widget) {
    return widget != nullptr && widget->isVisible() && widget->isEnabled();
}

bool TriggerAction(QWidget* window, const QString& actionName) {
    auto* action = Find<QAction>(window, actionName);
    if (action == nullptr)
        return false;
    if (!action->isEnabled() || !action->isVisible()) {
        ADD_FAILURE() << "action " << actionName.toStdString() << " is disabled or hidden";
        return false;
    }
    // A person reaches an action through a visible menu or toolbar that holds it.
    bool reachable = false;
    for (QObject* holder : action->associatedObjects()) {
        if (auto* widget = qobject_cast<QWidget*>(holder)) {
            if (widget->isEnabled())
                reachable = true;
        }
    }
    if (!reachable) {
        ADD_FAILURE() << "action " << actionName.toStdString()
                      << " is in no enabled menu or toolbar";
        return false;
    }
    action->trigger();
    return true;
}

bool Click(QWidget* root, const QString& buttonName) {
    auto* button = Find<QAbstractButton>(root, buttonName);
    if (button == nullptr)
        return false;
    if (!IsUsable(button)) {
        ADD_FAILURE() << "button " << buttonName.toStdString() << " is hidden or disabled";
        return false;
    }
    // A check box or option button reacts only on its box and caption, which need not
    // reach the middle of a widget stretched over a wide layout cell.
    QPoint where = button->rect().center();
    if (qobject_cast<QCheckBox*>(button) != nullptr ||
        qobject_cast<QRadioButton*>(button) != nullptr)
        where.setX(qMin(where.x(), 6));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
    return true;
}

bool Type(QWidget* root, const QString& fieldName, const QString& text) {
    auto* field = Find<QLineEdit>(root, fieldName);
    if (field == nullptr)
        return false;
    if (!IsUsable(field)) {
        ADD_FAILURE() << "field " << fieldName.toStdString() << " is hidden or disabled";
        return false;
    }
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, text);
    }
    return true;
}

ScriptedDialogRunner::ScriptedDialogRunner() : previous_(ui::SetDialogRunner(this)) {}

ScriptedDialogRunner::~ScriptedDialogRunner() {
    ui::SetDialogRunner(previous_);
}

int ScriptedDialogRunner::Run(QDialog& dialog) {
    shown_.push_back(dialog.objectName().toStdString());
    if (steps_.empty()) {
        if (!AllowUnexpected)
            ADD_FAILURE() << "unexpected dialog " << shown_.back();
        return ui::TakeHeadlessDefault(dialog);
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QApplication::processEvents();
    step(dialog);
    // A step that left the dialog open cancels it, as closing its window would.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

}  // namespace gui_testing
