// The consistency checker of a database: finds variables an object's spec
// no longer defines, prompted variables nobody filled in, children their
// parent's spec does not allow and links paused by a newer program, keeps
// the findings other parts record, and prints an object's findings on a
// page. It only reports; removing extra variables runs when asked.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "omdbcheckitem.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

class OmDatabase;
class OmDBObject;
class OmMarkupPage;

class OmDBChecker
{
public:
    OmDBChecker();
    OmDBChecker(const OmDBChecker& other);
    OmDBChecker& operator=(const OmDBChecker& other);
    virtual ~OmDBChecker();

    bool operator==(const OmDBChecker& other) const;
    bool operator!=(const OmDBChecker& other) const { return !(*this == other); }

    // Drops the database link and the findings and starts afresh.
    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_database(OmDatabase* database) { m_database = database; }
    OmDatabase* get_database() const { return m_database; }
    // The next periodic check examines every object.
    void force_full_check();
    // Every object was read anew, keeping its stamp (a rebuild): what the
    // last run found of an object no longer stands for it.
    void objects_replaced();
    // The object is checked at the next run whatever its stamp says (its
    // spec was applied to it anew).
    void recheck(int id) { m_recheck[id] = true; }

    // Runs the checks when interval seconds have passed since the last clean
    // run and something changed since, or when forced.
    int periodic_check(std::int64_t interval, bool force);
    int run_checks();
    int check_object(OmDBObject& object);
    bool extra_variables(int id, std::vector<std::string>& names) const;
    bool unfilled_vars(int id, std::vector<std::string>& names) const;
    // True when the object's member tag is not allowed by its parent's spec.
    bool is_bastard(int id) const;
    int remove_extra_vars(int id);

    void record_error(const OmDBObject& object, int code, const std::string& short_message,
                      const std::string& message);
    // A negative code clears every finding.
    void clear_error(int code);
    bool has_error(int id) const;
    int object_results(int id, OmMarkupPage& page) const;
    int upload(const OmDBChecker& other);

    int get_nitems() const { return m_items.size(); }
    const OmDBCheckItem* get_item_by_index(int index) const;
    // Moves whenever the findings change or the next check is to start
    // afresh.
    long get_generation() const { return m_generation; }
    // The objects the last run checked (those whose findings it took from
    // the run before not counted).
    int get_checked_count() const { return m_checkedCount; }
    std::int64_t get_last_check_time() const { return m_lastCheckTime; }
    std::int64_t get_last_check_count() const { return m_lastCheckCount; }

    static const std::string C_NewerAppText;
    static const char* const C_ResultColour;

private:
    void add_item(OmDBCheckItem* item);
    void clear_items();
    // Whether the object's own findings of the run that began at `since`
    // may stand: it, its parent and its edit are as they were then, and it
    // is not among the ids to check `again`.
    static bool stands(const OmDBObject& object, std::int64_t since,
                       const std::unordered_map<int, bool>& again);

    OmDatabase* m_database = nullptr;
    OmPtrArray<OmDBCheckItem> m_items{true};
    // Findings per object id: every entry asks in every recalculation, so
    // the answer must not walk all findings.
    std::unordered_map<int, int> m_itemsById;
    std::int64_t m_lastCheckTime = 0;
    std::int64_t m_lastCheckCount = C_StartCount;
    long m_generation = 0;
    // While findings remain every object changed since the last clean run
    // is checked each run: one that did not change since the last run, nor
    // its parent nor its edit, gives what it gave then, kept here by id
    // (with the ids checked while in an edit), so a project with findings
    // is not read whole at every update. The ids to check again whatever
    // their stamps say: those checked while in an edit, and those whose
    // variables were removed here.
    std::int64_t m_lastRunCount = C_StartCount;
    std::unordered_map<int, std::vector<OmDBCheckItem>> m_lastFindings;
    std::unordered_map<int, bool> m_recheck;
    int m_checkedCount = 0;

    static constexpr std::int64_t C_StartCount = -10000;
};

std::ostream& operator<<(std::ostream& os, const OmDBChecker& checker);
