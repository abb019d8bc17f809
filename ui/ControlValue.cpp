#include "ui/ControlValue.h"

#include <QSignalBlocker>

namespace ui {

bool SetText(QLineEdit* field, const QString& text) {
    if (field->text() == text)
        return false;
    field->setText(text);
    return true;
}

bool SetText(QPlainTextEdit* field, const QString& text) {
    if (field->toPlainText() == text)
        return false;
    field->setPlainText(text);
    return true;
}

bool SetChecked(QAbstractButton* button, bool checked) {
    if (button->isChecked() == checked)
        return false;
    button->setChecked(checked);
    return true;
}

bool SetIndex(QComboBox* list, int index) {
    if (index < -1 || index >= list->count())
        index = -1;
    if (list->currentIndex() == index)
        return false;
    list->setCurrentIndex(index);
    return true;
}

bool SetIndex(QListWidget* list, int index) {
    if (index < -1 || index >= list->count())
        index = -1;
    if (list->currentRow() == index)
        return false;
    list->setCurrentRow(index);
    return true;
}

bool SetIndexByText(QComboBox* list, const QString& text) {
    return SetIndex(list, list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Adding items is no change of the shown value: the list shows nothing before and after.
void FillItems(QComboBox* list, const QStringList& items) {
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
}

void FillItems(QListWidget* list, const QStringList& items) {
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentRow(-1);
}

void OnOptionChosen(QButtonGroup* group, QObject* context, std::function<void(int)> handler) {
    QObject::connect(group, &QButtonGroup::idToggled, context,
                     [handler = std::move(handler)](int id, bool on) {
                         if (on)
                             handler(id);
                     });
}

}  // namespace ui
