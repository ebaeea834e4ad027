// A category of prayers: the schedule a prayer takes when given the type, the
// daily quotas of prayers to pray and to review, the score at which its
// prayers fall due, the daily reminder time and the shortcuts offered for its
// prayers. Kept in the ririz's prayer-type container; the prayer manager reads
// it during selection, review and notification.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "omdprayerschedule.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDPrayerType : public OmDBObject
{
public:
    OmDPrayerType();
    OmDPrayerType(const OmDPrayerType& other);
    OmDPrayerType& operator=(const OmDPrayerType& other);
    ~OmDPrayerType() override;

    bool operator==(const OmDPrayerType& other) const;
    bool operator!=(const OmDPrayerType& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;
    bool uses_spec() const override { return false; }

    std::string get_name() const { return m_name; }
    void set_name(const std::string& name);
    const OmDPrayerSchedule& get_schedule() const { return m_schedule; }
    OmDPrayerSchedule& edit_schedule();
    int get_reviewcount() const { return m_reviewCount; }
    void set_reviewcount(int count);
    const OmDate& get_lastreview() const { return m_lastReview; }
    bool needs_review() const;
    void mark_review();
    int get_prayercount() const { return m_prayerCount; }
    void set_prayercount(int count);
    double get_maxscore() const { return m_maxScore; }
    void set_maxscore(double score);
    int get_prayperday() const { return m_prayPerDay; }
    void set_prayperday(int count);
    bool get_focus() const { return m_focus; }
    void set_focus(bool on);
    const std::vector<int>& get_shortcuts() const { return m_shortcut; }
    void add_shortcut(int id);
    void delete_shortcut(int id);
    const OmDuration& get_reminder() const { return m_reminder; }
    void set_reminder(const OmDuration& reminder);
    // The reminder as "%H:%M:%S" text; empty when it is no time of day.
    std::string get_sreminder() const;
    void set_sreminder(const std::string& text);
    // True when a is to be placed after b: timed types (a reminder and
    // prayers to pray) first, earliest reminder first, then the others by
    // name.
    static bool compare_time(const OmDPrayerType& a, const OmDPrayerType& b);
    // A reminder of this many seconds or more is no time of day.
    static constexpr int C_NoReminder = 100000;

private:
    std::string m_name;
    OmDPrayerSchedule m_schedule;
    int m_reviewCount = 0;
    OmDate m_lastReview;
    int m_prayerCount = 5;
    double m_maxScore = 20.0;
    int m_prayPerDay = 1;
    bool m_focus = false;
    std::vector<int> m_shortcut;
    OmDuration m_reminder{std::int64_t(C_NoReminder)};
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerType& type);
