// The lists the prayer, person and group screens show: prayers to pray
// through, to review and in focus, types, shortcuts and persons to contact.
// They hold ids or non-owning pointers; nothing is copied.
#include "LibCore/omidstring.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersondata.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omprayerdata.h"
#include "omprayermgr.h"
#include "omprayersort.h"

#include <algorithm>
#include <vector>

namespace
{
// Turns the order of sort_time round. That sort puts the latest prayed first and the never prayed
// last, so here the never prayed lead and the latest prayed close. The source keeps its entries,
// so a caller that reuses it has to clear it.
void append_reversed(std::vector<OmDPrayer*>& to, const std::vector<OmDPrayer*>& from)
{
    to.insert(to.end(), from.rbegin(), from.rend());
}
} // namespace

// A negative type takes every prayer; otherwise the id has to match. The order is that of
// m_prayers.
int OmPrayerMgr::prayer_list_by_type(int type, OmPtrArray<OmDPrayer>& out) const
{
    // Cleared before ownership is switched off, so what the array held goes by its old setting.
    // From then on it only refers to prayers that m_data keeps.
    out.clear();
    out.set_managed(false);
    for (OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        if (type < 0 || prayer->get_type() == type) {
            out.push_back(prayer);
        }
    }
    return OmErrC_ok;
}

OmIdList OmPrayerMgr::prayer_list(int type) const
{
    return prayer_list(std::vector<int>{type});
}

// Prayers already prayed today wait until the next focus entry or the end. So {1, 2} gives the
// open prayers of 1, the open ones of 2, then the prayed ones of both, while {1, C_FocusTypeID, 2}
// lists the prayed ones of 1 ahead of the focus prayers.
OmIdList OmPrayerMgr::prayer_list(const std::vector<int>& types) const
{
    const OmPrayerDay day = OmPrayerDay::current();
    std::vector<OmDPrayer*> result;
    // The prayers already prayed today, listed after the others.
    std::vector<OmDPrayer*> prayed;
    for (int type_id : types) {
        if (type_id == OmDPrayer::C_FocusTypeID) {
            omprayer::sort_time(prayed, day);
            append_reversed(result, prayed);
            // Without this the prayers just appended would be listed again by the next flush.
            prayed.clear();
            std::vector<OmDPrayer*> focus;
            // Focus prayers come from any type and skip the needs_prayer test, so one prayer can
            // enter result twice, through its type and here.
            for (OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
                if (prayer->is_focus(day)) {
                    focus.push_back(prayer);
                }
            }
            omprayer::sort_time(focus, day);
            append_reversed(result, focus);
            continue;
        }
        std::vector<OmDPrayer*> collected;
        for (OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
            if (prayer->get_type() != type_id || !prayer->needs_prayer(true, true, day)) {
                continue;
            }
            (prayer->prayed_today(day) ? prayed : collected).push_back(prayer);
        }
        // A type id that names no type has no review count: its prayers go
        // by score.
        const OmDPrayerType* type = get_type_id(type_id);
        if (type != nullptr && type->get_reviewcount() >= 1) {
            omprayer::sort_review(collected, day);
        } else {
            omprayer::sort_score(collected, day);
        }
        result.insert(result.end(), collected.begin(), collected.end());
    }
    omprayer::sort_time(prayed, day);
    append_reversed(result, prayed);

    OmIdList ids;
    for (const OmDPrayer* prayer : result) {
        const OmId id(prayer->get_id(), -1, -1);
        // The urgent flag decides how an id enters the list, not whether it does.
        if (prayer->get_urgent()) {
            ids.insert(id);
        } else {
            ids.add(id);
        }
    }
    return ids;
}

// The type has to match exactly: a negative id does not stand for all types here, as it does in
// prayer_list_by_type.
OmIdList OmPrayerMgr::review_list(int type) const
{
    const OmPrayerDay day = OmPrayerDay::current();
    std::vector<OmDPrayer*> listed;
    for (OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        if (prayer->get_type() == type && prayer->needs_review(day)) {
            listed.push_back(prayer);
        }
    }
    omprayer::sort_score(listed, day);
    OmIdList ids;
    for (const OmDPrayer* prayer : listed) {
        ids.add(OmId(prayer->get_id(), -1, -1));
    }
    return ids;
}

// Gives the same order as a focus entry in prayer_list: never prayed first, then the longest ago.
// Urgent prayers get no separate treatment.
OmIdList OmPrayerMgr::focus_list() const
{
    const OmPrayerDay day = OmPrayerDay::current();
    std::vector<OmDPrayer*> listed;
    for (OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        if (prayer->is_focus(day)) {
            listed.push_back(prayer);
        }
    }
    omprayer::sort_time(listed, day);
    OmIdList ids;
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        ids.add(OmId((*it)->get_id(), -1, -1));
    }
    return ids;
}

OmIdString OmPrayerMgr::get_types(const std::string& extra) const
{
    OmIdString rows;
    for (const OmDPrayerType* type : m_data.m_types.get_objects()) {
        rows.add(OmId(type->get_id(), -1, -1), type->get_name());
    }
    if (!extra.empty()) {
        // The extra row carries id -1, which prayer_list_by_type takes as every type.
        rows.add(OmId(-1, -1, -1), extra);
    }
    return rows;
}

OmPtrArray<OmDPrayerType> OmPrayerMgr::get_prayer_types() const
{
    OmPtrArray<OmDPrayerType> types(false);
    for (OmDPrayerType* type : m_data.m_types.get_objects()) {
        types.push_back(type);
    }
    // A result of 1 means that a belongs after b. Only the pointers in this array move; m_types
    // keeps its order.
    types.sort([](OmDPrayerType& a, OmDPrayerType& b) {
        return OmDPrayerType::compare_time(a, b) ? 1 : 0;
    });
    return types;
}

OmPtrArray<OmDPerson> OmPrayerMgr::get_contacts() const
{
    // The array does not own the persons, so it must not outlive their entries in m_persondata.
    OmPtrArray<OmDPerson> persons(false);
    for (OmDPerson* person : m_persondata.m_people.get_objects()) {
        if (person->has_reminder()) {
            persons.push_back(person);
        }
    }
    return persons;
}

// An unknown prayer gives no rows, and neither does a prayer whose type id names no type.
OmIdString OmPrayerMgr::get_shortcuts_for_prayer(int id) const
{
    const OmDPrayer* prayer = get_prayer_id(id);
    return prayer != nullptr ? shortcut_rows(get_type_id(prayer->get_type())) : OmIdString();
}

// A negative id lists every shortcut of the module; an unknown id from 0 up lists none.
OmIdString OmPrayerMgr::get_shortcuts_for_type(int id) const
{
    if (id >= 0) {
        return shortcut_rows(get_type_id(id));
    }
    OmIdString rows;
    for (const OmDPrayerShortcut* shortcut : m_data.m_shortcuts.get_objects()) {
        rows.add(OmId(shortcut->get_id(), -1, -1), shortcut->get_name());
    }
    return rows;
}

// Accepts null, because both callers pass on the result of get_type_id unchecked.
OmIdString OmPrayerMgr::shortcut_rows(const OmDPrayerType* type) const
{
    OmIdString rows;
    if (type != nullptr) {
        for (int shortcut : type->get_shortcuts()) {
            rows.add(OmId(shortcut, -1, -1), shortcut_name_for_id(shortcut));
        }
    }
    return rows;
}
