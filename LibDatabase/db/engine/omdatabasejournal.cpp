// The session journal: one block per completed operation, appended between
// full saves and replayed after a crash or to rebuild for undo and redo.
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibObject/object/omtextinstream.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <unordered_set>

namespace
{
// Noted stamps kept at most while no journal block asks for them.
const std::size_t C_MaxNoted = std::size_t(1) << 22;

// The length of the journal up to the end of its last complete block. Every
// block ends with an empty line, which the reader drops like any raw line; a
// block cut short by a crash while it was being appended has none, and is
// left out whole: its operation never completed. A journal without any end
// lines (written before they were added) is cut at the start of a block
// whose last record is still open or whose last line has no line end.
std::size_t complete_length(const std::string& text)
{
    std::size_t block_start = 0;
    std::size_t committed = 0;
    bool has_end_lines = false;
    int depth = 0;
    bool awaiting_record = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            break;
        }
        const char first = end > pos ? text[pos] : '\0';
        if (depth == 0 && !awaiting_record) {
            if (end == pos) {
                has_end_lines = true;
                committed = end + 1;
                block_start = end + 1;
            } else if (first == '@') {
                awaiting_record = true;
            } else if (text.compare(pos, end - pos, OmDatabase::C_DlmtDBIdentifier) == 0 ||
                       text.compare(pos, 13, "!Transaction!") == 0) {
                block_start = pos;
            }
        } else if (first == '{') {
            ++depth;
            awaiting_record = false;
        } else if (first == '}' && --depth < 0) {
            depth = 0;
        }
        pos = end + 1;
    }
    if (has_end_lines) {
        return committed;
    }
    const bool cut = pos < text.size() || depth > 0 || awaiting_record;
    return cut ? block_start : text.size();
}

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

void OmDatabase::note_changed(const OmDBObject& object)
{
    note_stamp(impl->m_notedMutex, impl->m_noted, object.get_last_update(), object.get_id());
}

void OmDatabase::stamp_taken()
{
    // Every new id stamps the record: an operation that makes many objects
    // draws many stamps here, and each must count as noted.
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
    std::ostringstream block;
    OM_PROPAGATE(write(block, d.m_lastPartialWrite, d.m_firstPartialWrite, operation, -1));
    std::string text = block.str();
    if (!text.empty()) {
        // The empty line closes the block: a block without it was cut short.
        text += '\n';
        const int failure = OmDBFileIO::append(d.m_partialFile, text);
        if (failure < 0) {
            return omerror(OmErrC_FileCreate, OMLOC, "Could not create the file %s",
                           d.m_partialFile.c_str());
        }
        if (failure > 0) {
            return omerror(OmErrC_FileWrite, OMLOC, "Failed write of %s (error %d - %s)",
                           d.m_partialFile.c_str(), failure, std::strerror(failure));
        }
    }
    d.m_lastPartialWrite = OmUpdateCounter::get_counter(true);
    d.m_firstPartialWrite = false;
    return OmErrC_ok;
}

int OmDatabase::load_partial(bool skip_saved)
{
    Impl& d = *impl;
    if (!d.m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       d.m_completeFile.c_str());
    }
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
    std::string text = whole.str();
    const std::size_t length = complete_length(text);
    if (length < text.size()) {
        // Drop the cut block from the file too, so the next block follows
        // the last complete one.
        text.resize(length);
        if (!d.m_readOnly && ::truncate(d.m_partialFile.c_str(), static_cast<off_t>(length)) != 0) {
            return omerror(OmErrC_FileWrite, OMLOC, "Failed write of %s", d.m_partialFile.c_str());
        }
    }
    OmTextInStream in(text);
    const int r = read(in, true, skip_saved);
    if (r == OmErrC_okDelete) {
        if (!d.m_readOnly) {
            OM_PROPAGATE(om_delete_file(d.m_partialFile, false));
        }
        d.m_firstPartialWrite = true;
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
        }
        return OmErrC_ok;
    }
    OM_PROPAGATE(om_delete_file(file_name + ".bpu", false));
    return OmErrC_ok;
}
