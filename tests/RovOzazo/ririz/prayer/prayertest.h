// Helpers of the prayer tests: a loaded ririz under the fixed clock of the
// ririz tests (Monday 2027-01-04 09:00 UTC) with its prayer manager, makers
// of types, prayers, events, updates and persons, and the text of a record.
#pragma once

#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayershortcut.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/ririztest.h"

#include <memory>
#include <string>

// Gives each test its own ririz and hands out makers that add objects through its managers, fill
// in the fields the lists and checks depend on, and return raw pointers that are not freed here.
// Three things are shared: m_ririz, the static current group of OmDPrayer, and m_clock, the moment
// the tests count as now. Helpers that date something in the past move the clock, act, then go
// back to m_clock, so a test that wants a lasting change of time must use clock_at.
class PrayerFixture : public RirizFixture
{
protected:
    void SetUp() override
    {
        RirizFixture::SetUp();
        // The current group is static and outlives the ririz, so it is cleared before and after
        // each test. A group left set would change the type and schedule that add_prayer gives in
        // the next test.
        OmDPrayer::set_currentgroup(-1);
        m_ririz = open_ririz();
    }
    void TearDown() override
    {
        OmDPrayer::set_currentgroup(-1);
        // The ririz goes before the base fixture is torn down, the reverse of SetUp.
        m_ririz.reset();
        RirizFixture::TearDown();
    }
    OmPrayerMgr& mgr() { return m_ririz->prayer(); }

    OmDPrayerType* type(const std::string& name, int prayer_count = 5, double maxscore = 20.0)
    {
        OmDPrayerType* t = nullptr;
        EXPECT_EQ(mgr().add_type(t), OmErrC_ok) << last_raised().text;
        t->set_name(name);
        t->set_prayercount(prayer_count);
        t->set_maxscore(maxscore);
        return t;
    }
    // A prayer of the type, last prayed and reviewed days before now, with
    // the urgency given; the user's choice to pray is cleared.
    OmDPrayer* prayer(const OmDPrayerType& of, const std::string& title, double urgency = 5.0,
                      double days_ago = 0.0)
    {
        OmDPrayer* p = nullptr;
        EXPECT_EQ(mgr().add_prayer(p, of.get_id()), OmErrC_ok) << last_raised().text;
        p->set_summary(title);
        p->edit_schedule().set_urgency(urgency);
        // A prayer fresh from add_prayer has a manual selection of 1, which would put it among the
        // chosen ones without the test asking.
        p->set_manualselected(0, 0, false);
        // With 0.0 the prayer keeps the times add_prayer gave it, its creation time for both
        // prayer and review.
        if (days_ago != 0.0) {
            prayed_at(*p, OmDateUtils::now() - seconds(days_ago * OmDate::C_DaySecs));
        }
        return p;
    }
    // A prayer as older files hold them: never prayed nor reviewed.
    OmDPrayer* bare_prayer(int type_id, const std::string& title, double urgency = 5.0)
    {
        // Going past add_prayer leaves out the creation-time dates, the manual selection and the
        // schedule of the type or group. An id that finds no type, such as -1, leaves the prayer
        // untyped.
        auto* p = new OmDPrayer;
        OmDPrayer* added = p;
        EXPECT_EQ(m_ririz->add_module_object(added, m_ririz.get(), ZaZorad::C_PrayerTag,
                                             ZaZorad::C_PrayerSpec),
                  OmErrC_ok);
        if (const OmDPrayerType* t = mgr().get_type_id(type_id)) {
            added->set_type(*t);
        }
        added->set_summary(title);
        added->edit_schedule().set_urgency(urgency);
        return added;
    }
    // Moves the fixed clock (and keeps it for the helpers below).
    void clock_at(const OmDate& when)
    {
        // Seconds become microseconds, the unit of set_now: 10 seconds give 10,000,000.
        m_clock = when.get_time_t() * 1000000LL;
        set_now(m_clock);
    }
    // The prayer's last prayer (and review) at when, as praying then gives.
    void prayed_at(OmDPrayer& p, const OmDate& when, bool also_review = true)
    {
        // Marking takes its time from the clock, so the clock stands at the wanted moment until
        // the marks are made. Count, manual selection and urgency are saved first and put back, so
        // that only the dates differ for the caller.
        const std::int64_t kept = m_clock;
        set_now(when.get_time_t() * 1000000LL);
        const int count = p.get_prayercount();
        const int manual = p.get_manualselected();
        const double urgency = p.get_schedule().get_urgency();
        p.mark_prayed(0.0);
        p.edit_schedule().set_urgency(urgency);
        p.set_prayercount(count);
        // The setter is called only if marking really changed the selection.
        if (manual != p.get_manualselected()) {
            p.set_manualselected(manual, 0, false);
        }
        // This must come before the clock goes back, or the review would be dated now.
        if (also_review) {
            p.mark_review();
        }
        set_now(kept);
    }
    void reviewed_at(OmDPrayer& p, const OmDate& when)
    {
        // Only the review is marked, which lets a test set the review date apart from the date of
        // the last prayer.
        const std::int64_t kept = m_clock;
        set_now(when.get_time_t() * 1000000LL);
        p.mark_review();
        set_now(kept);
    }
    // The cast drops any fraction: 2.7 gives 2 seconds.
    static OmDuration seconds(double s) { return OmDuration(static_cast<std::int64_t>(s)); }

    OmDEvent* event(OmDPrayer& under, const OmDate& start, const OmDate& end,
                    const std::string& title = "Event")
    {
        OmDEvent* e = nullptr;
        EXPECT_EQ(m_ririz->eventE().add_event(&under, e), OmErrC_ok) << last_raised().text;
        e->set_summary(title);
        e->set_time(OmDateSlot(start, end));
        return e;
    }
    OmDJournal* update(OmDPrayer& under, const OmDate& when, const std::string& title,
                       const std::string& details)
    {
        OmDJournal* j = nullptr;
        EXPECT_EQ(m_ririz->journal().add_journal(&under, j), OmErrC_ok) << last_raised().text;
        j->set_summary(title);
        j->set_text(details);
        j->set_time(OmDateSlot(when));
        return j;
    }
    OmDPerson* person(const std::string& name)
    {
        OmDPerson* p = nullptr;
        EXPECT_EQ(m_ririz->person().add_person(p, name), OmErrC_ok) << last_raised().text;
        return p;
    }

    static std::string text_of(const OmObject& object, int version = ZaZorad::C_AppFileVersion)
    {
        std::string text;
        EXPECT_EQ(object.object_to_string(text, version), OmErrC_ok) << last_raised().text;
        return text;
    }
    template <class T> static std::unique_ptr<T> read_as(const std::string& text, int version)
    {
        OmObject* object = nullptr;
        const int r = OmObject::object_from_string(text, object, version);
        EXPECT_FALSE(isomwarn(r)) << last_raised().text;
        // Text of another class gives null here. The object then has no owner, so it is deleted
        // and the caller gets an empty pointer, which it must check before use.
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) {
            delete object;
        }
        return std::unique_ptr<T>(typed);
    }

    std::unique_ptr<ZaZorad> m_ririz;
    // Microseconds, like the argument of set_now; clock_at is the one helper that changes it.
    std::int64_t m_clock = ririz_clock();
};
