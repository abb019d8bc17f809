/*
 * Wraps Qt widgets as ui::LocalizableObject so that modLocalization can set their captions from
 * the language file.
 */
#include "app/DialogSupport.h"

#include "platform/modLocalization.h"
#include "ui/FormSupport.h"

namespace app {

void LocalizeArray(const std::vector<QWidget*>& controls, const char* section, const char* prefix,
                   bool appendColon) {
    std::vector<ui::LocalizableObject> objects(controls.begin(), controls.end());
    // objects is fully built before pointers into it are taken, so no reallocation can leave these
    // pointers dangling.
    std::vector<platform::ILocalizableControl*> localizable;
    for (auto& object : objects)
        localizable.push_back(&object);
    platform::modLocalization::SetControlArrayCaption(localizable, section, prefix, appendColon);
}

void LocalizeWindowTitle(QWidget* window, int id) {
    ui::LocalizableObject caption(window);
    platform::modLocalization::SetControlCaption(caption, id, "WindowTitles", "");
}

}  // namespace app
