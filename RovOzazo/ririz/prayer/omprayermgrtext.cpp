// The prayer as plain text (for e-mail) and HTML (for the viewers), the
// description and application of a shortcut, and the module's reminder and
// contact notifications.
#include "LibCore/omidstring.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/format.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibObject/object/omid.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersondata.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omprayerdata.h"
#include "omprayermgr.h"

#include <algorithm>
#include <cmath>

namespace
{
std::string flattened(const std::string& text)
{
    // Keeps each body on the single line behind its "- " in the plain text. The HTML branch passes
    // bodies on unflattened.
    return om_replace_substr(text, "\n", " ", false);
}

std::string date_of(const OmDEntry& entry)
{
    return entry.get_time().to_string("%C");
}

// 23:59 of the day six hours and offset days ahead.
OmDate focus_end(int offset)
{
    // The six hours let a late evening count as the next day. With offset 0, Monday 17:00 becomes
    // Monday 23:00 and ends Monday 23:59, but Monday 20:00 becomes Tuesday 02:00 and ends Tuesday
    // 23:59.
    return OmDateUtils::read_date(om_sprintf("Now +6 Hours +%d Days 23:59", offset), nullptr,
                                  nullptr);
}
} // namespace

// Builds the same content twice over: prayer first, then events, then updates. A change to one
// branch usually has to be made in the other as well. Names are looked up by id on each call, so a
// renamed type or person shows at once.
std::string OmPrayerMgr::get_text(const OmDPrayer& prayer, bool html) const
{
    const std::string type = type_name_for_id(prayer.get_type());
    const std::string person = m_ririz.personC().person_name_for_id(prayer.get_person());
    const OmPtrArray<const OmDEvent> events = prayer.get_events(false);
    const OmPtrArray<const OmDJournal> updates = prayer.get_updates();
    if (html) {
        OmMarkupPage page(false);
        page.append(new OmMarkupParagraph(prayer.get_summary(), 2, 0));
        page.append(new OmMarkupParagraph(type + ": " + person, 3, 0));
        page.add_paragraphs(prayer.get_text());
        for (const OmDEvent* event : events) {
            page.append(new OmMarkupParagraph(date_of(*event) + ": " + event->get_summary(), 4, 0));
            page.add_paragraphs(event->get_text());
        }
        for (const OmDJournal* update : updates) {
            if (!update->get_text().empty()) {
                page.append(
                    new OmMarkupParagraph(date_of(*update) + ": " + update->get_summary(), 4, 0));
                page.add_paragraphs(update->get_text());
            } else {
                // An update without text of its own gets a heading of the date alone, and
                // get_combined supplies the body. The plain text below makes the same choice.
                page.append(new OmMarkupParagraph(date_of(*update), 4, 0));
                page.add_paragraphs(update->get_combined());
            }
        }
        return OmHtmlRenderer::to_string(page);
    }
    std::string text = type + ": " + person + ": " + prayer.get_summary() + "\n\n";
    // A prayer without details drops this whole section, while an event below keeps its "- " line
    // even when its text is empty.
    if (!prayer.get_text().empty()) {
        text += "Original Prayer Details:\n- " + flattened(prayer.get_text()) + "\n\n";
    }
    for (const OmDEvent* event : events) {
        text += "Upcoming event on " + date_of(*event) + ": " + event->get_summary() + "\n- " +
                flattened(event->get_text()) + "\n\n";
    }
    for (const OmDJournal* update : updates) {
        if (!update->get_text().empty()) {
            text += "Update on " + date_of(*update) + ": " + update->get_summary() + "\n- " +
                    flattened(update->get_text()) + "\n\n";
        } else {
            text += "Update on " + date_of(*update) + "\n- " + flattened(update->get_combined()) +
                    "\n\n";
        }
    }
    return text;
}

// Puts into words what apply_shortcut does, so the two have to change together. Only the settings
// that are in use add a line; a shortcut without any yields just the heading.
std::string OmPrayerMgr::describe_shortcut(const OmDPrayerShortcut& shortcut) const
{
    std::string text = shortcut.get_name() + " will:\n";
    if (shortcut.get_newtype() >= 0) {
        text += "- Set prayer type to " + type_name_for_id(shortcut.get_newtype()) + ".\n";
    }
    const OmDPrayerSchedule& schedule = shortcut.get_schedule();
    switch (shortcut.get_modfunction()) {
    case OmDPrayerShortcut::C_AddUrgency:
        // %g drops needless zeros: 5.0 reads "5" and 2.5 reads "2.5". The wording speaks of
        // urgency because the prayer is not known here; on a repeating prayer, apply_shortcut
        // changes the interval by this amount instead.
        text += om_sprintf("- Add %g to urgency.\n", schedule.get_urgency());
        break;
    case OmDPrayerShortcut::C_SubtractUrgency:
        text += om_sprintf("- Subtract %g from urgency.\n", schedule.get_urgency());
        break;
    case OmDPrayerShortcut::C_SetUrgency:
        // Setting replaces the whole schedule, so the shortcut's own schedule decides which
        // wording fits.
        text += om_sprintf(schedule.is_repeating() ? "- Set schedule to %s.\n"
                                                   : "- Set urgency to %s.\n",
                           schedule.get_text().c_str());
        break;
    default:
        break;
    }
    if (shortcut.get_manualprayer() != 0) {
        text += "- " +
                OmDPrayerShortcut::get_manual_options().get_id_name(
                    OmId(shortcut.get_manualprayer(), -1, -1)) +
                ".\n";
    }
    // This flag and the next two, for the update and for going on, are only described here:
    // apply_shortcut reads none of them.
    if (shortcut.get_editdetails()) {
        text += "- Edit the prayer details.\n";
    }
    if (shortcut.get_addupdate()) {
        text += "- Add an update to the prayer.\n";
    }
    if (shortcut.get_gonext()) {
        text += "- Go to the next prayer.\n";
    }
    if (shortcut.get_prayercount() > 0) {
        text += "- Set the prayer count to " + std::to_string(shortcut.get_prayercount()) + ".\n";
    }
    if (shortcut.get_focus()) {
        text +=
            "- Set as a focus prayer for " + std::to_string(shortcut.get_focusdays()) + " days.\n";
    }
    // The lasting mark wins when both contact settings are on, as in apply_shortcut.
    if (shortcut.get_contact()) {
        text += "- Mark the prayer to contact the person ongoing.\n";
    } else if (shortcut.get_contactonce()) {
        text += "- Mark the prayer to contact the person once.\n";
    }
    if (!shortcut.get_description().empty()) {
        text += "\"" + shortcut.get_description() + "\"\n";
    }
    return text;
}

// Each setting has a value that leaves the prayer as it is: a negative type, 0 for the manual
// choice and the prayer count, false for the flags.
int OmPrayerMgr::apply_shortcut(OmDPrayer& prayer, const OmDPrayerShortcut& shortcut)
{
    // The type has to come first: set_manualselected below reads the prayers per day and the focus
    // setting from the prayer's type, which must already be the new one. An id that names no type
    // changes nothing.
    if (shortcut.get_newtype() >= 0) {
        if (const OmDPrayerType* type = get_type_id(shortcut.get_newtype())) {
            prayer.set_type(*type);
        }
    }
    const double amount = shortcut.get_schedule().get_urgency();
    const int function = shortcut.get_modfunction();
    if (function == OmDPrayerShortcut::C_SetUrgency) {
        // Copies the complete schedule, including any repeat rule, over the prayer's own.
        prayer.edit_schedule() = shortcut.get_schedule();
    } else if (function == OmDPrayerShortcut::C_AddUrgency ||
               function == OmDPrayerShortcut::C_SubtractUrgency) {
        const double change = function == OmDPrayerShortcut::C_AddUrgency ? amount : -amount;
        OmDPrayerSchedule& schedule = prayer.edit_schedule();
        // The prayer's schedule decides here, not the shortcut's: the same amount moves either an
        // interval or an urgency.
        if (schedule.is_repeating()) {
            // Whole days, weeks, months or years; an amount beyond int is
            // no interval anyone means.
            const double whole = std::trunc(std::max(-1e9, std::min(1e9, change)));
            // The fraction is cut off towards zero: 2.9 adds 2, -2.9 takes off 2, and 0.5 changes
            // nothing. The limit of 1e9 keeps the cast within int.
            schedule.edit_repeat().adjust_interval(std::isnan(whole) ? 0 : static_cast<int>(whole));
        } else {
            // Urgency never drops below 1 by subtraction: 3 less 5 gives 1, not -2.
            schedule.set_urgency(std::max(schedule.get_urgency() + change, 1.0));
        }
    }
    if (shortcut.get_manualprayer() != 0) {
        // Goes through the manager rather than the prayer, so that the person's contact reminder
        // is looked at too.
        set_manualselected(shortcut.get_manualprayer(), prayer);
    }
    if (shortcut.get_prayercount() > 0) {
        prayer.set_prayercount(shortcut.get_prayercount());
    }
    if (shortcut.get_focus()) {
        const int days = shortcut.get_focusdays();
        // The first day counts as a focus day, hence the minus one: 3 days give offset 2, 0 or
        // fewer give 0, and 400 are held to 365 and give 364.
        const int offset = days <= 0 ? 0 : std::min(days, 365) - 1;
        prayer.set_focus(focus_end(offset), false);
    }
    if (shortcut.get_contact()) {
        set_contact(true, prayer);
    } else if (shortcut.get_contactonce()) {
        // Raises the person's reminder once and leaves the prayer unmarked.
        set_contact(true, prayer);
        // Has to follow the call with true. That one forces the reminder on a prayer not yet
        // marked; this one takes the mark off again, and process_contact never removes a reminder.
        set_contact(false, prayer);
    }
    return OmErrC_ok;
}

// The returned array owns its items. A type can give two of them: one for today if something is
// still open, and one for tomorrow in any case.
OmPtrArray<OmNotifyItem> OmPrayerMgr::generate_notify() const
{
    const OmDate now = OmDateUtils::now();
    const OmDate today = OmDateUtils::start_day(now);
    // A time of day is a span of less than a day.
    const OmDuration day{std::int64_t(OmDate::C_DaySecs)};
    OmPtrArray<OmNotifyItem> items(true);
    for (const OmDPrayerType* type : m_data.m_types.get_objects()) {
        const OmDuration& reminder = type->get_reminder();
        // A reminder of a day or more is no time of day, so such a type notifies nothing.
        // type_reminder_triggered makes the same test, and the same check of what is open.
        if (!(reminder < day)) {
            continue;
        }
        const std::string text = "Reminder: " + type->get_name();
        const OmId id(type->get_id(), -1, -1);
        if (type_needs_review(type->get_id()) ||
            type_needs_prayer(type->get_id(), false, false, true)) {
            // A time of day on the user's clock, also when the clocks change.
            const OmDate moment = OmWallClock::at_time_of_day(today, reminder);
            // A moment already past is replaced by a blank date. With a reminder at 08:00 and the
            // clock at 09:30, today's item is blank and tomorrow's says 08:00.
            items.push_back(new OmNotifyItem(text, id, ZaZorad::C_NotifyPray, 250.0,
                                             moment < now ? OmDateUtils::blank_date() : moment));
        }
        // Tomorrow is reached by calendar day, not by adding 24 hours: on a day of 25 hours that
        // would still fall on today.
        items.push_back(new OmNotifyItem(
            text, id, ZaZorad::C_NotifyPray, 250.0,
            OmWallClock::at_time_of_day(OmWallClock::add_days(today, 1), reminder)));
    }
    for (const OmDPerson* person : m_persondata.m_people.get_objects()) {
        const OmDate& when = person->get_reminder();
        // A person without a reminder date gives no item; a date already past turns blank as
        // above.
        if (!when.is_ok()) {
            continue;
        }
        items.push_back(new OmNotifyItem("Contact: " + person->get_name(),
                                         OmId(person->get_id(), -1, -1), ZaZorad::C_NotifyContact,
                                         150.0, when < now ? OmDateUtils::blank_date() : when));
    }
    return items;
}
