#include "ui/ControlValue.h"

#include <QSignalBlocker>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "ui/AnsiText.h"

namespace ui {

namespace {

class AnsiTextValidator : public QValidator {
public:
    AnsiTextValidator(QLineEdit* field, int limit)
        : QValidator(field), field_(field), limit_(limit) {}
    State validate(QString& input, int& position) const override {
        if (limit_ > 0 && input.size() > limit_ && input.size() >= field_->text().size())
            return Invalid;
        const QString ansi = ToQString(FromQString(input));
        if (ansi != input) {
            // A pair of surrogates becomes one "?": the caret stays after what was typed.
            position -= static_cast<int>(input.size() - ansi.size());
            position = std::clamp(position, 0, static_cast<int>(ansi.size()));
            input = ansi;
        }
        return Acceptable;
    }

private:
    QLineEdit* field_;
    int limit_;
};

}  // namespace

void KeepAnsiText(QLineEdit* field, int limit) {
    field->setValidator(new AnsiTextValidator(field, limit));
}

bool SetText(QLineEdit* field, const QString& text) {
    if (field->text() == text)
        return false;
    // A value put into a box without a length of its own is shown and kept whole, however
    // long: past Qt's default length (32,767 characters) it would be cut, and the edit
    // handler would store the cut text. Raised only when needed, as the change costs the box
    // a layout. A box given a length of its own keeps cutting to it.
    constexpr int kQtDefaultLength = 32767;
    if (text.size() > field->maxLength() && field->maxLength() == kQtDefaultLength)
        field->setMaxLength(std::numeric_limits<int>::max());
    // The box shows the text cut to its length. Where it shows that cut text already, Qt sees
    // no change, and the handler would leave the longer text where the box's value is kept:
    // the box is emptied quietly first, so that the cut text is reported as the change.
    if (text.size() > field->maxLength() && field->text() == text.left(field->maxLength())) {
        const QSignalBlocker quiet(field);
        field->clear();
    }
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
