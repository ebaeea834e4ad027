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
    set_filename(file);
    if (!old_base.empty()) {
        d.m_baseFile = get_cache_name(d.m_completeFile, true) + Impl::C_BaseExtension;
        OM_PROPAGATE(om_create_dir(om_dirname(d.m_baseFile), true));
    }
    // The file is copied before the side files move, so that until the
    // journal has moved the old name opens with all completed work, and from
    // then on the new one does.
    const bool had_file = !old_file.empty() && om_file_exists(old_file);
    if (had_file) {
        OM_PROPAGATE(om_create_dir(om_dirname(target), true));
        OM_PROPAGATE(OmDBFileIO::copy(old_file, target));
    }
    OM_PROPAGATE(move_side_file(old_index, d.m_indexFile));
    if (!old_base.empty()) {
        OM_PROPAGATE(move_side_file(old_base, d.m_baseFile));
    }
    OM_PROPAGATE(move_side_file(old_partial, d.m_partialFile));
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
