// One data row of a CSV import: find or create the entry of the row's key,
// move or re-type it when the row asks, then copy the cells in.
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/numbertext.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/omdentry.h"
#include "importcsv.h"
#include "importtasks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// The longest work session a row books: a year, the span whose free time a
// booking looks through.
constexpr int C_MaxSpentHours = 365 * 24;

void log_line(std::string& log, const std::string& line)
{
    log += line;
    log += '\n';
}

// Hours as a decimal number with a point, whatever the process locale; an
// empty cell is 0. False for anything else that is not a whole number (a
// typo must never complete a task).
bool read_hours(const std::string& cell, double& hours)
{
    // Zero is set before parsing, so an empty or blank cell returns true with 0, and a refused one
    // also leaves 0 behind; callers have to go by the result, not by the value.
    hours = 0.0;
    const std::size_t first = cell.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return true;
    }
    const std::size_t last = cell.find_last_not_of(" \t") + 1;
    const char* begin = cell.data() + first;
    const char* end = cell.data() + last;
    if (*begin == '+') {
        ++begin;
    }
    double value = 0.0;
    // The fixed format takes no exponent, and the read has to end exactly at the last non-blank
    // character: "2,5" stops at the comma and is refused instead of becoming 2. The finite test is
    // needed because from_chars also accepts words such as "inf" and "nan".
    const auto read = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value) || value < 0.0) {
        return false;
    }
    hours = value;
    return true;
}

// The date of a work session: midnight of the day the cell names. The date
// reader refuses a day its month does not have.
bool read_session_date(const std::string& cell, OmDate& date)
{
    // Parsing goes into a local, so a refused cell leaves the caller's date as it was. The fixed
    // time in front pins the result to the start of the day.
    OmDate read;
    if (!read.from_string("12:00AM " + cell, nullptr, nullptr) || !read.is_ok()) {
        return false;
    }
    date = read;
    return true;
}

// A unit word of a typed length of time: a leading part of a unit's name
// or a usual short form. The duration reader goes by the first letter
// alone, so "2 mangos" would be two minutes and "2 bananas" nothing.
bool is_unit_word(const std::string& upper)
{
    // The comparison covers only as many characters as were typed, so "H", "MIN" and "HOUR" pass
    // while "MANGOS" fails at its second letter. An empty word would match at once; read_spent
    // calls this only after reading at least one letter.
    for (const char* unit : {"DAYS", "HOURS", "MINUTES", "SECONDS", "USECONDS"}) {
        if (std::string(unit).compare(0, upper.size(), upper) == 0) {
            return true;
        }
    }
    // These forms are not leading parts of the full names ("HR" against "HOURS", "MINS" against
    // "MINUTES"), so they are compared whole.
    for (const char* shortForm : {"HR", "HRS", "MINS", "SECS", "USECS"}) {
        if (upper == shortForm) {
            return true;
        }
    }
    return false;
}

// The length of a "Spent" cell, from what the duration reader accepts
// ("1:30", "1.5", "90 min", "2 days 1:00"); an empty cell is none. False
// with the reason for anything it would bend: a sign (the reader drops it,
// so "-1:00" would book an hour), a word that is no unit, a decimal comma,
// or a number it would cap or a booking could not hold.
bool read_spent(const std::string& cell, OmDuration& length, std::string& why)
{
    length = OmDuration(0);
    // True from a number until the unit word that uses it up. Separators leave it alone, so "2
    // days" passes, while "days" alone or "2 days hours" is refused at the word that has no number
    // before it.
    bool afterNumber = false;
    for (std::size_t i = 0; i < cell.size();) {
        const char c = cell[i];
        if (om_ascii_is_digit(c) || c == '.') {
            std::size_t end = i;
            int points = 0;
            while (end < cell.size() && (om_ascii_is_digit(cell[end]) || cell[end] == '.')) {
                points += cell[end] == '.' ? 1 : 0;
                ++end;
            }
            // The run of digits and points is taken whole, so "1.2.3" is refused as one bad number
            // rather than split into two good ones. A lone point holds no digit and is refused as
            // well.
            const std::string number = cell.substr(i, end - i);
            if (points > 1 || number == ".") {
                why = "is not a length of time (such as 1:30 or 2 hours)";
                return false;
            }
            if (om_read_double(number) > C_MaxSpentHours) {
                why = "is longer than a work session can be (at most 8760 hours)";
                return false;
            }
            afterNumber = true;
            i = end;
        } else if (om_ascii_is_alpha(c)) {
            std::string word;
            for (; i < cell.size() && om_ascii_is_alpha(cell[i]); ++i) {
                word += om_ascii_toupper(cell[i]);
            }
            if (!afterNumber || !is_unit_word(word)) {
                why = "is not a length of time (such as 1:30 or 2 hours)";
                return false;
            }
            afterNumber = false;
        } else if (c == ':' || c == ' ' || c == '\t') {
            ++i;
        } else {
            why = c == '-' ? "is not a length of time (a negative one books nothing back)"
                           : "is not a length of time (such as 1:30 or 2 hours)";
            return false;
        }
    }
    // The reader gets the text only after the scan has passed it, since it would quietly bend what
    // the scan refuses.
    length.from_string(cell, 0);
    // The numbers were limited one by one, but their sum can still be too long: in "365 days 1:00"
    // no number is above 8760, yet the total is 8761 hours.
    if (length.get_as_seconds() > static_cast<std::int64_t>(C_MaxSpentHours) * 3600) {
        why = "is longer than a work session can be (at most 8760 hours)";
        return false;
    }
    return true;
}

// Whether the entry lies in the subtree of the ancestor, itself included.
bool within(const RirizEntry* entry, const RirizEntry* ancestor)
{
    // Climbs the parent links, so the cost is the depth of the entry and not the size of the
    // subtree. A null entry or a null ancestor gives false; find_entry therefore treats a null
    // start, meaning the whole project, separately.
    for (const RirizEntry* up = entry; up != nullptr; up = up->get_parent_entry()) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

bool ImportTasks::is_protected_header(const std::string& header)
{
    // What the entry is and where it sits are the database's, not a file's.
    return header == OmDEntry::C_SysId || header == OmDEntry::C_SysSpec ||
           header == OmDEntry::C_SysEntryType || header == OmDEntry::C_SysChildren ||
           header == OmDEntry::C_SysCommand || header == OmDEntry::C_SysExecCommand;
}

// An entry counts as carrying the key only if its spec fits the import's spec and its key variable
// reads the same text now. The second test also filters out ids that the index still lists under a
// former key. The header must not be empty here; find_entry checks that first.
bool ImportTasks::matches(Zizev& ririz, RirizEntry& entry, const std::string& key)
{
    return ririz.is_spec_derived_from(m_spec, entry.get_specid()) &&
           entry.get_var_value(m_header[0], false, false) == key;
}

// Files the entry and its descendants by the current text of their key variable. The spec is not
// looked at, as matches() tests it on lookup. Ids are stored instead of pointers, so an id that no
// longer resolves can be skipped later, and a key can hold several ids.
void ImportTasks::index_subtree(Zizev& ririz, RirizEntry* entry)
{
    if (entry == nullptr) {
        return;
    }
    if (entry->get_var_by_tag(m_header[0], false) != nullptr) {
        m_index[entry->get_var_value(m_header[0], false, false)].push_back(entry->get_id());
    }
    for (int i = 0; i < entry->get_nchildren(); ++i) {
        index_subtree(ririz, entry->get_child_no(i));
    }
}

void ImportTasks::build_index(Zizev& ririz)
{
    // The key column is the first header, so the header has to be set before this runs, and a
    // different header needs a new build.
    m_index.clear();
    // Every entry of the project: a row's parent can lie outside the target
    // only through the top level, and the index is checked against the tree.
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        index_subtree(ririz, ririz.get_entry_index(i));
    }
    m_indexed = true;
}

// Returns the entry with this key at or below the start, or anywhere in the project for a null
// start; null if there is none. With the index on, most of the work is a map lookup, and the tree
// is walked only to choose among several hits. With it off, the walk does everything.
RirizEntry* ImportTasks::find_entry(Zizev& ririz, RirizEntry* start, const std::string& key)
{
    if (m_header.empty()) {
        return nullptr;
    }
    if (m_indexed) {
        const auto found = m_index.find(key);
        // A key missing from the index ends the search without a walk. This is why read_entry must
        // add new entries and changed keys to the index: one left out would be created a second
        // time by a later row.
        if (found == m_index.end()) {
            return nullptr;
        }
        std::vector<RirizEntry*> hits;
        for (const int id : found->second) {
            RirizEntry* entry = ririz.get_entry_id(id);
            if (entry == nullptr || !matches(ririz, *entry, key)) {
                continue;
            }
            // The position is asked of the live tree and not kept in the index, so moving an entry
            // needs no change to the index. If ids 4 and 9 share a key and only 9 lies under the
            // start, 9 is returned without a walk.
            if (start == nullptr || within(entry, start)) {
                hits.push_back(entry);
            }
        }
        if (hits.size() <= 1) {
            return hits.empty() ? nullptr : hits.front();
        }
        // Several entries share the key: the first in tree order wins.
    }
    if (start == nullptr) {
        for (int i = 0; i < ririz.get_nentries(); ++i) {
            RirizEntry* hit = find_entry(ririz, ririz.get_entry_index(i), key);
            if (hit != nullptr) {
                return hit;
            }
        }
        return nullptr;
    }
    // The start is tested before its children, so among entries sharing a key a parent wins over
    // its descendants, and an earlier child's subtree over a later one's.
    if (matches(ririz, *start, key)) {
        return start;
    }
    // The index is switched off while the children are searched, so the recursion is a plain walk
    // and does not repeat the lookup at each level. The old state is put back afterwards;
    // otherwise later rows would walk the tree for every key.
    const bool indexed = m_indexed;
    m_indexed = false;
    RirizEntry* hit = nullptr;
    for (int i = 0; i < start->get_nchildren() && hit == nullptr; ++i) {
        hit = find_entry(ririz, start->get_child_no(i), key);
    }
    m_indexed = indexed;
    return hit;
}

std::vector<bool> ImportTasks::date_columns(Zizev& ririz) const
{
    std::vector<bool> dates(m_header.size(), false);
    const OmObjectSpec* spec = ririz.get_objectspec_by_id(m_spec);
    // Starts at 1, as the key column is not treated as a date. With an unknown spec the flags stay
    // false, but the result still has one per header. The import's spec decides, even for a row
    // that names another spec.
    for (std::size_t c = 1; spec != nullptr && c < m_header.size(); ++c) {
        const OmVarSpec* var = spec->get_varspec_by_name(m_header[c]);
        dates[c] = var != nullptr && var->get_constraint() == OmVarSpec::E_Date;
    }
    return dates;
}

// Assigns the named resource to the entry and creates it in the project if no resource has that
// name. A null entry is accepted and changes nothing. The name is not checked for being empty
// here; read_entry skips empty cells before calling.
int ImportTasks::set_resource(Zizev& ririz, RirizEntry* entry, const std::string& name)
{
    if (entry == nullptr) {
        return OmErrC_ok;
    }
    Resource* resource = ririz.get_resource_by_name(name);
    if (resource == nullptr) {
        auto* made = new Resource;
        made->set_username(name);
        const int r =
            ririz.add_object(made, &ririz, ZaZorad::C_ResourceTag, "", -1, "Create Resource", -1);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return r;
        }
        resource = made;
    }
    entry->edit_props().set_resource_orig(resource->get_id());
    return OmErrC_ok;
}

// Checks the cells of a row without changing anything and returns a message for the first bad one,
// or an empty string if the row can be applied. The key column is not checked, and cells beyond
// the header are ignored.
std::string import_row_problem(const std::vector<std::string>& headers,
                               const std::vector<std::string>& fields, int row,
                               const std::vector<bool>& dates)
{
    const std::size_t ncols = std::min(fields.size(), headers.size());
    for (std::size_t c = 1; c < ncols; ++c) {
        const std::string& header = headers[c];
        const std::string& cell = fields[c];
        std::string why;
        // Tested before the built-in headers, so a column flagged as a date is judged as a date
        // whatever its name is.
        if (c < dates.size() && dates[c]) {
            // A date the reader does not take would be stored as no date.
            OmDate date;
            if (!date.from_string(cell, nullptr, nullptr)) {
                why = "is not a date";
            }
        } else if (header == OmDEntry::C_SysRemaining) {
            double hours = 0.0;
            if (!read_hours(cell, hours)) {
                why = "is not a number of hours (such as 2.5)";
            }
        } else if (header == "SpentDate" && !cell.empty()) {
            OmDate date;
            if (!read_session_date(cell, date)) {
                why = "is not a date";
            }
        } else if (header == OmDEntry::C_SysSpent && cell != "-") {
            OmDuration length;
            // The result can be ignored, because read_spent fills in the reason whenever it
            // returns false and the test below goes by the reason.
            read_spent(cell, length, why);
        }
        if (!why.empty()) {
            return "Row " + std::to_string(row) + ", column " + header + ": \"" + cell + "\" " +
                   why + ".";
        }
    }
    return std::string();
}

int ImportTasks::read_entry(Zizev& ririz, std::string& log, const std::vector<std::string>& fields,
                            int row)
{
    // A row without a key is skipped as a success: no entry could be found for it, and one created
    // from it could not be found again.
    if (fields.empty() || m_header.empty() || fields[0].empty()) {
        return OmErrC_ok;
    }
    // The whole row is checked before the project is touched, so a bad cell in the last column
    // cannot leave an entry created, moved or half filled. It also lets the cell loop below ignore
    // the results of the same readers.
    const std::string problem = import_row_problem(m_header, fields, row, date_columns(ririz));
    if (!problem.empty()) {
        // The message goes in as an argument and not as the format, because it quotes the cell and
        // a percent sign there would be read as a conversion.
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "%s", problem.c_str());
    }
    // A short row leaves the variables of its missing columns alone: with five headers and three
    // cells only the first three columns are used. Surplus cells have no header and are dropped.
    const std::size_t ncols = std::min(fields.size(), m_header.size());
    const std::string& keyTag = m_header[0];
    const std::string& key = fields[0];
    log_line(log, std::string(52, '-'));
    for (std::size_t c = 0; c < ncols; ++c) {
        log_line(log, m_header[c] + " = \"" + fields[c] + "\"");
    }

    std::string parentKey;
    std::string specName;
    int specId = m_spec;
    // Parent and spec are gathered before anything is applied, since they decide where and as what
    // an entry is created, wherever their columns stand. An unknown spec name keeps the import's
    // own spec, and if a column is repeated the last one counts.
    for (std::size_t c = 0; c < ncols; ++c) {
        if (m_header[c] == C_ObjectParent) {
            parentKey = fields[c];
        } else if (m_header[c] == C_ObjectSpec) {
            specName = fields[c];
            const OmObjectSpec* named = ririz.get_objectspec_by_name(specName);
            if (named != nullptr) {
                specId = named->get_id();
            }
        }
    }
    if (!parentKey.empty()) {
        log_line(log, "- Setting object parent to " + keyTag + " = " + parentKey);
    }
    if (!specName.empty()) {
        log_line(log, "- Setting object spec to " + specName);
    }

    RirizEntry* target = target_entry(ririz);
    const std::string targetName = target_name(ririz);
    RirizEntry* entry = find_entry(ririz, target, key);
    if (entry == nullptr) {
        log_line(log, "- Creating a new entry.");
        RirizEntry* parent = target;
        if (parentKey.empty()) {
            log_line(log, "- Creating new entry under " + targetName);
        } else {
            log_line(log, "- Looking for parent " + keyTag + " = " + parentKey);
            // The parent is looked up by the same key column as the rows, and only within the
            // target. A row for a parent therefore has to come before the rows of its children,
            // unless the parent already exists.
            RirizEntry* found = find_entry(ririz, target, parentKey);
            if (found != nullptr) {
                log_line(log, "- Found parent");
                parent = found;
            } else {
                log_line(log, "- Could not find parent. Reverting to " + targetName);
            }
        }
        // Without a parent entry the new one goes directly under the project, so the project's own
        // spec supplies the child rules.
        const OmObjectSpec* parentSpec = ririz.get_objectspec_by_id(
            parent != nullptr ? parent->get_specid() : ririz.get_specid());
        if (parentSpec == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: spec != nullptr");
        }
        log_line(log, "- Creating under spec " + parentSpec->get_name());
        std::string memberTag;
        // Looks for a list member of the parent whose spec the new entry's spec derives from. The
        // loop does not stop at a match, so the last fitting rule gives the tag.
        for (int i = 0; i < parentSpec->get_nchildren(); ++i) {
            const OmObjectSpecChild* rule = parentSpec->get_child_by_index(i);
            if (rule != nullptr && rule->is_array() &&
                ririz.is_spec_derived_from(rule->get_spec_id(), specId)) {
                memberTag = rule->get_member_tag();
            }
        }
        log_line(log, "- Using tag " + memberTag + " of spec " + parentSpec->get_name());
        // No list of the parent can hold this spec, so the row ends with a warning before an entry
        // is created.
        if (memberTag.empty()) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC,
                              "Row %d: Cannot create objects of that type at %s.", row,
                              targetName.c_str());
        }
        RirizEntry* made = nullptr;
        OM_PROPAGATE(ririz.create_entry(parent, memberTag, specId, made));
        if (made == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: entry != nullptr");
        }
        ririz.apply_objectspec_to_db(*made, made->get_specid(), true);
        if (made->get_var_by_tag(keyTag, false) != nullptr) {
            made->set_var_value(keyTag, key, false);
        }
        // Registers the new entry for the following rows: once a row has created "A", a later row
        // with parent "A" finds it through the index, and a second "A" row updates it. The value
        // is read back from the entry, so the index holds the text that matches() will compare.
        m_index[made->get_var_value(keyTag, false, false)].push_back(made->get_id());
        entry = made;
    } else {
        log_line(log, "- Found entry to update.");
        // With updating off, existing entries are left entirely alone, including their parent,
        // spec and booked sessions; only rows with new keys have an effect.
        if (!m_update) {
            return OmErrC_ok;
        }
        RirizEntry* current = entry->edit_parent_entry();
        // An entry directly under the project has no parent entry, so its parent column is not
        // applied. An empty parent cell means no move, not a move to the top.
        if (current != nullptr && !parentKey.empty()) {
            log_line(log, "- Looking for parent " + keyTag + " = " + parentKey);
            if (current->get_var_value(keyTag, false, false) == parentKey) {
                log_line(log, "- Parent already correct ");
            } else {
                RirizEntry* newParent = find_entry(ririz, target, parentKey);
                if (newParent == nullptr) {
                    log_line(log, "- Cound not find " + keyTag + " = " + parentKey);
                } else if (within(newParent, entry)) {
                    // Under itself the entry would be cut off from the tree.
                    log_line(log, "- Found parent " + parentKey);
                    log_line(log, "- Cannot move an entry under itself.");
                } else {
                    log_line(log, "- Found parent " + parentKey);
                    const OmObjectSpec* spec = ririz.get_objectspec_by_id(newParent->get_specid());
                    if (spec != nullptr) {
                        std::string tag;
                        // A rule for exactly the row's spec is preferred. Only if there is none
                        // does the second pass accept a rule for the import's spec or for the
                        // entry's present one. In both passes the last match wins.
                        for (int i = 0; i < spec->get_nchildren(); ++i) {
                            const OmObjectSpecChild* rule = spec->get_child_by_index(i);
                            if (rule != nullptr && rule->is_array() &&
                                rule->get_spec_id() == specId) {
                                tag = rule->get_member_tag();
                            }
                        }
                        if (tag.empty()) {
                            for (int i = 0; i < spec->get_nchildren(); ++i) {
                                const OmObjectSpecChild* rule = spec->get_child_by_index(i);
                                if (rule != nullptr && rule->is_array() &&
                                    (rule->get_spec_id() == m_spec ||
                                     rule->get_spec_id() == entry->get_specid())) {
                                    tag = rule->get_member_tag();
                                }
                            }
                        }
                        // Without a fitting list the entry stays where it is, but the row goes on
                        // and its cells are still copied.
                        if (tag.empty()) {
                            log_line(log, "- Could NOT find matching child tag for " + parentKey +
                                              " which has spec " + spec->get_name());
                        } else {
                            log_line(log, "- Found child tag " + tag + " for " + parentKey +
                                              " which has spec " + spec->get_name());
                            ririz.reparent(entry, newParent, tag);
                        }
                    }
                }
            }
        }
        if (!specName.empty()) {
            log_line(log, "- Setting spec to " + specName);
            const OmObjectSpec* named = ririz.get_objectspec_by_name(specName);
            if (named != nullptr) {
                if (entry->get_specid() == named->get_id()) {
                    log_line(log, "- Spec already " + specName + ": No change.");
                } else {
                    const OmObjectSpec* base = ririz.get_child_base_spec(*entry);
                    if (base != nullptr) {
                        log_line(log, "- Entry spec base is " + base->get_name());
                        // The new spec must be among those derived from the base spec of the
                        // entry's place. This comes after a possible move, so the base is asked
                        // for where the entry now sits. A spec that is not allowed leaves the
                        // entry's type as it was, and the cells are still copied.
                        const std::vector<std::string> allowed =
                            ririz.get_derived_specs(*base, false, false);
                        if (std::find(allowed.begin(), allowed.end(), specName) != allowed.end()) {
                            log_line(log, "- New spec is valid. Applying...");
                            ririz.apply_objectspec_to_db(*entry, named->get_id(), true);
                        }
                    }
                }
            }
        }
    }

    // The cells.
    OmDuration sessionLength(0);
    // The session values are only collected in the loop and applied after it, because their
    // columns can come in any order. Unless a cell says otherwise, a session falls on today and
    // goes to the entry's current resource.
    OmDate sessionDate = OmDateUtils::start_day(OmDateUtils::now());
    int sessionResource = entry->get_props().get_resource_calc();
    // Negative means that no remaining work was given. It has to differ from 0, which an empty
    // cell yields and which completes the entry.
    double remaining = -1.0;
    bool clearSessions = false;
    for (std::size_t c = 1; c < ncols; ++c) {
        const std::string& header = m_header[c];
        const std::string& cell = fields[c];
        if (header == OmDEntry::C_SysDetails) {
            if (m_details) {
                entry->set_summary(cell);
            }
        } else if (header == OmDEntry::C_SysRemaining) {
            // Checked above; an empty cell is 0.
            read_hours(cell, remaining);
        } else if (header == OmDEntry::C_SysResource) {
            if (cell.empty()) {
                // A nameless resource is never made from a file.
                log_line(log, "- Empty resource name ignored.");
                continue;
            }
            OM_PROPAGATE(set_resource(ririz, entry, cell));
            // Read again because the assignment can change the resource the entry works out to. A
            // "SpentResource" column further right still replaces it.
            sessionResource = entry->get_props().get_resource_calc();
        } else if (header == OmDEntry::C_SysSpent) {
            if (cell == "-") {
                clearSessions = true;
            } else {
                // Checked above.
                std::string why;
                read_spent(cell, sessionLength, why);
            }
        } else if (header == "SpentDate") {
            if (!cell.empty()) {
                read_session_date(cell, sessionDate);
            }
        } else if (header == "SpentResource") {
            const Resource* resource = ririz.get_resource_by_name(cell);
            // An unknown name keeps the resource chosen so far; unlike the resource column, this
            // one creates none.
            if (resource != nullptr) {
                sessionResource = resource->get_id();
            }
        } else if (header == C_ObjectParent || header == C_ObjectSpec) {
            continue;
        } else if (is_protected_header(header)) {
            if (!cell.empty()) {
                log_line(log, "- Column " + header + " cannot be set by an import.");
            }
        } else if (entry->get_var_by_tag(header, false) != nullptr) {
            entry->set_var_value(header, cell, false);
            // Reached only when the key's header appears a second time in the file. The new key is
            // indexed so that later rows find the entry by it; the id under the old key does no
            // harm, as matches() compares the current value.
            if (header == keyTag) {
                m_index[entry->get_var_value(keyTag, false, false)].push_back(entry->get_id());
            }
        } else if (!cell.empty()) {
            log_line(log, "- Column " + header + " is no variable of this entry: ignored.");
        }
    }

    const OmDuration duration = entry->get_due().get_duration_orig();
    // With updating of remaining work off, the value is used only for an entry with no time spent
    // and no completion. This runs before the row's own session is booked, so that session does
    // not count as time spent. A zero duration is left out, as it could be the divisor.
    if (remaining >= 0.0 &&
        (m_updateRemaining || (entry->get_spent().get_time_spent().get_seconds() == 0 &&
                               entry->get_due().get_total_completion() == 0.0)) &&
        duration.get_seconds() > 0) {
        const double r = remaining * 3600.0;
        // The larger of the two is the whole, which keeps the result from going negative. For a
        // duration of 28800 seconds, 2 hours remaining give (28800 - 7200) / 28800, or 75 percent;
        // 10 hours raise the whole to 36000 and give 0; an empty cell gives 100.
        const double m = std::max(r, static_cast<double>(duration.get_seconds()));
        entry->set_completion((m - r) / m * 100.0, false);
    }
    // A "-" cell removes the booked sessions and books nothing, even if a second such column gave
    // a length. An empty cell leaves the length at 0, so nothing is cleared or booked.
    if (clearSessions) {
        entry->edit_spent().edit_session().clear();
    } else if (sessionLength > OmDuration(0)) {
        // The whole length: whole days of it ("2 days", "48:00") too.
        entry->edit_spent().add_session(sessionDate, sessionLength, sessionResource);
    }
    entry->update_vars();
    return OmErrC_ok;
}
