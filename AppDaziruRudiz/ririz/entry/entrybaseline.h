// The baseline part of a project entry: the amount of work and the start
// and end against which progress is judged, set by hand or kept
// automatically, and the budget and schedule judgements worked out from
// them on every recalculation, with the texts the pages show.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"
#include "LibObject/object/omcalcpair.h"

#include <iosfwd>
#include <string>

class OmDate;
class RirizEntry;

class EntryBaseline : public OmDBObjectChild<RirizEntry>
{
public:
    enum E_BaselineType {
        E_None = 0,
        E_Hours = 1,
        E_HoursDate = 2,
        E_FollowHours = 3,
        E_FollowHoursDate = 4
    };

    EntryBaseline();
    EntryBaseline(const EntryBaseline& other);
    EntryBaseline& operator=(const EntryBaseline& other);
    ~EntryBaseline() override;

    bool operator==(const EntryBaseline& other) const;
    bool operator!=(const EntryBaseline& other) const { return !(*this == other); }

    void set_defaults(bool);
    // Every field as set_defaults leaves it.
    bool is_blank() const;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    int remap_id(int, int) { return OmErrC_ok; }

    const OmDuration& get_orig_duration() const { return m_duration.orig; }
    const OmDuration& get_calc_duration() const { return m_duration.calc; }
    const OmDateSlot& get_orig_startend() const { return m_startEnd.orig; }
    const OmDateSlot& get_calc_startend() const { return m_startEnd.calc; }
    bool get_progressive() const { return m_progressive; }
    int get_autobaseline() const { return m_autoEntryBaseline; }
    int get_state() const { return m_budgetState; }
    int get_time_state() const { return m_timeState; }
    int get_combined_state() const
    {
        return m_budgetState > m_timeState ? m_budgetState : m_timeState;
    }
    const OmDuration& get_under_budget() const { return m_underBudget; }
    const OmDuration& get_progress_target() const { return m_progressTarget; }
    const OmDuration& get_ahead_schedule() const { return m_aheadSchedule; }

    void set_duration(const OmDuration& duration);
    void set_startend(const OmDateSlot& slot);
    void set_progressive(bool on);
    void set_autobaseline(int type);

    // OmErrC_okHandled when it changed the stored baseline.
    int auto_save(const OmDuration& duration, const OmDateSlot& slot);
    int update_calcs(const OmDuration& spent, const OmDuration& remaining,
                     const OmDate& predicted_end, const OmDuration& child_duration,
                     const OmDateSlot& child_slot);

    std::string get_text() const;
    std::string get_time_text() const;
    std::string get_prog_text() const;

    static std::string btype_to_string(int type);
    static int string_to_btype(const std::string& text);

private:
    void changed();
    // Builds and passes are compared by a digest of every member.
    friend class EntryStateDigest;

    OmCalcPair<OmDuration> m_duration;
    OmCalcPair<OmDateSlot> m_startEnd;
    bool m_progressive = false;
    OmDuration m_underBudget;
    OmDuration m_progressTarget;
    OmDuration m_aheadSchedule;
    int m_budgetState = 0;
    int m_timeState = 0;
    int m_autoEntryBaseline = 0;
};

std::ostream& operator<<(std::ostream& os, const EntryBaseline& baseline);
