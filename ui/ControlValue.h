#pragma once
// Setting a control's value from code, as the change handlers of the forms expect: the
// control's change signal fires exactly once when the shown value differs, and not at all
// when code writes the value already shown (Qt mostly behaves so; these helpers make the
// comparison explicit and cover its traps).
//
// Lists are filled with FillItems, which leaves nothing selected and runs no handler: the
// first addItem into an empty QComboBox would otherwise move its index from -1 to 0 and
// fire. The selection is then set with SetIndex, which fires once.
//
// Option groups: a QButtonGroup reports the button switched off too; handlers act on the
// button switched on only (see OnOptionChosen).

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

namespace ui {

// Makes a box hold only text of the programs' code page, as a Windows box does: a character
// typed or pasted that the code page lacks shows as "?" at once, the character the box hands
// on, rather than the box showing one text while another is kept. With `limit` above 0 a
// person types no more than that many characters; unlike QLineEdit::setMaxLength, a longer
// text that code puts into the box is shown and kept whole, and the person can shorten it.
void KeepAnsiText(QLineEdit* field, int limit = 0);

// Returns whether the shown value changed (and so whether the handler ran). A text longer
// than a box's own length (QLineEdit::setMaxLength) is shown cut to it, and the cut text
// always reaches the handler, also when the box showed it already.
bool SetText(QLineEdit* field, const QString& text);
bool SetText(QPlainTextEdit* field, const QString& text);
bool SetChecked(QAbstractButton* button, bool checked);
bool SetIndex(QComboBox* list, int index);
bool SetIndex(QListWidget* list, int index);
// Selects the item whose text equals `text` (exact case); -1 (nothing) when none does.
bool SetIndexByText(QComboBox* list, const QString& text);

// Replaces the items without running a handler; afterwards nothing is selected.
void FillItems(QComboBox* list, const QStringList& items);
void FillItems(QListWidget* list, const QStringList& items);

// Connects `handler` to the option group so that it runs with the id of the button
// switched on, once per change of choice.
void OnOptionChosen(QButtonGroup* group, QObject* context, std::function<void(int)> handler);

}  // namespace ui
