// Initialisation after a load, the rebuild of the object tree, the removal of
// a session's side files, unloading, and the database's change stamps.
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/objects/omdbcontainerbase.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "omchangedids.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"

#include <algorithm>
#include <atomic>

namespace
{
// Each rebuild of a tree has its own number, so a container knows whether
// the current one has emptied it already.
std::atomic<unsigned long> s_rebuilds{0};

// The walk reads the head of each object (see OmDBObject::prefetch_head) in
// store order. Objects lie far apart, so the head of the one C_Ahead places
// on is asked for while this one is filed. The rest of the object (its
// containers, read only for objects with children) and the record part are
// left out: memory traffic is what a large walk waits on.
constexpr int C_Ahead = 20;
// For objects with children, their containers are asked for once the head
// is in.
constexpr int C_Near = 10;

// Container tags are a few characters long: a plain loop beats a call to
// the library's compare.
bool same_tag(const std::string& a, const std::string& b)
{
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    for (std::size_t k = 0; k < n; ++k) {
        if (x[k] != y[k]) {
            return false;
        }
    }
    return true;
}

bool holds_script(const OmDBObject& holder, const std::string& name)
{
    for (int i = 0; i < holder.get_nscripts(); ++i) {
        const OmDBScript* script = holder.get_script_no(i);
        if (script != nullptr && script->get_name() == name) {
            return true;
        }
    }
    return false;
}
} // namespace

void OmDatabase::run_startup_scripts(const std::string& name)
{
    // An object runs its own start-up script or its spec's. The database's
    // (its own or its spec's) is the file's: every object would find it
    // through the database, and ran it, and asked to trust it, each time;
    // it runs once, on the first object that finds it so.
    const auto holds = [this, &name](const OmDBObject& object) {
        const OmDBObject* spec =
            object.get_specid() >= 0 ? get_objectspec_by_id(object.get_specid()) : nullptr;
        return holds_script(object, name) || (spec != nullptr && holds_script(*spec, name));
    };
    bool file_script = holds(*this);
    for (int i = 0; i < impl->m_object.size(); ++i) {
        OmDBObject* object = impl->m_object[i];
        if (!object->can_run_scripts() || object->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        const bool own = holds(*object);
        if (own || file_script) {
            object->run_trigger_script(OmDBObject::C_StartupTrigger);
            file_script = file_script && own;
        }
    }
}

int OmDatabase::initialise(bool tolerant)
{
    OM_PROPAGATE(resolve_containers());
    OM_PROPAGATE(parse_objectspecs(tolerant));
    OM_PROPAGATE(apply_objectspecs());
    OM_PROPAGATE(parse_queries(tolerant));
    // An object finds a trigger script among its own, its spec's, the
    // database's and the database's spec's scripts, and specs are stored
    // objects: when none of them holds the start-up script, asking each
    // object for it would find nothing.
    const std::string startup = OmDBObject::C_Trigger + OmDBObject::C_StartupTrigger;
    bool has_startup = holds_script(*this, startup);
    for (int i = 0; !has_startup && i < impl->m_object.size(); ++i) {
        has_startup = holds_script(*impl->m_object[i], startup);
    }
    // A failing start-up script does not stop the database from opening.
    try {
        if (has_startup) {
            run_startup_scripts(startup);
        }
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
    }
    const int count = update_feature(impl->m_featureCount);
    if (count != impl->m_featureCount) {
        impl->m_featureCount = count;
        mark_changed(OMLOC, true);
    }
    return OmErrC_ok;
}

int OmDatabase::upgrade_appfileversion()
{
    const int current = current_appfileversion();
    if (impl->m_appFileVersion >= current) {
        return OmErrC_ok;
    }
    const std::string copy = get_cache_name(
        impl->m_completeFile + ".Ver" + std::to_string(impl->m_appFileVersion), false);
    OM_PROPAGATE(om_copy_file(impl->m_completeFile, copy, true, false));
    impl->m_appFileVersion = current;
    OM_PROPAGATE(resolve_containers());
    // From now on this database's own writes drop the field lines that no
    // reader of the new version takes; other databases of the process (pulled
    // copies, other open files) keep theirs.
    impl->m_purgeUnhandled = true;
    return OmErrC_ok;
}

void OmDatabase::set_purge_unhandled(bool purge)
{
    impl->m_purgeUnhandled = purge;
}

bool OmDatabase::get_purge_unhandled() const
{
    return impl->m_purgeUnhandled;
}

int OmDatabase::resolve_containers()
{
    // One walk over the store: each container is emptied when the walk first
    // reaches it, through its owner or through a child filed in it, so every
    // object is visited once and a container still receives its objects in
    // store order. The database's own containers are emptied too: otherwise
    // every rebuild would file top-level objects, specs, queries and notes
    // again, and deleted ones would stay listed.
    const unsigned long rebuild = ++s_rebuilds;
    OM_PROPAGATE(empty_for_rebuild(rebuild));
    int i = 0;
    int r = OmErrC_ok;
    try {
        r = file_objects(rebuild, i);
    } catch (const OmErrDetails&) {
        finish_clearing(rebuild, i);
        OM_RETHROW();
    }
    if (isomwarn(r)) {
        // What the walk did not reach is still emptied, so no container keeps
        // listing objects from before the rebuild.
        finish_clearing(rebuild, i);
        return r;
    }
    OM_PROPAGATE(containers_resolved());
    return OmErrC_ok;
}

void OmDatabase::finish_clearing(unsigned long rebuild, int from)
{
    Impl& d = *impl;
    for (int i = from; i < d.m_object.size(); ++i) {
        d.m_object[i]->empty_for_rebuild(rebuild);
    }
}

int OmDatabase::file_objects(unsigned long rebuild, int& i)
{
    Impl& d = *impl;
    // Objects come in runs of one parent and one container tag, or in a few
    // kinds that take turns (people, events and journal entries of one
    // file): the last few pairs of parent and tag are kept with their
    // containers, so each pair's parent, containers and the database's list
    // of all objects with its tag are looked up once, not at every turn. The
    // pair used longest ago makes room: the database's own pair, which top
    // level objects share between runs of children, stays.
    struct Run {
        int parent_id = -1;
        OmDBObject* parent = nullptr;
        std::string tag;
        OmDBContainerBase* own = nullptr;
        OmDBContainerBase* any = nullptr;
        OmDBContainerBase* all = nullptr;
        unsigned long used_at = 0;
    };
    constexpr int C_Runs = 4;
    static const std::string no_tag;
    Run runs[C_Runs];
    int used = 0;
    unsigned long turn = 0;
    Run* run = nullptr;
    const int count = d.m_object.size();
    OmDBObject* const* objects = d.m_object.objects();
    for (; i < count; ++i) {
        if (i + C_Ahead < count) {
            objects[i + C_Ahead]->prefetch_head();
        }
        if (i + C_Near < count) {
            objects[i + C_Near]->prefetch_containers();
        }
        OmDBObject* object = objects[i];
        OM_PROPAGATE(object->empty_for_rebuild(rebuild));
        const int id = object->get_parent_id();
        if (id < 0 || object->get_obj_state() == OmDBObject::E_StateDeleted) {
            // Filed nowhere, yet read into this database: its scripts run
            // under this database's trust, never under none.
            if (object->get_database() != this) {
                object->set_database_ptr(this);
            }
            continue;
        }
        std::string named_tag;
        const std::string& object_tag = object->container_tag(named_tag);
        if (run == nullptr || run->parent_id != id || !same_tag(run->tag, object_tag)) {
            run = nullptr;
            for (int k = 0; k < used; ++k) {
                if (runs[k].parent_id == id && same_tag(runs[k].tag, object_tag)) {
                    run = &runs[k];
                    break;
                }
            }
            if (run != nullptr) {
                run->used_at = ++turn;
            }
        }
        if (run == nullptr) {
            OmDBObject* parent = get_object_by_id(id);
            if (parent == nullptr || parent == object) {
                object->set_parent(this, "", "", this);
                object->set_state(OmDBObject::E_StateDeleted);
                continue;
            }
            OmDBContainerBase* all = nullptr;
            bool known = false;
            for (int k = 0; k < used && !known; ++k) {
                if (same_tag(runs[k].tag, object_tag)) {
                    all = runs[k].all;
                    known = true;
                }
            }
            if (!known) {
                all = get_container(C_DatabaseAllTag + object_tag);
            }
            Run* fresh = &runs[0];
            if (used < C_Runs) {
                fresh = &runs[used++];
            } else {
                for (Run& r : runs) {
                    if (r.used_at < fresh->used_at) {
                        fresh = &r;
                    }
                }
            }
            fresh->parent_id = id;
            fresh->parent = parent;
            fresh->tag = object_tag;
            fresh->own = parent->get_container(object_tag);
            fresh->any = parent->get_container(no_tag);
            fresh->all = all;
            fresh->used_at = ++turn;
            run = fresh;
        }
        OmDBObject* parent = run->parent;
        if (parent == object) {
            // Filed under itself: as an object whose parent is gone.
            object->set_parent(this, "", "", this);
            object->set_state(OmDBObject::E_StateDeleted);
            continue;
        }
        for (OmDBContainerBase* container : {run->own, run->all, run->any}) {
            if (container != nullptr) {
                if (container->begin_rebuild(rebuild)) {
                    OM_PROPAGATE(container->clear());
                }
                if (!container->file_object(object)) {
                    // A record filed where its class cannot stand would be
                    // written back, and the next read would refuse it.
                    return omerror(OmErrC_DynamicCast, OMLOC,
                                   "The %s record with the id %d is filed under \"%s\" of "
                                   "object %d, which holds objects of another class; the file "
                                   "is damaged.",
                                   object->get_class_name().c_str(), object->get_id(),
                                   object_tag.c_str(), parent->get_id());
                }
            }
        }
        // Unchanged pointers are not written again: a rebuild then leaves the
        // memory of childless objects clean.
        if (object->get_parent() != parent || object->get_database() != this) {
            object->set_parent_ptr(parent, this);
        }
    }
    return OmErrC_ok;
}

int OmDatabase::clean_intermediate(bool keep_journal, bool remove_leftovers)
{
    Impl& d = *impl;
    if (d.m_readOnly) {
        return omerror(OmErrC_DatabaseReadOnly, OMLOC, "This database was opened read-only.");
    }
    if (d.m_completeFile.empty()) {
        return OmErrC_ok;
    }
    // A save through a symbolic link leaves them beside the file it names.
    const std::string saved = Impl::link_target(d.m_completeFile);
    const std::string new_file = get_cache_name(saved + Impl::C_NewExtension, false);
    const std::string old_file = get_cache_name(saved + Impl::C_OldExtension, false);
    if (remove_leftovers) {
        // With the database file itself missing, ".new" and ".old" are the
        // only copies of the data: they are set aside, never deleted, unless
        // they hold nothing, and the user is told.
        if (!om_file_exists(d.m_completeFile)) {
            for (const std::string& name : {new_file, old_file}) {
                if (!om_file_exists(name) || Impl::holds_nothing(name)) {
                    continue;
                }
                const std::string kept = Impl::aside_name(name, Impl::C_KeptExtension);
                OM_PROPAGATE(OmDBFileIO::rename(name, kept));
                d.m_loadNote += (d.m_loadNote.empty() ? "" : "\n") + name +
                                ", which a stopped save left, may hold the file's data: it was "
                                "kept as " +
                                kept + ".";
            }
        }
        OM_PROPAGATE(om_delete_file(new_file, false));
        OM_PROPAGATE(om_delete_file(old_file, false));
        // A kept journal keeps its undo index and base copy: the index tells
        // its blocks apart, and without it the next session would number its
        // operations from 0 again in the same journal.
        if (keep_journal) {
            return OmErrC_ok;
        }
        if (!d.m_partialFile.empty()) {
            OM_PROPAGATE(om_delete_file(d.m_partialFile, false));
        }
        if (!d.m_baseFile.empty()) {
            OM_PROPAGATE(om_delete_file(d.m_baseFile, false));
            d.m_baseFile.clear();
        }
        if (!d.m_indexFile.empty()) {
            OM_PROPAGATE(om_delete_file(d.m_indexFile, false));
        }
        d.m_dbIndex.reset();
        return OmErrC_ok;
    }
    std::vector<std::string> names = {new_file, old_file};
    if (!keep_journal) {
        names.push_back(d.m_partialFile);
        names.push_back(d.m_indexFile);
    }
    for (const std::string& name : names) {
        if (!name.empty() && om_file_exists(name)) {
            return omerror(OmErrC_Intermediate, OMLOC, "File %s exists with main database.",
                           name.c_str());
        }
    }
    return OmErrC_ok;
}

int OmDatabase::unload()
{
    return unload(false);
}

int OmDatabase::unload(bool keep_journal)
{
    Impl& d = *impl;
    // A save in steps of what goes now would put it back in place.
    cancel_save();
    if (!d.m_readOnly) {
        // Changes brought back from the journal that no file holds are only
        // there: they go only when the caller drops them (remove_partial).
        int cleaned = OmErrC_ok;
        try {
            cleaned = clean_intermediate(keep_journal || d.m_recovered, true);
        } catch (const OmErrDetails&) {
            if (!keep_journal) {
                OM_RETHROW();
            }
            cleaned = omerrorvalue();
        }
        if (isomwarn(cleaned)) {
            if (!keep_journal) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            // Leaving the journal for the next opening, which also settles
            // what a failed save left beside the file: a disk that will not
            // let go of that does not keep the file open.
            omlog(OMLOC, "Left for the next opening: %s", omuserinfo_get().c_str());
            get_omerror()->clear_last_error();
        }
    }
    OM_PROPAGATE(clear_containers());
    for (int i = 0; i < d.m_object.size(); ++i) {
        d.m_object[i]->clear_containers();
    }
    d.m_object.clear();
    OmChangedIds::forget(*this);
    d.m_isLoaded = false;
    d.m_isResolved = false;
    d.m_trustRefused = false;
    d.m_editStamps.clear();
    d.m_completeFile.clear();
    d.m_keepNoted = false;
    d.m_partialFile.clear();
    d.m_baseFile.clear();
    d.m_indexFile.clear();
    d.m_fileDigest.clear();
    d.m_recovered = false;
    return OmErrC_ok;
}

bool OmDatabase::db_has_changed_since(long counter) const
{
    if (has_changed_since(counter)) {
        return true;
    }
    // Nothing in the process has drawn a stamp since then.
    if (OmUpdateCounter::get_counter(false) <= counter) {
        return false;
    }
    const Impl& d = *impl;
    for (int i = 0; i < d.m_object.size(); ++i) {
        if (d.m_object[i]->has_changed_since(counter)) {
            return true;
        }
    }
    return false;
}

long OmDatabase::get_last_db_update() const
{
    long last = get_last_update();
    const Impl& d = *impl;
    for (int i = 0; i < d.m_object.size(); ++i) {
        const long stamp = d.m_object[i]->get_last_update();
        if (stamp > last) {
            last = stamp;
        }
    }
    return last;
}

void OmDatabase::committed_as_passed(OmDBObject&, long, long) {}

long OmDatabase::get_display_stamp() const
{
    return -1;
}

long OmDatabase::get_last_structure_change() const
{
    return impl->m_lastStructureChange;
}

void OmDatabase::mark_db_structure_change(const OmDBObject& object)
{
    impl->m_lastStructureChange = object.get_last_update();
}

bool OmDatabase::needs_save() const
{
    return db_has_changed_since(impl->m_lastFullWrite);
}
