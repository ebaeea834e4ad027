/*
 * Chooses the image, colour and calendar grouping of an entry from its type, completion and state,
 * and holds the image names, colours and link keys these choices return. The image names are
 * process-wide and stay empty until set_images has filled them, so that call has to come before
 * any drawing. The colours and link keys are constants. The choosing functions are static and read
 * only their arguments and that shared state. The calendar functions all take their answer from
 * one table function, which keeps heading, number, priority and view type in step for the same
 * entry.
 */
#include "ririzdisplay.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdbclipboard.h"
#include "LibDate/date/omdateslot.h"

#include <ostream>

// The show and hide texts serve twice on the detail page: each is both the text the user sees and
// the anchor of its link. Rewording one changes the key that a link handler has to match.
const std::string RirizDisplay::C_ShowDetails = "Show Details";
const std::string RirizDisplay::C_HideDetails = "Hide Details";
const std::string RirizDisplay::C_ShowRelated = "Show Related";
const std::string RirizDisplay::C_HideRelated = "Hide Related";
const std::string RirizDisplay::C_ShowAllLinks = "Show All Links";
const std::string RirizDisplay::C_ShowFewLinks = "Show Fewer Links";
const std::string RirizDisplay::C_IdTag = "Id";

std::string RirizDisplay::C_ObjectImage;
std::string RirizDisplay::C_JournalImage;
std::string RirizDisplay::C_PersonImage;
std::string RirizDisplay::C_AddressImage;
std::string RirizDisplay::C_PlaceImage;
std::string RirizDisplay::C_TodoImage;
std::string RirizDisplay::C_TodoImageOther;
std::string RirizDisplay::C_TodoImageDone;
std::string RirizDisplay::C_TodoImageOtherDone;
std::string RirizDisplay::C_TodoImagePend;
std::string RirizDisplay::C_TodoImageOtherPend;
std::string RirizDisplay::C_AppointmentImage;
std::string RirizDisplay::C_AppointmentImageOther;
std::string RirizDisplay::C_AppointmentImageDone;
std::string RirizDisplay::C_AppointmentImageOtherDone;
std::string RirizDisplay::C_TimeSpentImage;
std::string RirizDisplay::C_TimeAvailImage;
std::string RirizDisplay::C_TimePlannedImage;
std::string RirizDisplay::C_TimePredictedImage;
std::string RirizDisplay::C_BaselineNoneImage;
std::string RirizDisplay::C_BaselineGoodImage;
std::string RirizDisplay::C_BaselineMargImage;
std::string RirizDisplay::C_BaselinePoorImage;
std::string RirizDisplay::C_BaselineProgImage;

const OmColour RirizDisplay::C_ColourNormal(100, 100, 100, 100);
const OmColour RirizDisplay::C_ColourCut(60, 60, 60, 100);
const OmColour RirizDisplay::C_ColourHistory(80, 80, 80, 100);
const OmColour RirizDisplay::C_ColourRange(100, 100, 90, 100);
const OmColour RirizDisplay::C_ColourLate(100, 100, 70, 100);
const OmColour RirizDisplay::C_ColourUrgent(100, 75, 40, 100);
const OmColour RirizDisplay::C_ColourOverdue(100, 50, 50, 100);
const OmColour RirizDisplay::C_ColourAvailable(30, 80, 30, 100);
const OmColour RirizDisplay::C_ColourBorderline(80, 80, 100, 100);

// Only a reference is kept, so the project has to outlive every display bound to it.
RirizDisplay::RirizDisplay(Zizev& ririz) : m_ririz(ririz) {}

RirizDisplay::RirizDisplay(const RirizDisplay& other) : m_ririz(other.m_ririz) {}

bool RirizDisplay::operator==(const RirizDisplay& other) const
{
    // Compares the projects through their own operator==, not by address.
    return m_ririz == other.m_ririz;
}

std::ostream& RirizDisplay::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizDisplay", os, indent);
    d.write_heading("m_ririz");
    return m_ririz.dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const RirizDisplay& display)
{
    return display.dump(os, 0);
}

void RirizDisplay::set_images(const std::vector<std::string>& names)
{
    // All or nothing: with 23 or 25 names the current images stay as they are, which also keeps
    // the loop below inside the list.
    if (names.size() != C_ImageCount) {
        return;
    }
    // The position in this array decides which name goes where, so it must follow the order
    // callers use. A new image needs its pointer here and a higher C_ImageCount; a pointer left
    // out would be null and the loop would write through it.
    std::string* const targets[C_ImageCount] = {
        &C_ObjectImage,           &C_JournalImage,         &C_PersonImage,
        &C_AddressImage,          &C_PlaceImage,           &C_TodoImage,
        &C_TodoImageOther,        &C_TodoImageDone,        &C_TodoImageOtherDone,
        &C_TodoImagePend,         &C_TodoImageOtherPend,   &C_AppointmentImage,
        &C_AppointmentImageOther, &C_AppointmentImageDone, &C_AppointmentImageOtherDone,
        &C_TimeSpentImage,        &C_TimeAvailImage,       &C_TimePlannedImage,
        &C_TimePredictedImage,    &C_BaselineNoneImage,    &C_BaselineGoodImage,
        &C_BaselineMargImage,     &C_BaselinePoorImage,    &C_BaselineProgImage};
    for (int i = 0; i < C_ImageCount; ++i) {
        *targets[i] = names[static_cast<std::size_t>(i)];
    }
}

// --- Images and colours ---------------------------------------------------------------

const std::string& RirizDisplay::get_image(int kind)
{
    switch (kind) {
    case 'A':
        return C_AppointmentImage;
    case 'D':
        return C_AddressImage;
    case 'J':
        return C_JournalImage;
    case 'L':
        return C_PlaceImage;
    case 'P':
        return C_PersonImage;
    case 'T':
        return C_TodoImage;
    case 'a':
        return C_TimeAvailImage;
    case 'p':
        return C_TimePlannedImage;
    case 'r':
        return C_TimePredictedImage;
    case 's':
        return C_TimeSpentImage;
    default:
        return C_ObjectImage;
    }
}

const std::string& RirizDisplay::get_image(const RirizEntry& entry, int resource, int index)
{
    // True when the view belongs to one resource and the entry to another. With resource 5 and an
    // entry of resource 3 the "other" images are used; with resource -1 they never are.
    const bool other = resource >= 0 && resource != entry.get_props().get_resource_calc();
    switch (entry.get_entrytype()) {
    case 'A':
        if (entry.is_complete()) {
            return other ? C_AppointmentImageOtherDone : C_AppointmentImageDone;
        }
        return other ? C_AppointmentImageOther : C_AppointmentImage;
    case 'T':
        if (entry.is_complete()) {
            return other ? C_TodoImageOtherDone : C_TodoImageDone;
        }
        // Completion has been handled above, so this separates open tasks. Only occurrence 0, or
        // no particular one (-1), of an active task gets the plain image; occurrence 2 of the same
        // task is drawn as pending.
        if (entry.is_active() && index <= 0) {
            return other ? C_TodoImageOther : C_TodoImage;
        }
        return other ? C_TodoImageOtherPend : C_TodoImagePend;
    case 'J':
        return C_JournalImage;
    case 'D':
        return C_AddressImage;
    case 'L':
        return C_PlaceImage;
    case 'P':
        return C_PersonImage;
    default:
        return C_ObjectImage;
    }
}

// Returns by value, unlike the other overloads, because an unknown id gives an empty string that
// no static holds.
std::string RirizDisplay::get_image(const Zizev& ririz, int id)
{
    const RirizEntry* entry = ririz.get_entry_id(id);
    return entry == nullptr ? std::string() : get_image(*entry, -1, -1);
}

const std::string& RirizDisplay::baseline_image(const RirizEntry& entry)
{
    // The cases follow the state codes, not the order of the image constants: 2 is the Prog image,
    // and 0 or an unlisted code gives the None image.
    switch (entry.get_baseline().get_combined_state()) {
    case 1:
        return C_BaselineGoodImage;
    case 2:
        return C_BaselineProgImage;
    case 3:
        return C_BaselineMargImage;
    case 4:
        return C_BaselinePoorImage;
    default:
        return C_BaselineNoneImage;
    }
}

OmColour RirizDisplay::baseline_colour(const RirizEntry& entry)
{
    // Uses get_state, whereas baseline_image uses the combined state, so image and colour can
    // differ for one entry. Only states 3 and 4 leave the normal colour.
    switch (entry.get_baseline().get_state()) {
    case 3:
        return C_ColourLate;
    case 4:
        return C_ColourUrgent;
    default:
        return C_ColourNormal;
    }
}

// The tests run from strongest to weakest: a cut entry shows as cut whatever its state, then
// history greys journals and completed work, and only then does the alert state count.
OmColour RirizDisplay::get_colour(const RirizEntry& entry, bool history, const OmDateSlot& range)
{
    if (OmDBClipboard::is_cut(entry.get_id())) {
        return C_ColourCut;
    }
    const char type = entry.get_entrytype();
    if (history && (type == 'J' || ((type == 'T' || type == 'A') && entry.is_complete()))) {
        return C_ColourHistory;
    }
    // Asks the plan about an overrun only when the range is usable; otherwise the answer is the
    // normal colour.
    const auto overrun = [&] {
        return range.is_ok() && entry.get_plan().range_overrun(range) ? C_ColourLate
                                                                      : C_ColourNormal;
    };
    switch (entry.get_alert_state()) {
    case 0:
        return overrun();
    case 1:
        // With a usable range, alert state 1 is judged by that range alone: late if the plan
        // overruns it, normal if not. Without one the entry gets the range colour.
        return range.is_ok() ? overrun() : C_ColourRange;
    case 2:
        return C_ColourLate;
    case 3:
        return C_ColourUrgent;
    case 4:
        return C_ColourOverdue;
    default:
        return C_ColourNormal;
    }
}

// Knows only the level, so level 1 always gives the range colour here, while the entry overload
// may turn it into late or normal.
OmColour RirizDisplay::get_colour(int alert_level)
{
    switch (alert_level) {
    case 1:
        return C_ColourRange;
    case 2:
        return C_ColourLate;
    case 3:
        return C_ColourUrgent;
    case 4:
        return C_ColourOverdue;
    default:
        return C_ColourNormal;
    }
}

// --- Calendar grouping ---------------------------------------------------------------

namespace
{
// The row of the grouping table an entry falls in.
struct Group {
    // Points to a string literal, so it stays valid after the Group is gone.
    const char* heading;
    int number;
    int priority;
    int viewtype;
};

// Completion and activity are part of the key: a task is number 30 when complete, 5 when active
// and 10 when pending. Journals share heading and number, but one with children has priority 19
// and view type 0 instead of 20 and 3.
Group group_of(const RirizEntry& entry)
{
    switch (entry.get_entrytype()) {
    case 'A':
        return entry.is_complete() ? Group{"Completed Appointments", 20, 6, 1}
                                   : Group{"Appointments", 1, 40, 3};
    case 'T':
        if (entry.is_complete()) {
            return {"Completed Tasks", 30, 4, 0};
        }
        return entry.is_active() ? Group{"Tasks", 5, 30, 3} : Group{"Pending Tasks", 10, 5, 1};
    case 'J':
        return entry.get_nchildren() == 0 ? Group{"Journal", 15, 20, 3}
                                          : Group{"Journal", 15, 19, 0};
    case 'D':
        return {"Address", 100, 14, 3};
    case 'L':
        return {"Place", 102, 13, 3};
    case 'P':
        return {"Person", 101, 15, 3};
    default:
        return {"", 200, 0, 3};
    }
}
} // namespace

std::string RirizDisplay::get_display_group(const RirizEntry& entry)
{
    return group_of(entry).heading;
}

int RirizDisplay::get_group_number(const RirizEntry& entry, int kind)
{
    // The fixed numbers fit between those of group_of: 7 and 8 lie between Tasks (5) and Pending
    // Tasks (10), and 35 lies after Completed Tasks (30). Renumbering either set has to keep the
    // other in mind.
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

int RirizDisplay::get_viewtype(const RirizEntry& entry)
{
    return group_of(entry).viewtype;
}
