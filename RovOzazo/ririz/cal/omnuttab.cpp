/*
 * Fills a food table on its own thread and tells the caller, who polls, how the load ended.
 * read_nuttab empties the table, gives it copies of the source's targets and starts nuttab_load,
 * which either imports a CSV file or reads the foods and then their nutrient amounts, and
 * recalculates last. The order matters: amounts are attached to foods already held, and only for
 * targets already present. Both text readers share read_rows, which skips damaged lines and looks
 * for a stop request. nuttab_loaded turns the thread's final status into a result on the caller's
 * side.
 */
#include "omnuttab.h"

#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerrdetails.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibCore/textstr/whitespace.h"
#include "omcaldata.h"
#include "omcalmgr.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <unordered_map>

const std::string OmNuttab::C_ExternalBookmark = "ExternalBookmark";
const std::string OmNuttab::C_FoodFile = "NUTTABFood.txt";
const std::string OmNuttab::C_ValuesFile = "NUTTABVals.txt";

OmNuttab::OmNuttab(const std::string& name) : ZaZorad(name)
{
    set_defaults(false);
}

OmNuttab::OmNuttab(const OmNuttab& other) : OmDBObject(other), ZaZorad(other)
{
    set_defaults(false);
    *this = other;
}

OmNuttab& OmNuttab::operator=(const OmNuttab& other)
{
    if (this != &other) {
        ZaZorad::operator=(other);
        // The other table's lock is released before set_loaded takes this one's, so an assignment
        // does not hold both mutexes at once.
        const bool loaded = [&other] {
            OmMutexLocker lock(other.m_mutex);
            return other.m_loaded;
        }();
        set_loaded(loaded);
    }
    return *this;
}

OmNuttab::~OmNuttab()
{
    // The loader fills this database: it must end before the database goes.
    stop_load();
}

bool OmNuttab::operator==(const OmNuttab& other) const
{
    OmMutexLocker lock(m_mutex);
    bool theirs = false;
    // A table compared with itself takes its mutex only once.
    if (this != &other) {
        OmMutexLocker other_lock(other.m_mutex);
        theirs = other.m_loaded;
    } else {
        theirs = m_loaded;
    }
    return ZaZorad::operator==(other) && m_loaded == theirs;
}

void OmNuttab::set_defaults(bool all)
{
    // With false the base keeps its state, which the constructors rely on; the loaded flag is
    // cleared either way.
    if (all) {
        ZaZorad::set_defaults(true);
    }
    set_loaded(false);
}

std::ostream& OmNuttab::dump(std::ostream& os, int indent) const
{
    OmDump d("Nuttab", os, indent);
    {
        OmMutexLocker lock(m_mutex);
        d.add("m_loaded", m_loaded);
    }
    d.write_heading("Base Class");
    return ZaZorad::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmNuttab& table)
{
    return table.dump(os, 0);
}

void OmNuttab::set_loaded(bool loaded)
{
    OmMutexLocker lock(m_mutex);
    m_loaded = loaded;
}

bool OmNuttab::load_started() const
{
    OmMutexLocker lock(m_mutex);
    return m_started;
}

void OmNuttab::wait_load()
{
    if (m_thread.is_running()) {
        m_thread.wait_thread();
    }
}

void OmNuttab::stop_load()
{
    if (m_thread.is_running()) {
        // The mark must come before the wait: read_rows sees it at its next check and returns
        // early, where otherwise the wait would last for the whole file.
        m_thread.mark_stop();
        m_thread.wait_thread();
    }
}

std::string OmNuttab::get_resources_dir() const
{
    return m_resourcesDir.empty() ? omapplication().get_resources_dir() : m_resourcesDir;
}

// All preparation runs on the calling thread, so when the loader starts the table is open, holds
// its targets and knows its source.
int OmNuttab::read_nuttab(const ZaZorad& source, const std::string& external)
{
    if (m_thread.is_running()) {
        return OmErrC_ok;
    }
    if (is_loaded()) {
        OM_PROPAGATE(unload());
    }
    OM_PROPAGATE(load("", false, "", false, false, false));
    // A fresh table may hold built-in targets: every one goes, so only the
    // user's targets receive amounts.
    std::vector<int> ids;
    // The ids are gathered before anything is deleted, so the walk by index does not run over a
    // list that is shrinking.
    for (int i = 0; i < cal().get_ntargets(); ++i) {
        ids.push_back(cal().get_target_no(i)->get_id());
    }
    for (int id : ids) {
        OM_PROPAGATE(delete_object(id, std::string()));
    }
    const OmCalMgr& from = source.calC();
    for (int i = 0; i < from.get_ntargets(); ++i) {
        OmDCalTarget* target = nullptr;
        OM_PROPAGATE(cal().create_target(target));
        *target = *from.get_target_no(i);
    }
    // The thread function receives only the table, so the choice between CSV and NUTTAB files
    // travels inside the table's own data; nuttab_load reads it back with get_external().
    const_cast<OmCalData&>(cal().get_data()).m_external = external;
    access_security_bookmark(C_ExternalBookmark);
    {
        // The flags are set before the thread starts. Set afterwards, they could overwrite the
        // true that a quick load had already stored.
        OmMutexLocker lock(m_mutex);
        m_loaded = false;
        m_started = true;
    }
    OM_PROPAGATE(m_thread.run_function(this, &OmNuttab::nuttab_load, OmThread::E_PriorityInherit));
    return OmErrC_ok;
}

int OmNuttab::nuttab_load(OmObject* object)
{
    auto* table = dynamic_cast<OmNuttab*>(object);
    if (table == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to NUTTAB.");
    }
    const std::string external = table->cal().get_external();
    // Damaged lines of the NUTTAB files give a warning after a load that
    // goes on: the table keeps every good line.
    int warning = OmErrC_ok;
    if (!external.empty()) {
        OM_PROPAGATE(table->cal().import_csv(external, true));
    } else {
        using Reader = int (OmNuttab::*)();
        // Foods come first, because read_values looks up each external id among the items the
        // table already holds. The Reader type picks the overloads without arguments.
        const Reader readers[] = {&OmNuttab::read_food, &OmNuttab::read_values};
        for (Reader reader : readers) {
            const int r = (table->*reader)();
            // An error or a stop request leaves here at once, without a recalculation and with the
            // loaded flag still false.
            if (isomerr(r) || r == OmErrC_okCancel) {
                return r;
            }
            // If both files give a warning, the one from the values file is kept.
            if (isomwarn(r)) {
                warning = r;
            }
        }
    }
    OM_PROPAGATE(table->recalculate(OmDatabase::E_RecalcChanges));
    if (isomwarn(warning)) {
        // Reported once by nuttab_loaded, which then counts the table loaded.
        return warning;
    }
    table->set_loaded(true);
    return OmErrC_ok;
}

int OmNuttab::nuttab_loaded()
{
    {
        OmMutexLocker lock(m_mutex);
        if (m_loaded) {
            return OmErrC_ok;
        }
    }
    // A load that ends well between the check above and this one still gives OmErrC_okNotFinished
    // here; the next call finds the flag set and returns OmErrC_ok.
    if (m_thread.is_running()) {
        return OmErrC_okNotFinished;
    }
    const int status = m_thread.get_status();
    if (!isomwarn(status)) {
        return OmErrC_okNotFinished;
    }
    // Setting the flag before reporting is what makes the report happen once: later calls leave at
    // the first check.
    set_loaded(true);
    // The load's error record stayed on its thread: raise it again here.
    const OmErrDetails* details = m_thread.get_status_details();
    const std::string text = details != nullptr ? details->get_details(OmErrAsp_System)
                                                : std::string("The food table did not load.");
    // The status packs two numbers in one: 200017, for example, is split into 17 and 2.
    omsysreport(status % 100000, status / 100000, OMLOC, text);
    return omerrorvalue();
}

// Takes the text between each pair of double quotes and ignores everything outside them, so commas
// within a field are kept: "A1","Bread, white" gives A1 and Bread, white. An empty pair gives an
// empty field, and a quote that is never closed gives none. A doubled quote is no escape: "a""b"
// gives the two fields a and b.
void OmNuttab::split_fields(const std::string& line, std::vector<std::string>& fields)
{
    fields.clear();
    // The index of the current field's first character, or npos while outside quotes.
    std::size_t open = std::string::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"') {
            continue;
        }
        if (open == std::string::npos) {
            open = i + 1;
        } else {
            fields.emplace_back(line, open, i - open);
            open = std::string::npos;
        }
    }
}

// Returns the category of the first item whose external id starts with the same four characters,
// so 01A10101 is matched by 01A1. A shorter code is matched by all of its characters, and an empty
// one therefore matches the first item. No match gives an empty string.
std::string OmNuttab::get_cat_by_code(const std::string& code) const
{
    const std::string head = code.substr(0, 4);
    for (int i = 0; i < calC().get_ninputs(); ++i) {
        const OmDInput* item = calC().get_input_no(i);
        if (item->get_extid().compare(0, head.size(), head) == 0) {
            return item->get_category();
        }
    }
    return std::string();
}

namespace
{

// Damaged lines are skipped; the load then ends with one user warning that
// names how many there were and where the first stood.
struct Damage {
    int count = 0;
    int first = 0;

    void note(int line)
    {
        if (count++ == 0) {
            first = line;
        }
    }
    int report(const std::string& path) const
    {
        if (count == 0) {
            return OmErrC_ok;
        }
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "%d damaged line(s) of %s were skipped; the first is line %d.", count,
                          path.c_str(), first);
    }
};

// Blank text counts as a valid 0, while text that does not begin with a number is refused.
// Infinity, NaN and values too large for a double, such as 1e999, are refused as well. Text after
// the number is not looked at.
bool read_number(const std::string& text, double& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    value = std::strtod(start, &end);
    if (end == start) {
        value = 0.0;
        return text.find_first_not_of(' ') == std::string::npos;
    }
    return std::isfinite(value);
}

// Checking for a stop request costs a lock: once per this many lines.
constexpr int C_StopCheck = 1024;

// Reads the lines below the file's heading. A line of `count` fields whose
// field `at` is a number goes to `take` with that number; any other line
// that is not blank is damaged. Ends early when the load is asked to stop.
template <class Take>
int read_rows(std::istream& in, const std::string& path, std::size_t count, std::size_t at,
              const OmThread& thread, Damage& damage, Take take)
{
    std::string line;
    std::vector<std::string> fields;
    if (!std::getline(in, line)) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "The file %s is empty.", path.c_str());
    }
    for (int number = 2; std::getline(in, line); ++number) {
        if (number % C_StopCheck == 0 && thread.is_stopping()) {
            return OmErrC_okCancel;
        }
        om_elim_whitespace(line, true, true, false, false);
        OmNuttab::split_fields(line, fields);
        // This count check guards the fixed indexes used below and in the take functions: a line
        // that passes has every field they read.
        if (fields.size() != count) {
            if (line.find_first_not_of(' ') != std::string::npos) {
                damage.note(number);
            }
            continue;
        }
        double value = 0.0;
        if (!read_number(fields[at], value)) {
            damage.note(number);
            continue;
        }
        const int r = take(fields, value);
        // A result from take that isomwarn accepts ends the whole read, unlike a damaged line,
        // which is only counted.
        if (isomwarn(r)) {
            return r;
        }
    }
    return OmErrC_ok;
}

} // namespace

int OmNuttab::read_file(const std::string& name,
                        int (OmNuttab::*read)(std::istream&, const std::string&))
{
    const std::string path = get_resources_dir() + "/" + name;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is an error and ends the load, whereas damaged lines inside it
    // only lead to a warning.
    if (!in) {
        return omreport_user(OmErrC_FileOpen, OmErrSev_Error, OMLOC, "Could not open %s",
                             path.c_str());
    }
    OM_PROPAGATE((this->*read)(in, path));
    return OmErrC_ok;
}

int OmNuttab::read_food()
{
    return read_file(C_FoodFile, &OmNuttab::read_food);
}

int OmNuttab::read_values()
{
    return read_file(C_ValuesFile, &OmNuttab::read_values);
}

int OmNuttab::read_food(std::istream& in, const std::string& path)
{
    OmCalMgr& manager = cal();
    // A row for an item the table holds already updates it, so a table read
    // back from what was written lists each item once. Items are known by
    // their external id; those without one (the built-in exercises and fixed
    // items) by their name and group.
    const auto key_of = [](const std::string& ext, const std::string& name,
                           const std::string& category) {
        // The leading NUL keeps these keys apart from ordinary external ids, and the middle one
        // keeps name and group apart: ab with c and a with bc give different keys.
        return ext.empty() ? std::string(1, '\0') + name + '\0' + category : ext;
    };
    std::unordered_map<std::string, OmDInput*> known;
    for (int i = 0; i < manager.get_ninputs(); ++i) {
        OmDInput* item = manager.get_input_no(i);
        known.emplace(key_of(item->get_extid(), item->get_name(), item->get_category()), item);
    }
    const auto add_food = [&](const std::vector<std::string>& fields, double weight) {
        // The reference points into the map: a new key starts as null and create_input_quick fills
        // the entry itself, so a later row with the same key finds this item and updates it.
        OmDInput*& item = known[key_of(fields[0], fields[1], fields[12])];
        const bool fresh = item == nullptr;
        if (fresh) {
            OM_PROPAGATE(manager.create_input_quick(item, true));
            item->set_extid(fields[0]);
        }
        item->set_name(fields[1]);
        item->set_category(fields[12]);
        // An exercise's amounts are per its own serving, not per 100 g.
        if (fresh || item->is_food()) {
            // The serving is fixed at 100 g so that the amounts read later from the values file
            // apply to it directly.
            item->set_servingsize(100.0, false);
            item->set_servingunits("g");
        }
        item->set_specificweight(weight);
        return OmErrC_ok;
    };
    Damage damage;
    // A row has 15 fields and the number is field 8, counted from 0; of the rest, the id (0), name
    // (1) and category (12) are used. A blank number field is stored as weight 0.
    const int r = read_rows(in, path, 15, 8, m_thread, damage, add_food);
    if (r != OmErrC_ok) {
        return r;
    }
    // Each food was resolved alone as it came; its category counts now.
    OM_PROPAGATE(manager.resolve_targets());
    OM_PROPAGATE(damage.report(path));
    return OmErrC_ok;
}

namespace
{

// Maps nutrient names of the values file to the numbers get_target_value takes. The map is built
// on the first call and shared afterwards. read_values tests for 1 and 2 by number, so those two
// entries must stay in step with it.
const std::unordered_map<std::string, int>& nutrient_codes()
{
    static const std::unordered_map<std::string, int> codes = {{"ENERGY-04DF", 145},
                                                               {"FAT", 1},
                                                               {"TOTAL_SATURAT-04", 2},
                                                               {"???", 3},
                                                               {"CHOL", 4},
                                                               {"AVAILCHOCNS", 5},
                                                               {"TOTALSUGARS", 6},
                                                               {"AOACDFTOTW", 7},
                                                               {"PROT", 8},
                                                               {"NA", 9},
                                                               {"CA", 10},
                                                               {"K", 11},
                                                               {"ETOHM", 12},
                                                               {"CAFFEINE", 13},
                                                               {"FE", 14},
                                                               {"MG", 15},
                                                               {"P", 16},
                                                               {"ZN", 17},
                                                               {"FOLATETOT", 18},
                                                               {"RET", 19},
                                                               {"B1", 20},
                                                               {"B2", 21},
                                                               {"B3", 22},
                                                               {"VITC", 23},
                                                               {"VITE", 24}};
    return codes;
}

} // namespace

int OmNuttab::read_values(std::istream& in, const std::string& path)
{
    OmCalMgr& manager = cal();
    // The first food of each external id, found without a walk per line.
    std::unordered_map<std::string, OmDInput*> byExtId;
    for (int i = 0; i < manager.get_ninputs(); ++i) {
        OmDInput* item = manager.get_input_no(i);
        // emplace leaves an existing entry alone, which is how the first item of a repeated id
        // wins.
        byExtId.emplace(item->get_extid(), item);
    }
    const auto& codes = nutrient_codes();
    OmDInput* food = nullptr;
    double fat = 0.0;
    const auto add_value = [&](const std::vector<std::string>& fields, double amount) {
        // The food is remembered between rows, so a run of rows for one food needs a single
        // lookup.
        if (food == nullptr || food->get_extid() != fields[0]) {
            const auto found = byExtId.find(fields[0]);
            food = found != byExtId.end() ? found->second : nullptr;
            // The fat that a saturated-fat share refers to is this food's own.
            fat = 0.0;
        }
        // Amounts for foods the table lacks, and below for nutrients without a code, are passed
        // over silently and do not count as damage.
        if (food == nullptr) {
            return OmErrC_ok;
        }
        amount = OmUnits::from_unit(amount, OmUnits::unit_code(fields[3]));
        const auto code = codes.find(fields[1]);
        if (code == codes.end()) {
            return OmErrC_ok;
        }
        // The fat amount is noted before the target lookup, so the share below can be worked out
        // even when no target exists for fat.
        if (code->second == 1) {
            fat = amount;
        } else if (code->second == 2) {
            // Turns a share in percent into an amount: with fat at 20 and a share of 40, 8 is
            // stored. The food's fat row has to come earlier in the same run of rows, since fat is
            // 0 until then.
            amount = amount * fat / 100.0;
        }
        const OmDCalTarget* target = manager.get_target_value(code->second);
        if (target != nullptr) {
            food->set_input_target(target->get_id(), amount, manager, false);
        }
        return OmErrC_ok;
    };
    Damage damage;
    // A row has 7 fields with the amount in field 4, counted from 0; the id (0), nutrient name (1)
    // and unit (3) are used besides.
    const int r = read_rows(in, path, 7, 4, m_thread, damage, add_value);
    if (r != OmErrC_ok) {
        return r;
    }
    OM_PROPAGATE(damage.report(path));
    return OmErrC_ok;
}
