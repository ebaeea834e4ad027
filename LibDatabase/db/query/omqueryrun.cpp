// Running a query: the search for combinations of objects that pass every
// condition, and the value lookup that fills the result's cells.
#include "LibCore/error/omerror.h"
#include "LibCore/omprefetch.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omdbobjectimpl.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/base/omtableentry.h"
#include "omquery.h"
#include "omquerycond.h"
#include "omquerycondid.h"
#include "omquerycondspec.h"
#include "omqueryfield.h"
#include "omqueryid.h"
#include "omqueryresult.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace
{
// Objects of one kind lie far apart in memory, and reaching a variable's
// value takes several reads, each waiting for the one before (object, its
// variable list, the list's array, the variable). The walk over candidates
// reads ahead in stages: each stage reads what the stage before asked for a
// few objects earlier and asks for the next level, so the processor fetches
// many objects side by side and the tests find them at hand. Each stage
// waits for memory, not for a nearer cache: it is C_ReadAhead objects long.

// Variables asked for ahead per object at most.
constexpr int C_MaxAheadVars = 32;

void read_ahead(const std::vector<OmDBObject*>& objects, std::size_t i, int vars)
{
    const std::size_t n = objects.size();
    if (i + 4 * C_ReadAhead < n) {
        om_prefetch_span(objects[i + 4 * C_ReadAhead], sizeof(OmDBObject));
    }
    if (i + 3 * C_ReadAhead < n) {
        om_prefetch_span(objects[i + 3 * C_ReadAhead]->vars_place(),
                         sizeof(OmPtrArray<OmVariable>) + sizeof(int));
    }
    if (i + 2 * C_ReadAhead < n) {
        const OmPtrArray<OmVariable>* list = objects[i + 2 * C_ReadAhead]->made_vars();
        if (list != nullptr && !list->empty()) {
            om_prefetch_span(&*list->begin(), sizeof(OmVariable*) * std::min(list->size(), vars));
        }
    }
    if (i + C_ReadAhead < n) {
        const OmPtrArray<OmVariable>* list = objects[i + C_ReadAhead]->made_vars();
        if (list != nullptr) {
            const int m = std::min(list->size(), vars);
            for (int k = 0; k < m; ++k) {
                (*list)[k]->prefetch();
            }
        }
    }
}

// The kind that names the database's own record: the database reports
// "DB" as its tag, while kinds read from a query's text are lower-cased.
bool names_database(const std::string& kind)
{
    const std::string& tag = OmDatabase::C_DatabaseTag;
    if (kind.size() != tag.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tag.size(); ++i) {
        const char c =
            kind[i] >= 'a' && kind[i] <= 'z' ? static_cast<char>(kind[i] - 'a' + 'A') : kind[i];
        if (c != tag[i]) {
            return false;
        }
    }
    return true;
}

// Whether an object of container tag is of the kind.
bool same_kind(const std::string& tag, const std::string& kind)
{
    return OmVarSpec::same_tag(tag, kind) || (names_database(kind) && names_database(tag));
}

// Gathers the live objects of one kind in index order, a step at a time, so
// that a walk over them can start before the gathering ends and find each
// object still at hand.
class KindGatherer
{
public:
    KindGatherer(const OmDatabase& db, const std::string& kind, std::vector<OmDBObject*>& out,
                 bool gather)
        : m_db(db), m_kind(kind), m_out(out), m_total(gather ? db.get_nobjects() : 0)
    {
        // The database's own record is no object of its store: it is the
        // one object of its kind.
        if (gather && names_database(kind)) {
            m_out.push_back(const_cast<OmDatabase*>(&db));
            m_total = 0;
        }
    }
    // Gathers until out holds count objects or every object was seen.
    void gather_to(std::size_t count)
    {
        // The store reads its objects ahead itself.
        std::string spare;
        while (m_out.size() < count && m_next < m_total) {
            OmDBObject* object = m_db.get_object_by_index(m_next++);
            if (object != nullptr && object->get_obj_state() != OmDBObject::E_StateDeleted &&
                same_kind(object->container_tag(spare), m_kind)) {
                m_out.push_back(object);
            }
        }
    }

private:
    const OmDatabase& m_db;
    const std::string& m_kind;
    std::vector<OmDBObject*>& m_out;
    int m_total;
    int m_next = 0;
};

// Where kind stands among the bound kinds (bound.end() when it is not):
// the kinds are copies just made, which a library compare reads back with a
// stall.
std::vector<std::string>::const_iterator find_kind(const std::vector<std::string>& bound,
                                                   const std::string& kind)
{
    return std::find_if(bound.begin(), bound.end(),
                        [&kind](const std::string& b) { return same_kind(b, kind); });
}

// How many of its variables a look-up of tag reads in an object like this
// one; nothing is made.
int ahead_depth(const OmDBObject& object, const std::string& tag)
{
    const OmPtrArray<OmVariable>* list = object.made_vars();
    if (list == nullptr) {
        return 1;
    }
    int k = 0;
    while (k < list->size() && !(*list)[k]->has_tag(tag)) {
        ++k;
    }
    return std::max(1, std::min(k + 1, std::min(list->size(), C_MaxAheadVars)));
}

// A condition the walk over candidates tests itself: its value is read from
// one object already bound, or from the candidate (source -1).
struct QuickTest {
    enum E_What { E_Var, E_Id, E_All };
    const OmQueryCond* cond;
    int source;
    E_What what;
};

// The same value OmQuery::get_value gives for a condition that is not about
// specs; vars grows to the positions look-ups reach, so that many are read
// ahead.
bool quick_passes(const QuickTest& test, const OmDBObject& object, const OmDatabase& db,
                  std::string& scratch, int& vars)
{
    const OmQueryCond& cond = *test.cond;
    if (test.what == QuickTest::E_Id) {
        scratch = std::to_string(object.get_id());
        return cond.evaluate(scratch, db);
    }
    if (test.what == QuickTest::E_All) {
        scratch.clear();
        const int n = object.get_nvars(false);
        for (int i = 0; i < n; ++i) {
            if (const OmVariable* var = object.get_var_by_index(i, false)) {
                scratch += var->get_value();
                scratch += ' ';
            }
        }
        return cond.evaluate(scratch, db);
    }
    const std::string& tag = cond.get_field();
    const OmVariable* found = nullptr;
    if (const OmPtrArray<OmVariable>* list = object.made_vars()) {
        const int n = list->size();
        int k = 0;
        for (; k < n; ++k) {
            if ((*list)[k]->has_tag(tag)) {
                found = (*list)[k];
                break;
            }
        }
        vars = std::max(vars, std::min(found != nullptr ? k + 1 : n, C_MaxAheadVars));
    } else {
        found = object.get_var_by_tag(tag, false);
    }
    if (found == nullptr) {
        scratch.clear();
        return cond.evaluate(scratch, db);
    }
    return cond.evaluate(found->get_value(), db);
}
} // namespace

int OmQuery::execute(const OmDatabase& db, OmQueryResult& result)
{
    m_byKind.clear();
    const int r = run(db, result);
    m_byKind.clear();
    return r;
}

const std::vector<OmDBObject*>& OmQuery::objects_of_kind(const OmDatabase& db,
                                                         const std::string& kind)
{
    const auto found = m_byKind.find(kind);
    if (found != m_byKind.end()) {
        return found->second;
    }
    std::vector<OmDBObject*>& objects = m_byKind[kind];
    if (!gather_kind(db, kind, objects)) {
        objects.clear();
        KindGatherer(db, kind, objects, true).gather_to(std::numeric_limits<std::size_t>::max());
    }
    return objects;
}

bool OmQuery::gather_kind(const OmDatabase&, const std::string&, std::vector<OmDBObject*>&) const
{
    return false;
}

int OmQuery::run(const OmDatabase& db, OmQueryResult& result)
{
    result.clear();
    for (const OmQueryField* field : m_field) {
        OM_PROPAGATE(result.add_field(*field));
    }
    // The ranges read in this run are forgotten however it ends.
    struct RunRanges {
        OmQuery& q;
        explicit RunRanges(OmQuery& query) : q(query)
        {
            q.m_runRanges.clear();
            q.m_running = true;
        }
        ~RunRanges()
        {
            q.m_running = false;
            q.m_runRanges.clear();
        }
    } ranges(*this);
    std::vector<OmDBObject*> objects;
    objects.reserve(8);
    OM_PROPAGATE(expand_condition(db, result, 0, objects));
    OM_PROPAGATE(fill_cells(db, result));
    result.finalise();
    return OmErrC_ok;
}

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
        bound.clear();
        for (const OmDBObject* object : objects) {
            bound.push_back(object->get_container_tag());
        }
        for (int k = 0; k < cond.get_nobjects(); ++k) {
            const std::string kind = cond.get_object_no(k);
            if (find_kind(bound, kind) != bound.end()) {
                continue;
            }
            if (typeid(*this) == typeid(OmQuery)) {
                return bind_kind(db, result, index, kind, bound, objects);
            }
            const std::vector<OmDBObject*>& candidates = objects_of_kind(db, kind);
            const int vars =
                candidates.empty() ? 1 : ahead_depth(*candidates.front(), cond.get_field());
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                read_ahead(candidates, i, vars);
                OmDBObject* object = candidates[i];
                objects.push_back(object);
                const int r = expand_condition(db, result, index, objects);
                objects.pop_back();
                OM_PROPAGATE(r);
            }
            return OmErrC_ok;
        }
        chosen.clear();
        for (int k = 0; k < cond.get_nobjects(); ++k) {
            const auto it = find_kind(bound, cond.get_object_no(k));
            chosen.push_back(objects[static_cast<std::size_t>(it - bound.begin())]);
        }
        value.clear();
        OM_PROPAGATE(get_value(db, chosen, cond, value));
        if (!cond.evaluate(value, db)) {
            return OmErrC_ok;
        }
    }
    auto* row = new OmQueryId;
    for (const OmDBObject* object : objects) {
        row->add_id(OmId(object->get_id(), -1, -1));
    }
    return result.add_id(row);
}

int OmQuery::bind_kind(const OmDatabase& db, OmQueryResult& result, int index,
                       const std::string& kind, const std::vector<std::string>& bound,
                       std::vector<OmDBObject*>& objects)
{
    // The conditions from index on that need no kind but the bound ones and
    // this one, and whose value is a plain look-up, are tested here, in
    // their order; the first other one goes on through expand_condition.
    std::vector<QuickTest> tests;
    int stop = index;
    for (; stop < m_condition.size(); ++stop) {
        const OmQueryCond& cond = *m_condition[stop];
        const std::string& field = cond.get_field();
        if (cond.get_nobjects() == 0 || field == OmQueryCondSpec::C_QuerySpec) {
            break;
        }
        int source = -1;
        bool known = true;
        for (int k = 0; k < cond.get_nobjects() && known; ++k) {
            const std::string name = cond.get_object_no(k);
            int at = -1;
            if (!same_kind(name, kind)) {
                const auto it = find_kind(bound, name);
                known = it != bound.end();
                at = static_cast<int>(it - bound.begin());
            }
            if (k == 0) {
                source = at;
            }
        }
        if (!known) {
            break;
        }
        const QuickTest::E_What what = field == OmQueryCondId::C_QueryID ? QuickTest::E_Id
                                       : field == "*"                    ? QuickTest::E_All
                                                                         : QuickTest::E_Var;
        tests.push_back({&cond, source, what});
    }

    // The value lookup leaves the qualifiers of the condition it last read
    // in the query; the tests here keep that.
    const OmQueryCond* last = nullptr;
    std::string scratch;
    int vars = 1;
    // The first walk over a kind gathers its objects as it goes.
    const auto cached = m_byKind.find(kind);
    const bool fresh = cached == m_byKind.end();
    std::vector<OmDBObject*>& candidates = fresh ? m_byKind[kind] : cached->second;
    KindGatherer gatherer(db, kind, candidates, fresh);
    for (std::size_t i = 0;; ++i) {
        gatherer.gather_to(i + 4 * C_ReadAhead + 1);
        if (i >= candidates.size()) {
            break;
        }
        read_ahead(candidates, i, vars);
        OmDBObject* object = candidates[i];
        bool passed = true;
        for (const QuickTest& test : tests) {
            last = test.cond;
            const OmDBObject& from = test.source < 0 ? *object : *objects[test.source];
            if (!quick_passes(test, from, db, scratch, vars)) {
                passed = false;
                break;
            }
        }
        if (!passed) {
            continue;
        }
        if (last != nullptr) {
            OM_PROPAGATE(extract_qualifiers(*last));
            last = nullptr;
        }
        objects.push_back(object);
        const int r = expand_condition(db, result, stop, objects);
        objects.pop_back();
        if (isomwarn(r) && fresh) {
            // Never leaves a kind half gathered.
            m_byKind.erase(kind);
        }
        OM_PROPAGATE(r);
    }
    if (last != nullptr) {
        OM_PROPAGATE(extract_qualifiers(*last));
    }
    return OmErrC_ok;
}

int OmQuery::fill_cells(const OmDatabase& db, OmQueryResult& result)
{
    const OmColour white(100, 100, 100, 100);
    // The objects of every row are found first, so that the walk over the
    // rows can read them ahead.
    std::vector<OmDBObject*> found_objects;
    std::vector<std::size_t> starts;
    starts.reserve(static_cast<std::size_t>(result.get_nids()) + 1);
    for (int r = 0; r < result.get_nids(); ++r) {
        starts.push_back(found_objects.size());
        const OmQueryId* row = result.get_id_no(r);
        for (int i = 0; i < row->get_nids(); ++i) {
            if (OmDBObject* object = db.get_object_by_id(row->get_id_no(i).m_id)) {
                found_objects.push_back(object);
            }
        }
    }
    starts.push_back(found_objects.size());
    int vars = 1;
    for (int c = 0; c < result.get_nfields() && !found_objects.empty(); ++c) {
        vars = std::max(vars,
                        ahead_depth(*found_objects.front(), result.get_field_no(c)->get_field()));
    }

    std::vector<OmDBObject*> chosen;
    std::string value;
    for (int r = 0; r < result.get_nids(); ++r) {
        const std::size_t first = starts[static_cast<std::size_t>(r)];
        const std::size_t last = starts[static_cast<std::size_t>(r) + 1];
        for (std::size_t i = first; i < last; ++i) {
            read_ahead(found_objects, i, vars);
        }
        for (int c = 0; c < result.get_nfields(); ++c) {
            const OmQueryField& field = *result.get_field_no(c);
            chosen.clear();
            for (int k = 0; k < field.get_nobjects(); ++k) {
                const std::string kind = field.get_object_no(k);
                OmDBObject* found = nullptr;
                std::string spare;
                for (std::size_t i = first; i < last; ++i) {
                    if (same_kind(found_objects[i]->container_tag(spare), kind)) {
                        found = found_objects[i];
                        break;
                    }
                }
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

int OmQuery::extract_qualifiers(const OmQueryCond& cond)
{
    const std::string start = cond.get_qualifier(OmQueryCond::C_QualStart);
    const std::string end = cond.get_qualifier(OmQueryCond::C_QualEnd);
    if (!start.empty() && !end.empty()) {
        const auto read = [&start, &end] {
            return OmDateSlot(OmDateUtils::read_date(start, nullptr, nullptr),
                              OmDateUtils::read_date(end, nullptr, nullptr), true);
        };
        if (m_running) {
            std::string key = start;
            key += '\n';
            key += end;
            auto found = m_runRanges.find(key);
            if (found == m_runRanges.end()) {
                found = m_runRanges.emplace(std::move(key), read()).first;
            }
            m_dateRange = found->second;
        } else {
            m_dateRange = read();
        }
    } else {
        m_dateRange.set_blank();
    }
    m_format = cond.get_qualifier(OmQueryCond::C_QualFormat);
    return OmErrC_ok;
}
