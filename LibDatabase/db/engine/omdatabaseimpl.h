// The private fields of OmDatabase, shared by the database's source files
// only; nothing outside the database engine includes it.
#pragma once

#include "LibComms/thread/omcondvar.h"
#include "LibComms/thread/ommutex.h"
#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibCore/ptrarray/omptrarrayindex.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/objects/omdbobjectstore.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDate/date/omdate.h"
#include "omdatabase.h"
#include "omdbchecker.h"
#include "omdbindex.h"
#include "omdbnote.h"
#include "omexternaldb.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QTimer;

struct OmDatabase::Impl {
    Impl();

    OmDBObjectStore m_object;
    OmDBContainer<OmObjectSpec> m_objectSpec;
    OmDBContainer<OmQuery> m_query;
    OmDBContainer<OmDBNote> m_note;
    int m_uniqueId = 0;
    long m_lastFullWrite = 0;
    long m_lastPartialWrite = 0;
    bool m_firstPartialWrite = true;
    long m_lastStructureChange = 0;
    std::string m_completeFile;
    std::string m_partialFile;
    std::string m_baseFile;
    std::string m_indexFile;
    bool m_readOnly = false;
    bool m_isLoaded = false;
    bool m_isResolved = false;
    int m_backupCount = 5;
    OmDate m_lastBackup;
    bool m_autoSave = true;
    std::string m_appType;
    int m_loadID = 0;
    int m_databaseFileVersion = 0;
    std::string m_comment;
    int m_appFileVersion = 0;
    int m_featureCount = 0;
    // Set by the writer when a journal block closes an operation.
    mutable std::string m_appRelease;
    // The writer records transactions through a const database.
    mutable OmDBIndex m_dbIndex;
    OmDBChecker m_checker;
    OmPtrArray<OmExternalDB> m_external;
    OmDate m_writeTime;
    std::string m_writeHost;
    OmDate m_latestWrite;
    int m_syncState = 0;
    // Set when a pull brought in scripts: they may not act outside the
    // database until the user trusts them.
    bool m_scriptsUntrusted = false;
    // Set when the user would not trust the scripts of this open file.
    bool m_trustRefused = false;
    // The position (from 1) of the record the last failed read stopped in;
    // 0 when it stopped in none.
    int m_failedRecord = 0;
    // The id that record shares with one before it, when that stopped it; 0
    // otherwise.
    int m_repeatedId = 0;
    // What the last load settled on its own that the user should hear of.
    std::string m_loadNote;
    // What the last save or save-as did beyond saving that the user should
    // hear of (a folder made again, a side file that could not be removed).
    std::string m_saveNote;
    // The leftover the last load restored the missing file from.
    std::string m_restoredFrom;
    // The last stamp handed out when each object's edit began.
    std::unordered_map<int, long> m_editStamps;
    bool m_scriptsOff = false;
    std::string m_noteURL;
    OmCondVar m_recalcSignal;
    bool m_recalcDone = false;
    OmMutex m_recalcMutex;
    bool m_pauseBackground = false;
    OmMutex m_pauseMutex;
    OmActionMgr* m_actionMgr = nullptr;
    // Set when this database's data was upgraded: its own writes then drop
    // the field lines that no field reads any more.
    bool m_purgeUnhandled = false;
    // While a load reads the file and the journal, the tree is rebuilt once,
    // by the initialisation that follows, not after each read.
    bool m_deferResolve = false;
    // A database that reads a rebuild for another keeps the database record
    // each read ends with, as read, instead of reading it into itself: the
    // text, the version it is read with and the id counter after that read.
    struct KeptRecord {
        std::string text;
        int version = 0;
        int bound = 0;
    };
    bool m_keepRecords = false;
    std::vector<KeptRecord> m_keptRecords;
    // An undo or redo whose rebuild is read on a worker; none when empty.
    std::shared_ptr<Rebuild> m_rebuild;
    // The objects a rebuild replaced, freed a slice a turn (the rest when
    // the database goes).
    std::vector<OmDBObject*> m_toFree;
    QTimer* m_freeTimer = nullptr;
    ~Impl()
    {
        for (OmDBObject* object : m_toFree) {
            delete object;
        }
    }
    // The objects changed since m_changedSince, found by complete_operation
    // and handed to the writer of the journal block, so an operation scans
    // the store once.
    const std::vector<OmDBObject*>* m_changed = nullptr;
    long m_changedSince = 0;
    // The change stamps drawn by this database's objects with the object's
    // id, in the order drawn (objects of a copy running on the background
    // thread note here too, hence the lock).
    std::mutex m_notedMutex;
    std::vector<std::pair<long, int>> m_noted;
    // Whether the database has a file name, so a journal block will ask for
    // the noted stamps; without one nothing is noted, and a block after the
    // database takes a name finds the list short and looks at every object.
    std::atomic<bool> m_keepNoted{false};

    // --- The tie between the session journal and the saved file ---
    // The digest of the database file as this database last read or wrote
    // it; empty when there is none.
    std::string m_fileDigest;
    // A save in steps under way; none when empty.
    std::shared_ptr<SaveSteps> m_saveSteps;
    // Where the last load that failed found the file damaged, for the user.
    std::string m_damage;
    // The highest transaction number of the journal last replayed.
    int m_journalHighest = -1;
    // Set when the load replayed changes of an earlier run from the journal
    // that no save has put in the file since.
    bool m_recovered = false;
    // The records a journal replay applied (skipped blocks count none).
    int m_replayedRecords = 0;
    // Set while a journal without a tie to its save is replayed although
    // it may hold blocks older than the file: the reader refuses it.
    bool m_journalUntied = false;
    // The size of a file; -1 when it does not exist.
    static long long file_size(const std::string& name);
    // True when the write time recorded in the file is later than the last
    // change of the named file.
    static bool written_after(const OmDate& write_time, const std::string& name);
    // The lines a new journal starts with: the identifier, the file version
    // and the file its blocks continue.
    int journal_header(std::ostream& out) const;
    // Appends to an existing journal that the blocks after it continue the
    // file with the digest; nothing when there is no journal.
    int tie_journal(const std::string& digest) const;
    // Gives the journal and the undo index that belongs to it new names with
    // the suffix (made unique), empties the index and starts a new journal;
    // kept receives the journal's new name.
    int set_aside_journal(const std::string& suffix, std::string& kept);
    // A free name for a file set aside: name + suffix, then with a number.
    static std::string aside_name(const std::string& name, const std::string& suffix);
    // Finishes or drops what a save stopped part-way left beside the file,
    // where that is plain; OmErrC_Intermediate where the user must choose.
    int recover_leftovers(const OmDatabase& db);
    // True for a file that exists and holds nothing but blanks: a save
    // stopped before it wrote anything.
    static bool holds_nothing(const std::string& name);
    // True when the text reads as a whole database file of this kind.
    bool reads_whole(const OmDatabase& db, const std::string& text) const;
    // Deletes a leftover whose digest is same_as; sets any other aside under
    // a free name, for settle_kept. superseded: the journal says the file
    // was saved over it.
    int drop_leftover(const std::string& name, const std::string& same_as, const std::string& file,
                      bool superseded);
    // A leftover the load set aside, to be held against what the file opens
    // with once it and its journal are read.
    struct KeptCopy {
        std::string source;
        std::string kept;
        std::string file;
        std::string text;
        bool superseded = false;
    };
    std::vector<KeptCopy> m_keptPending;
    // Once the load is complete: each copy set aside that holds nothing the
    // open lacks goes; one that holds something is kept (an earlier copy of
    // the same name goes only if the open holds all of it); the user is told
    // which, and of a copy cut short that it is.
    int settle_kept(const OmDatabase& db);
    static const std::string C_KeptExtension;

    // --- Saving, save as, snapshots, import and export ---
    static const std::string C_NewExtension;
    static const std::string C_OldExtension;
    static const std::string C_BaseExtension;
    static const std::string C_BackupExtension;
    static const std::string C_PreRestoreExtension;
    static const std::string C_CloudLog;
    static constexpr int C_MaxBackupCount = 100;
    // A backup count as saving uses it: below 0 counts as 0, above the
    // maximum as the maximum.
    static int clamp_backups(int count);
    // The file that saving a database file replaces: the file a symbolic
    // link names, never anything but a regular file.
    static int save_target(const std::string& file, std::string& target);
    // The file a symbolic link names, or the file itself: saves write beside
    // it, and their leftovers are looked for there.
    static std::string link_target(const std::string& file);

    // Object specs: the specs whose mandatory children are being created,
    // outermost first, so a slot that leads back to one of them is refused.
    std::vector<int> m_creatingSpecs;
};

// A rebuild in three steps: the texts read and the journal checked by the
// database, the records read from them into a database of their own (which
// touches nothing of the first, so it may run on a worker), and what was
// read put in place of the database's objects.
struct OmDatabase::Rebuild {
    std::string baseName;
    std::string base;
    std::string journal;
    bool haveJournal = false;
    std::unique_ptr<OmDatabase> read;
    int baseResult = OmErrC_ok;
    int journalResult = OmErrC_ok;
    // The error records of failed reads, raised again on the database's
    // thread.
    std::unique_ptr<OmErrDetails> baseError;
    std::unique_ptr<OmErrDetails> journalError;
    // Last: it goes first, waiting for the worker, which reads the rest.
    std::future<void> worker;
};

// Adds a line to a named log of the engine. A log that cannot be written is
// passed over: its record would otherwise take the place of the error the
// caller is about to return.
void om_database_log(const std::string& log, const std::string& text);
