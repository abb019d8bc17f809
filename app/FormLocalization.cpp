/*
 * Wraps form controls in ui::LocalizableObject adapters and hands them to
 * platform::modLocalization, which sets their captions from the language file; for an array, the
 * members are found among the form's children by object names of the form name(index).
 */
#include "app/FormLocalization.h"

#include <QRegularExpression>
#include <memory>
#include <vector>

#include "platform/modLocalization.h"
#include "ui/FormSupport.h"

namespace app {

void LocalizeCaption(QObject* control, int id, const std::string& section,
                     const std::string& prefix) {
    ui::LocalizableObject localizable(control);
    platform::modLocalization::SetControlCaption(localizable, id, section, prefix);
}

void LocalizeArray(QObject* form, const QString& name, const std::string& section,
                   const std::string& prefix, bool appendColon) {
    // The pattern has to match the whole object name, and escaping makes every character of the
    // name literal: "optOption" matches "optOption(0)" and "optOption(12)", but not "optOption" or
    // "optOption(1)x".
    const QRegularExpression members(
        QStringLiteral("^%1\\(\\d+\\)$").arg(QRegularExpression::escape(name)));
    // The adapters are owned here and live until SetControlArrayCaption returns; `controls` only
    // borrows pointers into them.
    std::vector<std::unique_ptr<ui::LocalizableObject>> owned;
    std::vector<platform::ILocalizableControl*> controls;
    for (QObject* member : form->findChildren<QObject*>(members)) {
        owned.push_back(std::make_unique<ui::LocalizableObject>(member));
        controls.push_back(owned.back().get());
    }
    platform::modLocalization::SetControlArrayCaption(controls, section, prefix, appendColon);
}

}  // namespace app
