// The dependency part of a project entry: which entries it waits for, by id
// and by title (titles may carry keywords that steer the search or reverse
// the dependency), with two flags that keep it out of dependencies. Only
// those four are stored; the dependency calculation fills the derived lists
// that dates, priorities and the scheduler read.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "LibObject/object/omidlist.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class RirizEntry;
class Zizev;

class EntryDepend : public OmDBObjectChild<RirizEntry>
{
public:
    // Every member's own default is what set_defaults leaves.
    EntryDepend() = default;
    EntryDepend(const EntryDepend& other) : OmDBObjectChild<RirizEntry>(other)
    {
        set_defaults(true);
        *this = other;
    }
    EntryDepend& operator=(const EntryDepend& other);
    ~EntryDepend() override = default;

    bool operator==(const EntryDepend& other) const;
    bool operator!=(const EntryDepend& other) const { return !(*this == other); }

    void set_defaults(bool);
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    // --- Edits (each marks the entry changed) ---------------------------------
    void add_depend(int id);
    void remove_depend(int id);
    void add_title(const std::string& title);
    void remove_title(const std::string& title);
    void add_block(int id, Zizev& ririz);
    void remove_block(int id, Zizev& ririz);
    void set_preventothers(bool on);
    void set_preventdepend(bool on);
    // The titles split from a text at ';' (the "Depend_Title" value).
    void set_titles(const std::vector<std::string>& titles);

    // --- Queries ----------------------------------------------------------------
    int get_ndepends() const { return static_cast<int>(m_dependId.size()); }
    int get_depend_no(int n) const;
    int get_ntitles() const { return static_cast<int>(m_dependTitle.size()); }
    std::string get_title_no(int n) const;
    const std::vector<int>& get_depend_ids() const { return m_dependId; }
    const std::vector<std::string>& get_titles() const { return m_dependTitle; }
    bool get_preventothers() const { return m_preventOthers; }
    bool get_preventdepend() const { return m_preventDepend; }
    int get_activedepends() const { return m_activeDepends; }
    void set_activedepends(int n) { m_activeDepends = n; }
    const std::vector<int>& get_leaf_nodes() const { return m_leafNode; }
    // What this leaf waits for, directly or not (the open entries), and the
    // open leaves waiting for it, each ascending. The calculation keeps only
    // the links it took (a long chain would otherwise hold a list per link
    // that grows with the chain); these walk them on demand.
    std::vector<int> get_full_depends() const;
    std::vector<int> get_depends_this() const;
    // Whether those lists have anything, without building them.
    bool has_full_depends() const { return !m_fullDepend.empty() || m_hasFull; }
    bool has_depends_this() const;
    // The leaves this one took over in the expansion, and the reverse.
    const std::vector<int>& get_taken_over() const { return m_takenOver; }
    const std::vector<int>& get_taken_by() const { return m_takenBy; }
    bool was_complete() const { return m_wasComplete; }
    void mark_debug() { m_doDebug = true; }
    const std::string& get_debug() const { return m_debugInfo; }

    // (id, title) of the entries named, in the entry order given (an order
    // without a comparison keeps the list's order).
    std::vector<std::pair<int, std::string>> get_depends(const Zizev& ririz, bool resolved,
                                                         int order) const;
    std::vector<std::pair<int, std::string>> get_blocks(const Zizev& ririz, bool resolved,
                                                        int order) const;

    int remap_id(int old_id, int new_id);
    // Takes the derived lists of the same entry of a recalculated copy.
    int upload(const EntryDepend& other);
    // The same from a copy that is thrown away next: the lists are swapped,
    // so the copy frees this entry's old ones wherever it is freed.
    int take(EntryDepend& other);
    // Clears the links an entry being removed leaves in the derived lists.
    void clear_intermediate();
    // An entry leaving the project: the leaves that took it over take over
    // what it took, so they still reach what they reached through it.
    void splice_out(const Zizev& ririz);

    // The id of the entry a title names, or -1; blocks: resolve "[BLOCK]"
    // titles (and only those).
    static int find_title(const std::string& title, const Zizev& ririz, const RirizEntry& entry,
                          bool blocks);
    // The tree search behind it.
    static int find_title(const std::string& text, const Zizev& ririz, const RirizEntry* start,
                          int exclude_id, const OmIdList& excluded, bool partial, bool search_up,
                          bool descend);

    // --- The dependency calculation, step by step (the project runs each
    // step over all its entries before the next) --------------------------------
    int calc_title_blocks(Zizev& ririz, const RirizEntry& entry);
    int calc_base_depends(Zizev& ririz, const RirizEntry& entry);
    static int calculate_leaf_nodes(Zizev& ririz, RirizEntry& entry);
    static int push_down_direct(const std::vector<int>& fromParent, RirizEntry& entry,
                                Zizev& ririz);
    // The transitive expansion. Walked with a work list, so a long chain of
    // dependencies does not recurse; each leaf is expanded once and keeps
    // the leaves it took over, from which the full lists are walked.
    static int distribute_depends(RirizEntry& entry, Zizev& ririz, std::vector<int>& path);
    static int finalise_depends(RirizEntry& entry, Zizev& ririz);
    void debug_titles(const std::vector<int>& ids, const Zizev& ririz, const std::string& heading);
    std::vector<int> calc_leaf_nodes() const;
    std::vector<int> calc_dep_nodes(const Zizev& ririz) const;
    static void get_exclude_depend(const Zizev& ririz, const RirizEntry& entry,
                                   std::vector<int>& out, bool isChild);
    // The ascending id-list helpers of the calculation.
    static void push_sorted(std::vector<int>& list, int id);
    static void append_vector(const std::vector<int>& source, std::vector<int>& target);
    static void eliminate_duplicates(std::vector<int>& list);
    void add_reverse(int id) { push_sorted(m_dependOnThis, id); }

    // Lists given as they are, answered as given until the next calculation
    // (generated projects and tests set them without one).
    std::vector<int>& edit_full_depends() { return m_fullDepend; }
    std::vector<int>& edit_depends_this() { return m_dependOnThis; }
    std::vector<int>& edit_leaf_nodes() { return m_leafNode; }
    std::vector<int>& edit_base_depend() { return m_baseDepend; }
    std::vector<int>& edit_base_block() { return m_baseBlock; }
    std::vector<int>& edit_id_block() { return m_idBlock; }

    static const std::string C_TitleLevel;
    static const std::string C_TitlePartial;
    static const std::string C_TitleBlock;
    static const std::string C_TitleID;
    static const std::string C_TitleIDEnd;

private:
    // The pass asks for the lines of the fields read first ahead of use.
    friend class EntryPass;
    // Builds and passes are compared by a digest of every member.
    friend class EntryStateDigest;
    void changed(bool structure);
    // The open entries reached over the links taken (waiting: backwards),
    // ascending; with stop, only whether there is one (a list of one id).
    std::vector<int> walk_taken(bool waiting, bool stop) const;
    std::vector<std::pair<int, std::string>>
    list_entries(const Zizev& ririz, const std::vector<int>& ids, int order) const;

    // What the pass reads of every entry lies first, together: the state
    // and the lists its walks follow.
    int m_activeDepends = 0;
    bool m_hasFull = false;
    // Complete when expanded: the lists stand as the calculation found them.
    bool m_wasComplete = false;
    bool m_isExpanded = false;
    bool m_preventOthers = false;
    bool m_preventDepend = false;
    bool m_doDebug = false;
    std::vector<int> m_fullDepend;
    std::vector<int> m_takenOver;
    std::vector<int> m_takenBy;
    std::vector<int> m_dependOnThis;
    std::vector<int> m_dependId;
    std::vector<std::string> m_dependTitle;
    std::vector<int> m_idBlock;
    std::vector<int> m_baseDepend;
    std::vector<int> m_baseBlock;
    std::vector<int> m_leafNode;
    std::vector<int> m_nonExpanded;
    std::string m_debugInfo;
};

std::ostream& operator<<(std::ostream& os, const EntryDepend& depend);
