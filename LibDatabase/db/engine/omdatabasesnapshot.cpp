// Save-as, which moves the database with its undo history to a new name, and
// snapshots: numbered backups taken on request, and the restore of one of
// them with the live state kept in a copy beside them.
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"

#include <string>
#include <vector>

namespace
{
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
    Impl& d = *impl;
    if (file.empty() || file == d.m_completeFile) {
        // Nothing to move: the side files already have this name.
        OM_PROPAGATE(save(true, include_manual, true));
        return OmErrC_ok;
    }
    const std::string old_file = d.m_completeFile;
    const std::string old_index = d.m_indexFile;
    const std::string old_base = d.m_baseFile;
    const std::string old_partial = d.m_partialFile;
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
    set_filename(file);
    if (!old_base.empty()) {
        d.m_baseFile = get_cache_name(d.m_completeFile, true) + Impl::C_BaseExtension;
    }
    // The project keeps the old name until its journal is under the new
    // one: before that a failure puts back what moved, so that the name is
    // always that of the file that opens with the work. What cannot be put
    // back leaves it under the new name, with the side files.
    const std::string new_index = d.m_indexFile;
    const std::string new_base = d.m_baseFile;
    bool copied = false;
    bool index_moved = false;
    bool base_moved = false;
    const bool target_there = om_file_exists(target);
    // Each step of the way back tells only of its own failure, which the
    // user does not need: the failure that stopped the move is the one shown.
    const auto undone = [](int r) {
        if (isomwarn(r)) {
            get_omerror()->clear_last_error();
            return false;
        }
        return true;
    };
    const auto put_back = [&]() {
        try {
            if ((base_moved && !undone(move_side_file(new_base, old_base))) ||
                (index_moved && !undone(move_side_file(new_index, old_index)))) {
                return;
            }
            // A copy of the old file made here would pass for the saved work.
            if (copied && !target_there) {
                undone(om_delete_file(target, false));
            }
        } catch (const OmErrDetails&) {
            get_omerror()->clear_last_error();
            return;
        }
        set_filename(old_file);
        d.m_baseFile = old_base;
    };
    // The file is copied before the side files move, so that until the
    // journal has moved the old name opens with all completed work, and from
    // then on the new one does.
    const bool had_file = !old_file.empty() && om_file_exists(old_file);
    int moved = OmErrC_ok;
    try {
        if (!old_base.empty()) {
            moved = om_create_dir(om_dirname(d.m_baseFile), true);
        }
        if (!isomwarn(moved) && had_file) {
            moved = om_create_dir(om_dirname(target), true);
            if (!isomwarn(moved)) {
                moved = OmDBFileIO::copy(old_file, target);
                copied = !isomwarn(moved);
            }
        }
        if (!isomwarn(moved)) {
            index_moved = old_index != d.m_indexFile && om_file_exists(old_index);
            moved = move_side_file(old_index, d.m_indexFile);
            index_moved = index_moved && !isomwarn(moved);
        }
        if (!isomwarn(moved) && !old_base.empty()) {
            base_moved = old_base != d.m_baseFile && om_file_exists(old_base);
            moved = move_side_file(old_base, d.m_baseFile);
            base_moved = base_moved && !isomwarn(moved);
        }
        if (!isomwarn(moved)) {
            moved = move_side_file(old_partial, d.m_partialFile);
        }
    } catch (const OmErrDetails&) {
        put_back();
        OM_RETHROW();
    }
    if (isomwarn(moved)) {
        put_back();
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (!had_file) {
        return omreport_user(OmErrC_FileNotExist, OmErrSev_Warning, OMLOC,
                             "The file %s does not exist.", old_file.c_str());
    }
    OM_PROPAGATE(save(true, include_manual, true));
    return OmErrC_ok;
}

int OmDatabase::save_snapshot(bool include_manual)
{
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
