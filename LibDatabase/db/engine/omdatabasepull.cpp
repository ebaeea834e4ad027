// Taking in a shared copy that another machine wrote: reading it into a
// temporary database, then nothing, a wholesale replace or a merge object by
// object, with a report for the user and progress lines in the cloud log.
#include "LibComms/cloud/omcloudservice.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/application/omappstatussetter.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/log/omlog.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omspecparser.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"
#include "omupdatecounter.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace
{

void log_to(const std::string& log, const std::string& text)
{
    om_database_log(log, text);
}

// True when the object holds scripts, or is a spec whose text may declare
// some (a spec's scripts are made from its text when it is resolved, and
// the text is read as it would be then only later).
bool brings_scripts(const OmDBObject& object)
{
    const auto* spec = dynamic_cast<const OmObjectSpec*>(&object);
    return object.get_nscripts() > 0 ||
           (spec != nullptr &&
            spec->get_text().find(OmSpecParser::C_ScriptStart) != std::string::npos);
}

std::string log_date(const OmDate& date)
{
    return date.to_string("%D %T");
}

// Local objects by creation id; the creation time tells apart two objects
// that two machines created under the same id.
class IdentityIndex
{
public:
    // The index is a snapshot of the store taken at construction: objects added to the store later
    // are not found through it, and a replaced object must be reported through swap(). Several
    // objects may share one creation id, so each entry holds a list.
    explicit IdentityIndex(const OmDBObjectStore& store)
    {
        m_byCreateId.reserve(static_cast<std::size_t>(store.size()));
        for (int i = 0; i < store.size(); ++i) {
            m_byCreateId[store[i]->get_create_id()].push_back(store[i]);
        }
    }
    // Both parts of the identity have to match. If two machines each made an object with creation
    // id 12, one at 9:00 and one at 9:05, the list for 12 may hold both and the time picks the
    // right one. A null result means the incoming object has no counterpart here, even if an
    // object with the same current id exists.
    OmDBObject* find(int create_id, const OmDate& create_time) const
    {
        const auto it = m_byCreateId.find(create_id);
        if (it == m_byCreateId.end()) {
            return nullptr;
        }
        for (OmDBObject* object : it->second) {
            if (object->get_create_time() == create_time) {
                return object;
            }
        }
        return nullptr;
    }
    // Keeps later lookups from returning the old pointer once its object has been replaced. The
    // entry is found through the old object's creation id, so the old object must still be alive
    // here, and the new one is expected to carry the same creation identity.
    void swap(OmDBObject* old, OmDBObject* now)
    {
        auto& list = m_byCreateId[old->get_create_id()];
        for (OmDBObject*& object : list) {
            if (object == old) {
                object = now;
            }
        }
    }

private:
    std::unordered_map<int, std::vector<OmDBObject*>> m_byCreateId;
};

} // namespace

bool OmDatabase::scripts_untrusted() const
{
    return impl->m_scriptsUntrusted;
}

void OmDatabase::trust_scripts()
{
    impl->m_scriptsUntrusted = false;
}

bool OmDatabase::trust_refused() const
{
    return impl->m_trustRefused;
}

// Callable on a const database because the flag lives behind the impl pointer. This flag and the
// one cleared by trust_scripts() are separate: setting or clearing one leaves the other as it is.
void OmDatabase::refuse_trust() const
{
    impl->m_trustRefused = true;
}

// Looks at the database object itself, then at the objects in its store, and last at the raw text
// of the specs, stopping at the first hit. The lambda receives itself as a parameter so that it
// can recurse through managed children of any depth.
bool OmDatabase::holds_scripts() const
{
    // An object's own scripts, and those of the objects it carries inside.
    const auto carries = [](const OmDBObject& object, const auto& inner) -> bool {
        if (object.get_nscripts() > 0) {
            return true;
        }
        for (int i = 0; i < object.get_nmanaged_children(); ++i) {
            const OmDBObject* child = object.get_managed_child(i);
            if (child != nullptr && inner(*child, inner)) {
                return true;
            }
        }
        return false;
    };
    if (carries(*this, carries)) {
        return true;
    }
    const Impl& d = *impl;
    for (int i = 0; i < d.m_object.size(); ++i) {
        if (carries(*d.m_object[i], carries)) {
            return true;
        }
    }
    // A spec's scripts may be declared in its text and not made yet.
    for (int i = 0; i < d.m_objectSpec.size(); ++i) {
        const OmObjectSpec* spec = d.m_objectSpec.get(i);
        if (spec != nullptr &&
            spec->get_text().find(OmSpecParser::C_ScriptStart) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void OmDatabase::set_scripts_off(bool off)
{
    impl->m_scriptsOff = off;
}

bool OmDatabase::scripts_off() const
{
    return impl->m_scriptsOff;
}

// Sets the flag first and then tells the native hook, which is optional and is skipped when none
// is installed. Both a replace and a merge that brought in scripts end up here.
void OmDatabase::distrust_scripts()
{
    impl->m_scriptsUntrusted = true;
    const OmDBNativeHooks& hooks = om_dbnative_hooks();
    if (hooks.withdraw_trust) {
        hooks.withdraw_trust(*this);
    }
}

// Takes in one link's copy. OmErrC_okFileChanged reports a completed replace and
// OmErrC_okFileNotChanged that there was nothing to take; a merge returns OmErrC_ok, as do the
// cases where the copy is passed over. pull_all() steers by these codes, so they must stay
// distinct. After a replace the caller must look its links up again, since the link passed in may
// be gone.
int OmDatabase::pull(OmExternalDB& link, bool allow_replace, std::string& report)
{
    Impl& d = *impl;
    if (!link.is_available()) {
        return OmErrC_ok;
    }
    const std::string text = link.read();
    if (text.empty()) {
        return OmErrC_okFileNotChanged;
    }
    log_to(Impl::C_CloudLog, "---");
    log_to(Impl::C_CloudLog, link.get_name() + " has data.");

    // The text is parsed into a separate database first, so a copy that can't be read or comes
    // from a newer release is dropped before anything in this database's objects has changed.
    std::unique_ptr<OmDatabase> copy(create_verification_db(d.m_appType));
    int r = OmErrC_ok;
    try {
        std::istringstream in(text);
        r = copy->read(in, false, false);
    } catch (const OmErrDetails&) {
        // A read may fail by throwing as well as by return code; both are brought to one code here
        // so that the check below handles them alike.
        r = omerrorvalue();
    }
    if (isomwarn(r)) {
        // Every host's copy is read again at the next check.
        OmCloudService::reset_all();
        // An unreadable copy is not reported as a failure of the pull: the error is cleared and
        // the local data stays in use until a later check reads the copy again.
        get_omerror()->clear_last_error();
        return OmErrC_ok;
    }
    // A copy written by a newer release than this one is neither merged nor used as a replacement;
    // the link is only marked with a warning.
    if (OmApplication::release_to_int(copy->get_app_release()) >
        OmApplication::release_to_int(omapplication().get_release())) {
        link.set_dbwarning(true);
        return OmErrC_ok;
    }

    const OmDate their_write = copy->get_last_write();
    const std::string their_host = copy->get_write_host();
    const OmDate last_push = link.get_lastpushtime();
    log_to(Impl::C_CloudLog, "Our last push " + log_date(last_push));
    log_to(Impl::C_CloudLog, "Our last merge from " + their_host + " was at " +
                                 log_date(link.get_pulltime(their_host)));
    log_to(Impl::C_CloudLog, "They wrote DB on " + their_host + " at " + log_date(their_write));
    if (!link.should_pull(their_write, last_push, their_host)) {
        // The write is recorded as seen even though nothing was taken from it.
        link.set_pulltime(their_write, their_host);
        return OmErrC_okFileNotChanged;
    }

    OmAppStatusSetter status("Syncing...", true, 1000000);
    log_to(Impl::C_CloudLog, "Getting data...");
    OmDate they_took;
    const OmExternalDB* their_link = copy->get_external_name(link.get_name());
    if (their_link != nullptr) {
        // The copy carries its own record of the link with the same name, and that record tells
        // which of this machine's writes the other side has taken in. It stays an unset date when
        // the copy has no such link.
        they_took = their_link->get_pulltime(omapplication().get_hostname());
    }
    log_to(Impl::C_CloudLog, "They merged data that we wrote at " + log_date(they_took));

    // A replace is chosen only where the copy should already contain what this machine shared: the
    // other side took our last push, we never pushed, or our last replace is later than our last
    // push. In all other cases, and whenever the caller forbids a replace, the two are merged.
    bool replace = false;
    if (!allow_replace) {
        replace = false;
    } else if (last_push.is_ok() && they_took.is_ok() && last_push == they_took) {
        log_to(Impl::C_CloudLog, "Replacing... They got our most recent write.");
        replace = true;
    } else if (!last_push.is_ok()) {
        log_to(Impl::C_CloudLog, "Replacing... We have not written yet.");
        replace = true;
    } else if (link.get_lastreptime().is_ok() && link.get_lastreptime() > last_push) {
        log_to(Impl::C_CloudLog, "Our last replace " + log_date(link.get_lastreptime()));
        log_to(Impl::C_CloudLog, "Replacing... We replaced more recently than we wrote");
        replace = true;
    }
    // Second check on the choice above. Say our last push and their take are both 10:00 and they
    // wrote at 10:30: with nothing unsaved and 10:00 as the latest write known, the replace
    // stands. If the latest known write is 10:30 or later, it is not earlier than theirs, so a
    // merge is done instead.
    if (replace &&
        (needs_save() || (d.m_latestWrite.is_ok() && !(d.m_latestWrite < their_write)))) {
        // Local changes, or a newer write known here, would be lost.
        log_to(Impl::C_CloudLog, "Another DB was written more recently at " +
                                     log_date(d.m_latestWrite) + " so merging.");
        replace = false;
    }
    if (!replace) {
        OM_PROPAGATE(merge_copy(*copy, link, report));
        return OmErrC_ok;
    }

    log_to(Impl::C_CloudLog, "Replacing...");
    report += "Loaded new data file written at " + their_write.to_string("%C") + ".\n";
    // The content about to go is kept among the backups, so a replace can
    // be taken back.
    OM_PROPAGATE(keep_copy_before_replace());
    // The names are collected as text before replace_file(), because the link objects themselves
    // may be exchanged by it. They serve only for the log line further down.
    const std::string old_links = [&] {
        std::string names;
        for (const OmExternalDB* l : d.m_external) {
            names += " " + l->get_name();
        }
        return names;
    }();
    OM_PROPAGATE(pull_replacing(*copy));
    // How many backups to keep is this machine's choice, not the copy's.
    const int backups = d.m_backupCount;
    // The copy's scripts are not trusted yet, not even for the start-up of
    // the replaced database.
    const bool untrusted = d.m_scriptsUntrusted;
    d.m_scriptsUntrusted = true;
    const int replaced = replace_file(text);
    // Put back whether or not the replace succeeded, unlike the script flag, which returns to its
    // earlier value only when the content was not replaced.
    d.m_backupCount = backups;
    if (replaced != OmErrC_ok) {
        d.m_scriptsUntrusted = untrusted;
    }
    OM_PROPAGATE(replaced);
    // Reached with a result that OM_PROPAGATE lets pass but that is not OmErrC_ok. The content was
    // not replaced, so the steps that complete a pull are left out and the cloud services are
    // reset.
    if (replaced != OmErrC_ok) {
        OmCloudService::reset_all();
        return OmErrC_ok;
    }
    std::string new_links;
    for (const OmExternalDB* l : d.m_external) {
        new_links += " " + l->get_name();
    }
    if (new_links != old_links) {
        log_to(Impl::C_CloudLog,
               "Links changed by the replace from" + old_links + " to" + new_links);
    }
    distrust_scripts();
    d.m_syncState = 2;
    OM_PROPAGATE(pull_complete());
    return OmErrC_okFileChanged;
}

// Goes through the incoming objects once: unknown ones are added, ones modified later than the
// local version replace it, and the rest are left alone. Containers are rebuilt once at the end
// instead of after each object. Objects that exist only here are kept, as the loop never removes
// for absence in the copy.
int OmDatabase::merge_copy(OmDatabase& copy, OmExternalDB& link, std::string& report)
{
    OM_PROPAGATE(settle_rebuild());
    Impl& d = *impl;
    const OmDate their_write = copy.get_last_write();
    const std::string their_host = copy.get_write_host();
    log_to(Impl::C_CloudLog, "Merging...");
    report += "Merged my data with data written at " + log_date(their_write) + ".\n";
    int added = 0;
    int updated = 0;
    int collisions = 0;
    d.m_syncState = 3;
    bool scripts = false;

    IdentityIndex identity(d.m_object);
    // Remembers each object's place in the store by pointer, not by id, so the lookup still works
    // after change_id() has renumbered the object.
    std::unordered_map<const OmDBObject*, int> position;
    position.reserve(static_cast<std::size_t>(d.m_object.size()));
    for (int i = 0; i < d.m_object.size(); ++i) {
        position[d.m_object[i]] = i;
    }
    // Replaced local versions may still be listed in containers: they are
    // deleted only after the rebuild.
    std::vector<std::unique_ptr<OmDBObject>> replaced;
    std::vector<OmDBObject*> taken;
    const int copy_next = copy.next_id();
    const OmDBObjectStore& incoming = copy.impl->m_object;
    for (int i = 0; i < incoming.size(); ++i) {
        const OmDBObject& o = *incoming[i];
        // The same object is found by its creation identity first, so one
        // renumbered on either machine is not taken in twice.
        OmDBObject* local = identity.find(o.get_create_id(), o.get_create_time());
        if (local == nullptr) {
            // The id is taken by a different object, for example one made here and one made there
            // that both have id 40. Neither is lost: add_incoming() moves the local one to a new
            // id and the incoming one keeps 40.
            if (d.m_object.get(o.get_id()) != nullptr) {
                ++collisions;
            } else {
                ++added;
            }
            OmDBObject* copied = nullptr;
            OM_PROPAGATE(add_incoming(o, copy_next, &copied));
            taken.push_back(copied);
            scripts = scripts || brings_scripts(o);
            continue;
        }
        // Only a strictly later modification time wins. With equal times the local version stays,
        // so merging the same copy again does not replace the object a second time.
        if (local->get_modify_time() == o.get_modify_time() ||
            !(local->get_modify_time() < o.get_modify_time())) {
            continue;
        }
        ++updated;
        std::string text;
        // The newer version is made by writing the incoming object to text and reading it back,
        // which gives this database an object of its own that outlives the temporary copy. Both
        // steps use the same file version so that the reader understands what was written.
        OM_PROPAGATE(o.object_to_string(text, d.m_appFileVersion));
        OmObject* read = nullptr;
        // Owned at once: a record that fails to read may still hand back
        // the object it had made.
        const int made = OmObject::object_from_string(text, read, d.m_appFileVersion);
        std::unique_ptr<OmObject> owner(read);
        OM_PROPAGATE(made);
        auto* newer = dynamic_cast<OmDBObject*>(read);
        if (newer == nullptr) {
            continue;
        }
        if (local->get_id() != o.get_id()) {
            // Both machines settle on the incoming id: whatever holds it here
            // moves aside, and references follow the local object.
            OmDBObject* holder = d.m_object.get(o.get_id());
            if (holder != nullptr) {
                OM_PROPAGATE(change_id(*holder, allocate_id()));
            }
            OM_PROPAGATE(change_id(*local, o.get_id()));
        }
        const auto at = position.find(local);
        // The new version goes to the old one's place in the store, which keeps the store order.
        // Without a recorded place, -1 is passed.
        OmDBObject* old =
            d.m_object.replace(o.get_id(), newer, at == position.end() ? -1 : at->second);
        if (old == nullptr) {
            continue;
        }
        // From here the store holds the new object, so the local owner must let go of it. On the
        // path above, where nothing was replaced, the owner still deletes it.
        owner.release();
        identity.swap(old, newer);
        replaced.emplace_back(old);
        taken.push_back(newer);
        scripts = scripts || brings_scripts(o);
    }
    // The database's own data follows the same rule as its objects, later modification wins, and
    // counts as one updated entry.
    if (get_modify_time() < copy.get_modify_time()) {
        OM_PROPAGATE(pull_db_data(copy));
        ++updated;
    }
    log_to(Impl::C_CloudLog, "New Entries: " + std::to_string(added));
    log_to(Impl::C_CloudLog, "Updated Entries: " + std::to_string(updated));
    log_to(Impl::C_CloudLog, "Collisions: " + std::to_string(collisions));
    link.set_pulltime(their_write, their_host);
    d.m_latestWrite.set_latest(their_write);
    // Done before initialise(), so the flag is already set when the database starts up with the
    // scripts that were taken in.
    if (scripts) {
        distrust_scripts();
    }

    mark_db_structure_change(*this);
    OM_PROPAGATE(initialise(true));
    replaced.clear();
    // Variables are updated only after the rebuild and only for objects that came from the copy.
    for (OmDBObject* object : taken) {
        OM_PROPAGATE(object->update_vars());
    }
    OM_PROPAGATE(pull_complete());
    return OmErrC_ok;
}

// Adds a clone of the object under its own id and leaves containers unresolved, so the caller has
// to rebuild them after one or many calls. The database's next id is raised first: with 50 as next
// id, an incoming id of 70 makes it 71, and a min_next_id of 90 then makes it 90. A negative
// min_next_id sets no lower bound.
int OmDatabase::add_incoming(const OmDBObject& object, int min_next_id, OmDBObject** added)
{
    Impl& d = *impl;
    const int id = object.get_id();
    if (id >= d.m_uniqueId) {
        d.m_uniqueId = id + 1;
    }
    if (min_next_id >= 0 && min_next_id > d.m_uniqueId) {
        d.m_uniqueId = min_next_id;
    }
    OmDBObject* local = d.m_object.get(id);
    if (local != nullptr) {
        // The local object gives way, so that references among the incoming objects to this id
        // keep pointing at the right one. It must move before the add below, which needs the id
        // free.
        OM_PROPAGATE(change_id(*local, allocate_id()));
    }
    OmObject* cloned = object.clone_class();
    auto* copy = dynamic_cast<OmDBObject*>(cloned);
    if (copy == nullptr) {
        delete cloned;
        return omerror(OmErrC_DynamicCast, OMLOC, "Failed to create new object.");
    }
    OM_PROPAGATE(d.m_object.add(id, copy));
    if (added != nullptr) {
        *added = copy;
    }
    return OmErrC_ok;
}

// The single-object counterpart of the merge: add, resolve containers, then update the variables
// of the copy, in that order.
int OmDatabase::clone_external_object(const OmDBObject& object, int min_next_id)
{
    OmDBObject* copy = nullptr;
    OM_PROPAGATE(add_incoming(object, min_next_id, &copy));
    OM_PROPAGATE(resolve_containers());
    OM_PROPAGATE(copy->update_vars());
    return OmErrC_ok;
}

int OmDatabase::keep_copy_before_replace()
{
    Impl& d = *impl;
    if (d.m_completeFile.empty() || !om_file_exists(d.m_completeFile)) {
        return OmErrC_ok;
    }
    // At least one copy is kept here, even when the backup setting comes out as zero.
    const int count = std::max(1, Impl::clamp_backups(d.m_backupCount));
    const std::string scratch = get_scratch_name(d.m_completeFile) + Impl::C_BackupExtension;
    OM_PROPAGATE(om_create_dir(om_dirname(scratch), true));
    // Runs from the oldest down so that no backup is overwritten before it has moved. With a count
    // of 3, number 1 becomes 2, then 0 becomes 1, and the current file is copied to 0. With a
    // count of 1 the loop does nothing and number 0 is written directly. Gaps in the numbering are
    // skipped.
    for (int i = count - 1; i >= 1; --i) {
        const std::string from = scratch + std::to_string(i - 1);
        if (om_file_exists(from)) {
            OM_PROPAGATE(OmDBFileIO::rename(from, scratch + std::to_string(i)));
        }
    }
    OM_PROPAGATE(OmDBFileIO::copy(d.m_completeFile, scratch + "0"));
    log_to(Impl::C_CloudLog, "Kept the replaced content as " + scratch + "0");
    return OmErrC_ok;
}

// Tries the links in order and goes on to the next only when one reports that nothing changed. A
// merge or a replace ends the round, so one call takes in at most one copy.
int OmDatabase::pull_all(bool allow_replace)
{
    Impl& d = *impl;
    d.m_syncState = 1;
    for (int i = 0; i < d.m_external.size(); ++i) {
        OmExternalDB* link = d.m_external[i];
        // Copied before the pull, because after a replace the link pointer may no longer be valid
        // and the name is the only way back to the link.
        const std::string name = link->get_name();
        std::string report;
        const int r = pull(*link, allow_replace, report);
        if (isomerr(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            OmCloudService::reset_all();
            // A replace may have swapped the links: the report goes to the
            // link of that name, when there still is one.
            OmExternalDB* now = get_external_name(name);
            if (now != nullptr) {
                now->set_details(report);
            }
            return OmErrC_ok;
        }
        if (r == OmErrC_okFileChanged) {
            // The write time and host now held by the database are those of the content just taken
            // in, so they are recorded as the pull time. The links are searched by name in the new
            // list for the reason given above.
            for (OmExternalDB* l : d.m_external) {
                if (l->get_name() == name) {
                    l->mark_replace();
                    l->set_pulltime(d.m_writeTime, d.m_writeHost);
                    l->set_details(report);
                }
            }
            d.m_latestWrite.set_latest(d.m_writeTime);
            return OmErrC_ok;
        }
        if (r == OmErrC_okFileNotChanged) {
            continue;
        }
        link->set_details(report);
        return OmErrC_ok;
    }
    return OmErrC_ok;
}

// Shared ending of a merge and a replace: clean up, save, then set the write marks. The marks come
// last so that they are left unchanged when cleaning or saving fails, and the partial and the full
// mark get the same counter value.
int OmDatabase::pull_complete()
{
    Impl& d = *impl;
    OM_PROPAGATE(clean_intermediate(false, true));
    OM_PROPAGATE(save(false, false, false));
    d.m_lastPartialWrite = OmUpdateCounter::get_counter(true);
    d.m_lastFullWrite = d.m_lastPartialWrite;
    d.m_firstPartialWrite = true;
    return OmErrC_ok;
}
