/*
 * Sorts an entry into one row of a fixed grouping table and answers the heading, number and
 * priority queries from that row, so the three agree. Image names are separate state, shared by
 * the whole program and replaced by set_slot_images.
 */
#include "ririzdisplay.h"

#include "ririzentry.h"

namespace
{
struct SlotImages {
    std::string available;
    std::string planned;
    std::string predicted;
    std::string spent;
    std::string none;
};

SlotImages& images()
{
    // Built on the first call, so a query made before any names are set finds empty strings.
    static SlotImages i;
    return i;
}

// The row of the grouping table an entry falls in.
struct Group {
    const char* heading;
    int number;
    int priority;
};

Group group_of(const RirizEntry& entry)
{
    switch (entry.get_entrytype()) {
    case 'A':
        return entry.is_complete() ? Group{"Completed Appointments", 20, 6}
                                   : Group{"Appointments", 1, 40};
    case 'T':
        // Completion is tested before activity: a completed task gives 30 and 4 even if it is
        // still active.
        if (entry.is_complete()) {
            return {"Completed Tasks", 30, 4};
        }
        return entry.is_active() ? Group{"Tasks", 5, 30} : Group{"Pending Tasks", 10, 5};
    case 'J':
        // Both cases stay in group 15; having children only lowers the priority from 20 to 19.
        return entry.get_nchildren() == 0 ? Group{"Journal", 15, 20} : Group{"Journal", 15, 19};
    case 'D':
        return {"Address", 100, 14};
    case 'L':
        return {"Place", 102, 13};
    case 'P':
        return {"Person", 101, 15};
    default:
        return {"", 200, 0};
    }
}
} // namespace

std::string RirizDisplay::get_display_group(const RirizEntry& entry)
{
    return group_of(entry).heading;
}

int RirizDisplay::get_group_number(const RirizEntry& entry, int kind)
{
    switch (kind) {
    case 'p':
        return 7;
    case 'r':
        return 8;
    case 's':
        return 35;
    default:
        return group_of(entry).number;
    }
}

int RirizDisplay::get_display_priority(const RirizEntry& entry)
{
    return group_of(entry).priority;
}

const std::string& RirizDisplay::get_image(int kind)
{
    // The caller gets a reference into the shared images, so a later set_slot_images changes the
    // text it sees.
    const SlotImages& i = images();
    switch (kind) {
    case 'a':
        return i.available;
    case 'p':
        return i.planned;
    case 'r':
        return i.predicted;
    case 's':
        return i.spent;
    default:
        return i.none;
    }
}

void RirizDisplay::set_slot_images(const std::string& available, const std::string& planned,
                                   const std::string& predicted, const std::string& spent)
{
    images() = SlotImages{available, planned, predicted, spent, std::string()};
}
