// Save-as, which moves the database with its undo history to a new name, and
// snapshots: numbered backups taken on request, and the restore of one of
// them with the live state kept in a copy beside them.
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Adds a line to what the user reads of the newest error.
void told_after(const std::string& line)
{
    const std::string told = omuserinfo_get();
    omuserinfo_set("%s", told.empty() ? line.c_str() : (told + "\n" + line).c_str());
}

// Moves a side file to the name the new database file gives it.
int move_side_file(const std::string& from, const std::string& to)
{
    if (from.empty() || from == to || !om_file_exists(from)) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(om_create_dir(om_dirname(to), true));
    OM_PROPAGATE(OmDBFileIO::rename(from, to));
    OmDBFileIO::sync_dir(to);
    return OmErrC_ok;
}
} // namespace

const std::string OmDatabase::Impl::C_PreRestoreExtension = ".bkc";

int OmDatabase::move_side_files(const std::string& from, const std::string& to)
{
    if (from == to) {
        return OmErrC_ok;
    }
    // Every side file a name gives its file, in the same order for each.
    const auto side_files_of = [](const std::string& file) {
        const std::string cache = get_cache_name(file, true);
        const std::string scratch = get_scratch_name(file);
        std::vector<std::string> names = {
            partial_name(file),
            cache + ".omdbindex",
            cache + Impl::C_BaseExtension,
            scratch + C_LastKnownGood,
            scratch + Impl::C_PreRestoreExtension,
            scratch + Impl::C_PreRestoreExtension + "1",
        };
        for (int i = 0; i < Impl::C_MaxBackupCount; ++i) {
            names.push_back(scratch + Impl::C_BackupExtension + std::to_string(i));
        }
        return names;
    };
    const std::vector<std::string> old_names = side_files_of(from);
    const std::vector<std::string> new_names = side_files_of(to);
    for (const std::string& stale : new_names) {
        OM_PROPAGATE(om_delete_file(stale, false));
    }
    for (std::size_t i = 0; i < old_names.size(); ++i) {
        OM_PROPAGATE(move_side_file(old_names[i], new_names[i]));
    }
    return OmErrC_ok;
}

int OmDatabase::save_as(const std::string& file, bool include_manual)
{
    OM_PROPAGATE(settle_rebuild());
    Impl& d = *impl;
    d.m_saveNote.clear();
    if (file.empty() || file == d.m_completeFile) {
        // Nothing to move: the side files already have this name.
        OM_PROPAGATE(save(true, include_manual, true));
        return OmErrC_ok;
    }
    const std::string old_file = d.m_completeFile;
    std::string target;
    OM_PROPAGATE(Impl::save_target(file, target));
    if (save_under_way()) {
        // A save in steps writes under the old name, and would put its text
        // in place there after the name has moved on, tied to no journal:
        // it stops, and the copy it wrote goes with it.
        cancel_save();
        std::string old_target;
        if (!isomwarn(Impl::save_target(old_file, old_target))) {
            OM_PROPAGATE(
                om_delete_file(get_cache_name(old_target + Impl::C_NewExtension, false), false));
        } else {
            get_omerror()->clear_last_error();
        }
    }
    // The session's work is the file with its journal, the undo index that
    // tells the journal's blocks apart and the base copy undo starts from:
    // all of them are copied under the new name before the project takes it,
    // and the old ones go only after that. A failure on the way takes back
    // the copies, so the project is always under one name with all of them.
    const std::string new_cache = get_cache_name(file, true);
    struct Side {
        std::string from;
        std::string to;
    };
    std::vector<Side> sides = {{d.m_partialFile, partial_name(file)},
                               {d.m_indexFile, new_cache + ".omdbindex"}};
    if (!d.m_baseFile.empty()) {
        sides.push_back({d.m_baseFile, new_cache + Impl::C_BaseExtension});
    }
    const bool had_file = !old_file.empty() && om_file_exists(old_file);
    std::vector<std::string> made;
    int copied = OmErrC_ok;
    try {
        for (const Side& side : sides) {
            if (side.from.empty() || side.from == side.to || !om_file_exists(side.from)) {
                continue;
            }
            copied = om_create_dir(om_dirname(side.to), true);
            if (!isomwarn(copied)) {
                copied = OmDBFileIO::copy(side.from, side.to);
            }
            if (isomwarn(copied)) {
                break;
            }
            made.push_back(side.to);
        }
        // The file last: the new name has a file only once it has the rest.
        if (!isomwarn(copied) && had_file) {
            copied = om_create_dir(om_dirname(target), true);
            if (!isomwarn(copied)) {
                copied = OmDBFileIO::copy(old_file, target);
            }
        }
    } catch (const OmErrDetails&) {
        copied = omerrorvalue();
    }
    if (isomwarn(copied)) {
        // The old name keeps the project; what was copied goes again, so
        // that nothing under the new name passes for the saved work.
        std::string left;
        for (const std::string& name : made) {
            const int failure = OmDBFileIO::remove(name);
            if (failure != 0) {
                left += "\n" + name + " could not be removed (error " + std::to_string(failure) +
                        " - " + std::strerror(failure) + ").";
            }
        }
        told_after("The project was not saved as " + file + ": " + old_file +
                   " keeps its name and its changes." + left);
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    set_filename(file);
    if (!d.m_baseFile.empty()) {
        d.m_baseFile = new_cache + Impl::C_BaseExtension;
    }
    // The old side files go, the journal first: one that stays behind keeps
    // its undo index and base copy with it, and holds nothing the new name
    // lacks.
    for (const Side& side : sides) {
        if (side.from.empty() || side.from == side.to || !om_file_exists(side.from)) {
            continue;
        }
        const int failure = OmDBFileIO::remove(side.from);
        if (failure != 0) {
            d.m_saveNote = side.from + ", left from " + old_file + " before it was saved as " +
                           file + ", could not be removed (error " + std::to_string(failure) +
                           " - " + std::strerror(failure) + ").";
            if (&side == &sides.front()) {
                d.m_saveNote +=
                    "\n" + old_file + " may open with the changes made before the Save As.";
            }
            break;
        }
    }
    if (!had_file) {
        return omreport_user(OmErrC_FileNotExist, OmErrSev_Warning, OMLOC,
                             "The file %s does not exist.", old_file.c_str());
    }
    const std::string note = d.m_saveNote;
    // From here on the work is under the new name whatever the save does.
    const std::string moved = "The project is now " + file +
                              "; its changes stay in its session file until a save succeeds. " +
                              old_file + " is as it was last saved.";
    int saved = OmErrC_ok;
    try {
        saved = save(true, include_manual, true);
    } catch (const OmErrDetails&) {
        told_after(moved);
        OM_RETHROW();
    }
    if (isomwarn(saved)) {
        told_after(moved);
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    d.m_saveNote =
        note.empty() ? d.m_saveNote : (d.m_saveNote.empty() ? note : note + "\n" + d.m_saveNote);
    return OmErrC_ok;
}

int OmDatabase::save_snapshot(bool include_manual)
{
    OM_PROPAGATE(settle_rebuild());
    Impl& d = *impl;
    const int kept = d.m_backupCount;
    if (kept < 0) {
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Error, OMLOC,
                             "No snapshot was taken: the backup count %d is below 0.", kept);
    }
    if (kept == 0) {
        d.m_backupCount = 10;
    }
    d.m_lastBackup.set_zero();
    int r = OmErrC_ok;
    try {
        r = save(true, include_manual, true);
    } catch (const OmErrDetails&) {
        d.m_backupCount = kept;
        d.m_lastBackup.set_zero();
        OM_RETHROW();
    }
    // The next save rotates again, so the state saved here becomes backup 0.
    d.m_backupCount = kept;
    d.m_lastBackup.set_zero();
    OM_PROPAGATE(r);
    return OmErrC_ok;
}

int OmDatabase::restore_snapshot(const std::string& snapshot, std::string& saved_copy)
{
    Impl& d = *impl;
    if (!om_file_exists(snapshot)) {
        return omreport_user(OmErrC_FileOpen, OmErrSev_Warning, OMLOC, "Could not open %s.",
                             snapshot.c_str());
    }
    const std::string file = d.m_completeFile;
    saved_copy = get_scratch_name(file) + Impl::C_PreRestoreExtension;
    if (saved_copy == snapshot) {
        saved_copy += "1";
    }
    std::string target;
    OM_PROPAGATE(Impl::save_target(file, target));
    OM_PROPAGATE(om_create_dir(om_dirname(saved_copy), true));
    OM_PROPAGATE(export_db(saved_copy, nullptr, false, ""));
    // The snapshot takes the file's name in one rename: a failed copy leaves
    // the database file as it was.
    OM_PROPAGATE(OmDBFileIO::copy(snapshot, target));
    OmDBFileIO::sync_dir(target);
    // The live state, recovered changes too, is in the saved copy: the
    // journal of the data that goes goes with it.
    d.m_recovered = false;
    OM_PROPAGATE(unload());
    int r = OmErrC_ok;
    try {
        r = load(file, false, false, "", false, false, true, true);
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
    }
    if (!isomwarn(r)) {
        mark_structure_change();
        OM_PROPAGATE(save(false, false, false));
        OM_PROPAGATE(push_all(true, true));
        return OmErrC_ok;
    }
    OM_PROPAGATE(unload());
    OM_PROPAGATE(OmDBFileIO::rename(saved_copy, target));
    OmDBFileIO::sync_dir(target);
    OM_PROPAGATE(load(file, false, false, "", false, false, true, true));
    return omreport_user(OmErrC_FileOpen, OmErrSev_Warning, OMLOC, "Could not restore snapshot %s",
                         snapshot.c_str());
}
