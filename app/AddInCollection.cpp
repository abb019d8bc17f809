/*
 * Keeps add-ins in the order they were added, each name at most once; names compare without regard
 * to ASCII case. Add refuses a null entry or a name already present. Item finds an add-in by the
 * same comparison and returns null when there is none.
 */
#include "app/IAddIn.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool AddInCollection::Add(Entry addIn) {
    if (!addIn || Item(addIn->Name()))
        return false;
    items_.push_back(std::move(addIn));
    return true;
}

AddInCollection::Entry AddInCollection::Item(const std::string& name) const {
    for (const Entry& item : items_) {
        if (SameName(item->Name(), name))
            return item;
    }
    return nullptr;
}

}  // namespace app
