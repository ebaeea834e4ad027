// Opening a database file, creating one, the names of its side files, and
// the rebuild from the base copy and the session journal.
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibObject/object/omobject.h"
#include "LibObject/object/omobjectindex.h"
#include "LibObject/object/omtextinstream.h"
#include "omchangedids.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"
#include "omdbjournalscan.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Side files of two projects with the same file name in different folders
// must never meet: their names carry a short digest of the full path.
std::string path_key(const std::string& file_name)
{
    QFileInfo info(QString::fromStdString(file_name));
    QString dir = info.absolutePath();
    const QString canonical = QDir(dir).canonicalPath();
    if (!canonical.isEmpty()) {
        dir = canonical;
    }
    const QString full = QDir::cleanPath(dir + "/" + info.fileName());
    const QByteArray digest = QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1);
    return digest.toHex().left(8).toStdString();
}

std::string keyed_name(const std::string& file_name)
{
    return om_filename(file_name) + "." + path_key(file_name);
}

// While it lives, errors raised carry the given text as their user text.
class UserFileWording
{
public:
    explicit UserFileWording(const std::string& text)
        : m_kept(get_omerror()->get_default_message(1))
    {
        get_omerror()->set_default_message(text, 1);
    }
    ~UserFileWording() { get_omerror()->set_default_message(m_kept, 1); }
    UserFileWording(const UserFileWording&) = delete;
    UserFileWording& operator=(const UserFileWording&) = delete;

private:
    std::string m_kept;
};

// One line of the text, from its start, without the line end.
std::string line_at(const std::string& text, std::size_t start)
{
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
        end = text.size();
    }
    if (end > start && text[end - 1] == '\r') {
        --end;
    }
    return text.substr(start, end - start);
}

// A record's id line: "!I!" or an outer tag's, "!DB+I!", "!d+I!"...
bool is_id_line(const std::string& line)
{
    if (line.rfind("!I!", 0) == 0) {
        return true;
    }
    const std::size_t end = line.find('!', 1);
    return end != std::string::npos && end >= 3 && line.compare(end - 2, 2, "+I") == 0;
}

// A record by what the user calls it: "a calorie food or exercise item".
// The class it is written as is the program's word, not the user's.
std::string record_words(const std::string& name)
{
    const OmObjectIndex* index = OmObject::class_index();
    if (index->find_name(name) == nullptr) {
        return "a record of a kind this program does not know";
    }
    const std::string words = index->get_words(name);
    return words.empty() ? std::string("a record") : words;
}

struct DamageRecord {
    std::size_t line = 0;
    std::string name;
    std::string id;
    bool closed = false;
};

// The record's id, or -1 when it has none that is a number.
long record_id(const DamageRecord& r)
{
    if (r.id.empty() || r.id.find_first_not_of("0123456789") != std::string::npos ||
        r.id.size() > 9) {
        return -1;
    }
    return std::stol(r.id);
}

// Whether the record's id lies between those of the records around it,
// the other holder of its id left out: the program writes its records in
// the order their ids were given.
bool id_in_step(const std::vector<DamageRecord>& records, std::size_t at, std::size_t other)
{
    const long id = record_id(records[at]);
    for (std::size_t i = at; i-- > 0;) {
        const long before = i == other ? -1 : record_id(records[i]);
        if (before > 0) {
            if (before > id) {
                return false;
            }
            break;
        }
    }
    for (std::size_t i = at + 1; i < records.size(); ++i) {
        const long after = i == other ? -1 : record_id(records[i]);
        if (after > 0) {
            return after > id;
        }
    }
    return true;
}

std::string record_place(const DamageRecord& r)
{
    std::string where = record_words(r.name);
    if (!r.id.empty()) {
        where += " with id " + r.id;
    }
    return where + " that starts on line " + std::to_string(r.line);
}

// Two records with one id: the one whose id was changed is the one out of
// step with the ids around it. When that does not tell them apart, both are
// named, the earlier first.
std::string locate_repeated_id(const std::vector<DamageRecord>& records, std::size_t later,
                               int repeated_id)
{
    const std::string id = std::to_string(repeated_id);
    std::size_t earlier = later;
    for (std::size_t i = 0; i < later; ++i) {
        if (records[i].id == id) {
            earlier = i;
            break;
        }
    }
    if (earlier == later) {
        return "The damage is in " + record_place(records[later]) + ".";
    }
    const bool earlier_fits = id_in_step(records, earlier, later);
    const bool later_fits = id_in_step(records, later, earlier);
    if (earlier_fits != later_fits) {
        return "The damage is in " + record_place(records[later_fits ? earlier : later]) +
               "; its id is also that of " +
               record_words(records[later_fits ? later : earlier].name) + " that starts on line " +
               std::to_string(records[later_fits ? later : earlier].line) + ".";
    }
    return "The damage is in " + record_place(records[earlier]) + ", or in " +
           record_words(records[later].name) + " with the same id that starts on line " +
           std::to_string(records[later].line) + ".";
}

// Where a file that does not read went wrong, for the user: the line, the
// kind and the id of the record the reader stopped in. The reader names
// an unknown class; otherwise the record is the last one that does not end
// before the next begins, or the last one in the file.
std::string locate_damage(const std::string& text, const std::string& reason, int failed_record,
                          int repeated_id)
{
    using Record = DamageRecord;
    std::vector<Record> records;
    int depth = 0;
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size(); ++line) {
        const std::string l = line_at(text, at);
        if (!l.empty() && l[0] == '{') {
            if (depth == 0) {
                Record r;
                r.line = line;
                r.name = l.substr(1);
                records.push_back(r);
            }
            ++depth;
        } else if (!l.empty() && l[0] == '}') {
            if (depth > 0 && --depth == 0 && !records.empty()) {
                records.back().closed = true;
            }
        } else if (depth == 1 && !records.empty() && records.back().id.empty() && is_id_line(l)) {
            records.back().id = l.substr(l.find('!', 1) + 1);
        } else if (!l.empty() && l.rfind("@O:", 0) == 0 && depth > 0 && !records.empty()) {
            // A new record while one is still open: the open one lost its end.
            break;
        }
        const std::size_t next = text.find('\n', at);
        at = next == std::string::npos ? text.size() : next + 1;
    }
    const Record* found = nullptr;
    const std::string unknown = "Could not identify object ";
    const std::size_t named = reason.find(unknown);
    if (named != std::string::npos) {
        std::string name = reason.substr(named + unknown.size());
        name = name.substr(0, name.find_first_of("\n :"));
        for (const Record& r : records) {
            if (r.name == name) {
                found = &r;
                break;
            }
        }
    }
    // The record the reader stopped in, whatever part of it failed.
    if (found == nullptr && failed_record > 0 &&
        static_cast<std::size_t>(failed_record) <= records.size()) {
        found = &records[static_cast<std::size_t>(failed_record) - 1];
        if (repeated_id > 0) {
            return locate_repeated_id(records, static_cast<std::size_t>(failed_record) - 1,
                                      repeated_id);
        }
    }
    if (found == nullptr) {
        for (const Record& r : records) {
            if (!r.closed) {
                found = &r;
                break;
            }
        }
    }
    // An id the reader could not take: the record that carries it.
    const std::string bad_id = "The id \"";
    const std::size_t id_at = reason.find(bad_id);
    if (found == nullptr && id_at != std::string::npos) {
        const std::size_t from = id_at + bad_id.size();
        const std::string id = reason.substr(from, reason.find('"', from) - from);
        for (const Record& r : records) {
            if (r.id == id) {
                found = &r;
                break;
            }
        }
    }
    // A value the reader names: the record whose lines hold it.
    const std::string interval = "The repeat interval ";
    const std::size_t valued = reason.find(interval);
    if (found == nullptr && valued != std::string::npos) {
        std::string value = reason.substr(valued + interval.size());
        value = "N=" + value.substr(0, value.find(' '));
        const std::size_t at = text.find(value);
        if (at != std::string::npos) {
            const std::size_t line_of =
                1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
            for (const Record& r : records) {
                if (r.line <= line_of) {
                    found = &r;
                }
            }
        }
    }
    if (found == nullptr) {
        return std::string();
    }
    return "The damage is in " + record_place(*found) + ".";
}

// The copies of the file the user can open instead, newest first; the
// load's Auto-Saved choice opens the first of the same list.
std::string copies_of(const std::string& file_name)
{
    const std::vector<std::string> found = OmDatabase::auto_saved_copies(file_name);
    if (found.empty()) {
        return "There is no backup of this file.";
    }
    std::string text = "The newest copies of the file are:";
    const std::size_t shown = std::min<std::size_t>(found.size(), 4);
    for (std::size_t i = 0; i < shown; ++i) {
        text += "\n" + found[i];
    }
    return text + "\nThe load's Auto-Saved choice opens the first of them.";
}

// The whole file in one read, so its records can be read in place; false
// when it cannot be opened.
bool read_whole_file(const std::string& file_name, std::string& text)
{
    std::ifstream file(file_name, std::ios::binary);
    if (!file) {
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    text.clear();
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        file.read(&text[0], static_cast<std::streamsize>(size));
        text.resize(static_cast<std::size_t>(file.gcount()));
    }
    return true;
}
} // namespace

std::string OmDatabase::get_cache_name(const std::string& file_name, bool in_cache)
{
    if (!in_cache) {
        return file_name;
    }
    std::string initials;
    for (std::size_t i = 0; i + 1 < file_name.size(); ++i) {
        if (file_name[i] == '/' || file_name[i] == '\\') {
            initials += file_name[i + 1];
        }
    }
    std::string name = omapplication().get_cache_dir() + "/";
    if (!initials.empty()) {
        name += initials + "/";
    }
    return name + keyed_name(file_name);
}

std::string OmDatabase::get_scratch_name(const std::string& file_name)
{
    return omapplication().get_scratch_dir() + "/" + keyed_name(file_name);
}

std::vector<std::string> OmDatabase::auto_saved_copies(const std::string& file_name)
{
    const std::string scratch = get_scratch_name(file_name);
    std::vector<std::string> found;
    if (om_file_exists(scratch + C_LastKnownGood)) {
        found.push_back(scratch + C_LastKnownGood);
    }
    // A lowered backup count leaves the older backups where they were.
    for (int i = 0; i < Impl::C_MaxBackupCount; ++i) {
        const std::string backup = scratch + Impl::C_BackupExtension + std::to_string(i);
        if (om_file_exists(backup)) {
            found.push_back(backup);
        }
    }
    return found;
}

const std::string& OmDatabase::get_damage() const
{
    return impl->m_damage;
}

std::string OmDatabase::partial_name(const std::string& file_name)
{
    return get_scratch_name(file_name) + ".bpu";
}

bool OmDatabase::has_partial(const std::string& file_name) const
{
    const std::string name = file_name.empty() ? impl->m_partialFile : partial_name(file_name);
    return !name.empty() && om_file_exists(name);
}

void OmDatabase::set_filename(const std::string& file_name)
{
    Impl& d = *impl;
    if (file_name.empty()) {
        d.m_completeFile.clear();
        d.m_partialFile.clear();
        d.m_keepNoted = false;
        return;
    }
    d.m_completeFile = file_name;
    d.m_keepNoted = true;
    d.m_partialFile = partial_name(file_name);
    d.m_indexFile = get_cache_name(file_name, true) + ".omdbindex";
    d.m_dbIndex.initialise(d.m_indexFile);
}

int OmDatabase::load(const std::string& file_name, bool create_file,
                     const std::string& template_file, bool keep_journal, bool replay_journal,
                     bool remove_leftovers)
{
    return load(file_name, false, create_file, template_file, keep_journal, replay_journal,
                remove_leftovers, false);
}

int OmDatabase::read(const std::string& file_name, bool keep_journal, bool replay_journal)
{
    OM_PROPAGATE(settle_rebuild());
    return load(file_name, true, false, "", keep_journal, replay_journal, false, false);
}

int OmDatabase::load(const std::string& file_name, bool readOnly, bool create_file,
                     const std::string& template_file, bool keep_journal, bool replay_journal,
                     bool remove_leftovers, bool skip_leftover_check)
{
    Impl& d = *impl;
    const std::string expected = d.m_appType;
    if (d.m_isLoaded) {
        return omerror(OmErrC_DatabaseAlreadyLoaded, OMLOC, "Database file %s already loaded.",
                       d.m_completeFile.c_str());
    }
    set_filename(file_name);
    d.m_damage.clear();
    d.m_readOnly = readOnly;
    d.m_trustRefused = false;
    d.m_loadNote.clear();
    d.m_keptPending.clear();
    d.m_restoredFrom.clear();
    d.m_recovered = false;
    if (file_name.empty()) {
        d.m_isLoaded = true;
        d.m_appFileVersion = current_appfileversion();
        OM_PROPAGATE(initialise(true));
        return OmErrC_ok;
    }
    // What a stopped save left is settled before anything else: it may hold
    // the file itself.
    if (!skip_leftover_check && !readOnly && !remove_leftovers) {
        OM_PROPAGATE(d.recover_leftovers(*this));
    }
    bool from_template = false;
    if (!om_file_exists(file_name)) {
        if (!create_file) {
            return omwarnuser(OmErrC_FileOpen, OMLOC, "The file %s does not exist.",
                              file_name.c_str());
        }
        if (template_file.empty()) {
            OM_PROPAGATE(create(file_name, false));
            return OmErrC_ok;
        }
        OM_PROPAGATE(om_copy_file(template_file, file_name, false, true));
        from_template = true;
    }
    if (!skip_leftover_check && !readOnly) {
        OM_PROPAGATE(clean_intermediate(keep_journal, remove_leftovers));
    }
    std::string text;
    if (!read_whole_file(file_name, text)) {
        return omwarnuser(OmErrC_FileOpen, OMLOC, "Could not open the file %s", file_name.c_str());
    }
    OmTextInStream in(text);
    int r = OmErrC_ok;
    d.m_deferResolve = true;
    {
        // What goes wrong while the file is read is the file's fault, and
        // is recorded and logged in the user's words, not as a program error.
        const UserFileWording wording(file_name + " contains invalid data.");
        try {
            r = read(in, false, true);
        } catch (const OmErrDetails&) {
            r = omerrorvalue();
        }
    }
    if (isomwarn(r)) {
        d.m_deferResolve = false;
        // A failed load leaves nothing behind, so a retry starts empty.
        clear_containers();
        for (int i = 0; i < d.m_object.size(); ++i) {
            d.m_object[i]->clear_containers();
        }
        d.m_object.clear();
        OmChangedIds::forget(*this);
        omsysinfo_append(OMLOC);
        // The user's file, not the program, is at fault: say where, and
        // which copies can be opened instead.
        std::string told = file_name + " contains invalid data.";
        d.m_damage = locate_damage(text, omsysinfo_get(), d.m_failedRecord, d.m_repeatedId);
        if (!d.m_damage.empty()) {
            told += "\n" + d.m_damage;
        }
        told += "\n" + copies_of(file_name);
        omuserinfo_set("%s", told.c_str());
        return get_omerror()->perform_action();
    }
    // The journal is replayed only over the file its blocks continue. A
    // copy opened only to be read, with no journal to replay, never writes
    // or replays one (the check of a save reads the file so).
    if (!readOnly || replay_journal) {
        d.m_fileDigest = OmDBJournalScan::digest(text);
    }
    text.clear();
    text.shrink_to_fit();
    d.m_isLoaded = true;
    d.m_lastPartialWrite = OmUpdateCounter::get_counter(true);
    d.m_lastFullWrite = d.m_lastPartialWrite;
    int journal_result = OmErrC_ok;
    std::string kept_journal;
    bool restart_journal = false;
    // A journal that belongs to another version of the file is refused with
    // a warning; a replay that failed, with an error.
    bool stale = false;
    if (replay_journal && has_partial("")) {
        int replay = OmErrC_ok;
        try {
            replay = load_partial(true);
        } catch (const OmErrDetails&) {
            replay = omerrorvalue();
        }
        if (isomwarn(replay)) {
            d.m_deferResolve = false;
            omsysinfo_append(OMLOC);
            journal_result = omerrorvalue();
            stale = !isomerr(replay) && replay % 100000 == OmErrC_CorruptPartial;
            kept_journal = d.m_partialFile;
        } else if (d.m_journalHighest >= d.m_dbIndex.size()) {
            // The journal numbers blocks its undo index does not know (the
            // index went missing): it is closed, so that new numbers never
            // meet old ones, and goes on as a new journal.
            restart_journal = true;
        }
        if ((isomwarn(replay) || restart_journal) && !readOnly) {
            // The journal holds the earlier session's unsaved work: it is kept
            // under a new name for the user, never deleted.
            try {
                if (isomwarn(d.set_aside_journal(restart_journal ? ".replayed"
                                                                 : (stale ? ".stale" : ".failed"),
                                                 kept_journal))) {
                    kept_journal = d.m_partialFile;
                }
            } catch (const OmErrDetails&) {
                kept_journal = d.m_partialFile;
            }
        }
    }
    d.m_deferResolve = false;
    if (!expected.empty() && expected != d.m_appType) {
        resolve_containers();
        // The caller unloads a file of another kind: it must not clear that
        // file's side files on the way out.
        d.m_readOnly = true;
        return omwarnuser(OmErrC_WrongAppType, OMLOC,
                          "%s is not a %s data file (it is a %s data file).", file_name.c_str(),
                          expected.c_str(), d.m_appType.c_str());
    }
    int ready = OmErrC_ok;
    try {
        ready = upgrade_appfileversion();
        if (!isomwarn(ready)) {
            ready = initialise(true);
        }
    } catch (const OmErrDetails&) {
        ready = omerrorvalue();
    }
    if (isomwarn(ready)) {
        // What could not be set up is not half loaded: a later save would
        // write a file that no longer opens.
        clear_containers();
        for (int i = 0; i < d.m_object.size(); ++i) {
            d.m_object[i]->clear_containers();
        }
        d.m_object.clear();
        OmChangedIds::forget(*this);
        d.m_isLoaded = false;
        omsysinfo_append(OMLOC);
        omuserinfo_set("%s contains invalid data.", file_name.c_str());
        return get_omerror()->perform_action();
    }
    if (!readOnly) {
        // What a stopped save left is held against what the file opened
        // with; a copy that cannot be settled stays where it was set aside.
        int settled = OmErrC_ok;
        try {
            settled = d.settle_kept(*this);
        } catch (const OmErrDetails&) {
            settled = omerrorvalue();
        }
        if (isomwarn(settled)) {
            const std::string why = omuserinfo_get();
            get_omerror()->clear_last_error();
            d.m_loadNote += (d.m_loadNote.empty() ? "" : "\n") + why;
        }
    }
    if ((journal_result != OmErrC_ok || restart_journal) && !readOnly &&
        kept_journal != d.m_partialFile && db_has_changed_since(d.m_lastPartialWrite)) {
        // What the set-aside journal brought back starts the new one, so a
        // crash before the next operation loses none of it.
        OM_PROPAGATE(save_partial(""));
    }
    if (from_template) {
        OM_PROPAGATE(save(true, true, false));
    }
    if (journal_result != OmErrC_ok) {
        if (stale) {
            return omwarnuser(OmErrC_CorruptPartial, OMLOC,
                              "The session file of %s belongs to another version of the file and "
                              "was not replayed; it was kept as %s.",
                              file_name.c_str(), kept_journal.c_str());
        }
        return omwarnuser(OmErrC_CorruptPartial, OMLOC,
                          "The session file of %s could not be replayed; it was kept as %s.",
                          file_name.c_str(), kept_journal.c_str());
    }
    return OmErrC_ok;
}

const std::string& OmDatabase::get_load_note() const
{
    return impl->m_loadNote;
}

const std::string& OmDatabase::get_restored_from() const
{
    return impl->m_restoredFrom;
}

bool OmDatabase::has_recovered_changes() const
{
    return impl->m_recovered;
}

bool OmDatabase::journal_holds_changes() const
{
    const Impl& d = *impl;
    return !d.m_completeFile.empty() && !db_has_changed_since(d.m_lastPartialWrite);
}

int OmDatabase::create(const std::string& file_name, bool overwrite)
{
    Impl& d = *impl;
    if (d.m_readOnly) {
        return omerror(OmErrC_DatabaseReadOnly, OMLOC, "This database was opened read-only.");
    }
    if (d.m_isLoaded) {
        return omerror(OmErrC_DatabaseAlreadyLoaded, OMLOC, "Database file %s already loaded.",
                       d.m_completeFile.c_str());
    }
    set_filename(file_name);
    if (file_name.empty() || !om_file_exists(file_name) || overwrite) {
        OM_PROPAGATE(clean_intermediate(false, true));
        d.m_isLoaded = true;
        // A new file is of the current version from the start, also before
        // its first save (an unnamed one has none).
        d.m_appFileVersion = current_appfileversion();
        OM_PROPAGATE(initialise(true));
        OM_PROPAGATE(save(true, true, false));
        return OmErrC_ok;
    }
    return omwarnuser(OmErrC_FileExists, OMLOC, "The file %s already exists", file_name.c_str());
}

namespace
{
// The current error record of this thread, kept for another, and this
// thread's records cleared.
std::unique_ptr<OmErrDetails> take_error()
{
    OmError& errors = *get_omerror();
    std::unique_ptr<OmErrDetails> kept;
    if (errors.error_details() != nullptr) {
        kept = std::make_unique<OmErrDetails>(*errors.error_details());
    }
    errors.clear_all();
    return kept;
}
} // namespace

int OmDatabase::prepare_rebuild(std::shared_ptr<Rebuild>& job)
{
    Impl& d = *impl;
    OM_PROPAGATE(save_partial(""));
    job = std::make_shared<Rebuild>();
    job->baseName = d.m_baseFile.empty() ? d.m_completeFile : d.m_baseFile;
    if (!read_whole_file(job->baseName, job->base)) {
        const std::string base = job->baseName;
        job.reset();
        return omwarnuser(OmErrC_FileOpen, OMLOC, "Could not open the file %s", base.c_str());
    }
    // The journal as its replay takes it: the blocks in force by the undo
    // index on file, a cut last block dropped from the file too.
    std::optional<OmDBJournalScan> scan;
    const int journal = read_journal(job->journal, scan);
    if (isomwarn(journal)) {
        job.reset();
        return journal;
    }
    job->haveJournal = scan.has_value();
    job->read.reset(create_verification_db(d.m_appType));
    Impl& r = *job->read->impl;
    // What the reading starts from, as when this database read them itself.
    r.m_dbIndex = d.m_dbIndex;
    r.m_appFileVersion = d.m_appFileVersion;
    r.m_uniqueId = d.m_uniqueId;
    r.m_keepRecords = true;
    r.m_deferResolve = true;
    job->read->set_scripts_off(true);
    return OmErrC_ok;
}

void OmDatabase::read_rebuild(Rebuild& job)
{
    OmDatabase& read = *job.read;
    try {
        OmTextInStream in(job.base);
        job.baseResult = read.read(in, false, false);
    } catch (const OmErrDetails&) {
        job.baseResult = omerrorvalue();
    }
    if (isomwarn(job.baseResult)) {
        job.baseError = take_error();
    }
    if (!job.haveJournal) {
        return;
    }
    try {
        OmTextInStream in(job.journal);
        job.journalResult = read.read(in, true, false);
    } catch (const OmErrDetails&) {
        job.journalResult = omerrorvalue();
    }
    if (isomwarn(job.journalResult)) {
        job.journalError = take_error();
    }
}

int OmDatabase::apply_rebuild(Rebuild& job)
{
    Impl& d = *impl;
    Impl& r = *job.read->impl;
    // The objects replaced, by id: freed only in later turns, so still
    // there to read when the fresh ones are in place.
    std::unordered_map<int, OmDBObject*> before;
    before.reserve(static_cast<std::size_t>(d.m_object.size()));
    for (int i = 0; i < d.m_object.size(); ++i) {
        before[d.m_object[i]->get_id()] = d.m_object[i];
    }
    OM_PROPAGATE(clear_containers());
    for (int i = 0; i < d.m_object.size(); ++i) {
        d.m_object[i]->clear_containers();
    }
    // The objects that go are freed over later turns: freed here, ten
    // thousand of them held the window a third of the rebuild. They are
    // handed over on the way out, so that no message shown meanwhile (its
    // loop runs the freeing) frees one the fresh objects still read.
    struct FreeLater {
        OmDatabase& db;
        std::vector<OmDBObject*> objects;
        ~FreeLater() { db.free_later(std::move(objects)); }
    } gone{*this, d.m_object.release_all()};
    OmChangedIds::forget(*this);
    d.m_isLoaded = false;
    d.m_isResolved = false;
    // The objects read take the place of those that went, in the order read.
    const std::vector<OmDBObject*> fresh = r.m_object.release_all();
    d.m_object.reserve(static_cast<int>(fresh.size()));
    for (OmDBObject* object : fresh) {
        OM_PROPAGATE(d.m_object.add(object->get_id(), object));
    }
    d.m_databaseFileVersion = r.m_databaseFileVersion;
    d.m_failedRecord = r.m_failedRecord;
    d.m_repeatedId = r.m_repeatedId;
    // The database's own record, as each read ended with it: read into this
    // database with the version it was read with, the id counter then above
    // every id in use.
    for (const Impl::KeptRecord& kept : r.m_keptRecords) {
        const int before = d.m_uniqueId;
        const int read = object_from_string(kept.text, kept.version);
        d.m_appFileVersion = kept.version;
        if (d.m_uniqueId < 1 || d.m_uniqueId > C_MaxObjectId + 1) {
            d.m_uniqueId = 1;
        }
        d.m_uniqueId = std::max({d.m_uniqueId, kept.bound, before});
        if (isomwarn(read) && !isomwarn(job.baseResult)) {
            job.baseResult = read;
        }
    }
    d.m_appFileVersion = r.m_appFileVersion;
    d.m_uniqueId = std::max(d.m_uniqueId, r.m_uniqueId);
    d.m_deferResolve = true;
    if (isomwarn(job.baseResult)) {
        // Raised again here, as the read on this thread raised it; what its
        // raising throws the read took, as before.
        if (job.baseError != nullptr) {
            try {
                get_omerror()->report(*job.baseError);
            } catch (const OmErrDetails&) {
            }
        }
        omsysinfo_append(OMLOC);
        omuserinfo_set("%s contains invalid data.", job.baseName.c_str());
        try {
            get_omerror()->perform_action();
        } catch (...) {
            d.m_deferResolve = false;
            throw;
        }
    }
    d.m_isLoaded = true;
    int replay = job.journalResult;
    if (isomwarn(replay) && job.journalError != nullptr) {
        try {
            get_omerror()->report(*job.journalError);
        } catch (const OmErrDetails&) {
            // A rebuild that stops early still leaves the tree of what it read.
            d.m_deferResolve = false;
            resolve_containers();
            OM_RETHROW();
        }
    }
    if (job.haveJournal && replay == OmErrC_okDelete) {
        replay = journal_read_empty(job.journal);
    }
    if (job.haveJournal && !isomwarn(replay)) {
        mark_changed(OMLOC, true);
    }
    d.m_deferResolve = false;
    if (isomwarn(replay)) {
        omsysinfo_append(OMLOC);
        const int failed = omerrorvalue();
        resolve_containers();
        return failed;
    }
    for (int i = 0; i < d.m_object.size(); ++i) {
        OmDBObject& fresh = *d.m_object[i];
        auto it = before.find(fresh.get_id());
        if (it != before.end()) {
            fresh.restore_update(it->second->get_last_update());
            fresh.take_worked_out(*it->second);
        }
    }
    // An object read afresh with its old stamp may hold what it held before.
    d.m_checker.objects_replaced();
    OM_PROPAGATE(initialise(true));
    return OmErrC_ok;
}

void OmDatabase::free_later(std::vector<OmDBObject*> objects)
{
    Impl& d = *impl;
    d.m_toFree.insert(d.m_toFree.end(), objects.begin(), objects.end());
    if (!d.m_toFree.empty()) {
        free_turn();
    }
}

void OmDatabase::free_turn()
{
    // A timer's turn, not a posted event's: the loop looks at the user's
    // input and the other timers between two slices.
    Impl& d = *impl;
    if (d.m_freeTimer == nullptr) {
        d.m_freeTimer = new QTimer(this);
        d.m_freeTimer->setSingleShot(true);
        d.m_freeTimer->setInterval(1);
        QObject::connect(d.m_freeTimer, &QTimer::timeout, this, [this] { free_slice(); });
    }
    if (!d.m_freeTimer->isActive()) {
        d.m_freeTimer->start();
    }
}

void OmDatabase::free_slice()
{
    // Here, a slice a turn: freed on a worker they took the allocator's
    // locks the window's thread then waited for, a tenth of a second at
    // ten thousand objects.
    Impl& d = *impl;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(C_FreeSliceMs);
    std::size_t n = 0;
    while (!d.m_toFree.empty() && (++n % 64 != 0 || Clock::now() < end)) {
        delete d.m_toFree.back();
        d.m_toFree.pop_back();
    }
    if (d.m_toFree.empty()) {
        d.m_toFree.shrink_to_fit();
        return;
    }
    free_turn();
}

int OmDatabase::load_base()
{
    std::shared_ptr<Rebuild> job;
    OM_PROPAGATE(prepare_rebuild(job));
    read_rebuild(*job);
    return apply_rebuild(*job);
}
