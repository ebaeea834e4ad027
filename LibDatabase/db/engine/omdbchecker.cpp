/*
 * Examines the database's objects for variables their spec lacks, children their parent's spec
 * does not list and prompted variables without a value, and keeps the findings as a list of items.
 * periodic_check decides whether a run is due and hands over to run_checks, which walks the
 * objects in index order and calls check_object on those it cannot answer from the last run. Two
 * update counts steer this: m_lastCheckCount is the position of the last clean run and selects the
 * candidates, while m_lastRunCount marks the last run of any outcome and decides whose findings
 * can be reused. Every change to the list goes through add_item, clear_items or clear_error, which
 * keep the count of items per object and m_generation in step with it.
 */
#include "omdbchecker.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/date/omdateutils.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omexternaldb.h"
#include "omupdatecounter.h"

#include <ostream>

const std::string OmDBChecker::C_NewerAppText =
    "Cloud sync paused - Data from newer app version - Please update to latest app.";
const char* const OmDBChecker::C_ResultColour = "#FF0000";

namespace
{
// Joins the names with commas and ends with a full stop: "a" and "b" give "a, b.". An empty list
// gives just the full stop, so the callers here ask for it after names were found.
std::string name_list(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : ", ") + names[i];
    }
    return text + ".";
}

std::int64_t clock_seconds()
{
    return OmDateUtils::now().get_time_t();
}
} // namespace

// The database hands out its checker for the window's periodic runs.
OmDBChecker& OmDatabase::edit_checker()
{
    return impl->m_checker;
}

OmDBChecker::OmDBChecker() = default;

OmDBChecker::OmDBChecker(const OmDBChecker& other)
{
    *this = other;
}

OmDBChecker& OmDBChecker::operator=(const OmDBChecker& other)
{
    // Without this test, assigning a checker to itself would empty the list before it was copied.
    if (this != &other) {
        m_database = other.m_database;
        clear_items();
        for (const OmDBCheckItem* item : other.m_items) {
            add_item(new OmDBCheckItem(*item));
        }
        m_lastCheckTime = other.m_lastCheckTime;
        m_lastCheckCount = other.m_lastCheckCount;
        // A copy checks every object it is asked to once.
        m_lastRunCount = C_StartCount;
        m_lastFindings.clear();
        m_recheck.clear();
        ++m_generation;
    }
    return *this;
}

OmDBChecker::~OmDBChecker() = default;

// Compares the database and the items in their order; check times, counts and kept findings play
// no part.
bool OmDBChecker::operator==(const OmDBChecker& other) const
{
    if (m_database != other.m_database || m_items.size() != other.m_items.size()) {
        return false;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        if (*m_items[i] != *other.m_items[i]) {
            return false;
        }
    }
    return true;
}

// Also lets go of the database, so runs return at once without checking until one is set again.
// The argument is not used.
void OmDBChecker::set_defaults(bool)
{
    ++m_generation;
    m_database = nullptr;
    clear_items();
    m_lastCheckTime = 0;
    m_lastCheckCount = C_StartCount;
    m_lastRunCount = C_StartCount;
    m_lastFindings.clear();
    m_recheck.clear();
}

// Keeps the database and the items listed so far; the next run replaces those. With the time at
// zero and the count at its start, periodic_check no longer waits for the interval, though without
// force it still asks whether the database has changed since that count.
void OmDBChecker::force_full_check()
{
    ++m_generation;
    m_lastCheckTime = 0;
    m_lastCheckCount = C_StartCount;
    m_lastRunCount = C_StartCount;
    m_lastFindings.clear();
    m_recheck.clear();
}

// The kept findings and recheck marks are filed by object id, and after a replacement an id may
// stand for different content. The clean position and the listed items stay as they are.
void OmDBChecker::objects_replaced()
{
    m_lastRunCount = C_StartCount;
    m_lastFindings.clear();
    m_recheck.clear();
}

// The result tells whether the run itself worked; findings do not make it fail and are read from
// the list.
int OmDBChecker::periodic_check(std::int64_t interval, bool force)
{
    if (m_database == nullptr) {
        return OmErrC_ok;
    }
    // Both conditions must hold. With the last clean run at 1000 and an interval of 60, nothing is
    // due before 1060, nor after it while the database is unchanged.
    const bool due = clock_seconds() >= m_lastCheckTime + interval &&
                     m_database->db_has_changed_since(static_cast<long>(m_lastCheckCount));
    if (!due && !force) {
        return OmErrC_ok;
    }
    const int r = run_checks();
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // The position moves only after a clean run: while findings remain,
    // the objects changed since the last clean run are examined again.
    if (m_items.empty()) {
        // Time and count move together. If the run at 1060 leaves findings, the time stays at 1000
        // and the next call is due again at once; the reuse of findings in run_checks keeps such
        // repeated runs cheap. An item of any code in the list holds the position back, including
        // one that run_checks does not clear.
        m_lastCheckTime = clock_seconds();
        m_lastCheckCount = OmUpdateCounter::get_counter(false);
    }
    return OmErrC_ok;
}

// Tells whether an object's result from the last run can be used again. An object being edited
// never qualifies, since its unfilled variables are held back until the edit ends, and neither
// does one marked for a recheck.
bool OmDBChecker::stands(const OmDBObject& object, std::int64_t since,
                         const std::unordered_map<int, bool>& again)
{
    const long run = static_cast<long>(since);
    if (object.has_changed_since(run) || object.is_edited() || again.count(object.get_id()) > 0) {
        return false;
    }
    // The parent's spec says which children it takes.
    const OmDBObject* parent = object.get_parent();
    return parent == nullptr || !parent->has_changed_since(run);
}

int OmDBChecker::run_checks()
{
    if (m_database == nullptr) {
        return OmErrC_ok;
    }
    // Takes out the four kinds of finding this run produces anew; items with other codes stay in
    // the list.
    clear_error(OmDatabase::OmErrC_ExtraVariables);
    clear_error(OmDatabase::OmErrC_InvalidChild);
    clear_error(OmDatabase::OmErrC_UnfilledVariables);
    clear_error(OmDatabase::OmErrC_NewerAppVersion);
    for (int i = 0; i < m_database->get_nexternals(); ++i) {
        const OmExternalDB* link = m_database->get_external_no(i);
        if (link != nullptr && link->get_dbwarning()) {
            // Recorded against the database itself, once for each link with the warning. These are
            // asked for afresh on every run and are not among the kept findings.
            record_error(*m_database, OmDatabase::OmErrC_NewerAppVersion, C_NewerAppText,
                         C_NewerAppText);
        }
    }
    // What the last run found stands for the objects that stand; the
    // findings come in index order whether checked or kept.
    const std::int64_t since = m_lastRunCount;
    // After a clean periodic_check the position has caught up with the last run, so nothing is
    // reused. While findings remain it lags behind: with the position at 100 and the last run at
    // 120, an object changed at 110 is still a candidate, but its result from the last run is
    // taken over.
    const bool keep = since > m_lastCheckCount;
    std::unordered_map<int, std::vector<OmDBCheckItem>> last;
    // Both maps are emptied by the swap and filled again during the walk, so entries for objects
    // no longer examined drop out by themselves.
    last.swap(m_lastFindings);
    std::unordered_map<int, bool> again;
    again.swap(m_recheck);
    // Read before the walk: a count read at the end would pass over changes made while the run was
    // under way.
    m_lastRunCount = OmUpdateCounter::get_counter(false);
    m_checkedCount = 0;
    for (int i = 0; i < m_database->get_nobjects(); ++i) {
        OmDBObject* object = m_database->get_object_by_index(i);
        // A recheck mark brings in an object even when it has not changed since the clean
        // position.
        if (object == nullptr || object->get_obj_state() == OmDBObject::E_StateDeleted ||
            (!object->has_changed_since(static_cast<long>(m_lastCheckCount)) &&
             again.count(object->get_id()) == 0)) {
            continue;
        }
        const int id = object->get_id();
        const auto kept = keep ? last.find(id) : last.end();
        if (keep && stands(*object, since, again)) {
            // An object that stands without an entry was found in order last time, so there is
            // nothing to add.
            if (kept != last.end()) {
                for (const OmDBCheckItem& item : kept->second) {
                    add_item(new OmDBCheckItem(item));
                }
                // Moved back only after the items were copied into the list, so that the run after
                // this one can reuse them too.
                m_lastFindings[id] = std::move(kept->second);
            }
            continue;
        }
        // Marks where this object's items begin. With 3 items before and 5 after, items 3 and 4
        // belong to it and are filed under its id.
        const int before = m_items.size();
        ++m_checkedCount;
        const int r = check_object(*object);
        if (isomwarn(r)) {
            // What this run did not check is checked again by the next.
            m_lastRunCount = C_StartCount;
            m_lastFindings.clear();
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        if (m_items.size() > before) {
            std::vector<OmDBCheckItem>& found = m_lastFindings[id];
            for (int f = before; f < m_items.size(); ++f) {
                found.push_back(*m_items[f]);
            }
        }
        // Ending an edit need not change the object, and its unfilled variables were not reported
        // this time. The mark makes the next run look again, even if this one was clean and moved
        // the position.
        if (object->is_edited()) {
            m_recheck[id] = true;
        }
    }
    return OmErrC_ok;
}

// Adds up to three items for one object. The list of names is shared by two of the tests, which
// each clear it first.
int OmDBChecker::check_object(OmDBObject& object)
{
    if (m_database == nullptr) {
        return OmErrC_ok;
    }
    std::vector<std::string> names;
    if (extra_variables(object.get_id(), names)) {
        record_error(object, OmDatabase::OmErrC_ExtraVariables, "Extra variables",
                     "This entry has the following additional variables: " + name_list(names) +
                         "   You will need to edit the object and remove them.");
    }
    if (is_bastard(object.get_id())) {
        record_error(object, OmDatabase::OmErrC_InvalidChild, "Not valid child",
                     "This child entry (Name:" + object.get_member_tag() +
                         ") is not in the list of valid child names for the parent."
                         "   It will need to be moved or change type.");
    }
    if (unfilled_vars(object.get_id(), names) && !object.is_edited()) {
        record_error(object, OmDatabase::OmErrC_UnfilledVariables, "Unfilled variables",
                     "This entry has the following unfilled variables: " + name_list(names) +
                         "   You will need to edit the object and supply a value.");
    }
    return OmErrC_ok;
}

// Fills names with the tags the object's spec does not know and returns whether there are some.
// Without an object or a spec nothing can be judged, and the answer is false.
bool OmDBChecker::extra_variables(int id, std::vector<std::string>& names) const
{
    names.clear();
    if (m_database == nullptr) {
        return false;
    }
    const OmDBObject* object = m_database->get_object_by_id(id);
    const OmObjectSpec* spec =
        object != nullptr ? m_database->get_objectspec_by_id(object->get_specid()) : nullptr;
    if (spec == nullptr) {
        return false;
    }
    // In list order, without making the variables a loaded object leaves to
    // be made: they come first. Those the spec leads with as it stands are
    // all in it; looking each up by name was most of a check of every object.
    if (!object->pending_vars_current(*spec)) {
        for (const std::string& tag : object->get_pending_var_tags()) {
            if (spec->get_varspec_by_name(tag) == nullptr) {
                names.push_back(tag);
            }
        }
    }
    // The variables made mostly stand in the spec's order after those still
    // to be made: each is looked for at its place before it is searched for.
    const int made = object->get_nvars_made();
    // With 10 variable specs and 4 variables made the offset is 6, so the first one made is
    // compared with spec 6. An object with more variables than its spec gives a negative offset,
    // and each is then searched for by name. A wrong guess costs just that search, not a wrong
    // answer.
    const int offset = spec->get_nvarspecs() - made;
    for (int i = 0; i < made; ++i) {
        const OmVariable* variable = object->get_var_made(i);
        if (variable == nullptr) {
            continue;
        }
        const OmVarSpec* at = offset >= 0 ? spec->get_varspec_by_index(offset + i) : nullptr;
        if ((at == nullptr || at->get_tag() != variable->get_tag()) &&
            spec->get_varspec_by_name(variable->get_tag()) == nullptr) {
            names.push_back(variable->get_tag());
        }
    }
    return !names.empty();
}

bool OmDBChecker::unfilled_vars(int id, std::vector<std::string>& names) const
{
    names.clear();
    const OmDBObject* object = m_database != nullptr ? m_database->get_object_by_id(id) : nullptr;
    if (object == nullptr) {
        return false;
    }
    // The variables still to be made are final values: none is unfilled.
    for (int i = 0; i < object->get_nvars_made(); ++i) {
        const OmVariable* variable = object->get_var_made(i);
        // Derived variables and those that are not prompted for are passed over, as the user is
        // not asked to supply their value.
        if (variable != nullptr && !variable->isinitialised() && !variable->isderived() &&
            variable->isprompt()) {
            names.push_back(variable->get_tag());
        }
    }
    return !names.empty();
}

bool OmDBChecker::is_bastard(int id) const
{
    if (m_database == nullptr) {
        return false;
    }
    const OmDBObject* object = m_database->get_object_by_id(id);
    const OmDBObject* parent = object != nullptr ? object->get_parent() : nullptr;
    const OmObjectSpec* spec =
        parent != nullptr ? m_database->get_objectspec_by_id(parent->get_specid()) : nullptr;
    // A spec was found only through a parent, and the parent only through the object, so object is
    // not null here.
    if (spec == nullptr || spec->get_child_by_name(object->get_member_tag()) != nullptr) {
        return false;
    }
    // Objects at the top level are never reported.
    return parent != m_database;
}

int OmDBChecker::remove_extra_vars(int id)
{
    if (m_database == nullptr) {
        return OmErrC_ok;
    }
    OmDBObject* object = m_database->get_object_by_id(id);
    const OmObjectSpec* spec =
        object != nullptr ? m_database->get_objectspec_by_id(object->get_specid()) : nullptr;
    if (spec == nullptr) {
        return OmErrC_ok;
    }
    // Removed without a change mark: checked again at the next run.
    recheck(id);
    int index = 0;
    while (index < object->get_nvars(false)) {
        const OmVariable* variable = object->get_var_by_index(index, false);
        if (variable != nullptr && spec->get_varspec_by_name(variable->get_tag()) != nullptr) {
            ++index;
            continue;
        }
        // The index stays put after a removal, because the next variable moves into the freed
        // place: with A, X, B and X unknown to the spec, X goes at 1 and B is looked at there
        // next. An empty place is removed as well. A failure stops the loop with the earlier
        // removals already made.
        const int r = object->remove_var_by_index(index);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    return OmErrC_ok;
}

void OmDBChecker::record_error(const OmDBObject& object, int code, const std::string& short_message,
                               const std::string& message)
{
    add_item(new OmDBCheckItem(object, code, short_message, message));
}

// Takes over an item made with new. The count per object rises with each item, duplicates
// included, so that has_error need not search the list.
void OmDBChecker::add_item(OmDBCheckItem* item)
{
    m_items.push_back(item);
    ++m_itemsById[item->get_id()];
    ++m_generation;
}

void OmDBChecker::clear_items()
{
    ++m_generation;
    m_items.clear();
    m_itemsById.clear();
}

// A negative code removes every item. The walk runs backwards so that a removal does not shift the
// items still to be visited. An object's entry is erased when its count reaches zero, since
// has_error goes by the presence of the entry and not by its number.
void OmDBChecker::clear_error(int code)
{
    for (int i = m_items.size() - 1; i >= 0; --i) {
        if (code < 0 || m_items[i]->get_error_code() == code) {
            const auto found = m_itemsById.find(m_items[i]->get_id());
            if (found != m_itemsById.end() && --found->second <= 0) {
                m_itemsById.erase(found);
            }
            m_items.remove(i);
            ++m_generation;
        }
    }
}

bool OmDBChecker::has_error(int id) const
{
    return m_itemsById.count(id) > 0;
}

// Appends one paragraph for each of the object's items, in list order; an object without findings
// leaves the page as it was.
int OmDBChecker::object_results(int id, OmMarkupPage& page) const
{
    for (const OmDBCheckItem* item : m_items) {
        if (item->get_id() != id) {
            continue;
        }
        auto* paragraph = new OmMarkupParagraph(item->get_message(), 0, 0);
        paragraph->set_foreground(C_ResultColour);
        paragraph->set_bold(true);
        page.append(paragraph);
    }
    return OmErrC_ok;
}

// Adds copies of the other checker's items to those already here, without looking for duplicates.
// Those with a code that run_checks clears last until the next run.
int OmDBChecker::upload(const OmDBChecker& other)
{
    // Adding to the list while walking it would change it under the loop.
    if (&other == this) {
        return OmErrC_ok;
    }
    for (const OmDBCheckItem* item : other.m_items) {
        add_item(new OmDBCheckItem(*item));
    }
    return OmErrC_ok;
}

// An index outside the list gives null.
const OmDBCheckItem* OmDBChecker::get_item_by_index(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

std::ostream& OmDBChecker::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBChecker", os, indent);
    for (int i = 0; i < m_items.size(); ++i) {
        d.write_heading("m_items", i);
        m_items[i]->dump(os, d.get_indent() + 1);
    }
    d.add("m_lastCheckTime", m_lastCheckTime);
    d.add("m_lastCheckCount", m_lastCheckCount);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmDBChecker& checker)
{
    return checker.dump(os, 0);
}
