// Base of every object a database stores: id, state, place in the object
// tree, links, variables, scripts and change stamp, the edit transaction and
// the base fields of every stored record. The database owns stored objects;
// containers, parents and look-ups only point at them.
#pragma once

#include "LibCore/omprefetch.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibObject/object/omobject.h"
#include "omdbcontainerbase.h"
#include "omdbobjectcontainerlist.h"
#include "omdbobjectlink.h"
#include "omlockable.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The location of the calling line, formatted once per line: every change
// of a stored value is stamped with it, so it must cost nothing.
#define OM_CHANGELOC                                                                               \
    ([]() -> const std::string& {                                                                  \
        static const std::string om_loc_ = omlocation(__FILE__, __LINE__);                         \
        return om_loc_;                                                                            \
    }())

class OmDBScriptCache;
class OmDBNote;
class OmDBScript;
class OmDatabase;
class OmDate;
class OmId;
class OmNotifyItem;
class OmNotifyList;
class OmObjectSpec;
class OmVariable;

class OmDBObject : public OmObject, public OmUpdateCounter, private OmLockable
{
public:
    enum E_ObjectState : char {
        E_StateNormal = 'N',
        E_StateDeleted = 'D',
        E_StateEdit = 'E',
        E_StateLocked = 'L'
    };

    OmDBObject();
    OmDBObject(const OmDBObject& other);
    OmDBObject& operator=(const OmDBObject& other);
    ~OmDBObject() override;

    bool operator==(const OmDBObject& other) const;
    bool operator!=(const OmDBObject& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    // --- Hooks of derived classes -----------------------------------------
    virtual int remap_id(int old_id, int new_id);
    // Appends the ids of other objects this one refers to: its parent, its
    // spec, its links' targets and whatever ids a class keeps itself. A
    // renumbering (an import) remaps each of them with remap_id, so every
    // class that keeps ids answers them here as well as in remap_id.
    virtual void add_referenced_ids(std::vector<int>& ids) const;
    // The database names its own tag; every other class gives the stored
    // one, which the rebuild of the tree reads directly (see note_stored).
    virtual std::string get_container_tag() const;
    virtual bool allow_children() const { return false; }
    virtual OmDBObject* get_child_by_mtag(const std::string& tag) const;
    virtual int get_num_member_tag(const std::string& tag) const;
    virtual int on_remove();
    virtual int on_add();
    virtual std::string get_summary() const { return std::string(); }
    virtual bool uses_spec() const { return true; }
    virtual int apply_objectspec(OmObjectSpec& spec);
    virtual std::string get_sysvalue(const std::string& tag) const;
    virtual std::string get_sysvalue(const std::string& name, const std::string& assoc) const;
    virtual void set_sysvalue(const std::string& tag, const std::string& value);
    virtual void set_sysvalue(const std::string& name, const std::string& assoc,
                              const std::string& value);
    virtual bool sysval_is_calculated(const std::string& tag) const;
    virtual bool pre_validate_value(const std::string& name, const std::string& assoc,
                                    const std::string& value, std::string& message) const;
    virtual void trigger_update_vars();
    virtual bool apply_note(OmDBNote& note);
    virtual void mark_structure_change();
    virtual bool can_run_scripts() const { return true; }
    // Called after every fresh change stamp the object takes: the base
    // reports it to the object's database, whose journal finds the changed
    // objects from these reports.
    virtual void stamp_taken();
    // A rebuild (an undo or redo) reads every object afresh: the new one of
    // an id takes over what was worked out for the one it replaces and that
    // no file holds, so the turns before the next pass see the values they
    // saw before. `before` goes once the rebuild is in place.
    virtual void take_worked_out(OmDBObject& before) { (void)before; }

    // --- Accessors ----------------------------------------------------------
    int get_id() const { return m_id; }
    E_ObjectState get_obj_state() const
    {
        switch (m_state) {
        case E_StateDeleted:
        case E_StateEdit:
        case E_StateLocked:
            return static_cast<E_ObjectState>(m_state);
        default:
            return E_StateNormal;
        }
    }
    int get_parent_id() const { return m_parentId; }
    OmDBObject* get_parent() const { return m_parent; }
    OmDatabase* get_database() const { return m_database; }
    // The container tag as stored, when it is what get_container_tag gives:
    // known for objects of a store whose class does not name a tag of its
    // own (the database does). Null when get_container_tag must be asked.
    const std::string* stored_container_tag() const
    {
        return m_tagIsStored ? &m_containerTag : nullptr;
    }
    // The tag get_container_tag gives, without a copy or a virtual call when
    // it is the stored one; else it is made in spare.
    const std::string& container_tag(std::string& spare) const
    {
        if (m_tagIsStored) {
            return m_containerTag;
        }
        spare = get_container_tag();
        return spare;
    }
    // Called by the store for each object it takes in: from then on the
    // rebuild of the tree reads the tag without a virtual call.
    void note_stored();
    const std::string& get_member_tag() const;
    int get_specid() const;
    // Stamps the change when the id differs.
    void set_specid(int id);
    const OmDate& get_create_time() const;
    const OmDate& get_modify_time() const;
    const std::string& get_modify_loc() const;
    bool get_object_serialised() const;
    bool get_trigger_update_vars() const;
    // Asks for the part of the object that lies apart from it to be brought
    // into the cache, for walks over many objects.
    void prefetch_record() const { om_prefetch_lines(impl.get(), C_RecordLines); }
    // The same for the head, which a rebuild of the tree reads of every
    // object. The containers after it are left out: only objects with
    // children need them, and a large rebuild runs measurably slower when
    // they are asked for with every object.
    void prefetch_head() const
    {
        // At most one line long, so its two ends bring in all of it.
        OM_ASSERT_LAYOUT(offsetof(OmDBObject, m_parentId) < offsetof(OmDBObject, m_containerTag) &&
                             offsetof(OmDBObject, m_containerTag) + sizeof(std::string) -
                                     offsetof(OmDBObject, m_parentId) <=
                                 C_CacheLine,
                         "the head of OmDBObject outgrew a cache line");
        om_prefetch_ends(&m_parentId, &m_containerTag + 1);
    }
    // Once the head is in: the containers of an object that may have
    // children.
    void prefetch_containers() const
    {
        if (m_containersHold) {
            for (const OmDBContainerBase* c : m_containers) {
                c->prefetch();
            }
        }
    }

    // --- Edit transaction -----------------------------------------------------
    int edit(int lock_id, bool created);
    int commit();
    // Restores every stored value from the copy taken by edit, variables
    // included.
    int revert();
    bool is_edited() const { return is_locked(); }
    bool get_created() const;
    const OmDBObject* get_backup() const;
    // The copy a revert restores; none outside an edit. A change that must
    // outlast a cancelled edit is made to it as well.
    OmDBObject* edit_backup();

    // --- Change stamps --------------------------------------------------------
    void mark_changed(const std::string& location, bool now);
    template <class T>
    void set_value(T& member, const T& value, const std::string& location, bool now)
    {
        if (member != value) {
            member = value;
            mark_changed(location, now);
        }
    }
    template <class T> static void set_value_changed(T& member, const T& value, bool& changed)
    {
        if (member != value) {
            member = value;
            changed = true;
        }
    }

    // --- State and identity ---------------------------------------------------
    void set_state(E_ObjectState state);
    void set_id(int id, const OmDate& create_time, bool clear_create_id);
    int get_create_id() const;
    OmId get_ids(int sequence) const;
    // Refuses a parent that is this object or lies below it, so the tree
    // never gets a cycle.
    int set_parent(OmDBObject* parent, const std::string& container_tag,
                   const std::string& member_tag, OmDatabase* database);
    void set_parent_ptr(OmDBObject* parent, OmDatabase* database);
    // The database the object belongs to, for an object without a parent:
    // its scripts are run under that database's trust, and under none
    // without it.
    void set_database_ptr(OmDatabase* database) { m_database = database; }
    // True when the object is this one or lies above it on the parent chain.
    bool is_ancestor_or_self(const OmDBObject* object) const;

    // --- Notifications ----------------------------------------------------------
    int add_notify(OmNotifyItem* item);
    void clear_notify();
    // Takes the items in place of the current ones; the stamp moves only
    // when they differ (a pass that works out the same ones again).
    void replace_notify(std::vector<OmNotifyItem*>& items);
    // Takes the other object's items and alert, as worked out for it; the
    // stamp moves only when they differ. The other is left with the items
    // this one no longer shows.
    void take_notify(OmDBObject& other);
    void get_notify(OmNotifyList& list) const;
    // The items, ordered from `first_order` on (OmNotifyItem::set_order).
    std::vector<OmNotifyItem> get_notify(std::uint64_t first_order) const;
    int get_nnotify() const;
    // Moves with every change of the object's notifications, from one
    // counter for the process: a screen that lists them compares it with
    // the one it last listed them at.
    long get_notify_stamp() const;
    int get_alert_state() const;
    void set_alert_state(int level, bool raise_only);

    // --- Containers, children, links --------------------------------------------
    OmDBContainerBase& add_container(OmDBContainerBase& container);
    OmDBContainerBase* get_container(const std::string& tag) const;
    int get_ncontainers() const { return m_containers.size(); }
    OmDBContainerBase* get_container_by_index(int index) const
    {
        return index >= 0 && index < m_containers.size() ? m_containers[index] : nullptr;
    }
    int clear_containers();
    // Empties the containers a rebuild of the tree has not filled yet. The
    // containers report every object put in them, so an object whose
    // containers are known to be empty (most objects have no children) is
    // passed over without a look at them.
    int empty_for_rebuild(unsigned long rebuild)
    {
        return m_containersHold ? empty_containers_for(rebuild) : OmErrC_ok;
    }
    // False only when every container of the object is known to be empty.
    bool containers_may_hold() const { return m_containersHold; }
    int remap_container(const std::string& from, const std::string& to);
    // out must be empty; it is made non-owning, since the database owns the
    // children. A non-empty out gets nothing.
    int get_children_by_mtag(const std::string& tag, OmPtrArray<OmDBObject>& out) const;

    void add_managed_child(OmDBObject* child);
    OmDBObject* extract_managed_child();
    int get_nmanaged_children() const;
    const OmDBObject* get_managed_child(int index) const;

    void add_link(int id, const std::string& tag);
    int remove_link(int id, const std::string& tag, bool warn);
    std::vector<OmDBObjectLink> get_links(const std::string& tag) const;
    int get_nlinks() const;
    // The target ids of all links, whatever their tag.
    std::vector<int> get_link_ids() const;

    // --- Variables ----------------------------------------------------------------
    int get_nvars(bool inherited) const;
    OmVariable* get_var_by_index(int index, bool inherited) const;
    OmVariable* get_var_by_tag(const std::string& tag, bool inherited) const;
    // The value of the own variable of that tag, without making the variables
    // a loaded object leaves to be made (a walk would make every list). False
    // when none holds a value: no variable, spec text, an unknown system value.
    bool read_var_value(const std::string& tag, std::string& value) const;
    // For walks that read ahead of their look-ups; neither makes anything.
    // Defined with the private data (omdbobjectimpl.h). Where the list of
    // own variables lies:
    inline const void* vars_place() const;
    // The list of own variables when every one is made, else nullptr (a
    // loaded object makes its leading system values on first use).
    inline const OmPtrArray<OmVariable>* made_vars() const;
    // For checks that need no values: the own variables made so far, and the
    // tags of those a loaded object still leaves to be made (final system
    // values of its spec, first in the list). Neither makes anything: made,
    // they cost every object of a large file its whole list, and every later
    // save or hand-over walks them.
    int get_nvars_made() const;
    const OmVariable* get_var_made(int index) const;
    std::vector<std::string> get_pending_var_tags() const;
    // True when every variable still to be made is one the spec leads with
    // as it now stands (or none is left to make): none of them can be
    // missing from it.
    bool pending_vars_current(const OmObjectSpec& spec) const;
    bool var_is_calculated(const std::string& tag) const;
    int get_nassoc(const std::string& key) const;
    OmVariable* get_assoc_by_index(const std::string& key, int n) const;
    OmVariable* add_var(OmVariable* variable);
    int remove_var_by_index(int index);
    void clear_vars();
    // The value, expanded when it is not cached yet; with count an automatic
    // counter hands out its value and moves on. "$<tag>" when there is none.
    std::string get_var_value(const std::string& tag, bool inherited, bool count = false);
    // Sets the variable (searching the parents when inherited) or adds one;
    // the object that holds the variable is stamped.
    void set_var_value(const std::string& tag, const std::string& value, bool inherited);
    int update_vars();
    int copy_values(const OmDBObject& source, bool source_inherited, bool also_parents,
                    bool overwrite, bool clear_missing);
    int append_values(const OmDBObject& source, bool source_inherited, bool target_inherited,
                      bool overwrite);
    void set_number_seq(int offset);
    std::string var_to_string(const OmVariable& variable) const;
    int var_from_string(std::string_view line);
    bool pre_validate_value(const std::string& tag, const std::string& value,
                            std::string& message) const;
    bool post_validate_values(std::string& message);

    // --- Value expansion ------------------------------------------------------------
    static int locate_next_var(const std::string& text, int from);
    static int extract_var(const std::string& text, int pos, std::string& name, char& modifier,
                           int& steps);
    static int extract_var(const std::string& text, int pos, std::string& name);
    // OmErrC_okFinished, or OmErrC_okNotFinished when a reference stayed.
    int apply_vars(std::string& text, bool count, OmDBScriptCache* cache);
    int expand_var(OmVariable& variable);
    int locate_vars(const std::string& text);

    // --- Scripts ----------------------------------------------------------------
    int get_nscripts() const;
    const OmDBScript* get_script_no(int index) const;
    OmDBScript* get_script_no(int index);
    int add_script(OmDBScript* script);
    int remove_script(int index);
    int clear_scripts();
    const OmDBScript* get_script(const std::string& name) const;
    OmDBScript* edit_script(const std::string& name);
    int get_all_scripts(OmPtrArray<const OmDBScript>& scripts) const;
    int run_trigger_script(const std::string& trigger);

    static const std::string C_Trigger;
    static const std::string C_CreateTrigger;
    static const std::string C_EditTrigger;
    static const std::string C_RecalculateTrigger;
    static const std::string C_StartupTrigger;

private:
    friend class OmDBContainerBase;
    struct Impl;

    // Lines of the record part asked for ahead, from its start.
    static constexpr std::size_t C_RecordLines = 3;

    // The head: what every rebuild of the tree reads of each object, side by
    // side so that a walk over many objects brings in one or two lines of
    // each (see prefetch_head). The id fills a gap beside the state, which
    // walks over the children of an object read with it.
    int m_parentId = -1;
    int m_id = -1;
    char m_state = E_StateNormal;
    bool m_containersHold = false;
    // Set when a container listed here is listed by another object too:
    // then no container reports to this object, which always looks at them.
    bool m_containersShared = false;
    bool m_tagIsStored = false;
    OmDBObject* m_parent = nullptr;
    OmDatabase* m_database = nullptr;
    std::string m_containerTag;
    // Read by the rebuild for objects with children.
    OmDBObjectContainerList m_containers;
    std::unique_ptr<Impl> impl;

    void copy_from(const OmDBObject& other);
    int empty_containers_for(unsigned long rebuild);
    // Stops the containers reporting to this object; it looks at them
    // on every rebuild from then on.
    void share_containers();
    // A listed container is going away.
    void forget_container(const OmDBContainerBase* container);
    // Every change of the parent id ends here: the database keeps an index of
    // children by parent id.
    void parent_id_changed(int old_id);
    OmDBScript* find_script(const std::string& name) const;
};

inline void OmDBContainerBase::note_filled()
{
    if (m_owner != nullptr) {
        m_owner->m_containersHold = true;
    }
}
