// One prayer item: a ririz entry for a person, of a prayer type, with its own
// urgency schedule, its updates (journal entries) and events filed under it,
// and its daily state: scores, the user's and the automatic selection, the
// count still to pray today, focus, review and contact marks. The prayer
// manager creates, recalculates and selects prayers; the prayer, person and
// group screens read and set them.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDate/date/omdate.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "omdprayerschedule.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDPrayerType;
class ZaZorad;

// The moments a day's questions are measured from, taken once so that a
// pass over many prayers reads the clock and breaks the date down once.
struct OmPrayerDay {
    OmDate now;
    // Midnight at the start of today.
    OmDate today;
    // The last second of tomorrow.
    OmDate tomorrowEnd;
    // True when no object of the process changed since the previous pass
    // ended: what a prayer learned from its children then still holds.
    bool quiet = false;
    static OmPrayerDay current();
};

class OmDPrayer : public OmDEntry
{
public:
    OmDPrayer();
    OmDPrayer(const OmDPrayer& other);
    OmDPrayer& operator=(const OmDPrayer& other);
    ~OmDPrayer() override;

    // The urgent mark and the child containers take no part.
    bool operator==(const OmDPrayer& other) const;
    bool operator!=(const OmDPrayer& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;
    void add_referenced_ids(std::vector<int>& ids) const override;
    bool uses_spec() const override { return true; }
    char get_entrytype() const override { return 'Y'; }

    // --- Stored fields ----------------------------------------------------
    int get_type() const { return m_type; }
    // Another type also brings a copy of its schedule.
    void set_type(const OmDPrayerType& type);
    // The person prayed for (the entry's own assigned person is apart).
    int get_person() const { return m_person; }
    void set_person(int id);
    const OmDPrayerSchedule& get_schedule() const { return m_schedule; }
    OmDPrayerSchedule& edit_schedule();
    const std::vector<int>& get_email() const { return m_email; }
    void set_email(const std::vector<int>& ids);
    int get_prayergroup() const { return m_prayerGroup; }
    // For the person and group screens and their tests; selection sets the
    // group itself.
    void set_prayergroup(int id);
    const OmDate& get_lastdetails() const { return m_lastDetails; }
    const OmDate& get_lastreview() const { return m_lastReview; }
    const OmDate& get_lastprayer() const { return m_lastPrayer; }
    const OmDate& get_focus() const { return m_focus; }
    // The updates held in the record itself, as files of version 9 stored them.
    const OmPtrArray<OmDJournal>& get_held_updates() const { return m_upd; }

    void mark_created();
    int rollover_details(ZaZorad& ririz);
    int upgrade_appfilever(int version, ZaZorad& ririz);

    // --- Scores and comparisons (omdprayerstate.cpp) -----------------------
    double get_score() const;
    double get_score(const OmPrayerDay& day) const;
    double get_review_score() const;
    double get_review_score(const OmPrayerDay& day) const;
    // Each true when a belongs after b.
    static bool compare_score(const OmDPrayer& a, const OmDPrayer& b);
    static bool compare_rscore(const OmDPrayer& a, const OmDPrayer& b);
    static bool compare_review(const OmDPrayer& a, const OmDPrayer& b);
    static bool compare_time(const OmDPrayer& a, const OmDPrayer& b);

    // --- Daily questions ---------------------------------------------------
    bool prayed_today() const;
    bool prayed_today(const OmPrayerDay& day) const;
    bool reviewed_today() const;
    bool reviewed_today(const OmPrayerDay& day) const;
    bool needs_review() const;
    bool needs_review(const OmPrayerDay& day) const;
    bool manual_review() const { return m_manualReview; }
    bool get_autoreview() const { return m_autoReview; }
    bool is_regular() const { return m_schedule.is_repeating(); }
    bool is_focus() const;
    bool is_focus(const OmPrayerDay& day) const;
    bool event_today() const;
    bool event_today(const OmPrayerDay& day) const;
    bool scheduled_today(bool with_events) const;
    bool scheduled_today(bool with_events, const OmPrayerDay& day) const;
    bool needs_prayer(bool keep_chosen, bool keep_counted) const;
    bool needs_prayer(bool keep_chosen, bool keep_counted, const OmPrayerDay& day) const;
    std::string get_status() const;
    bool get_autoselected() const { return m_autoSelected; }
    int get_manualselected() const { return m_manualSelected; }
    int get_prayercount() const { return m_prayerCount; }
    bool get_urgent() const { return m_urgent; }
    bool get_contact() const { return m_contact; }

    // --- Setters and actions -------------------------------------------------
    void set_autoreview(bool on) { m_autoReview = on; }
    void mark_review();
    void mark_needs_review();
    // automatic: a change by the selection, stamped without moving the
    // modification time to now.
    void set_focus(const OmDate& end, bool automatic);
    void clear_focus();
    void set_urgent(bool on) { m_urgent = on; }
    void set_contact(bool on);
    void set_prayercount(int count);
    void apply_prayercount(int count, bool focus);
    void set_autoselected(bool on, int count, bool focus);
    void set_manualselected(int state, int count, bool focus);
    void mark_prayed(double maxscore);
    void reset_flags();
    void reset_flags(const OmPrayerDay& day);

    // --- Recalculation -------------------------------------------------------
    // Hands the prayer's person down to its events and updates when the
    // person or the children changed since it last did, or when quiet is
    // false (something changed somewhere since the previous pass).
    int recalculate(const OmDPrayerType* type, bool quiet = false);
    // Asks for the lines that a walk over many prayers reads next: with
    // objects, the prayer's own (its child lists); otherwise the events and
    // updates those lists name (their times and persons).
    void read_ahead(bool objects) const;
    // quiet: as for recalculate; the next event found before is reused
    // while the clock has not reached it.
    int adjust_event(double maxscore, bool quiet = false);
    // Not owning: the database owns the entries. Latest first.
    OmPtrArray<const OmDJournal> get_updates() const;
    // Not owning; earliest first, completed events only with the flag.
    OmPtrArray<const OmDEvent> get_events(bool with_complete) const;

    static int get_currentgroup();
    static void set_currentgroup(int id);

    // Drops what the passes learned from the children, so the next pass
    // reads them again: for a prayer whose children changed.
    void forget_children();

    // The pseudo type id that stands for the prayers in focus.
    static constexpr int C_FocusTypeID = -10;

private:
    void add_containers();
    // The start of the next upcoming event that is not complete, or blank.
    OmDate next_event(const OmDate& now) const;

    OmDBContainer<OmDJournal> m_journals;
    OmDBContainer<OmDEvent> m_events;
    OmPtrArray<OmDJournal> m_upd{true};
    int m_type = -1;
    int m_person = -1;
    OmDPrayerSchedule m_schedule;
    std::vector<int> m_email;
    OmDate m_lastDetails;
    OmDate m_lastReview;
    OmDate m_lastPrayer;
    bool m_autoReview = false;
    bool m_manualReview = false;
    bool m_autoSelected = false;
    int m_manualSelected = 0;
    int m_prayerCount = 0;
    OmDate m_focus;
    bool m_urgent = false;
    bool m_contact = false;
    int m_prayerGroup = -1;

    // Not stored, compared or copied: what the last passes learned from the
    // children, so a quiet pass need not read them again.
    int m_handedPerson = C_NotHanded;
    int m_handedEvents = -1;
    int m_handedJournals = -1;
    mutable OmDate m_eventDay;
    mutable int m_eventCount = -1;
    mutable bool m_eventToday = false;
    OmDate m_nextEventFrom;
    OmDate m_nextEvent;
    int m_nextEventCount = -1;
    static constexpr int C_NotHanded = -2;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayer& prayer);
