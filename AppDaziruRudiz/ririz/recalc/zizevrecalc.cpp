// The project's recalculation: the ordinary pass on the GUI thread, the
// full pass with the dependency calculation and the automatic allocation,
// the priority and display orders, and the roll-ups the screens show.
#include "AppDaziruRudiz/ririz/entry/entryactivememo.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrypassclock.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/entry/ririzerrors.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerror.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/engine/omdbcheckitem.h"
#include "LibDatabase/db/objects/omlockable.h"
#include "LibDate/date/omdateutils.h"
#include "entrydatepushes.h"
#include "entrypass.h"
#include "entrypriorityraises.h"
#include "recalculatemgr.h"

#include <atomic>
#include <optional>
#include <vector>

namespace
{
// Set while a full pass runs its phases again after the allocation: the
// holds, dates and completions the priority order is worked out from are
// those the phases before the allocation found, so the order stands.
thread_local const Zizev* t_orderStands = nullptr;

std::atomic<int>& pass_number()
{
    static std::atomic<int> pass{0};
    return pass;
}

bool unset_id(int id)
{
    return id == Resource::C_UnassignedResourceId || id == Resource::C_ParentResourceId ||
           id == Resource::C_UnknownResourceId;
}

// The lay-out of the pass under way, or one of the step's own in `own`.
EntryPass* pass_for(const Zizev& ririz, std::optional<EntryPass>& own)
{
    EntryPass* current = EntryPass::current(ririz);
    return current != nullptr ? current : &own.emplace(ririz);
}
} // namespace

int Zizev::get_pass_number()
{
    return pass_number().load();
}

void Zizev::set_pass_number(int pass)
{
    pass_number().store(pass);
}

namespace
{
// Set while one part of a pass after an edit runs: what it calls may ask
// for a pass, which must not finish the parts from within one.
thread_local bool t_inPart = false;
} // namespace

// A pass after an edit, part-way: its lay-out, the pass number its phases
// run under, and the project's stamps as the last part left them, so that a
// change between two parts is seen.
struct Zizev::PassParts {
    int next = 0;
    std::unique_ptr<EntryPass> laidOut;
    int pass = 0;
    long update = -1;
    long structure = -1;
    int results = -1;
    // An open edit held the parts back: it may have put back what they wrote.
    bool held = false;
    // Run on while an object is open: asked for from within an editor,
    // whose own object the pass must see.
    bool throughEdits = false;
    // The periodic detailed pass: its phases run whatever stands.
    bool detailed = false;
    // The fourth phase runs over each half of the top-level entries in a
    // part of its own: its end pushes and priority raises, worked out for
    // the whole project, live from the first half to the end of the second
    // (the raises after it), and step aside between the two.
    std::optional<EntryTime::PassPushes> pushes;
    std::optional<EntryPriorityRaises> raises;
};

int Zizev::pass_opening(E_RecalcLevel level, bool& ends, bool& standing)
{
    ends = true;
    standing = false;
    m_lastPassRan = false;
    OM_PROPAGATE(OmDatabase::recalculate(level));
    OM_PROPAGATE(m_settings.refresh_settings());
    if (get_nentries() == 0) {
        return OmErrC_ok;
    }
    m_hasPlans = false;
    for (int i = 0; i < get_nentries(); ++i) {
        const RirizEntry* e = get_entry_index(i);
        if (e != nullptr && e->get_plan().has_plans()) {
            m_hasPlans = true;
            break;
        }
    }
    const OmDateSlot window = m_settings.get_lookahead_date(false);
    OM_PROPAGATE(m_recalcMgr->recalculate_available(*this, window.m_start, window.m_end));
    if (m_recalcMgr->is_parent_stopping()) {
        // A background copy whose owner stops: its result is dropped.
        return OmErrC_ok;
    }
    // The defaults below are set without a change mark: the phases must
    // run after any of them.
    bool defaulted = false;
    if (get_nresources() == 1) {
        const int resource = get_resource_by_index(0)->get_id();
        for (int i = 0; i < get_nentries(); ++i) {
            RirizEntry* e = get_entry_index(i);
            if (e != nullptr && unset_id(e->get_props().get_resource_orig())) {
                e->edit_props().set_resource_orig(resource);
                defaulted = true;
            }
        }
    }
    if (get_ntimetypes() > 0) {
        const int type = get_timetype_by_index(0)->get_id();
        for (int i = 0; i < get_nentries(); ++i) {
            RirizEntry* e = get_entry_index(i);
            if (e == nullptr) {
                continue;
            }
            // A blocking or free type on a task turns into "parent" in this
            // very pass; a top-level entry left so would only get the
            // default on the next pass.
            if (!unset_id(e->get_props().get_timetype_orig())) {
                const int before = e->get_props().get_timetype_orig();
                e->edit_props().resolve_timetype(type);
                defaulted = defaulted || e->get_props().get_timetype_orig() != before;
            }
            if (unset_id(e->get_props().get_timetype_orig())) {
                e->edit_props().set_timetype_orig(type);
                defaulted = true;
            }
        }
    }
    OM_PROPAGATE(update_session());
    if (m_partsDriven && !m_backgroundCopy && !t_inPart && get_nobjects() >= m_partsFrom &&
        m_recalcMgr->has_background()) {
        // A finished plan at this size loads in a turn of its own, and the
        // window's update follows in the next: this pass works from the
        // plan shown.
        m_recalcMgr->drive_load(*this);
    } else {
        OM_PROPAGATE(load_plan());
    }
    PassInputs inputs;
    standing = level == E_RecalcChanges && !defaulted && pass_inputs(inputs) &&
               m_lastPass.seconds >= 0 && inputs.still(m_lastPass) && m_passSettings != nullptr &&
               *m_passSettings == m_settings;
    ends = false;
    return OmErrC_ok;
}

int Zizev::load_plan()
{
    OM_PROPAGATE(m_recalcMgr->load_background(*this));
    if (m_recalcMgr->take_adopted()) {
        // The plan came with what the phases work out from it.
        keep_worked_out();
    }
    return OmErrC_ok;
}

int Zizev::load_plan_turn()
{
    // A pass under way in parts loads the plan in its opening, or its end
    // asks for the update that loads it.
    if (m_parts != nullptr || object_edited()) {
        return OmErrC_ok;
    }
    const int plans = get_recalc_count();
    OM_PROPAGATE(m_recalcMgr->load_background(*this));
    if (m_recalcMgr->take_adopted()) {
        keep_worked_out();
    } else if (get_recalc_count() != plans) {
        // Loaded without what the phases work out from it (something
        // changed here meanwhile): they follow in parts, not in one turn.
        m_lastPassRan = false;
        m_parts = std::make_shared<PassParts>();
        m_recalcMgr->drive_parts(*this, 0);
    }
    return OmErrC_ok;
}

void Zizev::pass_taken()
{
    // Taken after the phases, whose own marks (a baseline saved) are part
    // of what the next pass compares with.
    PassInputs inputs;
    if (pass_inputs(inputs)) {
        m_lastPass = inputs;
        m_passSettings = std::make_unique<RirizSettings>(m_settings);
        m_lastPassRan = true;
    } else {
        m_lastPass = PassInputs();
        m_passSettings.reset();
    }
}

int Zizev::recalculate(E_RecalcLevel level)
{
    if (m_readBack) {
        // Nothing reads what a pass would work out in a save's read-back.
        return OmDatabase::recalculate(level);
    }
    if (level == E_RecalcChanges && m_partsArmed && !m_backgroundCopy) {
        // An editor's commit: the window draws the edit first, and the pass
        // follows in parts over the next turns. A pass part-way begins again.
        m_partsArmed = false;
        m_lastPassRan = false;
        const bool detailed = m_parts != nullptr && m_parts->detailed;
        m_parts = std::make_shared<PassParts>();
        m_parts->detailed = detailed;
        m_recalcMgr->drive_parts(*this, RecalculateMgr::C_PartsFallbackMs);
        return OmErrC_ok;
    }
    if (level == E_RecalcAll && m_partsDriven && !m_backgroundCopy && !t_inPart &&
        get_nobjects() >= m_partsFrom) {
        // The window's periodic detailed pass: that turn ends with the last
        // pass's values standing, and the phases follow in parts over the
        // next turns. Parts under way begin again as a detailed pass.
        m_lastPassRan = false;
        m_parts = std::make_shared<PassParts>();
        m_parts->detailed = true;
        m_recalcMgr->drive_parts(*this, 0);
        return OmErrC_ok;
    }
    const bool inParts = parts_here() && !whole_wanted();
    if (m_parts != nullptr && !t_inPart) {
        if (inParts) {
            // The pass under way ends in the turns after this one, as this
            // one would: until then the caller works from the values shown.
            // A change meanwhile starts its parts again.
            return OmErrC_ok;
        }
        // Whoever needs the values at once finds those of the whole pass.
        OM_PROPAGATE(finish_pass_parts());
    }
    bool ends = false;
    bool standing = false;
    OM_PROPAGATE(pass_opening(level, ends, standing));
    if (ends) {
        return OmErrC_ok;
    }
    if (!standing && inParts) {
        // The phases follow in parts over the next turns, from this
        // opening: the minute's pass, a command's, the one after a load.
        m_lastPassRan = false;
        m_parts = std::make_shared<PassParts>();
        lay_out_parts(*m_parts);
        m_parts->next = 1;
        note_parts_seen(*m_parts);
        m_recalcMgr->drive_parts(*this, 0);
        return OmErrC_ok;
    }
    if (!standing) {
        ++m_passWrites;
        {
            // The tree is laid out once for the orders and the phases; a
            // full pass started below lays it out afresh, as its scripts may
            // change the tree.
            EntryPass laidOut(*this);
            const EntryPass::Scope scope(laidOut);
            OM_PROPAGATE(recalculate_entries());
            if (m_recalcMgr->is_parent_stopping()) {
                return OmErrC_ok;
            }
            OM_PROPAGATE(calc_display_order());
        }
        pass_taken();
    }
    OM_PROPAGATE(m_recalcMgr->schedule_recalculate(*this));
    return OmErrC_ok;
}

void Zizev::pass_commit_in_parts(int id)
{
    m_partsArmed = false;
    if (id < 0 || !m_partsDriven || m_backgroundCopy || get_nobjects() < m_partsFrom) {
        return;
    }
    const OmDBObject* object = get_object_by_id(id);
    if (object == nullptr ||
        object->get_script(OmDBObject::C_Trigger + OmDBObject::C_EditTrigger) != nullptr) {
        return;
    }
    m_partsArmed = true;
}

int Zizev::run_pass_part(bool& done, int& waitMs, bool holdForEdits)
{
    done = false;
    waitMs = 0;
    if (m_parts == nullptr) {
        done = true;
        return OmErrC_ok;
    }
    if (holdForEdits && !m_parts->throughEdits && object_edited()) {
        // An open edit changes its object in place, and undone it puts back
        // what the parts so far wrote into it: they wait, and begin again.
        m_parts->held = true;
        waitMs = RecalculateMgr::C_PartsEditWaitMs;
        return OmErrC_ok;
    }
    if (m_parts->next > 0 && (m_parts->held || get_last_db_update() != m_parts->update ||
                              get_last_structure_change() != m_parts->structure ||
                              get_recalc_count() != m_parts->results)) {
        // Changed between two parts: the pass begins again from the change.
        const bool detailed = m_parts->detailed;
        const bool through = m_parts->throughEdits;
        m_parts = std::make_shared<PassParts>();
        m_parts->detailed = detailed;
        m_parts->throughEdits = through;
    }
    PassParts& parts = *m_parts;
    const int part = parts.next++;
    struct InPart {
        InPart() { t_inPart = true; }
        ~InPart() { t_inPart = false; }
    } inPart;
    int r = OmErrC_ok;
    bool last = false;
    if (part == 0) {
        bool ends = false;
        bool standing = false;
        r = pass_opening(parts.detailed ? E_RecalcAll : E_RecalcChanges, ends, standing);
        if (isomwarn(r) || ends) {
            m_parts.reset();
            done = true;
            return r;
        }
        if (standing) {
            m_parts.reset();
            done = true;
            return m_recalcMgr->schedule_recalculate(*this);
        }
        lay_out_parts(parts);
    } else {
        EntryPass& entries = *parts.laidOut;
        const EntryPass::Scope scope(entries);
        const EntryPassClock clock;
        // Each phase that runs in two parts splits the entries near their
        // middle, at a top-level entry's subtree.
        const int half = entries.middle_top();
        // Parts 1 and 2 run the phases 0 and 1, 3 the phase 2, 4 and 5 the
        // phase 3, 6 the priority order, 7 and 8 the phase 4, 9 and 10 the
        // phase 5: the second of two over the second half.
        const bool second = part == 2 || part == 5 || part == 8 || part == 10;
        const int firstTop = second ? half : 0;
        const int endTop = second ? entries.top_count() : half;
        if (part == 1 || part == 2) {
            entries.run_first_phases(*this, parts.pass, firstTop, endTop);
        } else if (part == 3) {
            run_phase(entries, 2, parts.pass);
        } else if (part == 4 || part == 5) {
            // Nothing but the entries' own steps: over one half at a time.
            entries.run(3, *this, parts.pass, firstTop, endTop);
        } else if (part == 6) {
            // The priority order the fourth phase reads, a part of its own.
            order_for_phase(entries);
        } else if (part == 7 || part == 8) {
            // As run_phase runs the fourth phase, over one half at a time.
            if (!second) {
                if (t_orderStands != this) {
                    parts.pushes.emplace(*this, entries.laid_out(*this));
                }
                parts.raises.emplace(*this);
            } else {
                if (parts.pushes) {
                    parts.pushes->resume();
                }
                parts.raises->resume();
            }
            entries.run(4, *this, parts.pass, firstTop, endTop);
            if (!second) {
                parts.raises->hold();
                if (parts.pushes) {
                    parts.pushes->hold();
                }
            } else {
                if (!m_recalcMgr->is_parent_stopping()) {
                    parts.raises->run();
                }
                parts.raises.reset();
                parts.pushes.reset();
            }
        } else if (part == 9 || part == 10) {
            // The last phase over one half at a time: its entries' active
            // states stand through it, and each half keeps them once.
            const EntryActiveMemo settledStates;
            entries.run(RirizEntry::C_RecalculatePhases - 1, *this, parts.pass, firstTop, endTop);
        } else {
            phases_end();
            r = calc_display_order();
            last = true;
        }
    }
    if (isomwarn(r)) {
        m_parts.reset();
        done = true;
        return r;
    }
    if (!last) {
        note_parts_seen(parts);
        return OmErrC_ok;
    }
    ++m_passWrites;
    pass_taken();
    m_parts.reset();
    done = true;
    return m_recalcMgr->schedule_recalculate(*this);
}

void Zizev::lay_out_parts(PassParts& parts)
{
    parts.laidOut = std::make_unique<EntryPass>(*this);
    phases_begin();
    parts.pass = pass_number().load();
}

void Zizev::note_parts_seen(PassParts& parts) const
{
    parts.update = get_last_db_update();
    parts.structure = get_last_structure_change();
    parts.results = get_recalc_count();
}

bool Zizev::pass_pending() const
{
    return pass_in_parts() || m_recalcMgr->hand_over_in_progress();
}

bool Zizev::parts_here() const
{
    return m_partsDriven && !m_backgroundCopy && !t_inPart && get_nobjects() >= m_partsFrom;
}

bool Zizev::whole_wanted() const
{
    // An object committed with an edit trigger: its script, run after the
    // commit's pass, must find that pass done.
    if (::OmLockable::held_locks() == 0) {
        return false;
    }
    for (int i = 0; i < get_nobjects(); ++i) {
        const OmDBObject* object = get_object_by_index(i);
        if (object != nullptr && object->is_edited() &&
            object->get_script(OmDBObject::C_Trigger + OmDBObject::C_EditTrigger) != nullptr) {
            return true;
        }
    }
    return false;
}

int Zizev::recalculate_through_edits()
{
    if (!parts_here() || whole_wanted()) {
        return recalculate(E_RecalcChanges);
    }
    // From the opening in the next turn: what it finds standing still ends
    // in the full pass asked for, after the turn that asked.
    if (m_parts == nullptr) {
        m_lastPassRan = false;
        m_parts = std::make_shared<PassParts>();
    }
    m_parts->throughEdits = true;
    m_recalcMgr->drive_parts(*this, 0);
    return OmErrC_ok;
}

int Zizev::finish_pass_parts()
{
    if (m_parts == nullptr) {
        return OmErrC_ok;
    }
    while (m_parts != nullptr) {
        bool done = false;
        int waitMs = 0;
        OM_PROPAGATE(run_pass_part(done, waitMs, false));
    }
    // Whoever waits for the parts' end hears of it, as from the last part.
    m_recalcMgr->parts_finished();
    return OmErrC_ok;
}

void Zizev::committed_as_passed(OmDBObject& object, long seen, long own)
{
    // The commit's pass ran the phases over the entry as committed, and
    // nothing changed since but the mark: a second run of the phases would
    // work from the same values and leave each as the first did, the entry
    // recalculated as of its new stamp.
    if (!m_lastPassRan || m_lastPass.seconds < 0 || m_lastPass.update != seen) {
        return;
    }
    if (auto* entry = dynamic_cast<RirizEntry*>(&object)) {
        if (entry->last_recalculate() != own) {
            return;
        }
        entry->set_last_recalculate(entry->get_last_update());
    }
    m_lastPass.update = get_last_db_update();
}

bool Zizev::pass_inputs(PassInputs& out) const
{
    // A running session grows with the clock; a copy runs one pass.
    if (m_backgroundCopy || get_current_session() != nullptr) {
        return false;
    }
    out.update = get_last_db_update();
    out.structure = get_last_structure_change();
    // Full passes run here and plans loaded from the thread.
    out.results = m_recalcMgr->get_recalc_count();
    // The alerts read whether the checker holds a finding for the entry.
    const OmDBChecker& checker = get_checker();
    std::size_t findings = static_cast<std::size_t>(checker.get_nitems());
    for (int i = 0; i < checker.get_nitems(); ++i) {
        if (const OmDBCheckItem* item = checker.get_item_by_index(i)) {
            findings = findings * 1000003u + static_cast<std::size_t>(item->get_id());
        }
    }
    out.findings = findings;
    out.seconds = OmDateUtils::now().get_time_t();
    return true;
}

int Zizev::full_recalculate()
{
    OM_PROPAGATE(update_vars(-1, false));
    OM_PROPAGATE(calculate_dependencies());
    if (is_recalc_stopping()) {
        return OmErrC_ok;
    }
    // The plan starts from the project alone, as a copy read from its text
    // does: the last plan's predictions would hand their dates (a due date
    // handed back along a link, above all) to the entries that the
    // allocation reads.
    {
        std::vector<RirizEntry*> work;
        for (int i = 0; i < get_nentries(); ++i) {
            if (RirizEntry* e = get_entry_index(i)) {
                work.push_back(e);
            }
        }
        while (!work.empty()) {
            RirizEntry* e = work.back();
            work.pop_back();
            e->clear_predicted(false);
            for (int c = 0; c < e->get_nchildren(); ++c) {
                if (RirizEntry* child = e->get_child_no(c)) {
                    work.push_back(child);
                }
            }
        }
    }
    OM_PROPAGATE(recalculate_entries());
    if (is_recalc_stopping()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(calculate_time_allocation());
    if (is_recalc_stopping()) {
        return OmErrC_ok;
    }
    {
        struct Stands {
            const Zizev* previous;
            explicit Stands(const Zizev* project) : previous(t_orderStands)
            {
                t_orderStands = project;
            }
            ~Stands() { t_orderStands = previous; }
        } stands(this);
        OM_PROPAGATE(recalculate_entries());
    }
    m_recalcMgr->force(false, false, true, false, false);
    return OmErrC_ok;
}

void Zizev::phases_begin()
{
    m_phasesBegun = OmDateUtils::now().get_time_t();
    m_delayedRange.clear();
}

void Zizev::phases_end()
{
    ++pass_number();
    m_phasesEnded = OmDateUtils::now().get_time_t();
}

void Zizev::order_for_phase(EntryPass& entries)
{
    // The priority order is worked out here, from the dates, the completion
    // and the holds this pass found, before the fourth phase first reads
    // it: taken from what the previous pass left, a pass would plan
    // differently from the one before it with nothing changed.
    entries.resolve_waits(*this);
    const EntryActiveMemo memo;
    entries.priority_order(*this);
}

void Zizev::run_phase(EntryPass& entries, int phase, int pass, bool ordered)
{
    std::optional<EntryTime::PassPushes> pushes;
    if (phase == 4 && t_orderStands != this) {
        // The phase in which every entry pushes its end along its dependants.
        pushes.emplace(*this, entries.laid_out(*this));
    }
    std::optional<EntryDatePushes> datePushes;
    if (phase == 2) {
        datePushes.emplace(*this, entries.laid_out(*this));
        // The date pushes are all the phase does.
        if (datePushes->settled(true) && datePushes->settled(false)) {
            return;
        }
    }
    if (phase == 4 && !ordered) {
        order_for_phase(entries);
    }
    // Nothing an entry's active state depends on changes in the last
    // phase: each entry's state is worked out once, not for each of its
    // ancestors again.
    std::optional<EntryActiveMemo> settledStates;
    if (phase == RirizEntry::C_RecalculatePhases - 1) {
        settledStates.emplace();
    }
    // The raises of the fourth phase, made at once after its other
    // steps where they come out the same.
    std::optional<EntryPriorityRaises> raises;
    if (phase == 4) {
        raises.emplace(*this);
    }
    // A failing entry stops neither the phase nor the pass.
    entries.run(phase, *this, pass);
    if (raises && !m_recalcMgr->is_parent_stopping()) {
        raises->run();
    }
}

int Zizev::recalculate_entries()
{
    phases_begin();
    // The steps of the pass ask the clock many times a second.
    const EntryPassClock clock;
    const int pass = pass_number().load();
    // Each phase walks the entries as each top-level entry's recursion
    // would, over one flat list laid out once for the six.
    std::optional<EntryPass> own;
    EntryPass* entries = pass_for(*this, own);
    // The first two phases stay within each top-level entry's subtree and
    // run over one subtree after the other.
    if (!m_recalcMgr->is_parent_stopping()) {
        entries->run_first_phases(*this, pass);
    }
    for (int phase = 2; phase < RirizEntry::C_RecalculatePhases; ++phase) {
        if (m_recalcMgr->is_parent_stopping()) {
            break; // a background copy whose result is dropped
        }
        run_phase(*entries, phase, pass);
    }
    phases_end();
    return OmErrC_ok;
}

int Zizev::calc_priority_order()
{
    // Nothing an entry's active state depends on changes while the orders
    // are taken.
    const EntryActiveMemo memo;
    const EntryPassClock clock;
    std::optional<EntryPass> own;
    EntryPass* entries = pass_for(*this, own);
    entries->priority_order(*this);
    return OmErrC_ok;
}

int Zizev::calc_display_order()
{
    const EntryActiveMemo memo;
    const EntryPassClock clock;
    std::optional<EntryPass> own;
    EntryPass* entries = pass_for(*this, own);
    entries->display_order(*this, m_settings.get_sortorder());
    m_phasesEnded = OmDateUtils::now().get_time_t();
    // The same order again is worked out anew, which no other stamp shows.
    note_display_change();
    return OmErrC_ok;
}

void Zizev::set_sortorder(int order)
{
    m_settings.set_sortorder(order);
    calc_display_order();
}

int Zizev::background_recalculate()
{
    OM_PROPAGATE(m_recalcMgr->background_recalculate(*this));
    return OmErrC_ok;
}

bool Zizev::has_background_work() const
{
    return m_recalcMgr->has_waiting_text();
}

void Zizev::set_recalculate_parent(Zizev* parent)
{
    m_recalcMgr->set_recalculate_parent(parent);
}

bool Zizev::is_recalc_stopping() const
{
    return m_recalcMgr->is_parent_stopping() || is_stopping();
}

int Zizev::get_recalc_state() const
{
    return m_recalcMgr->get_state();
}

int Zizev::get_recalc_count() const
{
    return m_recalcMgr->get_recalc_count();
}

bool Zizev::needs_calendar_populate()
{
    return m_recalcMgr->needs_calendar();
}

double Zizev::get_priority() const
{
    double best = -1000.0;
    for (int i = 0; i < get_nentries(); ++i) {
        const RirizEntry* e = get_entry_index(i);
        if (e != nullptr && e->get_priority().get_calc_priority() > best) {
            best = e->get_priority().get_calc_priority();
        }
    }
    return best;
}

int Zizev::get_alert_status() const
{
    int best = -100;
    for (int i = 0; i < get_nentries(); ++i) {
        const RirizEntry* e = get_entry_index(i);
        if (e != nullptr && e->get_alert_state() > best) {
            best = e->get_alert_state();
        }
    }
    return best;
}

int Zizev::calculate_dependencies()
{
    edit_checker().clear_error(OmErrC_CircularDependancy);
    // Every entry of the tree, parents before children.
    std::vector<RirizEntry*> all;
    for (int i = 0; i < get_nentries(); ++i) {
        if (RirizEntry* e = get_entry_index(i)) {
            all.push_back(e);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (int c = 0; c < all[i]->get_nchildren(); ++c) {
            if (RirizEntry* child = all[i]->get_child_no(c)) {
                all.push_back(child);
            }
        }
    }
    for (RirizEntry* e : all) {
        e->edit_depend().clear_intermediate();
    }
    for (RirizEntry* e : all) {
        OM_PROPAGATE(e->edit_depend().calc_title_blocks(*this, *e));
    }
    for (RirizEntry* e : all) {
        OM_PROPAGATE(e->edit_depend().calc_base_depends(*this, *e));
    }
    for (int i = 0; i < get_nentries(); ++i) {
        if (RirizEntry* e = get_entry_index(i)) {
            EntryDepend::calculate_leaf_nodes(*this, *e);
        }
    }
    for (int i = 0; i < get_nentries(); ++i) {
        if (RirizEntry* e = get_entry_index(i)) {
            EntryDepend::push_down_direct(std::vector<int>(), *e, *this);
        }
    }
    for (int i = 0; i < get_nentries(); ++i) {
        if (RirizEntry* e = get_entry_index(i)) {
            std::vector<int> path;
            EntryDepend::distribute_depends(*e, *this, path);
        }
    }
    for (int i = 0; i < get_nentries(); ++i) {
        if (RirizEntry* e = get_entry_index(i)) {
            EntryDepend::finalise_depends(*e, *this);
        }
    }
    return OmErrC_ok;
}

int Zizev::calculate_time_allocation()
{
    TimeAllocator allocator;
    allocator.set_default_calendar(&m_calendar);
    allocator.set_stop_test([this] { return is_recalc_stopping(); });
    OM_PROPAGATE(allocator.start(*this));
    OM_PROPAGATE(allocator.allocate(*this));
    OM_PROPAGATE(allocator.complete(*this));
    OM_PROPAGATE(check_clashing());
    return OmErrC_ok;
}
