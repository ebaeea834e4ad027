// The session journal: one block per completed operation, appended between
// full saves and replayed after a crash or to rebuild for undo and redo.
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/textstr/whitespace.h"
#include "LibObject/object/omserialisationentry.h"
#include "LibObject/object/omtextinstream.h"
#include "omchangedids.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"
#include "omdbjournalscan.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace
{
// Noted stamps kept at most while no journal block asks for them.
const std::size_t C_MaxNoted = std::size_t(1) << 22;

// The id noted with the stamps of the database's own record, which is no
// object of the store.
constexpr int C_OwnRecord = -1;

void note_stamp(std::mutex& mutex, std::vector<std::pair<long, int>>& noted, long stamp, int id)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (noted.size() >= C_MaxNoted) {
        // Nobody asked for a long time (no journal): start again; the next
        // block then finds its objects by looking at all of them.
        noted.clear();
    }
    noted.emplace_back(stamp, id);
}
} // namespace

long long OmDatabase::Impl::file_size(const std::string& name)
{
    struct stat info;
    if (::stat(name.c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<long long>(info.st_size);
}

bool OmDatabase::Impl::written_after(const OmDate& write_time, const std::string& name)
{
    struct stat info;
    if (!write_time.is_ok() || ::stat(name.c_str(), &info) != 0) {
        return false;
    }
    return write_time.get_time_t() > static_cast<std::int64_t>(info.st_mtime);
}

int OmDatabase::Impl::journal_header(std::ostream& out) const
{
    out << om_stream_out(C_DlmtDBIdentifier) << '\n';
    OM_PROPAGATE(OmSerialisationEntry::write_tagged_field(
        C_DlmtVersion, std::to_string(m_databaseFileVersion), out));
    if (!m_fileDigest.empty()) {
        OM_PROPAGATE(OmSerialisationEntry::write_tagged_field(C_DlmtContinues, m_fileDigest, out));
    }
    return OmErrC_ok;
}

int OmDatabase::Impl::tie_journal(const std::string& digest) const
{
    if (m_completeFile.empty() || m_partialFile.empty() || file_size(m_partialFile) <= 0) {
        return OmErrC_ok;
    }
    std::ostringstream line;
    OM_PROPAGATE(OmSerialisationEntry::write_tagged_field(C_DlmtContinues, digest, line));
    const int failure = OmDBFileIO::append(m_partialFile, line.str() + "\n");
    if (failure != 0) {
        const int err = failure < 0 ? -failure : failure;
        return OmDBFileIO::io_failure(OmErrC_FileWrite, OMLOC, "Failed write of %s (error %d - %s)",
                                      m_partialFile.c_str(), err, std::strerror(err));
    }
    return OmErrC_ok;
}

std::string OmDatabase::Impl::aside_name(const std::string& name, const std::string& suffix)
{
    std::string aside = name + suffix;
    for (int n = 1; om_file_exists(aside); ++n) {
        aside = name + suffix + std::to_string(n);
    }
    return aside;
}

int OmDatabase::Impl::set_aside_journal(const std::string& suffix, std::string& kept)
{
    kept = aside_name(m_partialFile, suffix);
    OM_PROPAGATE(OmDBFileIO::rename(m_partialFile, kept));
    // The undo index numbers the journal's blocks: a new journal starts a
    // new history, or its numbers would meet those of the old one.
    if (!m_indexFile.empty() && om_file_exists(m_indexFile)) {
        OM_PROPAGATE(OmDBFileIO::rename(m_indexFile, aside_name(m_indexFile, suffix)));
    }
    m_dbIndex.reset();
    m_firstPartialWrite = true;
    return OmErrC_ok;
}

void OmDatabase::note_changed(const OmDBObject& object)
{
    OmChangedIds::note(*this, object.get_id());
    if (!impl->m_keepNoted.load(std::memory_order_relaxed)) {
        return;
    }
    note_stamp(impl->m_notedMutex, impl->m_noted, object.get_last_update(), object.get_id());
}

void OmDatabase::stamp_taken()
{
    // Every new id stamps the record: an operation that makes many objects
    // draws many stamps here, and each must count as noted.
    if (!impl->m_keepNoted.load(std::memory_order_relaxed)) {
        return;
    }
    note_stamp(impl->m_notedMutex, impl->m_noted, get_last_update(), C_OwnRecord);
}

bool OmDatabase::noted_changes(long since, long now, std::vector<OmDBObject*>& changed)
{
    Impl& d = *impl;
    std::lock_guard<std::mutex> lock(d.m_notedMutex);
    // Stamps up to since belong to blocks already written.
    d.m_noted.erase(
        std::remove_if(d.m_noted.begin(), d.m_noted.end(),
                       [since](const std::pair<long, int>& n) { return n.first <= since; }),
        d.m_noted.end());
    // Every stamp is drawn once, so the list is whole when it holds as many
    // distinct stamps up to now as were drawn after since. Counted distinct,
    // so that a stamp noted twice never stands in for one nobody noted.
    std::vector<long> stamps;
    stamps.reserve(d.m_noted.size() + 1);
    for (const auto& n : d.m_noted) {
        if (n.first <= now) {
            stamps.push_back(n.first);
        }
    }
    // Noted in the order drawn: sorted but for stamps drawn on another
    // thread.
    if (!std::is_sorted(stamps.begin(), stamps.end())) {
        std::sort(stamps.begin(), stamps.end());
    }
    // The record's last stamp is its own even if it went unnoted.
    const long last = get_last_update();
    if (last > since && last <= now) {
        const auto at = std::lower_bound(stamps.begin(), stamps.end(), last);
        if (at == stamps.end() || *at != last) {
            stamps.insert(at, last);
        }
    }
    const long count = std::unique(stamps.begin(), stamps.end()) - stamps.begin();
    if (count != now - since) {
        return false;
    }
    std::unordered_set<int> seen;
    for (const auto& n : d.m_noted) {
        if (n.first > now || n.second == C_OwnRecord || !seen.insert(n.second).second) {
            continue;
        }
        OmDBObject* object = d.m_object.get(n.second);
        if (object != nullptr && object->has_changed_since(since)) {
            changed.push_back(object);
        }
    }
    return true;
}

int OmDatabase::save_partial(const std::string& operation)
{
    OM_PROPAGATE(settle_rebuild());
    Impl& d = *impl;
    if (d.m_readOnly) {
        return omerror(OmErrC_DatabaseReadOnly, OMLOC, "This database was opened read-only.");
    }
    if (!d.m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       d.m_completeFile.c_str());
    }
    if (d.m_completeFile.empty()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(om_create_dir(om_dirname(d.m_partialFile), true));
    // A new journal names the saved file its blocks continue, so that it is
    // never replayed over another one. A journal that goes on after a replay
    // has its own beginning already.
    const bool fresh = Impl::file_size(d.m_partialFile) <= 0;
    std::ostringstream block;
    OM_PROPAGATE(
        write(block, d.m_lastPartialWrite, d.m_firstPartialWrite && !fresh, operation, -1));
    std::string text = block.str();
    if (!text.empty()) {
        if (fresh) {
            std::ostringstream header;
            OM_PROPAGATE(d.journal_header(header));
            text.insert(0, header.str());
        }
        // The empty line closes the block: a block without it was cut short.
        text += '\n';
        const int failure = OmDBFileIO::append(d.m_partialFile, text);
        if (failure < 0) {
            return OmDBFileIO::io_failure(
                OmErrC_FileCreate, OMLOC, "Could not create the file %s (error %d - %s)",
                d.m_partialFile.c_str(), -failure, std::strerror(-failure));
        }
        if (failure > 0) {
            return OmDBFileIO::io_failure(OmErrC_FileWrite, OMLOC,
                                          "Failed write of %s (error %d - %s)",
                                          d.m_partialFile.c_str(), failure, std::strerror(failure));
        }
    }
    d.m_lastPartialWrite = OmUpdateCounter::get_counter(true);
    d.m_firstPartialWrite = false;
    return OmErrC_ok;
}

int OmDatabase::read_journal(std::string& text, std::optional<OmDBJournalScan>& scan)
{
    Impl& d = *impl;
    d.m_journalHighest = -1;
    scan.reset();
    if (d.m_completeFile.empty() || !om_file_exists(d.m_partialFile)) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(d.m_dbIndex.load());
    std::ifstream file(d.m_partialFile, std::ios::binary);
    if (!file) {
        return omerror(OmErrC_CorruptPartial, OMLOC, "Could not open the file %s",
                       d.m_partialFile.c_str());
    }
    std::ostringstream whole;
    whole << file.rdbuf();
    file.close();
    text = whole.str();
    const OmDBJournalScan found(text);
    const std::size_t length = found.complete_length();
    if (length < text.size()) {
        // Drop the cut block from the file too, so the next block follows
        // the last complete one.
        text.resize(length);
        if (!d.m_readOnly && ::truncate(d.m_partialFile.c_str(), static_cast<off_t>(length)) != 0) {
            const int err = errno;
            return OmDBFileIO::io_failure(OmErrC_FileWrite, OMLOC,
                                          "Failed write of %s (error %d - %s)",
                                          d.m_partialFile.c_str(), err, std::strerror(err));
        }
    }
    d.m_journalHighest = found.highest_number();
    scan = found;
    return OmErrC_ok;
}

int OmDatabase::journal_read_empty(const std::string& text)
{
    Impl& d = *impl;
    // Only a journal that holds nothing goes. One whose first line is
    // damaged may still hold the session's edits: it fails, and the load
    // keeps it aside and says so.
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
        return omerror(OmErrC_CorruptPartial, OMLOC,
                       "The session file %s does not begin as a session file.",
                       d.m_partialFile.c_str());
    }
    if (!d.m_readOnly) {
        OM_PROPAGATE(om_delete_file(d.m_partialFile, false));
    }
    d.m_firstPartialWrite = true;
    return OmErrC_ok;
}

int OmDatabase::load_partial(bool skip_saved)
{
    Impl& d = *impl;
    if (!d.m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       d.m_completeFile.c_str());
    }
    std::string text;
    std::optional<OmDBJournalScan> found;
    OM_PROPAGATE(read_journal(text, found));
    if (!found) {
        return OmErrC_ok;
    }
    const OmDBJournalScan& scan = *found;
    // A journal from before the tie to its save is replayed only where no
    // sign says that the file is newer than its blocks: its numbering never
    // started again (which a removed undo index leads to), and the file was
    // not written after the journal's last block.
    d.m_journalUntied =
        skip_saved && scan.ties().empty() &&
        (scan.numbers_restart() || Impl::written_after(d.m_writeTime, d.m_partialFile));
    OmTextInStream in(text);
    d.m_replayedRecords = 0;
    int r = OmErrC_ok;
    try {
        r = read(in, true, skip_saved);
    } catch (const OmErrDetails&) {
        d.m_journalUntied = false;
        OM_RETHROW();
    }
    d.m_journalUntied = false;
    // The crash recovery's replay, not the rebuild of undo and redo.
    if (skip_saved && !isomwarn(r) && r != OmErrC_okDelete && d.m_replayedRecords > 0) {
        d.m_recovered = true;
    }
    if (r == OmErrC_okDelete) {
        OM_PROPAGATE(journal_read_empty(text));
    } else {
        OM_PROPAGATE(r);
    }
    mark_changed(OMLOC, true);
    return OmErrC_ok;
}

int OmDatabase::remove_partial(const std::string& file_name)
{
    Impl& d = *impl;
    if (d.m_readOnly) {
        return omerror(OmErrC_DatabaseReadOnly, OMLOC, "This database was opened read-only.");
    }
    if (file_name.empty()) {
        if (!d.m_completeFile.empty()) {
            OM_PROPAGATE(om_delete_file(d.m_partialFile, false));
            d.m_firstPartialWrite = true;
            d.m_recovered = false;
        }
        return OmErrC_ok;
    }
    OM_PROPAGATE(om_delete_file(file_name + ".bpu", false));
    return OmErrC_ok;
}
