// How stored objects keep notification items without including their class:
// the database's class registration installs the functions over the GUI
// model's items and lists. Until then objects refuse items they could not
// free or copy.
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
    // The functions over OmNotifyItem and OmNotifyList.
    static OmDBNotifyHooks standard();
    static void install_standard();
};
