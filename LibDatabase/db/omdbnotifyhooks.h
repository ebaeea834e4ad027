// How stored objects keep notification items without seeing their class:
// the GUI base model installs these functions when it is linked in. Until
// then objects refuse items they could not free or copy.
#pragma once

#include <iosfwd>

class OmNotifyItem;
class OmNotifyList;

struct OmDBNotifyHooks {
    OmNotifyItem* (*copy)(const OmNotifyItem& item) = nullptr;
    void (*destroy)(OmNotifyItem* item) = nullptr;
    void (*add_to_list)(OmNotifyList& list, const OmNotifyItem& item) = nullptr;
    void (*write)(std::ostream& os, const OmNotifyItem& item) = nullptr;

    bool installed() const
    {
        return copy != nullptr && destroy != nullptr && add_to_list != nullptr;
    }

    static OmDBNotifyHooks& get();
    static void install(const OmDBNotifyHooks& hooks);
};
