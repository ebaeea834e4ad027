// The plan part of a project entry: the fixed plans the user made or locked
// (the only stored field) and the predictions of the last full
// recalculation, each slot tagged with a resource id, with what the
// scheduler reported beside them and the flags worked out from both.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "LibDate/dateset/omdateset.h"
#include "LibObject/object/omcalcpair.h"
#include "entrylazypart.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmCalendar;
class OmDateSlot;
class RirizEntry;

class EntryPlan : public OmDBObjectChild<RirizEntry>
{
public:
    EntryPlan();
    EntryPlan(const EntryPlan& other);
    EntryPlan& operator=(const EntryPlan& other);
    ~EntryPlan() override;

    bool operator==(const EntryPlan& other) const;
    bool operator!=(const EntryPlan& other) const { return !(*this == other); }

    void set_defaults(bool);
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    int remap_id(int, int) { return OmErrC_ok; }

    // --- Accessors ------------------------------------------------------------
    const OmDateSet& get_planned() const { return m_planned.get(); }
    // Whether the plan holds a set of fixed plans of its own, emptied or not.
    bool holds_planned() const { return m_planned.is_made(); }
    const OmDateSet& get_predicted() const { return m_predicted; }
    // The first start and the last end of the predictions, as their set
    // answers them (the zero date when there are none).
    const OmDate& predicted_start() const { return m_predFirst; }
    const OmDate& predicted_end() const { return m_predLast; }
    bool is_planned() const { return m_isPlanned; }
    bool is_transferred() const { return m_predictedTrans; }
    OmDuration get_total_planned() const { return m_totalPlan; }
    const OmDate& get_plannedstart() const { return m_plannedStart; }
    const OmDate& get_muststart() const { return m_mustStart; }
    const OmDuration& get_pretime() const { return m_preTime; }
    const OmCalcPair<OmDate>& get_predstart() const { return m_predStart; }
    const OmCalcPair<OmDate>& get_preddue() const { return m_predDue; }
    const std::vector<std::string>& get_clashing() const { return m_clash; }
    const std::vector<OmDate>& get_problem_dates() const { return m_problemDate; }
    bool could_overrun() const { return m_likelyOverdue; }

    void set_muststart(const OmDate& date) { m_mustStart = date; }
    void add_clashing(const std::string& text) { m_clash.push_back(text); }
    void clear_clashing() { m_clash.clear(); }

    // --- Fixed plans ------------------------------------------------------------
    // Marks the entry changed and drops its predictions first.
    OmDateSet& edit_planned();
    int lock_plan(int sequence);
    int lock_plans(const OmDateSlot& slot);
    int clear_plans(const OmDateSlot& slot);
    int remove_plans(const OmDate& date);
    int rationalise_plans(int resource);

    // --- Scheduler and recalculation ----------------------------------------------
    void add_predicted(const OmDate& planned_start, const OmDate& must_start,
                       const OmDateSet& allocated, const OmDate& pred_start, int pred_start_source,
                       const OmDate& pred_due, int pred_due_source, const OmDuration& pre_time);
    // add_predicted for each part in order, with the allocated time merged
    // into the prediction once rather than once per part.
    struct PredictedPart {
        OmDate planned_start;
        OmDate must_start;
        const OmDateSet* allocated;
        OmDate pred_start;
        int pred_start_source;
        OmDate pred_due;
        int pred_due_source;
        OmDuration pre_time;
    };
    void add_predicted(const std::vector<PredictedPart>& parts);
    void load_predicted(const EntryPlan* other);
    // As load_predicted, moving the predictions out of a copy that is done
    // with (it gets this plan's old ones, to be freed with it).
    void take_predicted(EntryPlan& other);
    // The same, with everything a pass works out from the predictions: the
    // other plan is left with what this one had.
    void take_worked_out(EntryPlan& other);
    void clear_predicted();
    int recalculate_isplanned(bool recalc);
    int recalculate_overruns();

    // --- Queries ----------------------------------------------------------------
    OmDuration get_planned_time(const OmDateSlot& slot, int resource, bool planned,
                                bool predicted) const;
    OmDuration get_unplanned_time(const OmDate& date) const;
    bool has_plans() const;
    bool should_start() const;
    bool range_overrun(const OmDateSlot& slot) const;
    OmDate first_planned() const;
    OmDate end_first_planned() const;
    int detailed_query(const OmDateSlot& range, OmCalendar& calendar, int resource) const;
    int remove_fixed(OmDateSet& free_time, int resource) const;

private:
    // The pass asks for the lines of the fields below ahead of their use.
    friend class EntryPass;
    // Builds and passes are compared by a digest of every member.
    friend class EntryStateDigest;
    void changed();
    // Takes the ends and the length of the predictions again after any
    // change to them, so that moving predictions between plans need not walk
    // their slots.
    void note_predicted();
    // The dates a plan without predictions or fixed plans has.
    void blank_dates();
    // The dates and flags one scheduled part gives, beside its time.
    void take_part_dates(const OmDate& planned_start, const OmDate& must_start,
                         const OmDate& pred_start, int pred_start_source, const OmDate& pred_due,
                         int pred_due_source, const OmDuration& pre_time);

    // What each pass reads lies first, together: the flags, totals and
    // dates, the ends of the predictions (the set keeps them a few heap
    // blocks away), then the predictions, whose count begins them, and the
    // fixed plans, which most entries do not have: made for one that has.
    bool m_isPlanned = true;
    bool m_predictedTrans = false;
    bool m_likelyOverdue = false;
    OmDuration m_totalPlan;
    OmDate m_mustStart;
    OmDate m_plannedStart;
    OmDate m_predFirst;
    OmDate m_predLast;
    OmCalcPair<OmDate> m_predDue;
    std::vector<OmDate> m_problemDate;
    OmDateSet m_predicted;
    EntryLazyValue<OmDateSet> m_planned;
    OmCalcPair<OmDate> m_predStart;
    OmDuration m_preTime;
    std::vector<std::string> m_clash;
    // The summed length of the predictions, kept with their ends.
    OmDuration m_predLength;
};

std::ostream& operator<<(std::ostream& os, const EntryPlan& plan);
