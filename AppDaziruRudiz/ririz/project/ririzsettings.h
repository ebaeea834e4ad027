// The settings of one project: the look-ahead of automatic planning, work
// hours, sort orders, the planning page's window, display switches, the
// recalculation periods and the feature word. Thirteen of them travel in the
// project record; eight are the user's "System" values and are read again at
// the start of every recalculation pass.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class Zizev;

class RirizSettings : public OmDBObjectChild<Zizev>
{
public:
    RirizSettings();
    RirizSettings(const RirizSettings& other);
    RirizSettings& operator=(const RirizSettings& other);
    ~RirizSettings() override;

    bool operator==(const RirizSettings& other) const;
    bool operator!=(const RirizSettings& other) const { return !(*this == other); }
    void set_defaults(bool full);

    // Reads or writes the thirteen fields through the owning project's
    // record (standing alone: writes only).
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    // The same through the record of another object.
    int serialise_with(OmObject& record, std::istream* in, std::ostream* out,
                       const std::string& tag, int version);
    std::ostream& dump(std::ostream& os, int indent) const override;

    const std::string& get_lookahead() const { return m_lookahead; }
    double get_workhours() const { return m_workHours; }
    int get_sortorder() const { return m_sortOrder; }
    int get_daysortorder() const { return m_daySortOrder; }
    int get_summarysortorder() const { return m_summarySortOrder; }
    int get_remindertime() const { return m_reminderTime; }
    OmDate get_plandate() const { return m_planDate; }
    int get_plandays() const { return m_planDays; }
    bool get_editpasteas() const { return m_editPasteAs; }
    bool get_display_slots() const { return m_displaySlots; }
    bool get_display_plans() const { return m_displayPlans; }
    bool get_future_warnings() const { return m_futureWarnings; }
    int get_active_recalc() const { return m_recalcActivity; }
    int get_idle_recalc() const { return m_recalcIdle; }
    bool get_issetup() const { return m_isSetUp; }
    std::int64_t get_features() const { return m_features; }

    // Each marks the owning project changed only when the value changes.
    void set_lookahead(const std::string& text);
    void set_workhours(double hours);
    void set_sortorder(int order);
    void set_daysortorder(int order);
    void set_summarysortorder(int order);
    // Kept as the start of the date's day.
    void set_plandate(const OmDate& date);
    void set_plandays(int days);
    void set_issetup(bool done);
    // The user's values normally arrive through refresh_settings; these two
    // let a project copy carry them without the configuration file.
    void set_remindertime(int minutes) { m_reminderTime = minutes; }
    void set_future_warnings(bool on) { m_futureWarnings = on; }

    bool has_feature(std::int64_t bits) const;
    // Does not mark the project changed.
    void enable_feature(std::int64_t bits, bool on);
    bool has_multi_user() const;

    // The look-ahead window, from now (flag true) or from as far back as it
    // reaches ahead, to the end of the day the look-ahead reaches; an empty
    // look-ahead counts as one year.
    OmDateSlot get_lookahead_date(bool from_now) const;
    // The planning page's window.
    OmDateSlot get_planperiod() const;
    // Reads the eight "System" values into their fields.
    int refresh_settings();

    static const std::string C_ReminderTimeTag;
    static const std::string C_PlanDaysTag;
    static const std::string C_EditPasteAsTag;
    static const std::string C_DisplayAllSlots;
    static const std::string C_DisplayPlanTime;
    static const std::string C_FutureWarnings;
    static const std::string C_RecalcActivity;
    static const std::string C_RecalcIdle;

private:
    void changed(const std::string& location);

    std::string m_lookahead;
    double m_workHours = 24.0;
    int m_sortOrder = 0;
    int m_daySortOrder = 2;
    int m_summarySortOrder = 0;
    int m_reminderTime = 15;
    OmDate m_planDate;
    int m_planDays = 7;
    bool m_editPasteAs = true;
    bool m_displaySlots = false;
    bool m_displayPlans = false;
    bool m_futureWarnings = false;
    int m_recalcActivity = 300;
    int m_recalcIdle = 1800;
    bool m_isSetUp = false;
    std::int64_t m_features = 0;
};

std::ostream& operator<<(std::ostream& os, const RirizSettings& settings);
