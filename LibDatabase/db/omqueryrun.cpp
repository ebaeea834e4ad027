// Running a query: the search for combinations of objects that pass every
// condition, and the value lookup that fills the result's cells.
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/base/omtableentry.h"
#include "omdatabase.h"
#include "omobjectspec.h"
#include "omquery.h"
#include "omquerycond.h"
#include "omquerycondid.h"
#include "omquerycondspec.h"
#include "omqueryfield.h"
#include "omqueryid.h"
#include "omqueryresult.h"
#include "omvariable.h"

#include <algorithm>

namespace
{
// A batch starts where the candidate index divides by 16: 40 candidates are warmed at 0, 16 and
// 32, the last batch being 8 long.
constexpr std::size_t C_Batch = 16;

// Objects of one kind lie far apart in memory, and reaching a variable's
// value takes several reads, each waiting for the one before. Looked up one
// object at a time between the tests of conditions, every object waits for
// memory in turn; looked up for a batch in a row, the processor fetches them
// side by side and the tests that follow find them at hand.
void warm_values(const std::vector<OmDBObject*>& objects, std::size_t from,
                 const std::string& field)
{
    const std::size_t to = std::min(objects.size(), from + C_Batch);
    const OmVariable* sink = nullptr;
    for (std::size_t i = from; i < to; ++i) {
        if (const OmVariable* v = objects[i]->get_var_by_tag(field, false)) {
            sink = v;
        }
    }
    // Kept, so the look-ups are not dropped as unused.
    asm volatile("" : : "r"(sink));
}
} // namespace

// Wraps run so that the lists by kind are dropped on its early returns as well. They hold plain
// pointers to database objects and must not serve a later execution, when objects may have been
// added or deleted.
int OmQuery::execute(const OmDatabase& db, OmQueryResult& result)
{
    m_byKind.clear();
    const int r = run(db, result);
    m_byKind.clear();
    return r;
}

// Scans the database once per kind and run; a kind without objects is remembered as an empty list.
// expand_condition still walks a returned list while deeper calls add other kinds, so m_byKind has
// to keep references valid across insertions, as std::map and std::unordered_map do.
const std::vector<OmDBObject*>& OmQuery::objects_of_kind(const OmDatabase& db,
                                                         const std::string& kind)
{
    const auto found = m_byKind.find(kind);
    if (found != m_byKind.end()) {
        return found->second;
    }
    std::vector<OmDBObject*>& objects = m_byKind[kind];
    const int n = db.get_nobjects();
    for (int i = 0; i < n; ++i) {
        OmDBObject* object = db.get_object_by_index(i);
        if (object != nullptr && object->get_obj_state() != OmDBObject::E_StateDeleted &&
            object->get_container_tag() == kind) {
            objects.push_back(object);
        }
    }
    return objects;
}

// Fields go into the result first because fill_cells takes its columns from there; the search then
// adds the rows, and the cells need both. If a step fails, the result is not finalised.
int OmQuery::run(const OmDatabase& db, OmQueryResult& result)
{
    result.clear();
    for (const OmQueryField* field : m_field) {
        OM_PROPAGATE(result.add_field(*field));
    }
    std::vector<OmDBObject*> objects;
    objects.reserve(8);
    OM_PROPAGATE(expand_condition(db, result, 0, objects));
    OM_PROPAGATE(fill_cells(db, result));
    result.finalise();
    return OmErrC_ok;
}

// Depth-first search over combinations: objects holds one object per kind bound so far, index is
// the first condition not yet passed. For an unbound kind, each candidate is tried by calling
// again with the same index, so the condition is tested once its kinds are bound. With 3 objects
// of kind A and 4 of kind B, a first condition on both is tested 3 x 4 = 12 times.
int OmQuery::expand_condition(const OmDatabase& db, OmQueryResult& result, int index,
                              std::vector<OmDBObject*>& objects)
{
    // Conditions whose kinds are all bound are tested in this loop; only
    // binding a kind goes one call deeper, so a long list of conditions
    // cannot exhaust the stack.
    std::vector<std::string> bound;
    std::vector<OmDBObject*> chosen;
    std::string value;
    for (; index < m_condition.size(); ++index) {
        const OmQueryCond& cond = *m_condition[index];
        // Runs parallel to objects: the position of a kind here is the position of its object
        // there.
        bound.clear();
        for (const OmDBObject* object : objects) {
            bound.push_back(object->get_container_tag());
        }
        for (int k = 0; k < cond.get_nobjects(); ++k) {
            const std::string kind = cond.get_object_no(k);
            if (std::find(bound.begin(), bound.end(), kind) != bound.end()) {
                continue;
            }
            const std::vector<OmDBObject*>& candidates = objects_of_kind(db, kind);
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                if (i % C_Batch == 0) {
                    warm_values(candidates, i, cond.get_field());
                }
                OmDBObject* object = candidates[i];
                objects.push_back(object);
                const int r = expand_condition(db, result, index, objects);
                // Popped before the result is checked, so the caller gets its vector back
                // unchanged on failure too.
                objects.pop_back();
                OM_PROPAGATE(r);
            }
            // The deeper calls have handled this condition and those after it, so this level is
            // done. Without candidates the branch yields no rows.
            return OmErrC_ok;
        }
        chosen.clear();
        for (int k = 0; k < cond.get_nobjects(); ++k) {
            // The loop above returns when a kind is unbound, so find succeeds here. The order
            // follows the condition's own list of kinds, since get_value reads the first object.
            const auto it = std::find(bound.begin(), bound.end(), cond.get_object_no(k));
            chosen.push_back(objects[static_cast<std::size_t>(it - bound.begin())]);
        }
        value.clear();
        OM_PROPAGATE(get_value(db, chosen, cond, value));
        // Drops this combination alone; the ok result lets the caller go on with its next
        // candidate.
        if (!cond.evaluate(value, db)) {
            return OmErrC_ok;
        }
    }
    // The row stores object ids, not pointers; fill_cells turns them back into objects.
    auto* row = new OmQueryId;
    for (const OmDBObject* object : objects) {
        row->add_id(OmId(object->get_id(), -1, -1));
    }
    return result.add_id(row);
}

int OmQuery::fill_cells(const OmDatabase& db, OmQueryResult& result)
{
    const OmColour white(100, 100, 100, 100);
    std::vector<OmDBObject*> row_objects;
    std::vector<OmDBObject*> chosen;
    std::string value;
    for (int r = 0; r < result.get_nids(); ++r) {
        const OmQueryId* row = result.get_id_no(r);
        row_objects.clear();
        for (int i = 0; i < row->get_nids(); ++i) {
            if (OmDBObject* object = db.get_object_by_id(row->get_id_no(i).m_id)) {
                row_objects.push_back(object);
            }
        }
        for (int c = 0; c < result.get_nfields(); ++c) {
            const OmQueryField& field = *result.get_field_no(c);
            chosen.clear();
            for (int k = 0; k < field.get_nobjects(); ++k) {
                const std::string kind = field.get_object_no(k);
                OmDBObject* found = nullptr;
                for (OmDBObject* object : row_objects) {
                    if (object->get_container_tag() == kind) {
                        found = object;
                        break;
                    }
                }
                // A field can show only a kind that some condition has bound. Otherwise the run
                // ends at the first row; a result without rows does not get this far.
                if (found == nullptr) {
                    return omwarnuser(OmErrC_MissingObjectType, OMLOC,
                                      "Object type %s used in %s field is missing from the query.",
                                      kind.c_str(), field.get_title().c_str());
                }
                chosen.push_back(found);
            }
            value.clear();
            OM_PROPAGATE(get_value(db, chosen, field, value));
            result.set_entry(OmTableEntry(value, OmId(-1, -1, -1), white, -1), c, r);
        }
    }
    return OmErrC_ok;
}

// Finds the text that a condition tests or a cell shows; result fields come in through the same
// parameter as conditions. A name that is none of the special ones is a variable tag, looked up on
// the first object without its parents.
int OmQuery::get_value(const OmDatabase& db, const std::vector<OmDBObject*>& objects,
                       const OmQueryCond& cond, std::string& value)
{
    OM_PROPAGATE(extract_qualifiers(cond));
    const std::string& name = cond.get_field();
    if (name == OmQueryCondSpec::C_QuerySpec) {
        if (objects.empty()) {
            return omwarnuser(OmErrC_MissingObjectType, OMLOC, "Spec conditions need an Entry");
        }
        const OmObjectSpec* spec = db.get_objectspec_by_id(objects.front()->get_specid());
        if (spec == nullptr) {
            return omerror(OmDatabase::OmErrC_ObjectIdNotFound, OMLOC,
                           "Could not find object spec for object %d", objects.front()->get_id());
        }
        value = spec->get_name();
        return OmErrC_ok;
    }
    if (objects.empty()) {
        return OmErrC_okFailed;
    }
    const OmDBObject& first = *objects.front();
    if (name == OmQueryCondId::C_QueryID) {
        value = std::to_string(first.get_id());
    } else if (name == "*") {
        // Values ab and cd give "ab cd ", with a blank after the last one too.
        value.clear();
        const int n = first.get_nvars(false);
        for (int i = 0; i < n; ++i) {
            if (const OmVariable* var = first.get_var_by_index(i, false)) {
                value += var->get_value();
                value += ' ';
            }
        }
    } else {
        const OmVariable* var = first.get_var_by_tag(name, false);
        if (var == nullptr) {
            return OmErrC_okFailed;
        }
        value = var->get_value();
    }
    return OmErrC_ok;
}

// Sets both members anew for the given condition or field, so nothing carries over from the one
// before. A start without an end gives a blank range.
int OmQuery::extract_qualifiers(const OmQueryCond& cond)
{
    const std::string start = cond.get_qualifier(OmQueryCond::C_QualStart);
    const std::string end = cond.get_qualifier(OmQueryCond::C_QualEnd);
    if (!start.empty() && !end.empty()) {
        m_dateRange = OmDateSlot(OmDateUtils::read_date(start, nullptr, nullptr),
                                 OmDateUtils::read_date(end, nullptr, nullptr), true);
    } else {
        m_dateRange.set_blank();
    }
    m_format = cond.get_qualifier(OmQueryCond::C_QualFormat);
    return OmErrC_ok;
}
