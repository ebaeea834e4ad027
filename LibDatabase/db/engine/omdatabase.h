// The database: owns every stored object of one project file by id, reads and
// writes the file with its session journal, runs edit transactions, and is the
// thread that does the background recalculation. Application databases derive
// from it and override its virtual hooks.
#pragma once

#include "LibComms/thread/omthread.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibDatabase/db/objects/omdbobject.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OmActionMgr;
class OmDBContainerBase;
class OmDBChecker;
class OmDBIndex;
class OmDBJournalScan;
class OmDBNote;
class OmDBScript;
class OmDate;
class OmExternalDB;
class OmIdString;
class OmObjectSpec;
class OmQuery;

const OmErrCodeTable& om_database_error_codes();

class OmDatabase : public OmThread, public virtual OmDBObject
{
public:
    enum E_RecalcLevel : int { E_RecalcChanges = 0, E_RecalcAll = 1 };

    // Error codes, allocated in this order.
    static const OmErrCodeVar OmErrC_NotADatabase;
    static const OmErrCodeVar OmErrC_InvalidDatabaseVersion;
    static const OmErrCodeVar OmErrC_NewerAppVersion;
    static const OmErrCodeVar OmErrC_ObjectIdNotFound;
    static const OmErrCodeVar OmErrC_CorruptDatabase;
    static const OmErrCodeVar OmErrC_CorruptPartial;
    static const OmErrCodeVar OmErrC_Intermediate;
    static const OmErrCodeVar OmErrC_DatabaseNotLoaded;
    static const OmErrCodeVar OmErrC_DatabaseReadOnly;
    static const OmErrCodeVar OmErrC_DatabaseAlreadyLoaded;
    static const OmErrCodeVar OmErrC_WrongAppType;
    static const OmErrCodeVar OmErrC_InvalidObjectSpec;
    static const OmErrCodeVar OmErrC_UnfilledVariables;
    static const OmErrCodeVar OmErrC_ExtraVariables;
    static const OmErrCodeVar OmErrC_InvalidChild;

    static const std::string C_DlmtDBIdentifier;
    static const std::string C_DlmtVersion;
    static const std::string C_DlmtTransaction;
    // A journal field naming the digest of the saved file that the blocks
    // after it continue.
    static const std::string C_DlmtContinues;
    static const std::string C_ObjectStart;
    static const int C_LatestFileVersion = 0;
    // Ids above this are refused: the counter has to go on far beyond the
    // highest id of a file without ever overflowing.
    static constexpr int C_MaxObjectId = 1 << 30;
    static const std::string C_DatabaseTag;
    static const std::string C_DatabaseAllTag;
    static const std::string C_SpecTag;
    static const std::string C_QueryTag;
    static const std::string C_NoteTag;
    static const std::string C_DefaultSpecName;
    static const std::string C_TopLevelSpecName;
    static const std::string C_DefaultChildName;
    static const std::string C_SystemReference;
    static const std::string C_LastKnownGood;
    static const std::string C_IdMgr;
    static const std::string C_DatabaseService;
    static const std::string C_DatabasePartDirParam;
    static const std::string C_DatabasePartDirLabel;

    explicit OmDatabase(const std::string& appType = std::string());
    OmDatabase(const OmDatabase& other);
    OmDatabase& operator=(const OmDatabase& other);
    ~OmDatabase() override;

    bool operator==(const OmDatabase& other) const;
    bool operator!=(const OmDatabase& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // --- Virtual hooks (base versions in the database object's sources) ----
    int func() override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    virtual int create_object(OmDBObject* parent, const std::string& member_tag, int spec_id,
                              OmDBObject** out);
    virtual int change_id(OmDBObject& object, int new_id);
    virtual int merge_objects(int to_id, int from_id);
    virtual int current_appfileversion() const;
    virtual int upgrade_appfileversion();
    virtual int update_feature(int count);
    virtual int initialise(bool tolerant);
    virtual bool has_user_data() const;
    virtual bool use_save_validation() const;
    // A count that moves whenever something the file's text holds changes
    // without a change stamp (a database whose passes write so counts them);
    // a save in steps starts its text again when it moved.
    virtual std::uint64_t unstamped_writes() const { return 0; }
    // A pass of the database's values that runs in parts over turns of the
    // loop (none in the base): whether one is under way, and its end now, so
    // a text written is of a whole pass.
    virtual int finish_pending_pass() { return OmErrC_ok; }
    virtual bool pass_pending() const { return false; }
    virtual int pull_complete();
    virtual int pull_db_data(const OmDatabase& other);
    // Called before a pull replaces the loaded data by the copy, so a
    // database can keep what it must not take from the copy unasked.
    virtual int pull_replacing(const OmDatabase& copy);
    virtual int add_sysquants(OmObjectSpec& spec);
    virtual int apply_objectspec_to_db(OmDBObject& object, int spec_id, bool created);
    bool uses_spec() const override;
    std::string get_container_tag() const override;
    virtual OmQuery* create_query();
    virtual int recalculate(E_RecalcLevel level);
    virtual int containers_resolved();
    virtual int background_recalculate();
    // Whether work waits for the thread: asked under the thread's wake-up
    // lock before it sleeps, so work handed over while a pass ends is never
    // left waiting for the period. Must not take the pause lock.
    virtual bool has_background_work() const;
    virtual int get_system_references(const std::string& name, std::vector<std::string>& out) const;
    virtual OmDatabase* create_verification_db(const std::string& app_type) const;
    // A stamp of the values worked out from the stored data and kept beside
    // it (plans, roll-ups, alerts, an object's notifications): it moves
    // whenever one of them may have been written. Together with the change
    // stamps it tells a screen that what it drew still stands. Negative:
    // the database keeps no such stamp, and screens work everything out
    // again each time.
    virtual long get_display_stamp() const;
    // Told by a commit whose own change mark is the one change since the
    // pass that its variables update ended in (`seen`, the database's last
    // stamp after that pass; `own`, the object's before the mark): that pass
    // worked from the object as committed, so a database whose passes stand
    // on unchanged inputs may count the mark as seen.
    virtual void committed_as_passed(OmDBObject& object, long seen, long own);

    // --- Accessors --------------------------------------------------------
    const std::string& get_filename() const;
    const std::string& get_app_type() const;
    const std::string& get_comment() const;
    void set_comment(const std::string& comment);
    int get_file_version() const;
    int get_appfileversion() const;
    const std::string& get_app_release() const;
    bool is_loaded() const;
    bool is_read_only() const;
    int get_backup_count() const;
    bool get_autosave() const;
    int get_loadid() const;
    void set_loadid(int id);
    const OmDate& get_last_write() const;
    const std::string& get_write_host() const;
    int sync_state() const;
    const OmDBChecker& get_checker() const;
    OmActionMgr* get_actionmgr() const;
    void set_actionmgr(OmActionMgr* mgr);
    const OmDBIndex& get_index() const;

    // --- Background thread ------------------------------------------------
    int start_recalc_thread(OmThread::E_ThreadPriority priority);
    int stop_recalc_thread();
    int signal_recalc_thread();
    void signal_recalc_complete();
    bool recalc_complete();
    void pause_background(bool pause);

    // --- Initialisation, containers, unload, change stamps ----------------
    int resolve_containers();
    int clean_intermediate(bool keep_journal, bool remove_leftovers);
    // Empties the database and forgets its file, removing its side files.
    // A journal that holds changes of an earlier run which the load replayed
    // and neither a save nor remove_partial dealt with is kept, with its
    // undo index and base copy, for the next opening; keep_journal keeps the
    // journal whatever it holds, and leaves to the next opening what a
    // failed save left that cannot be removed.
    int unload();
    int unload(bool keep_journal);
    bool db_has_changed_since(long counter) const;
    long get_last_db_update() const;
    long get_last_structure_change() const;
    void mark_db_structure_change(const OmDBObject& object);
    // Called by an object of this database when it takes a new change stamp,
    // so a journal block finds the changed objects without a pass over all.
    void note_changed(const OmDBObject& object);
    // The database's own record notes its stamps like the stored objects.
    void stamp_taken() override;
    bool needs_save() const;

    // --- Object store -----------------------------------------------------
    OmDBObject* get_object_by_id(int id) const;
    OmDBObject* get_object_parent(int id) const;
    bool is_ancestor(int id, int ancestor_id) const;
    OmDBContainerBase* get_object_container(int id) const;
    OmDBObject* get_object_by_createid(int create_id, const OmDate& create_time) const;
    int get_nobjects() const;
    OmDBObject* get_object_by_index(int index) const;
    bool object_allow_children(int id) const;
    int next_id() const;
    static std::string first_object(const std::string& file_name);
    int allocate_id();
    int add_object(OmDBObject* object, OmDBObject* parent, const std::string& container_tag,
                   const std::string& member_tag, int spec_id, const std::string& operation,
                   int id = -1);
    int replace_object(int id, OmDBObject* object, const std::string& container_tag,
                       const std::string& member_tag, int spec_id, const std::string& operation);
    int reparent(OmDBObject* object, OmDBObject* new_parent, const std::string& member_tag);
    int clone_object(int id, OmDBObject*& copy) const;
    // Pasting: a copy of the object with copies of its children, found
    // without a walk over the store; a move that files again only the
    // containers it touched.
    int copy_object_tree(int id, OmDBObject*& copy) const;
    int move_object(OmDBObject* object, OmDBObject* new_parent, const std::string& member_tag);
    // Called by an object whose parent id changed (database null when the
    // object belongs to none).
    static void note_parent_change(OmDatabase* database, const OmDBObject& object, int old_parent);
    int extract_object(int id, OmDBObject*& copy, bool resolve);
    int delete_object(int id, const std::string& operation);
    int update_vars(int root_id, bool recalculate);
    int complete_operation(const std::string& operation);

    // --- Undo and redo ----------------------------------------------------
    bool can_undo() const;
    bool can_redo() const;
    std::string get_undo_operation() const;
    std::string get_redo_operation() const;
    int undo();
    int redo();
    // The same in two steps, for a window that answers while the database
    // is read anew: begin_undo changes the operation's status in the undo
    // index (redo: gives it back) and reads the database as it then stands
    // on a worker thread. The database stays as it was until finish_rebuild
    // puts what was read in its place, waiting for the worker when it has
    // not ended; nothing may change the database in between.
    int begin_undo(bool redo);
    bool rebuild_under_way() const;
    bool rebuild_ready() const;
    int finish_rebuild();

    // --- File layout ------------------------------------------------------
    int write(std::ostream& out, long since, bool header, const std::string& transaction,
              int version) const;
    // The text of write(out, 0, false, "", -1) a part at a time, so that a
    // large database can be copied between the events of a window. The
    // first part (from -1) begins with the header and the database's own
    // record; each part then writes records from `from` on until stop()
    // answers true after one of them, sets `next` to go on from and `whole`
    // once all are written. The cutoff (now less a week, taken when the copy
    // began) leaves out what a whole write leaves out.
    int write_part(std::ostream& out, int from, const OmDate& cutoff,
                   const std::function<bool()>& stop, int& next, bool& whole) const;
    static OmDate write_cutoff();
    int read(std::istream& in, bool partial, bool skip_saved);
    int read(const std::string& file_name, bool keep_journal, bool replay_journal);

    // --- Loading and creating ---------------------------------------------
    int load(const std::string& file_name, bool readOnly, bool create,
             const std::string& template_file, bool keep_journal, bool replay_journal,
             bool remove_leftovers, bool skip_leftover_check);
    int load(const std::string& file_name, bool create, const std::string& template_file,
             bool keep_journal, bool replay_journal, bool remove_leftovers);
    int create(const std::string& file_name, bool overwrite);
    // What the last load settled on its own that the user should hear of
    // (empty copies a stopped save left, removed); empty when nothing.
    const std::string& get_load_note() const;
    // The copy a stopped save had written whole that the last load put in
    // the place of the missing file; empty when it restored none.
    const std::string& get_restored_from() const;
    int load_base();
    void set_filename(const std::string& file_name);
    static std::string get_cache_name(const std::string& file_name, bool in_cache);
    static std::string get_scratch_name(const std::string& file_name);
    // The copies of the file a damaged file can be replaced with, newest
    // first: the last known good copy, then the backups.
    static std::vector<std::string> auto_saved_copies(const std::string& file_name);
    // Where the last load that failed on a damaged file found the damage,
    // in the user's words ("The damage is in a project entry (RirizEntry)
    // with id 5 that starts on line 787."); empty when it could not tell.
    const std::string& get_damage() const;
    // Gives the side files of a file that is not loaded the names another
    // name gives them, as when the file itself goes to that name: the
    // session journal with its undo index and base copy, the last known good
    // copy, the numbered backups and the pre-restore copy. Those the other
    // name had go first, so neither name keeps the other's history.
    static int move_side_files(const std::string& from, const std::string& to);
    bool has_partial(const std::string& file_name) const;
    // True while the loaded data holds changes of an earlier run that the
    // load replayed from its journal and no save has written to the file.
    bool has_recovered_changes() const;
    // True when every change since the last full save is in the session
    // journal: a journal that is kept brings them all back.
    bool journal_holds_changes() const;

    // --- Session journal --------------------------------------------------
    int save_partial(const std::string& operation);
    int load_partial(bool skip_saved);
    int remove_partial(const std::string& file_name);
    static std::string partial_name(const std::string& file_name);

    // --- Edit transactions and scripts -------------------------------------
    bool object_edited() const;
    int edit_object(int id, bool created, int lock_id);
    int commit_object(int id, const std::string& operation);
    int revert_object(int id);
    int run_trigger_script(const std::string& name);
    OmDBScript* get_error_script(OmDBScript* after, int& object_id, int& spec_id);

    // --- Saving, save as, snapshots ---------------------------------------
    int save(bool mark_write, bool include_manual, bool validate);
    // The same save in steps, so no turn of a window's loop holds it whole:
    // begin_save starts it (nothing when one is under way), each save_step
    // builds a slice of the text for about the given time, then the file is
    // written and flushed on a worker thread, and the step after that puts
    // it in place. done turns true with the save's result. A change of the
    // database between the steps starts the text again, so the file holds
    // one state.
    int begin_save(bool mark_write, bool include_manual, bool validate);
    int save_step(double budget_ms, bool& done);
    bool save_under_way() const;
    // Drops a save under way (its worker is waited for).
    void cancel_save();
    int verify(const std::string& file, const std::string& app_type) const;
    int replace_file(const std::string& text);
    int set_backup_count(int count);
    int set_autosave(bool on);
    // This database's writes drop the stored lines that no field reads.
    void set_purge_unhandled(bool purge);
    bool get_purge_unhandled() const;
    int save_as(const std::string& file, bool include_manual);
    // What the last save or save-as did beyond saving that the user should
    // hear of; empty when nothing.
    const std::string& get_save_note() const;
    int save_snapshot(bool include_manual);
    int restore_snapshot(const std::string& snapshot, std::string& saved_copy);

    // --- Object specifications --------------------------------------------
    int get_nobjectspecs() const;
    OmObjectSpec* get_objectspec_by_index(int index) const;
    OmObjectSpec* get_objectspec_by_id(int id) const;
    OmObjectSpec* get_objectspec_by_name(const std::string& name) const;
    int default_spec_id() const;
    int get_objectspec_id_for_name(const std::string& name) const;
    OmIdString get_specs(bool with_none) const;
    int parse_objectspec(OmObjectSpec& spec, int* line);
    int parse_objectspecs(bool tolerant);
    int add_objectspec(OmObjectSpec* spec);
    int create_default_spec();
    int apply_objectspecs();
    bool is_spec_derived_from(int base_id, int spec_id) const;
    int edit_objectspec(int spec_id, int editor_id);
    int commit_objectspec(int spec_id);
    int revert_objectspec(int spec_id);
    // The operation label names the undo step; an empty one leaves the
    // operation open for the caller's own label.
    int delete_objectspec(int spec_id, const std::string& operation = "Delete objectspec");
    int rename_spec(const std::string& old_name, const std::string& new_name);
    int identical_spec(int spec_id) const;
    int remap_spec(int from_id, int to_id);
    int export_specs(const std::string& file_name) const;
    int import_specs(const std::string& file_name);
    int validate_specfile(const std::string& file_name) const;
    int set_spec_source(const std::string& name, const std::string& text, bool replace);
    std::vector<std::string> get_derived_specs(const OmObjectSpec& base, bool include_base_only,
                                               bool include_defunct) const;
    OmObjectSpec* get_child_base_spec(const OmDBObject& object) const;
    OmIdString get_allowable_specs(int object_id, bool with_none) const;
    bool is_mandatory(int object_id, bool any_count) const;
    bool objectspec_in_use(int spec_id) const;
    bool objectspec_referenced(const std::string& name, std::string& referrers) const;
    int get_var_values(const std::string& tag, std::vector<std::string>& values) const;
    int get_ref_constraint_values(const std::string& param, std::vector<std::string>& values) const;

    // --- Stored queries and notes -----------------------------------------
    int get_nqueries() const;
    OmQuery* get_query_no(int index) const;
    OmQuery* get_query_id(int id) const;
    OmQuery* get_query_by_name(const std::string& name) const;
    int add_query(OmQuery* query);
    int delete_query(int id, const std::string& operation = "Delete query");
    int parse_queries(bool tolerant);
    int get_nnotes() const;
    OmDBNote* get_note_no(int index) const;
    OmDBNote* get_note_id(int id) const;
    int add_note(const std::string& text);
    int delete_note(int id);
    const std::string& get_noteurl() const;
    std::vector<std::string> get_noteurls() const;
    int set_noteurl(const std::string& urls);
    int set_active_note(int note_id, bool keep, int type);
    bool is_active_note(int type) const;
    int apply_active_note(OmDBObject& object);

    // --- Links to shared copies, push and pull ----------------------------
    int add_external(int type, const std::string& name, int mode, OmExternalDB*& link);
    int remove_external(int type);
    int get_nexternals() const;
    OmExternalDB* get_external_no(int n) const;
    OmExternalDB* get_external_type(int type) const;
    OmExternalDB* get_external_name(const std::string& name) const;
    bool has_ext_data() const;
    bool is_syncing() const;
    bool needs_push() const;
    int get_cloud_state() const;
    // The state of a database whose links are in the states given.
    static int combined_cloud_state(const std::vector<int>& states);
    std::string get_merge_details() const;
    int push(OmExternalDB& link, bool force);
    int push_all(bool include_manual, bool force);
    int pull(OmExternalDB& link, bool allow_replace, std::string& report);
    int pull_all(bool allow_replace);
    int clone_external_object(const OmDBObject& object, int min_next_id);
    // Scripts taken in from a shared copy or an import neither run nor act
    // outside the database until the user trusts them.
    bool scripts_untrusted() const;
    void trust_scripts();
    // The user's No to trusting the file's scripts holds until the file is
    // opened again, so the question comes once per open. The answer is not
    // the database's data: a const database takes it.
    bool trust_refused() const;
    void refuse_trust() const;
    // Whether the database holds a script of its file's own: on an object,
    // a spec (stored or declared in its text) or the database itself. The
    // program writes no script for its standard entry types (their specs
    // hold value expressions, which reach nothing outside), so any stored
    // script is one the file brings; what the file holds is looked at, never
    // a mark it carries. Without one there is nothing to trust.
    bool holds_scripts() const;
    // A database read only to prove that a file opens runs no scripts.
    void set_scripts_off(bool off);
    bool scripts_off() const;

    // --- Import and export ------------------------------------------------
    int export_db(const std::string& file, std::string* text, bool update_variables,
                  const std::string& app_type);
    int import_db(const std::string& file, const std::string* text);
    int do_import(const std::string& file);

    // --- The checker, for its periodic runs and recorded findings ----------
    OmDBChecker& edit_checker();

private:
    struct Impl;
    struct SaveSteps;
    // A rebuild from the base copy and the journal (load_base) in its three
    // steps: the texts read here, the records read into a database of their
    // own (anywhere), then put in place of this database's objects.
    struct Rebuild;
    int prepare_rebuild(std::shared_ptr<Rebuild>& job);
    static void read_rebuild(Rebuild& job);
    int apply_rebuild(Rebuild& job);
    // The undo or redo's rebuild put in place: marked changed, pushed.
    int rebuilt();
    // A change or a save while an undo's rebuild is read (a timer's, while
    // the window waits for it) puts the rebuild in place first: made to the
    // objects about to go, it would be lost.
    int settle_rebuild();
    // The session journal as a replay takes it, a cut last block dropped
    // from the file too, with what a scan of it found (none without a
    // journal); and what follows a replay that found no block in it.
    int read_journal(std::string& text, std::optional<OmDBJournalScan>& scan);
    int journal_read_empty(const std::string& text);
    // Frees objects no longer in the store over later turns of the event
    // loop, a few milliseconds a turn.
    void free_later(std::vector<OmDBObject*> objects);
    void free_turn();
    void free_slice();
    static constexpr int C_FreeSliceMs = 3;
    std::unique_ptr<Impl> impl;
    // The two ends of a save, shared by the save in one go and in steps.
    int save_start(bool mark_write, bool include_manual, std::string& file);
    int save_finish(const std::string& file, const std::string& digest, bool validate,
                    bool mark_write, bool include_manual, const int* loaded);
    // The read-back in two parts: the load of the file into a fresh database
    // made by this one (which touches nothing of it, so it may run on a
    // worker), and what follows from its result, the last known good copy.
    static int verify_load(std::unique_ptr<OmDatabase> check, const std::string& file);
    int verify_kept(const std::string& file, int loaded) const;

    // The objects changed after since, from the noted stamps; false when
    // not every stamp up to now was noted here.
    bool noted_changes(long since, long now, std::vector<OmDBObject*>& changed);
    // Takes the records of one read into the store (see the file layout).
    class RecordReader;
    // cut: the entries ended at a closing line outside any record.
    int read_entries(bool partial, bool skip_saved, bool cut, bool& replaced);
    // The lines of write, to the stream of its write buffer.
    int write_records(std::ostream& out, long since, bool header, const std::string& transaction,
                      int version) const;
    int write_header(std::ostream& out) const;
    int write_own_record(std::ostream& out) const;
    // The records from `from` on, as a whole write has them; with stop, until
    // it answers true.
    int write_objects(std::ostream& out, int from, const OmDate& cutoff,
                      const std::function<bool()>* stop, int& next) const;
    void mark_parent_structure(OmDBObject* parent);
    int add_incoming(const OmDBObject& object, int min_next_id, OmDBObject** added);
    int merge_copy(OmDatabase& copy, OmExternalDB& link, std::string& report);
    int keep_copy_before_replace();
    void distrust_scripts();
    // The start-up trigger script (by its full name) of each object that
    // holds it or whose spec does; the database's once.
    void run_startup_scripts(const std::string& name);
    // The walk of a tree rebuild, from the store position next on; next is
    // left where a failure stopped it.
    int file_objects(unsigned long rebuild, int& next);
    void finish_clearing(unsigned long rebuild, int from);
};

std::ostream& operator<<(std::ostream& os, const OmDatabase& db);
std::istream& operator>>(std::istream& in, OmDatabase& db);
