#include "ui/FormSupport.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QtMath>
#include <algorithm>
#include <stdexcept>

#include "ui/AnsiText.h"

namespace ui {

void SetFieldEnabled(QWidget* field, bool enabled) {
    // The disabled group carries the button colour, so the box is painted in the colour of
    // its state whatever later enables or disables it (its own setEnabled or its frame's).
    QPalette palette = field->palette();
    const QPalette standard = QApplication::palette(field);
    const QColor base = standard.color(QPalette::Active, QPalette::Base);
    const QColor disabledBase = standard.color(QPalette::Active, QPalette::Button);
    // A field is enabled and disabled often: the palette is set only when it lacks the colours.
    const bool set = field->testAttribute(Qt::WA_SetPalette) &&
                     (palette.resolveMask() & (1ULL << QPalette::Base)) != 0 &&
                     palette.color(QPalette::Active, QPalette::Base) == base &&
                     palette.color(QPalette::Inactive, QPalette::Base) == base &&
                     palette.color(QPalette::Disabled, QPalette::Base) == disabledBase;
    if (!set) {
        palette.setColor(QPalette::Active, QPalette::Base, base);
        palette.setColor(QPalette::Inactive, QPalette::Base, base);
        palette.setColor(QPalette::Disabled, QPalette::Base, disabledBase);
        field->setPalette(palette);
    }
    field->setEnabled(enabled);
}

QSize NameList::sizeHint() const {
    // Room for ten characters and an icon, as a list sized by its minimum contents length.
    const QFontMetrics metrics = fontMetrics();
    const QSize icon = iconSize();
    QSize contents(10 * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
                   std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    contents.setHeight(std::max(contents.height(), icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize NameList::minimumSizeHint() const {
    return sizeHint();
}

bool IsOwnEnabled(const QWidget* control) {
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

QString ArrayName(const QString& name, int index) {
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

QLabel* NewLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString LiteralMenuText(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void SplitArrayName(const QString& objectName, QString* name, int* index) {
    // "name(digits)": the index is the number in the last brackets, when they end the name.
    // Read by hand: every control's name is split when a form is localized.
    const qsizetype open = objectName.lastIndexOf(QLatin1Char('('));
    const qsizetype digits = objectName.size() - open - 2;
    bool numbered = open >= 0 && digits > 0 && objectName.endsWith(QLatin1Char(')'));
    for (qsizetype i = open + 1; numbered && i < objectName.size() - 1; ++i)
        numbered = objectName[i] >= QLatin1Char('0') && objectName[i] <= QLatin1Char('9');
    if (numbered) {
        *name = objectName.left(open);
        *index = objectName.mid(open + 1, digits).toInt();
    } else {
        *name = objectName;
        *index = 0;
    }
}

void SetHelpTopic(QWidget* control, int topic) {
    control->setWhatsThis(QString::number(topic));
}

int HelpTopic(const QWidget* control) {
    return control->whatsThis().toInt();
}

namespace {

// The design texts of the objects localized so far, beside the objects rather than in
// properties of their own: a property is looked up by name among all of its class's, and
// setting one sends the object an event; a window localizes a hundred objects as it starts.
struct DesignTexts {
    QString caption;
    QString toolTip;
};

QHash<const QObject*, DesignTexts>& DesignTable() {
    static QHash<const QObject*, DesignTexts> table;
    return table;
}

}  // namespace

void RestoreDesignCaption(QObject* object) {
    LocalizableObject localizable(object);
    auto* action = qobject_cast<QAction*>(object);
    QHash<const QObject*, DesignTexts>& table = DesignTable();
    const auto found = table.constFind(object);
    if (found == table.constEnd()) {
        table.insert(object, {ToQString(localizable.Caption()),
                              action != nullptr ? action->toolTip() : QString()});
        // Its entry goes with the object, before another can take its address.
        QObject::connect(object, &QObject::destroyed, [object] { DesignTable().remove(object); });
        return;
    }
    const DesignTexts design = found.value();
    try {
        localizable.SetCaption(FromQString(design.caption));
    } catch (const std::invalid_argument&) {
        // A control without a caption has none to restore.
    }
    if (action != nullptr)
        action->setToolTip(design.toolTip);
}

std::string LocalizableObject::Caption() const {
    if (auto* action = qobject_cast<QAction*>(object_))
        return FromQString(action->text());
    if (auto* menu = qobject_cast<QMenu*>(object_))
        return FromQString(menu->title());
    if (auto* box = qobject_cast<QGroupBox*>(object_))
        return FromQString(box->title());
    if (auto* button = qobject_cast<QAbstractButton*>(object_))
        return FromQString(button->text());
    if (auto* label = qobject_cast<QLabel*>(object_))
        return FromQString(label->text());
    if (auto* widget = qobject_cast<QWidget*>(object_); widget != nullptr && widget->isWindow())
        return FromQString(widget->windowTitle());
    return {};
}

void LocalizableObject::SetCaption(const std::string& caption) {
    const QString text = ToQString(caption);
    if (auto* action = qobject_cast<QAction*>(object_))
        return action->setText(text);
    if (auto* menu = qobject_cast<QMenu*>(object_))
        return menu->setTitle(text);
    if (auto* box = qobject_cast<QGroupBox*>(object_))
        return box->setTitle(text);
    if (auto* button = qobject_cast<QAbstractButton*>(object_))
        return button->setText(text);
    if (auto* label = qobject_cast<QLabel*>(object_))
        return label->setText(text);
    if (auto* widget = qobject_cast<QWidget*>(object_); widget != nullptr && widget->isWindow())
        return widget->setWindowTitle(text);
    // A text box or list has no caption: the service skips it.
    throw std::invalid_argument("control takes no caption");
}

std::string LocalizableObject::Name() const {
    QString name;
    int index = 0;
    SplitArrayName(object_->objectName(), &name, &index);
    return FromQString(name);
}

int LocalizableObject::Index() const {
    QString name;
    int index = 0;
    SplitArrayName(object_->objectName(), &name, &index);
    return index;
}

}  // namespace ui
