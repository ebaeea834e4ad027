/*
 * Builds, copies, compares, resets and tears down a database whose state sits in one Impl, and
 * supplies the plain versions of the hooks that application databases override. Both constructors
 * go through set_defaults, which also returns a used database to its empty state, so a new field
 * needs its starting value there. The accessors read and write Impl directly, without a lock or a
 * change stamp. The stream operators at the end hand over to write and read.
 */
#include "omdatabase.h"
#include "omchangedids.h"

#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "omdatabaseimpl.h"
#include "omdatabaseregister.h"

#include <ostream>

// The code variables below take this function's address, not the table, so the table can be built
// on first use whatever order the static objects of the program are initialised in.
const OmErrCodeTable& om_database_error_codes()
{
    // A code is known by its position here, so a new entry goes at the end, with a matching
    // variable below. One put in the middle would shift the codes after it and pair them with the
    // wrong texts.
    static const OmErrCodeTable table(std::vector<OmErrCodeTable::Entry>{
        {"OmErrC_NotADatabase", "The specified file is not a OmDatabase file."},
        {"OmErrC_InvalidDatabaseVersion", "The database file version is not recognised."},
        {"OmErrC_NewerAppVersion",
         "The database file was written with a newer version of the app."},
        {"OmErrC_ObjectIdNotFound", "Could not find the specified object ID in the database."},
        {"OmErrC_CorruptDatabase", "Corrupt database file."},
        {"OmErrC_CorruptPartial", "Corrupt database session file."},
        {"OmErrC_Intermediate", "Some files still remain from last session."},
        {"OmErrC_DatabaseNotLoaded", "No database file loaded."},
        {"OmErrC_DatabaseReadOnly", "Database opened read-only."},
        {"OmErrC_DatabaseAlreadyLoaded", "Database file already loaded."},
        {"OmErrC_WrongAppType", "Database file for different application type."},
        {"OmErrC_InvalidObjectSpec", "Cannot use that object spec with this type of object."},
        {"OmErrC_UnfilledVariables", "Not all variables have been filled in."},
        {"OmErrC_ExtraVariables", "This object has extra un-needed variables."},
        {"OmErrC_InvalidChild", "This object type cannot have a child of that type."}});
    return table;
}

// The number is the entry's position in the table above: 3, for example, is the fourth entry,
// OmErrC_ObjectIdNotFound. Both lists have to stay in step by hand, as nothing here compares the
// names.
const OmErrCodeVar OmDatabase::OmErrC_NotADatabase(&om_database_error_codes, 0);
const OmErrCodeVar OmDatabase::OmErrC_InvalidDatabaseVersion(&om_database_error_codes, 1);
const OmErrCodeVar OmDatabase::OmErrC_NewerAppVersion(&om_database_error_codes, 2);
const OmErrCodeVar OmDatabase::OmErrC_ObjectIdNotFound(&om_database_error_codes, 3);
const OmErrCodeVar OmDatabase::OmErrC_CorruptDatabase(&om_database_error_codes, 4);
const OmErrCodeVar OmDatabase::OmErrC_CorruptPartial(&om_database_error_codes, 5);
const OmErrCodeVar OmDatabase::OmErrC_Intermediate(&om_database_error_codes, 6);
const OmErrCodeVar OmDatabase::OmErrC_DatabaseNotLoaded(&om_database_error_codes, 7);
const OmErrCodeVar OmDatabase::OmErrC_DatabaseReadOnly(&om_database_error_codes, 8);
const OmErrCodeVar OmDatabase::OmErrC_DatabaseAlreadyLoaded(&om_database_error_codes, 9);
const OmErrCodeVar OmDatabase::OmErrC_WrongAppType(&om_database_error_codes, 10);
const OmErrCodeVar OmDatabase::OmErrC_InvalidObjectSpec(&om_database_error_codes, 11);
const OmErrCodeVar OmDatabase::OmErrC_UnfilledVariables(&om_database_error_codes, 12);
const OmErrCodeVar OmDatabase::OmErrC_ExtraVariables(&om_database_error_codes, 13);
const OmErrCodeVar OmDatabase::OmErrC_InvalidChild(&om_database_error_codes, 14);

const std::string OmDatabase::C_DlmtDBIdentifier = "OmDatabase:7685";
const std::string OmDatabase::C_DlmtVersion = "Version";
const std::string OmDatabase::C_DlmtTransaction = "Transaction";
const std::string OmDatabase::C_DlmtContinues = "Continues";
const std::string OmDatabase::C_ObjectStart = "O:";
const std::string OmDatabase::C_DatabaseTag = "DB";
const std::string OmDatabase::C_DatabaseAllTag = "DB:";
const std::string OmDatabase::C_SpecTag = "OS";
const std::string OmDatabase::C_QueryTag = "QU";
const std::string OmDatabase::C_NoteTag = "NO";
const std::string OmDatabase::C_DefaultSpecName = "Default";
const std::string OmDatabase::C_TopLevelSpecName = "TopLevel";
const std::string OmDatabase::C_DefaultChildName = "Object";
const std::string OmDatabase::C_SystemReference = "SYSTEM";
const std::string OmDatabase::C_LastKnownGood = ".lkg";
const std::string OmDatabase::C_IdMgr = "IM";
const std::string OmDatabase::C_DatabaseService = "Database";
const std::string OmDatabase::C_DatabasePartDirParam = "PartDir";
const std::string OmDatabase::C_DatabasePartDirLabel = "Temporary File Location";

// The containers get their tags here and are registered later by set_defaults, which finds them by
// the same C_SpecTag. The tag strings must therefore be initialised before the first database is
// built.
OmDatabase::Impl::Impl() : m_objectSpec(C_SpecTag), m_query(C_QueryTag), m_note(C_NoteTag) {}

// The application type is stored after set_defaults because that clears it. Virtual calls made
// from here run the OmDatabase versions, even when a derived database is being built, since its
// own part does not exist yet.
OmDatabase::OmDatabase(const std::string& appType) : OmDBObject(), OmThread(), impl(new Impl)
{
    om_database_register_classes();
    set_defaults(true);
    set_filename("");
    impl->m_appType = appType;
    impl->m_checker.set_database(this);
}

// OmDBObject is a virtual base, so only the most derived class initialises it: when a derived
// database is copied, the OmDBObject(other) here is skipped. The assignment in the body copies
// that part in either case.
OmDatabase::OmDatabase(const OmDatabase& other) : OmDBObject(other), OmThread(other), impl(new Impl)
{
    // Registers the containers of the new Impl and gives a value to the fields that operator=
    // leaves alone, such as the loaded flag, the autosave setting and the action manager.
    set_defaults(true);
    *this = other;
    // The checker is not copied from the other database; it is tied to this one.
    impl->m_checker.set_database(this);
}

// Carries over settings, file names, the id counter and the links, but not the stored objects, the
// load state, the write marks or the action manager. A new Impl field has to be added here by hand
// if a copy needs it.
OmDatabase& OmDatabase::operator=(const OmDatabase& other)
{
    // Without this test, assigning a database to itself would lose its links: m_external is
    // emptied below before the loop reads the other side's list, which would be the same one.
    if (this == &other) {
        return *this;
    }
    OmDBObject::operator=(other);
    // Containers copy only their tags: a copy holds no stored objects.
    impl->m_objectSpec.OmDBContainerBase::operator=(other.impl->m_objectSpec);
    impl->m_query.OmDBContainerBase::operator=(other.impl->m_query);
    impl->m_note.OmDBContainerBase::operator=(other.impl->m_note);
    impl->m_uniqueId = other.impl->m_uniqueId;
    impl->m_completeFile = other.impl->m_completeFile;
    // Worked out from the file name just copied, not taken from the other side: true exactly when
    // the name is not empty, which agrees with set_defaults, where an empty name goes with false.
    impl->m_keepNoted = !impl->m_completeFile.empty();
    impl->m_partialFile = other.impl->m_partialFile;
    impl->m_baseFile = other.impl->m_baseFile;
    impl->m_indexFile = other.impl->m_indexFile;
    impl->m_readOnly = other.impl->m_readOnly;
    impl->m_backupCount = other.impl->m_backupCount;
    impl->m_appType = other.impl->m_appType;
    impl->m_loadID = other.impl->m_loadID;
    impl->m_databaseFileVersion = other.impl->m_databaseFileVersion;
    impl->m_dbIndex = other.impl->m_dbIndex;
    impl->m_external.clear();
    for (int i = 0; i < other.impl->m_external.size(); ++i) {
        const OmExternalDB* link = other.impl->m_external[i];
        // Each link is duplicated, so the two databases never share one. An empty slot stays an
        // empty slot, which keeps the positions that operator== compares one against one.
        impl->m_external.push_back(link != nullptr ? new OmExternalDB(*link) : nullptr);
    }
    impl->m_writeTime = other.impl->m_writeTime;
    impl->m_writeHost = other.impl->m_writeHost;
    impl->m_appFileVersion = other.impl->m_appFileVersion;
    impl->m_featureCount = other.impl->m_featureCount;
    impl->m_appRelease = other.impl->m_appRelease;
    impl->m_noteURL = other.impl->m_noteURL;
    impl->m_comment = other.impl->m_comment;
    return *this;
}

OmDatabase::~OmDatabase()
{
    // The background thread works on this database, so it has to end before anything it may read
    // is taken apart.
    stop_recalc_thread();
    // Frees the slot that watches this address. Left in place, it would serve a later database at
    // the same address with ids noted for this one.
    OmChangedIds::drop(*this);
    // The containers of derived databases are gone by now; the database's
    // own ones point at stored objects and are emptied before those go.
    impl->m_objectSpec.clear();
    impl->m_query.clear();
    impl->m_note.clear();
    // Done in the body, so the stored objects go while the base classes of the database still
    // exist; those are destroyed only after the body ends.
    impl.reset();
}

// Compares contents as well as settings, so a fresh copy of a database with three objects is not
// equal to it: the copy's store is empty and the size test fails. The id counter, the file version
// and the load state play no part.
bool OmDatabase::operator==(const OmDatabase& other) const
{
    if (!OmDBObject::operator==(other)) {
        return false;
    }
    const Impl& a = *impl;
    const Impl& b = *other.impl;
    if (a.m_object.size() != b.m_object.size()) {
        return false;
    }
    // Objects are matched by position in the store, not by id, so the same objects in another
    // order count as different.
    for (int i = 0; i < a.m_object.size(); ++i) {
        if (!(*a.m_object[i] == *b.m_object[i])) {
            return false;
        }
    }
    if (!(a.m_objectSpec == b.m_objectSpec) || !(a.m_query == b.m_query) ||
        !(a.m_note == b.m_note)) {
        return false;
    }
    if (a.m_completeFile != b.m_completeFile || a.m_partialFile != b.m_partialFile ||
        a.m_baseFile != b.m_baseFile || a.m_indexFile != b.m_indexFile ||
        a.m_readOnly != b.m_readOnly || a.m_backupCount != b.m_backupCount ||
        a.m_appType != b.m_appType || a.m_loadID != b.m_loadID || a.m_comment != b.m_comment ||
        a.m_appFileVersion != b.m_appFileVersion || a.m_featureCount != b.m_featureCount ||
        a.m_appRelease != b.m_appRelease || a.m_noteURL != b.m_noteURL ||
        !(a.m_dbIndex == b.m_dbIndex)) {
        return false;
    }
    if (a.m_external.size() != b.m_external.size()) {
        return false;
    }
    for (int i = 0; i < a.m_external.size(); ++i) {
        const OmExternalDB* x = a.m_external[i];
        const OmExternalDB* y = b.m_external[i];
        // Two empty slots are equal and one empty slot against a link is not; the links themselves
        // are compared only when both exist, so neither null is followed.
        if ((x == nullptr) != (y == nullptr) || (x != nullptr && !(*x == *y))) {
            return false;
        }
    }
    return a.m_writeTime == b.m_writeTime && a.m_writeHost == b.m_writeHost;
}

// With all false only the OmDBObject part is spared; every field of Impl set below is reset either
// way. Besides the constructors it serves databases in use, so each step must also work on a
// filled one.
void OmDatabase::set_defaults(bool all)
{
    if (all) {
        OmDBObject::set_defaults(true);
    }
    register_omobject();
    Impl& d = *impl;
    // Containers point at stored objects: empty them before the objects go.
    clear_containers();
    // The containers of all objects are emptied in a pass of their own, before the store drops the
    // first object, because one object's container can point at another that would go earlier.
    for (int i = 0; i < d.m_object.size(); ++i) {
        d.m_object[i]->clear_containers();
    }
    d.m_note.clear();
    d.m_object.clear();
    // Turns noting off for this database until its reader calls take again. That call answers
    // false, so the reader looks at everything instead of following ids of objects that are gone.
    OmChangedIds::forget(*this);
    d.m_uniqueId = 0;
    d.m_lastFullWrite = 0;
    d.m_lastPartialWrite = 0;
    d.m_firstPartialWrite = true;
    d.m_lastStructureChange = 0;
    d.m_completeFile.clear();
    d.m_keepNoted = false;
    d.m_partialFile.clear();
    d.m_baseFile.clear();
    d.m_indexFile.clear();
    d.m_readOnly = false;
    d.m_isLoaded = false;
    d.m_isResolved = false;
    d.m_lastBackup = OmDateUtils::zero_date();
    d.m_appType.clear();
    d.m_loadID = 0;
    d.m_databaseFileVersion = 0;
    d.m_comment.clear();
    d.m_appFileVersion = 0;
    d.m_featureCount = 0;
    // The release of the running program stands here until something else sets it, so a reset
    // database does not have an empty release.
    d.m_appRelease = omapplication().get_release();
    d.m_dbIndex.set_defaults(true);
    d.m_checker.set_defaults(true);
    d.m_external.clear();
    d.m_writeTime = OmDateUtils::blank_date();
    d.m_writeHost.clear();
    d.m_syncState = 0;
    d.m_noteURL.clear();
    {
        // The flag is reset under its mutex, unlike the other fields here, and the block ends the
        // lock before the rest of the reset goes on.
        OmMutexLocker lock(d.m_recalcMutex);
        d.m_recalcDone = false;
    }
    d.m_pauseBackground = false;
    // Only the pointer is forgotten; the manager is not deleted. Whoever needs one after a reset
    // has to set it again.
    d.m_actionMgr = nullptr;
    // A repeated reset finds the containers already registered and must not add them twice. The
    // three are added together, so the spec container answers for all of them.
    if (get_container(C_SpecTag) == nullptr) {
        add_container(d.m_objectSpec);
        add_container(d.m_query);
        add_container(d.m_note);
    }
    // The database has an id of its own from the same counter as its objects. This must come after
    // m_uniqueId went back to 0, or the id would continue the old numbering. The creation time is
    // kept.
    set_id(allocate_id(), get_create_time(), true);
    // Both settings are read anew at each reset, with true and 5 passed as the values to fall back
    // on. A copy then takes the backup count of its source but keeps the autosave value read here.
    const std::string autosave = omparam()->get_system_value("AutoSave");
    d.m_autoSave = om_string_to_bool(autosave, true);
    const std::string backups = omparam()->get_system_value("Backups");
    d.m_backupCount = om_string_to_int(backups, 5);
}

std::ostream& OmDatabase::dump(std::ostream& os, int indent) const
{
    const Impl& d = *impl;
    OmDump out("OmDatabase", os, indent);
    // Stored objects appear only by their position; the specs, queries and notes are written in
    // full through their containers below.
    for (int i = 0; i < d.m_object.size(); ++i) {
        out.add_entry("impl->m_object", "", i);
    }
    for (int i = 0; i < d.m_objectSpec.size(); ++i) {
        out.write_heading("impl->m_objectSpec", i);
        d.m_objectSpec.get(i)->dump(os, out.get_indent() + 1);
    }
    for (int i = 0; i < d.m_query.size(); ++i) {
        out.write_heading("impl->m_query", i);
        d.m_query.get(i)->dump(os, out.get_indent() + 1);
    }
    for (int i = 0; i < d.m_note.size(); ++i) {
        out.write_heading("impl->m_note", i);
        d.m_note.get(i)->dump(os, out.get_indent() + 1);
    }
    out.add("impl->m_uniqueId", d.m_uniqueId);
    out.add("impl->m_lastFullWrite", d.m_lastFullWrite);
    out.add("impl->m_lastPartialWrite", d.m_lastPartialWrite);
    out.add("impl->m_firstPartialWrite", d.m_firstPartialWrite);
    out.add("impl->m_lastStructureChange", d.m_lastStructureChange);
    out.add_entry("impl->m_completeFile", d.m_completeFile);
    out.add_entry("impl->m_partialFile", d.m_partialFile);
    out.add_entry("impl->m_baseFile", d.m_baseFile);
    out.add_entry("impl->m_indexFile", d.m_indexFile);
    out.add("impl->m_readOnly", d.m_readOnly);
    out.add("impl->m_isLoaded", d.m_isLoaded);
    out.add("impl->m_isResolved", d.m_isResolved);
    out.add("impl->m_backupCount", d.m_backupCount);
    out.add_entry("impl->m_lastBackup", d.m_lastBackup.to_string("%D %T"));
    out.add_entry("impl->m_appType", d.m_appType);
    out.add("impl->m_loadID", d.m_loadID);
    out.add("impl->m_databaseFileVersion", d.m_databaseFileVersion);
    out.add("impl->m_appFileVersion", d.m_appFileVersion);
    out.add("impl->m_featureCount", d.m_featureCount);
    out.add_entry("impl->m_appRelease", d.m_appRelease);
    out.add_entry("impl->m_comment", d.m_comment);
    out.write_heading("impl->m_dbIndex");
    d.m_dbIndex.dump(os, out.get_indent() + 1);
    out.write_heading("impl->m_checker");
    d.m_checker.dump(os, out.get_indent() + 1);
    for (int i = 0; i < d.m_external.size(); ++i) {
        out.write_heading("impl->m_external", i);
        // A slot without a link leaves its heading with nothing under it, so the numbers in the
        // dump still match the positions in the list.
        if (d.m_external[i] != nullptr) {
            d.m_external[i]->dump(os, out.get_indent() + 1);
        }
    }
    out.add_entry("impl->m_writeTime", d.m_writeTime.to_string("%D %T"));
    out.add_entry("impl->m_writeHost", d.m_writeHost);
    out.add_entry("impl->m_noteURL", d.m_noteURL);
    // Says only whether a manager is set, not its address, which would make the dumps of two runs
    // differ.
    if (d.m_actionMgr == nullptr) {
        out.add_entry("impl->m_actionMgr", "NULL");
    } else {
        out.add_entry("impl->m_actionMgr", "set");
    }
    out.add("impl->m_pauseBackground", d.m_pauseBackground);
    out.write_heading("Base Class");
    OmDBObject::dump(os, out.get_indent() + 1);
    return os;
}

// Virtual, and called by set_defaults: during construction this version runs, while a later reset
// of a derived database runs that class's own version if it has one.
void OmDatabase::register_omobject()
{
    register_objectname<OmDatabase>("OmDatabase");
}

int OmDatabase::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDatabase>(out, from, "OmDatabase");
}

// --- Base versions of the hooks -------------------------------------------

int OmDatabase::create_object(OmDBObject*, const std::string&, int, OmDBObject** out)
{
    // The base creates nothing yet reports success, so a caller has to look at the object handed
    // back and not at the code alone. Callers with no use for the object may pass null.
    if (out != nullptr) {
        *out = nullptr;
    }
    return OmErrC_ok;
}

int OmDatabase::current_appfileversion() const
{
    return 0;
}

// Hands the count back unchanged; an override may return another.
int OmDatabase::update_feature(int count)
{
    return count;
}

bool OmDatabase::has_user_data() const
{
    return true;
}

bool OmDatabase::use_save_validation() const
{
    return false;
}

// The counter only ever goes up: with 40 here and 55 in the other database it becomes 55, and the
// other way round it stays 55. New ids then start beyond those that either side has given out.
int OmDatabase::pull_db_data(const OmDatabase& other)
{
    if (other.impl->m_uniqueId > impl->m_uniqueId) {
        impl->m_uniqueId = other.impl->m_uniqueId;
    }
    return OmErrC_ok;
}

int OmDatabase::pull_replacing(const OmDatabase&)
{
    return OmErrC_ok;
}

int OmDatabase::add_sysquants(OmObjectSpec&)
{
    return OmErrC_ok;
}

bool OmDatabase::uses_spec() const
{
    return true;
}

std::string OmDatabase::get_container_tag() const
{
    return C_DatabaseTag;
}

int OmDatabase::containers_resolved()
{
    return OmErrC_ok;
}

int OmDatabase::get_system_references(const std::string&, std::vector<std::string>&) const
{
    return OmErrC_ok;
}

// The caller owns the new database. It comes from a virtual function so that a derived database
// can supply one of its own class, and it shares no state with this one.
OmDatabase* OmDatabase::create_verification_db(const std::string& app_type) const
{
    return new OmDatabase(app_type);
}

// --- Accessors ----------------------------------------------------------------

const std::string& OmDatabase::get_filename() const
{
    // A reference into Impl, like the other texts returned below: it follows later changes, and a
    // reset empties it. Take a copy to keep the name across one.
    return impl->m_completeFile;
}
const std::string& OmDatabase::get_app_type() const
{
    return impl->m_appType;
}
const std::string& OmDatabase::get_comment() const
{
    return impl->m_comment;
}
// Stores the text and nothing more: no change stamp is taken here, so a caller that wants the
// change noticed has to mark it.
void OmDatabase::set_comment(const std::string& comment)
{
    impl->m_comment = comment;
}
int OmDatabase::get_file_version() const
{
    return impl->m_databaseFileVersion;
}
int OmDatabase::get_appfileversion() const
{
    return impl->m_appFileVersion;
}
const std::string& OmDatabase::get_app_release() const
{
    return impl->m_appRelease;
}
bool OmDatabase::is_loaded() const
{
    return impl->m_isLoaded;
}
bool OmDatabase::is_read_only() const
{
    return impl->m_readOnly;
}
int OmDatabase::get_backup_count() const
{
    return impl->m_backupCount;
}
bool OmDatabase::get_autosave() const
{
    return impl->m_autoSave;
}
int OmDatabase::get_loadid() const
{
    return impl->m_loadID;
}
void OmDatabase::set_loadid(int id)
{
    impl->m_loadID = id;
}
const OmDate& OmDatabase::get_last_write() const
{
    return impl->m_writeTime;
}
const std::string& OmDatabase::get_write_host() const
{
    return impl->m_writeHost;
}
int OmDatabase::sync_state() const
{
    return impl->m_syncState;
}
const OmDBChecker& OmDatabase::get_checker() const
{
    return impl->m_checker;
}
OmActionMgr* OmDatabase::get_actionmgr() const
{
    return impl->m_actionMgr;
}
// The database borrows the manager: it must outlive its use here or be replaced by null first,
// since neither a reset nor a second call deletes the old one.
void OmDatabase::set_actionmgr(OmActionMgr* mgr)
{
    impl->m_actionMgr = mgr;
}
const OmDBIndex& OmDatabase::get_index() const
{
    return impl->m_dbIndex;
}

// Writes everything, header included: since is 0 and the transaction name is empty. The result
// code of write is not passed on, so code that needs it calls write itself.
std::ostream& operator<<(std::ostream& os, const OmDatabase& db)
{
    db.write(os, 0, true, "", -1);
    return os;
}

// Reads a whole text, not a partial one, with skip_saved on. The result code of read is likewise
// dropped, and the state of the stream is all the caller gets back.
std::istream& operator>>(std::istream& in, OmDatabase& db)
{
    db.read(in, false, true);
    return in;
}
