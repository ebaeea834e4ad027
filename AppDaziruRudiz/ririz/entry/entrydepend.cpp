/*
 * Holds the links an entry stores, as ids and as titles, and the lists a dependency calculation
 * derives from them. Edits to the stored links go through changed(), which marks the owner and,
 * when a link is added or removed, also asks for a new plan. Results computed on a copy of an
 * entry come back through upload() or take(), which leave the stored links alone. Titles are
 * resolved on demand by find_title(): it turns the keywords in the text into switches, then
 * searches the entry tree outwards from a starting entry and returns the first match.
 */
#include "entrydepend.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibCore/textstr/number.h"
#include "LibObject/object/omsrlvalue.h"
#include "ririzentry.h"

#include <algorithm>
#include <ostream>

// Keywords are matched literally and case-sensitively, anywhere in a title. C_TitleID is only an
// opening: an id and C_TitleIDEnd follow it, as in "[ID=42]".
const std::string EntryDepend::C_TitleLevel = "[LEVEL]";
const std::string EntryDepend::C_TitlePartial = "[PARTIAL]";
const std::string EntryDepend::C_TitleBlock = "[BLOCK]";
const std::string EntryDepend::C_TitleID = "[ID=";
const std::string EntryDepend::C_TitleIDEnd = "]";

// The base class is not assigned here, so the target stays attached to its own owner. Members are
// copied by hand: a new one must be added here, in operator== and in dump().
EntryDepend& EntryDepend::operator=(const EntryDepend& other)
{
    if (this != &other) {
        m_dependId = other.m_dependId;
        m_dependTitle = other.m_dependTitle;
        m_preventOthers = other.m_preventOthers;
        m_preventDepend = other.m_preventDepend;
        m_idBlock = other.m_idBlock;
        m_baseDepend = other.m_baseDepend;
        m_baseBlock = other.m_baseBlock;
        m_leafNode = other.m_leafNode;
        m_nonExpanded = other.m_nonExpanded;
        m_isExpanded = other.m_isExpanded;
        m_fullDepend = other.m_fullDepend;
        m_dependOnThis = other.m_dependOnThis;
        m_takenOver = other.m_takenOver;
        m_takenBy = other.m_takenBy;
        m_hasFull = other.m_hasFull;
        m_wasComplete = other.m_wasComplete;
        m_activeDepends = other.m_activeDepends;
        m_doDebug = other.m_doDebug;
        m_debugInfo = other.m_debugInfo;
    }
    return *this;
}

// Derived lists count too, so two entries with the same stored links differ when only one of them
// has been calculated.
bool EntryDepend::operator==(const EntryDepend& other) const
{
    return m_dependId == other.m_dependId && m_dependTitle == other.m_dependTitle &&
           m_preventOthers == other.m_preventOthers && m_preventDepend == other.m_preventDepend &&
           m_idBlock == other.m_idBlock && m_baseDepend == other.m_baseDepend &&
           m_baseBlock == other.m_baseBlock && m_leafNode == other.m_leafNode &&
           m_nonExpanded == other.m_nonExpanded && m_isExpanded == other.m_isExpanded &&
           m_fullDepend == other.m_fullDepend && m_dependOnThis == other.m_dependOnThis &&
           m_takenOver == other.m_takenOver && m_takenBy == other.m_takenBy &&
           m_hasFull == other.m_hasFull && m_wasComplete == other.m_wasComplete &&
           m_activeDepends == other.m_activeDepends && m_doDebug == other.m_doDebug &&
           m_debugInfo == other.m_debugInfo;
}

// The argument is ignored. The owner is not marked changed, unlike in the edit methods.
void EntryDepend::set_defaults(bool)
{
    m_dependId.clear();
    m_dependTitle.clear();
    m_preventOthers = false;
    m_preventDepend = false;
    m_activeDepends = 0;
    m_doDebug = false;
    clear_intermediate();
}

// The stored links, both prevent flags, m_activeDepends and m_doDebug survive this, so a debug
// request made with mark_debug() outlasts the clearing.
void EntryDepend::clear_intermediate()
{
    m_idBlock.clear();
    m_baseDepend.clear();
    m_baseBlock.clear();
    m_leafNode.clear();
    m_nonExpanded.clear();
    m_fullDepend.clear();
    m_dependOnThis.clear();
    m_takenOver.clear();
    m_takenBy.clear();
    m_hasFull = false;
    m_wasComplete = false;
    m_debugInfo.clear();
    m_isExpanded = false;
}

// One method serves reading and writing, depending on which stream is given. Without an owner
// nothing is transferred and the result is still OmErrC_ok. The short tags are part of the stored
// format, so changing one cuts the link to data already written. Derived lists are not touched, so
// they do not reflect links just read.
int EntryDepend::serialise(std::istream* in, std::ostream* out, const std::string& tag, int)
{
    OmObject* owner = m_ownerObject;
    if (owner == nullptr) {
        return OmErrC_ok;
    }
    OmSrlValueVector<int> ids(m_dependId);
    OM_SRL_PROPAGATE(owner->serialise_value(in, out, tag, "dp", ids));
    OM_SRL_PROPAGATE(owner->serialise_string_vector(in, out, tag, "dt", m_dependTitle));
    OmSrlValue<bool> others(m_preventOthers, false, -1);
    OM_SRL_PROPAGATE(owner->serialise_value(in, out, tag, "dpo", others));
    OmSrlValue<bool> depend(m_preventDepend, false, -1);
    OM_SRL_PROPAGATE(owner->serialise_value(in, out, tag, "dpd", depend));
    return OmErrC_ok;
}

namespace
{
// Adds one item per id with its index; an empty list leaves no trace in the dump.
void dump_ids(OmDump& d, const char* name, const std::vector<int>& ids)
{
    for (std::size_t i = 0; i < ids.size(); ++i) {
        d.add(name, ids[i], static_cast<int>(i));
    }
}
} // namespace

std::ostream& EntryDepend::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryDepend", os, indent);
    dump_ids(d, "m_dependId", m_dependId);
    for (std::size_t i = 0; i < m_dependTitle.size(); ++i) {
        d.add_entry("m_dependTitle", m_dependTitle[i], static_cast<int>(i));
    }
    d.add("m_preventOthers", m_preventOthers);
    d.add("m_preventDepend", m_preventDepend);
    dump_ids(d, "m_idBlock", m_idBlock);
    dump_ids(d, "m_baseDepend", m_baseDepend);
    dump_ids(d, "m_baseBlock", m_baseBlock);
    dump_ids(d, "m_leafNode", m_leafNode);
    dump_ids(d, "m_nonExpanded", m_nonExpanded);
    d.add("m_isExpanded", m_isExpanded);
    dump_ids(d, "m_fullDepend", m_fullDepend);
    dump_ids(d, "m_dependOnThis", m_dependOnThis);
    dump_ids(d, "m_takenOver", m_takenOver);
    dump_ids(d, "m_takenBy", m_takenBy);
    d.add("m_hasFull", m_hasFull);
    d.add("m_wasComplete", m_wasComplete);
    d.add("m_activeDepends", m_activeDepends);
    d.add("m_doDebug", m_doDebug);
    d.add_entry("m_debugInfo", m_debugInfo);
    return os;
}

std::ostream& operator<<(std::ostream& os, const EntryDepend& depend)
{
    return depend.dump(os, 0);
}

// With structure false the owner is only marked, and a caller that needs a new plan must request
// it itself, as the flag setters do. Both owner pointers may be null, so a detached object can be
// edited.
void EntryDepend::changed(bool structure)
{
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
    if (structure && m_owner != nullptr) {
        m_owner->mark_structure_change();
        m_owner->request_plan();
    }
}

// Insertion order is kept, because get_depend_no() addresses links by position. A duplicate is not
// stored again, but the entry is still marked and a plan requested.
void EntryDepend::add_depend(int id)
{
    if (std::find(m_dependId.begin(), m_dependId.end(), id) == m_dependId.end()) {
        m_dependId.push_back(id);
    }
    changed(true);
}

void EntryDepend::remove_depend(int id)
{
    m_dependId.erase(std::remove(m_dependId.begin(), m_dependId.end(), id), m_dependId.end());
    changed(true);
}

// Titles are compared as raw text, keywords included: "Paint" and "[LEVEL]Paint" are two separate
// links. remove_title() needs the same exact text.
void EntryDepend::add_title(const std::string& title)
{
    if (std::find(m_dependTitle.begin(), m_dependTitle.end(), title) == m_dependTitle.end()) {
        m_dependTitle.push_back(title);
    }
    changed(true);
}

void EntryDepend::remove_title(const std::string& title)
{
    m_dependTitle.erase(std::remove(m_dependTitle.begin(), m_dependTitle.end(), title),
                        m_dependTitle.end());
    changed(true);
}

// Replaces the whole list and keeps it as given, without the duplicate check of add_title().
void EntryDepend::set_titles(const std::vector<std::string>& titles)
{
    m_dependTitle = titles;
    changed(true);
}

// A block is a dependency seen from the other side, so the lasting link is stored in the other
// entry. When entry 5 calls add_block(9), id 5 goes into the m_dependId of 9, and 9 into the
// derived m_idBlock of 5. Both entries are marked changed. An id that names no entry adds no link.
void EntryDepend::add_block(int id, Zizev& ririz)
{
    RirizEntry* other = ririz.get_entry_id(id);
    if (other != nullptr && m_owner != nullptr) {
        other->edit_depend().add_depend(m_owner->get_id());
        m_idBlock.push_back(id);
    }
    changed(true);
}

// Undoes add_block() on both sides: the stored link in the other entry and the derived id here.
void EntryDepend::remove_block(int id, Zizev& ririz)
{
    RirizEntry* other = ririz.get_entry_id(id);
    if (other != nullptr && m_owner != nullptr) {
        other->edit_depend().remove_depend(m_owner->get_id());
        m_idBlock.erase(std::remove(m_idBlock.begin(), m_idBlock.end(), id), m_idBlock.end());
    }
    changed(true);
}

// No link is added or removed, so the structure is not marked as changed.
void EntryDepend::set_preventothers(bool on)
{
    m_preventOthers = on;
    changed(false);
    // The dependency calculation reads the flag: the plan follows at once.
    if (m_owner != nullptr) {
        m_owner->request_plan();
    }
}

void EntryDepend::set_preventdepend(bool on)
{
    m_preventDepend = on;
    changed(false);
    if (m_owner != nullptr) {
        m_owner->request_plan();
    }
}

int EntryDepend::get_depend_no(int n) const
{
    return n >= 0 && n < get_ndepends() ? m_dependId[static_cast<std::size_t>(n)] : -1;
}

// Returns by value because an index out of range yields a temporary empty string.
std::string EntryDepend::get_title_no(int n) const
{
    return n >= 0 && n < get_ntitles() ? m_dependTitle[static_cast<std::size_t>(n)] : std::string();
}

// Ids that no longer name an entry are dropped, so the result can be shorter than ids. Sorting
// works on the entries themselves, and ids and titles are read afterwards in the sorted order.
std::vector<std::pair<int, std::string>>
EntryDepend::list_entries(const Zizev& ririz, const std::vector<int>& ids, int order) const
{
    OmPtrArray<RirizEntry> entries(false);
    for (int id : ids) {
        RirizEntry* entry = ririz.get_entry_id(id);
        if (entry != nullptr) {
            entries.push_back(entry);
        }
    }
    RirizEntry::sort_entries(entries, order);
    std::vector<std::pair<int, std::string>> out;
    out.reserve(static_cast<std::size_t>(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        out.emplace_back(entries[i]->get_id(), entries[i]->get_summary());
    }
    return out;
}

// An empty calculated list falls back to the stored ids. With m_dependId {4} and m_baseDepend {4,
// 7}, resolved gives 4 and 7; before any calculation it gives 4.
std::vector<std::pair<int, std::string>> EntryDepend::get_depends(const Zizev& ririz, bool resolved,
                                                                  int order) const
{
    return list_entries(ririz, resolved && !m_baseDepend.empty() ? m_baseDepend : m_dependId,
                        order);
}

std::vector<std::pair<int, std::string>> EntryDepend::get_blocks(const Zizev& ririz, bool resolved,
                                                                 int order) const
{
    return list_entries(ririz, resolved && !m_baseBlock.empty() ? m_baseBlock : m_idBlock, order);
}

// An entry that does not hold old_id returns before changed(), so entries unrelated to the
// renumbering are not marked. Only stored ids are rewritten, not titles or derived lists.
int EntryDepend::remap_id(int old_id, int new_id)
{
    if (std::find(m_dependId.begin(), m_dependId.end(), old_id) == m_dependId.end()) {
        return OmErrC_ok;
    }
    std::replace(m_dependId.begin(), m_dependId.end(), old_id, new_id);
    // A stored link that changes is a change of the entry: the link to a
    // deleted task goes into the deletion's own journal block, so a Redo
    // removes it again, as the deletion did.
    changed(false);
    return OmErrC_ok;
}

// Leaves stored links and flags alone, so edits made to this entry while the copy was calculated
// are kept. changed() is not called, since results are not edits. The set of members must match
// the one in take().
int EntryDepend::upload(const EntryDepend& other)
{
    m_fullDepend = other.m_fullDepend;
    m_dependOnThis = other.m_dependOnThis;
    m_takenOver = other.m_takenOver;
    m_takenBy = other.m_takenBy;
    m_hasFull = other.m_hasFull;
    m_wasComplete = other.m_wasComplete;
    m_debugInfo = other.m_debugInfo;
    m_baseDepend = other.m_baseDepend;
    m_idBlock = other.m_idBlock;
    m_baseBlock = other.m_baseBlock;
    return OmErrC_ok;
}

// Afterwards the copy holds this entry's old lists beside its own unchanged m_hasFull and
// m_wasComplete, so its state no longer fits together and must not be read.
int EntryDepend::take(EntryDepend& other)
{
    m_fullDepend.swap(other.m_fullDepend);
    m_dependOnThis.swap(other.m_dependOnThis);
    m_takenOver.swap(other.m_takenOver);
    m_takenBy.swap(other.m_takenBy);
    m_hasFull = other.m_hasFull;
    m_wasComplete = other.m_wasComplete;
    // Mostly both empty: a string's swap is not free.
    if (!m_debugInfo.empty() || !other.m_debugInfo.empty()) {
        m_debugInfo.swap(other.m_debugInfo);
    }
    m_baseDepend.swap(other.m_baseDepend);
    m_idBlock.swap(other.m_idBlock);
    m_baseBlock.swap(other.m_baseBlock);
    return OmErrC_ok;
}

namespace
{
// Removes every occurrence of the keyword; true when there was one.
bool take_keyword(std::string& text, const std::string& keyword)
{
    bool found = false;
    // Each search restarts at the beginning, so a keyword that forms when another is cut out goes
    // too: "[LE[LEVEL]VEL]" ends up empty. The keyword must not be empty, or the loop would not
    // end.
    for (std::size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword)) {
        text.erase(at, keyword.size());
        found = true;
    }
    return found;
}
} // namespace

// For example, "[PARTIAL][ID=12] Paint " sets partial, starts at the children of entry 12 and
// searches for "Paint".
int EntryDepend::find_title(const std::string& title, const Zizev& ririz, const RirizEntry& entry,
                            bool blocks)
{
    std::string text = title;
    const bool level = take_keyword(text, C_TitleLevel);
    const bool partial = take_keyword(text, C_TitlePartial);
    // A title is answered for one value of blocks only, so resolving both directions in turn does
    // not link the same title twice.
    if (text.find(C_TitleBlock) != std::string::npos) {
        if (!blocks) {
            return -1;
        }
        take_keyword(text, C_TitleBlock);
    } else if (blocks) {
        return -1;
    }
    // By default the search starts among the entry's siblings. "[ID=]" without a number keeps that
    // start.
    int start_id = entry.get_parent_id();
    const std::size_t at = text.find(C_TitleID);
    if (at != std::string::npos) {
        const std::size_t from = at + C_TitleID.size();
        const std::size_t close = text.find(C_TitleIDEnd, from);
        const std::string id_text =
            text.substr(from, close == std::string::npos ? std::string::npos : close - from);
        if (!id_text.empty()) {
            start_id = om_string_to_int(id_text, 0);
        }
        take_keyword(text, C_TitleID + id_text + C_TitleIDEnd);
    }
    // Both ends lose spaces, tabs, carriage returns and line feeds.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // Trimming has to follow the keyword removal, which leaves the blanks that stood around the
    // keywords.
    while (!text.empty() && blank(text.back())) {
        text.pop_back();
    }
    std::size_t lead = 0;
    while (lead < text.size() && blank(text[lead])) {
        ++lead;
    }
    text.erase(0, lead);

    // A null start means the top level of the project; an id that names no entry ends up there as
    // well.
    const RirizEntry* start = start_id == ririz.get_id() ? nullptr : ririz.get_entry_id(start_id);
    OmIdList excluded;
    // The entry and all its ancestors are barred as matches, so a title cannot make an entry wait
    // for itself or for something that contains it.
    for (const RirizEntry* e = &entry; e != nullptr; e = e->get_parent_entry()) {
        excluded.add(e->get_id(), -1, -1);
    }
    // The first pass looks only at direct children while climbing; the second also enters
    // subtrees. A match beside the entry or beside one of its ancestors therefore wins over one
    // nested deeper under a sibling. "[LEVEL]" stops after a single level.
    const int found =
        find_title(text, ririz, start, entry.get_id(), excluded, partial, !level, false);
    if (found >= 0 || level) {
        return found;
    }
    return find_title(text, ririz, start, entry.get_id(), excluded, partial, true, true);
}

namespace
{
// Case matters in both modes: with partial, "paint" matches "Repaint wall" but "Paint" does not.
bool title_matches(const RirizEntry& entry, const std::string& text, bool partial)
{
    const std::string title = entry.get_summary();
    return partial ? title.find(text) != std::string::npos : title == text;
}

// Children of one level, each tested before its own subtree (with descend),
// skipping the excluded entry and its subtree; walked without recursion.
int search_level(const std::vector<const RirizEntry*>& level, const std::string& text,
                 int exclude_id, const OmIdList& excluded, bool partial, bool descend)
{
    // Filled in reverse so that the first child is popped first. For a level A, B where A has a
    // child A1, the order is A, A1, B, and the first match in that order wins.
    std::vector<const RirizEntry*> stack(level.rbegin(), level.rend());
    while (!stack.empty()) {
        const RirizEntry* child = stack.back();
        stack.pop_back();
        // This drops the entry together with its subtree, whereas an id in excluded below only
        // cannot match: its children are still searched.
        if (child == nullptr || child->get_id() == exclude_id) {
            continue;
        }
        if (!excluded.is_marked(child->get_id(), -1, -1) && title_matches(*child, text, partial)) {
            return child->get_id();
        }
        if (descend) {
            for (int c = child->get_nchildren() - 1; c >= 0; --c) {
                stack.push_back(child->get_child_no(c));
            }
        }
    }
    return -1;
}
} // namespace

// Tests the children of start, not start itself, then moves to its parent until the top level is
// reached.
int EntryDepend::find_title(const std::string& text, const Zizev& ririz, const RirizEntry* start,
                            int exclude_id, const OmIdList& excluded, bool partial, bool search_up,
                            bool descend)
{
    while (start != nullptr) {
        std::vector<const RirizEntry*> level;
        for (int c = 0; c < start->get_nchildren(); ++c) {
            level.push_back(start->get_child_no(c));
        }
        const int found = search_level(level, text, exclude_id, excluded, partial, descend);
        if (found >= 0) {
            return found;
        }
        if (!search_up) {
            return -1;
        }
        // The subtree of start has just been searched, so the next level up skips it.
        exclude_id = start->get_id();
        // A parent id equal to the project's id marks a top-level entry, whose siblings are in the
        // project's own list.
        if (start->get_parent_id() == ririz.get_id()) {
            start = nullptr;
            break;
        }
        // A parent that cannot be found ends the search with -1 instead of falling through to the
        // top level.
        const RirizEntry* parent = ririz.get_entry_id(start->get_parent_id());
        if (parent == nullptr) {
            return -1;
        }
        start = parent;
    }
    // Reached after climbing past the last ancestor, or at once when start was null.
    std::vector<const RirizEntry*> top;
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        top.push_back(ririz.get_entry_index(i));
    }
    return search_level(top, text, exclude_id, excluded, partial, descend);
}
