// Full saves: the new file is written whole beside the database file and takes
// its name in one rename, while the earlier file keeps a second name until the
// new one is in place (and has been read back, when asked); the earlier file
// then becomes the newest numbered backup. Also the read-back check, the
// replacement of the loaded data by another file's text and the two settings
// that belong to saving.
#include "LibCore/application/omapplication.h"
#include "LibCore/application/omappstatussetter.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/log/omlog.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/omtextsink.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"
#include "omdbjournalscan.h"
#include "omupdatecounter.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

const std::string OmDatabase::Impl::C_NewExtension = ".new";
const std::string OmDatabase::Impl::C_OldExtension = ".old";
const std::string OmDatabase::Impl::C_BaseExtension = ".omdbbase";
const std::string OmDatabase::Impl::C_BackupExtension = ".bk";
const std::string OmDatabase::Impl::C_CloudLog = "cloud";

namespace
{
// Rotations closer together than this only drop the earlier file.
const std::int64_t C_BackupInterval = 7200;

} // namespace

int OmDatabase::Impl::clamp_backups(int count)
{
    return std::min(std::max(count, 0), C_MaxBackupCount);
}

void om_database_log(const std::string& log, const std::string& text)
{
    if (isomwarn(omlog()->log(log, text))) {
        get_omerror()->clear_last_error();
    }
}

std::string OmDatabase::Impl::link_target(const std::string& file)
{
    const QFileInfo info(QString::fromStdString(file));
    // The link stays a link: the file it names is the one replaced.
    return info.isSymLink() ? info.symLinkTarget().toStdString() : file;
}

int OmDatabase::Impl::save_target(const std::string& file, std::string& target)
{
    target = link_target(file);
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return omreport_user(OmErrC_FileCreate, OmErrSev_Error, OMLOC,
                                 "Could not replace %s: it is not a regular file.", target.c_str());
        }
        return OmErrC_ok;
    }
    const int err = errno;
    if (err == ENOENT) {
        return OmErrC_ok;
    }
    if (err == ENOTDIR) {
        // A folder of the path is a file: that file is what is in the way,
        // the first part of the path, from its end, that is there.
        std::string part = target;
        do {
            const std::size_t slash = part.find_last_of('/');
            part = slash == std::string::npos || slash == 0 ? std::string() : part.substr(0, slash);
        } while (!part.empty() && ::stat(part.c_str(), &info) != 0);
        if (!part.empty() && ::stat(part.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            return omreport_user(OmErrC_FileCreate, OmErrSev_Error, OMLOC,
                                 "Could not write %s: %s is a file, not a folder.", target.c_str(),
                                 part.c_str());
        }
    }
    return OmDBFileIO::io_failure(OmErrC_FileCreate, OMLOC, "Could not write %s (error %d - %s)",
                                  target.c_str(), err, std::strerror(err));
}

int OmDatabase::save_start(bool mark_write, bool include_manual, std::string& file)
{
    OM_PROPAGATE(settle_rebuild());
    Impl& d = *impl;
    d.m_saveNote.clear();
    if (d.m_readOnly) {
        return omerror(OmErrC_DatabaseReadOnly, OMLOC, "This database was opened read-only.");
    }
    if (!d.m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       d.m_completeFile.c_str());
    }
    if (d.m_completeFile.empty()) {
        file.clear();
        return OmErrC_ok;
    }
    OM_PROPAGATE(Impl::save_target(d.m_completeFile, file));
    const std::string new_file = get_cache_name(file + Impl::C_NewExtension, false);
    d.m_appFileVersion = current_appfileversion();
    // The copies shared under the file's name follow it.
    for (OmExternalDB* link : d.m_external) {
        link->set_dbname(om_filename(d.m_completeFile));
    }
    std::string folder = om_dirname(file);
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    const bool folder_gone = !folder.empty() && !om_dir_exists(folder);
    OM_PROPAGATE(om_create_dir(folder, true));
    OM_PROPAGATE(om_create_dir(om_dirname(new_file), true));
    if (folder_gone) {
        // A folder that went away may have been moved or was on a disk that
        // is no longer there: the user hears where the file went.
        d.m_saveNote = "The folder " + folder + " no longer existed; it was made again to save " +
                       om_filename(file) + " in it.";
    }
    if (mark_write) {
        d.m_writeTime = OmDateUtils::now();
        d.m_latestWrite.set_latest(d.m_writeTime);
        d.m_writeHost = omapplication().get_hostname();
        // The copy this save writes to the links carries this write time;
        // pulls compare it with the link's last push.
        for (OmExternalDB* link : d.m_external) {
            if ((include_manual || !link->get_manual()) && link->can_push()) {
                link->mark_push(d.m_writeTime);
            }
        }
    }
    return OmErrC_ok;
}

namespace
{
int written_failure(int failure, const std::string& new_file)
{
    if (failure > 0) {
        // What part of the text a full disk took is no copy of anything: it
        // would only keep the room the user needs and be found at the next
        // opening as a copy a stopped save left.
        (void)OmDBFileIO::remove(new_file);
    }
    if (failure < 0) {
        return OmDBFileIO::io_failure(OmErrC_FileCreate, OMLOC,
                                      "Could not create the file %s (error %d - %s)",
                                      new_file.c_str(), -failure, std::strerror(-failure));
    }
    return OmDBFileIO::io_failure(OmErrC_FileWrite, OMLOC, "Failed write of %s (error %d - %s)",
                                  new_file.c_str(), failure, std::strerror(failure));
}
} // namespace

int OmDatabase::save(bool mark_write, bool include_manual, bool validate)
{
    OmAppStatusSetter status("Saving...", true, 1000000);
    // A save in steps would write the same ".new" file.
    cancel_save();
    OM_PROPAGATE(finish_pending_pass());
    std::string file;
    OM_PROPAGATE(save_start(mark_write, include_manual, file));
    if (file.empty()) {
        return OmErrC_ok;
    }
    const std::string new_file = get_cache_name(file + Impl::C_NewExtension, false);

    // The whole text first: a writer failure leaves nothing on disk. The
    // text is gone before the file is read back: the check holds a second
    // project meanwhile.
    std::string digest;
    {
        std::string text;
        {
            OmTextSink sink(text);
            std::ostream buffer(&sink);
            OM_PROPAGATE(write(buffer, 0, false, "", -1));
        }
        const int failure = OmDBFileIO::write_file(new_file, text);
        if (failure != 0) {
            return written_failure(failure, new_file);
        }
        digest = OmDBJournalScan::digest(text);
    }
    return save_finish(file, digest, validate, mark_write, include_manual, nullptr);
}

namespace
{
// What a text of the database is of: the change stamps, the structure's and
// the writes that take none.
struct SaveStamp {
    long update = 0;
    long structure = 0;
    std::uint64_t unstamped = 0;
    bool operator!=(const SaveStamp& other) const
    {
        return update != other.update || structure != other.structure ||
               unstamped != other.unstamped;
    }
};
} // namespace

namespace
{
struct SaveWritten {
    int failure = 0;
    std::string digest;
    // The read-back's load of the written file, when asked for.
    int loaded = 0;
};
} // namespace

struct OmDatabase::SaveSteps {
    bool markWrite = false;
    bool includeManual = false;
    bool validate = false;
    std::string file;
    std::string newFile;
    OmDate cutoff;
    // The text so far, of the state with this stamp; the next object to
    // write (-1: the header and the database's own record come first).
    std::string text;
    int next = -1;
    SaveStamp stamp;
    // The file write, flush and digest on the worker: its failure (as
    // write_file gives it) and the digest.
    std::future<SaveWritten> written;
    bool writing = false;
};

namespace
{
SaveStamp save_stamp(const OmDatabase& db)
{
    SaveStamp stamp;
    stamp.update = db.get_last_db_update();
    stamp.structure = db.get_last_structure_change();
    stamp.unstamped = db.unstamped_writes();
    return stamp;
}
} // namespace

bool OmDatabase::save_under_way() const
{
    return impl->m_saveSteps != nullptr;
}

void OmDatabase::cancel_save()
{
    std::shared_ptr<SaveSteps> steps = std::move(impl->m_saveSteps);
    if (steps != nullptr && steps->writing) {
        steps->written.wait();
    }
}

int OmDatabase::begin_save(bool mark_write, bool include_manual, bool validate)
{
    Impl& d = *impl;
    if (d.m_saveSteps != nullptr) {
        return OmErrC_ok;
    }
    // A pass under way in parts is not finished here: the steps write no
    // text until it has ended, and its end starts the text again.
    auto steps = std::make_shared<SaveSteps>();
    OM_PROPAGATE(save_start(mark_write, include_manual, steps->file));
    if (steps->file.empty()) {
        return OmErrC_ok;
    }
    steps->markWrite = mark_write;
    steps->includeManual = include_manual;
    steps->validate = validate;
    steps->newFile = get_cache_name(steps->file + Impl::C_NewExtension, false);
    steps->cutoff = write_cutoff();
    steps->stamp = save_stamp(*this);
    d.m_saveSteps = std::move(steps);
    return OmErrC_ok;
}

int OmDatabase::save_step(double budget_ms, bool& done)
{
    Impl& d = *impl;
    done = false;
    if (d.m_saveSteps == nullptr) {
        done = true;
        return OmErrC_ok;
    }
    SaveSteps& steps = *d.m_saveSteps;
    const SaveStamp stamp = save_stamp(*this);
    if (steps.writing) {
        if (steps.written.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return OmErrC_ok;
        }
        const SaveWritten result = steps.written.get();
        steps.writing = false;
        if (result.failure != 0) {
            // The steps go with the save: the name is taken first.
            const std::string new_file = steps.newFile;
            d.m_saveSteps.reset();
            done = true;
            return written_failure(result.failure, new_file);
        }
        if (!(stamp != steps.stamp)) {
            // The journal ties to this text only while nothing changed
            // since it was built: later changes are in the journal already.
            const std::shared_ptr<SaveSteps> kept = std::move(d.m_saveSteps);
            done = true;
            return save_finish(kept->file, result.digest, kept->validate, kept->markWrite,
                               kept->includeManual, &result.loaded);
        }
        om_delete_file(steps.newFile, false);
        get_omerror()->clear_last_error();
    }
    if (stamp != steps.stamp) {
        steps.text.clear();
        steps.next = -1;
        steps.stamp = stamp;
    }
    if (object_edited() || pass_pending()) {
        // An open edit changes its object in place before it is committed
        // or undone, and a pass in parts the values: the text waits for
        // them to end, in the loop's later turns.
        return OmErrC_ok;
    }
    const auto begun = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double, std::milli>(budget_ms);
    const std::function<bool()> stop = [&] {
        return std::chrono::steady_clock::now() - begun >= budget;
    };
    bool whole = false;
    int next = steps.next;
    int r = OmErrC_ok;
    {
        OmTextSink sink(steps.text);
        std::ostream buffer(&sink);
        r = write_part(buffer, steps.next, steps.cutoff, stop, next, whole);
    }
    if (isomwarn(r)) {
        d.m_saveSteps.reset();
        done = true;
        return r;
    }
    steps.next = next;
    if (whole) {
        // The text goes to the worker; a restart builds a new one.
        std::string text = std::move(steps.text);
        steps.text.clear();
        steps.next = -1;
        // The read-back's load runs there too, on the new file before it
        // takes the file's name: it reads nothing of this database.
        // The check's database is made here, as only this database knows
        // its class; the worker reads into it and drops it.
        std::unique_ptr<OmDatabase> check;
        if (use_save_validation() || steps.validate) {
            check.reset(create_verification_db(d.m_appType));
        }
        steps.written =
            std::async(std::launch::async, [check = std::move(check), file = steps.newFile,
                                            text = std::move(text)]() mutable {
                SaveWritten result;
                result.failure = OmDBFileIO::write_file(file, text);
                if (result.failure == 0) {
                    result.digest = OmDBJournalScan::digest(text);
                    text = std::string();
                    if (check != nullptr) {
                        result.loaded = verify_load(std::move(check), file);
                    }
                }
                return result;
            });
        steps.writing = true;
    }
    return OmErrC_ok;
}

int OmDatabase::save_finish(const std::string& file, const std::string& digest, bool validate,
                            bool mark_write, bool include_manual, const int* loaded)
{
    Impl& d = *impl;
    const std::string new_file = get_cache_name(file + Impl::C_NewExtension, false);
    const std::string old_file = get_cache_name(file + Impl::C_OldExtension, false);
    // The base copy is made while the earlier file is still in place. When
    // there is no earlier file, the new one is the base: the history then
    // starts from it, so an undo right after creating a file finds a base.
    const bool had_file = om_file_exists(file);
    struct stat info;
    if (had_file && ::stat(file.c_str(), &info) == 0) {
        // The new file keeps the permissions the user gave the earlier one.
        ::chmod(new_file.c_str(), info.st_mode & 07777);
    }
    // A failure before the new text is in place takes it away again: the
    // file and its journal hold all of it (one the disk will not let go of
    // is found complete, and tied or not, by the next opening). Errors may
    // be thrown: the guard's end does it on every way out.
    struct Unplaced {
        const std::string& fresh;
        const std::string& second;
        bool linked = false;
        bool placed = false;
        ~Unplaced()
        {
            if (!placed) {
                (void)OmDBFileIO::remove(fresh);
                if (linked) {
                    // The file itself under another name.
                    (void)OmDBFileIO::remove(second);
                }
            }
        }
    } unplaced{new_file, old_file};
    if (d.m_baseFile.empty()) {
        const std::string base = get_cache_name(d.m_completeFile, true) + Impl::C_BaseExtension;
        OM_PROPAGATE(om_create_dir(om_dirname(base), true));
        const bool from_new = d.m_dbIndex.size() == 0 || !had_file;
        OM_PROPAGATE(OmDBFileIO::copy(from_new ? new_file : file, base));
        d.m_baseFile = base;
    }

    // The journal learns which text goes in place before it does: from then
    // on its blocks continue that text, and a load finds a stopped save's
    // ".new" complete.
    OM_PROPAGATE(d.tie_journal(digest));
    const std::string earlier_digest = d.m_fileDigest;

    // The earlier file gets its second name before the new file takes the
    // first, so the database file is never missing.
    if (had_file) {
        OM_PROPAGATE(OmDBFileIO::keep_copy(file, old_file));
        unplaced.linked = true;
    }
    OM_PROPAGATE(OmDBFileIO::rename(new_file, file));
    unplaced.placed = true;
    OmDBFileIO::sync_dir(file);
    d.m_fileDigest = digest;

    if (use_save_validation() || validate) {
        const int checked = loaded != nullptr ? verify_kept(d.m_completeFile, *loaded)
                                              : verify(d.m_completeFile, d.m_appType);
        if (isomerr(checked)) {
            om_database_log(Impl::C_CloudLog, "!Failed Validate");
            if (had_file) {
                OM_PROPAGATE(OmDBFileIO::rename(old_file, file));
                OmDBFileIO::sync_dir(file);
                d.m_fileDigest = earlier_digest;
                omsysinfo_append(OMLOC, "Moved %s back to %s", old_file.c_str(), file.c_str());
            } else {
                omsysinfo_append(OMLOC);
            }
            return omerrorvalue();
        }
        if (isomwarn(checked)) {
            // The save stands; the user is told that the last known good
            // copy is left from an earlier save.
            omsysinfo_append(OMLOC);
            get_omerror()->handle_last_warning(checked);
        }
    }

    const int count = Impl::clamp_backups(d.m_backupCount);
    const OmDate now = OmDateUtils::now();
    if (count >= 1 && (now - d.m_lastBackup) > C_BackupInterval) {
        // A rotation that fails leaves the earlier file to the next one,
        // not beside the file: the new file is in place and read back.
        struct Rotating {
            const std::string& old;
            bool done = false;
            ~Rotating()
            {
                if (!done) {
                    (void)OmDBFileIO::remove(old);
                }
            }
        } rotating{old_file};
        const std::string scratch = get_scratch_name(d.m_completeFile) + Impl::C_BackupExtension;
        OM_PROPAGATE(om_create_dir(om_dirname(scratch), true));
        for (int i = count - 1; i >= 0; --i) {
            const std::string from = i == 0 ? old_file : scratch + std::to_string(i - 1);
            if (om_file_exists(from)) {
                OM_PROPAGATE(OmDBFileIO::rename(from, scratch + std::to_string(i)));
            }
        }
        rotating.done = true;
        d.m_lastBackup = now;
    } else {
        OM_PROPAGATE(om_delete_file(old_file, false));
    }

    OM_PROPAGATE(d.m_dbIndex.mark_save());
    d.m_lastPartialWrite = OmUpdateCounter::get_counter(true);
    d.m_lastFullWrite = d.m_lastPartialWrite;
    d.m_recovered = false;
    if (mark_write) {
        OM_PROPAGATE(push_all(include_manual, false));
    }
    return OmErrC_ok;
}

int OmDatabase::verify(const std::string& file, const std::string& app_type) const
{
    const Impl& d = *impl;
    if (!d.m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       d.m_completeFile.c_str());
    }
    if (d.m_completeFile.empty()) {
        return OmErrC_ok;
    }
    std::unique_ptr<OmDatabase> check(create_verification_db(app_type));
    return verify_kept(file, verify_load(std::move(check), file));
}

int OmDatabase::verify_load(std::unique_ptr<OmDatabase> check, const std::string& file)
{
    int loaded = OmErrC_ok;
    // Its start-up scripts would act a second time for the live file.
    check->set_scripts_off(true);
    try {
        // Read-only: the check shares the live file's side-file names, and
        // must neither append to its journal nor record steps in its undo
        // index.
        loaded = check->load(file, true, false, "", true, false, false, true);
    } catch (const OmErrDetails&) {
        loaded = omerrorvalue();
    }
    return loaded;
}

int OmDatabase::verify_kept(const std::string& file, int loaded) const
{
    const Impl& d = *impl;
    if (isomwarn(loaded)) {
        om_database_log(Impl::C_CloudLog, "@verify Failed");
        return omreport_user(OmErrC_CorruptDatabase, OmErrSev_Error, OMLOC,
                             "Unable to load database %s.", file.c_str());
    }
    const std::string good = get_scratch_name(d.m_completeFile) + C_LastKnownGood;
    OM_PROPAGATE(om_create_dir(om_dirname(good), true));
    // The copy replaces the earlier good copy in one rename; when it fails the
    // earlier one stays, and the save goes on.
    int copied = OmErrC_ok;
    try {
        copied = OmDBFileIO::copy(file, good);
    } catch (const OmErrDetails&) {
        copied = omerrorvalue();
    }
    if (isomwarn(copied)) {
        const std::string reason = omuserinfo_get();
        get_omerror()->clear_last_error();
        return omwarnuser(OmErrC_FileWrite, OMLOC,
                          "%s was saved, but its last known good copy %s could not be updated "
                          "(%s); that copy is still the one of an earlier save.",
                          file.c_str(), good.c_str(), reason.c_str());
    }
    return OmErrC_ok;
}

int OmDatabase::replace_file(const std::string& text)
{
    Impl& d = *impl;
    const std::string name = get_filename();
    // The text takes the place of all the data, changes brought back from
    // the journal too (a pull keeps what goes among the backups first): the
    // journal, which continues the data that goes, goes with it.
    d.m_recovered = false;
    OM_PROPAGATE(unload());
    std::istringstream in(text);
    int r = OmErrC_ok;
    try {
        r = read(in, false, false);
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
    }
    if (!isomwarn(r)) {
        set_filename(name);
        d.m_isLoaded = true;
        d.m_lastPartialWrite = OmUpdateCounter::get_counter(true);
        d.m_firstPartialWrite = true;
        d.m_lastFullWrite = d.m_lastPartialWrite;
        OM_PROPAGATE(initialise(true));
        return OmErrC_ok;
    }
    OM_PROPAGATE(unload());
    get_omerror()->clear_last_error();
    OM_PROPAGATE(load(name, false, false, "", false, false, true, false));
    // Not an error: the text was not taken and the file's content is back.
    return OmErrC_DatabaseNotLoaded;
}

const std::string& OmDatabase::get_save_note() const
{
    return impl->m_saveNote;
}

int OmDatabase::set_backup_count(int count)
{
    impl->m_backupCount = Impl::clamp_backups(count);
    return omparam()->set_system_value("Backups", std::to_string(impl->m_backupCount));
}

int OmDatabase::set_autosave(bool on)
{
    impl->m_autoSave = on;
    return omparam()->set_system_value("AutoSave", on ? "1" : "0");
}
