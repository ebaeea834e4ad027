// How an entry is grouped and shown in a calendar: the heading, group
// number and display priority of its calendar items and the image names of
// the kinds of time slot. This first shape holds what the entries' calendar
// queries need; the display work adds columns, colours and pages.
#pragma once

#include <string>

class RirizEntry;

class RirizDisplay
{
public:
    static std::string get_display_group(const RirizEntry& entry);
    // kind: 'p', 'r' and 's' give the groups of planned, predicted and spent
    // time whatever the entry; any other value groups by the entry.
    static int get_group_number(const RirizEntry& entry, int kind);
    static int get_display_priority(const RirizEntry& entry);
    // The image name of a kind of entry or time slot; empty until the
    // screens set the names.
    static const std::string& get_image(int kind);
    static void set_slot_images(const std::string& available, const std::string& planned,
                                const std::string& predicted, const std::string& spent);
};
