// The files a save leaves when it is stopped part-way: the new text under
// ".new" and a second name ".old" for the file it replaces. Where it is plain
// how far the save had come, the load finishes or drops it without asking;
// only when it is not does the load stop and leave the choice to the user.
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/textstr/omtextsink.h"
#include "LibObject/object/omtextinstream.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"
#include "omdbjournalscan.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

const std::string OmDatabase::Impl::C_KeptExtension = ".kept";

namespace
{
struct Leftover {
    std::string name;
    bool exists = false;
    std::string text;
    std::string digest;
};

Leftover look_at(const std::string& name)
{
    Leftover f;
    f.name = name;
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        return f;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    f.exists = true;
    f.text = whole.str();
    f.digest = OmDBJournalScan::digest(f.text);
    return f;
}

// What a file that holds nothing may still hold.
const char* const C_Blanks = " \t\r\n";

// The position of the last tie to the digest; -1 when there is none.
int last_tie(const std::vector<std::string>& ties, const std::string& digest)
{
    for (int i = static_cast<int>(ties.size()) - 1; i >= 0; --i) {
        if (ties[static_cast<std::size_t>(i)] == digest) {
            return i;
        }
    }
    return -1;
}

// True when the journal named the text with the first digest before the one
// with the second: the second was saved over the first, in the same session.
bool earlier_tie(const std::vector<std::string>& ties, const std::string& digest,
                 const std::string& later)
{
    const int at = last_tie(ties, digest);
    return at >= 0 && at < last_tie(ties, later);
}

// The records of a database file's text, each by what names it (the first,
// the database's own, by ""; the others by their class line and id line),
// as the set of their lines. A text cut short gives its complete lines.
using KeptRecords = std::unordered_map<std::string, std::unordered_set<std::string>>;

// The tag and value of a field line "!tag!value"; false for other lines.
bool field_of(std::string_view line, std::string_view& tag, std::string_view& value)
{
    if (line.size() < 2 || line[0] != '!') {
        return false;
    }
    const std::size_t end = line.find('!', 1);
    if (end == std::string_view::npos) {
        return false;
    }
    tag = line.substr(1, end - 1);
    value = line.substr(end + 1);
    return true;
}

// The field's own part of a tag, after the object's prefix ("DB+I": "I").
std::string_view own_tag(std::string_view tag)
{
    const std::size_t plus = tag.rfind('+');
    return plus == std::string_view::npos ? tag : tag.substr(plus + 1);
}

bool is_id_value(std::string_view value)
{
    std::size_t k = !value.empty() && value[0] == '-' ? 1 : 0;
    if (k >= value.size()) {
        return false;
    }
    for (; k < value.size(); ++k) {
        if (value[k] < '0' || value[k] > '9') {
            return false;
        }
    }
    return true;
}

struct KeptRecord {
    std::string key;
    std::vector<std::string> lines;
    bool deleted = false;
};

std::vector<KeptRecord> kept_record_list(const std::string& text)
{
    std::vector<KeptRecord> records;
    // A last line without its line feed was cut.
    const std::size_t whole =
        text.empty() || text.back() == '\n' ? text.size() : text.rfind('\n') + 1;
    int depth = 0;
    bool first = true;
    bool open = false;
    // The depth of a block of shared-copy links in the database's record,
    // whose times each save stamps; 0 outside one.
    int links = 0;
    std::string_view pending_tag;
    KeptRecord current;
    std::size_t pos = 0;
    while (pos < whole) {
        const std::size_t end = text.find('\n', pos);
        const std::string_view line(text.data() + pos,
                                    (end == std::string::npos ? whole : end) - pos);
        pos = end == std::string::npos ? whole : end + 1;
        if (!line.empty() && line[0] == '@') {
            pending_tag = line.substr(1);
            if (depth > 0 && links == 0) {
                current.lines.emplace_back(line);
            }
            continue;
        }
        if (!line.empty() && line[0] == '{') {
            ++depth;
            if (depth == 1) {
                open = true;
                current = KeptRecord();
                current.key = first ? std::string() : std::string(line);
                current.lines.emplace_back(line);
            } else {
                if (first && links == 0 && pending_tag == "External") {
                    links = depth;
                }
                if (links == 0) {
                    current.lines.emplace_back(line);
                }
            }
            continue;
        }
        if (line == "}") {
            if (depth == links) {
                links = 0;
            } else if (depth >= 1 && links == 0) {
                current.lines.emplace_back(line);
            }
            if (--depth <= 0) {
                depth = 0;
                if (open) {
                    records.push_back(std::move(current));
                    current = KeptRecord();
                }
                open = false;
                first = false;
            }
            continue;
        }
        if (depth == 0 || links != 0) {
            continue;
        }
        std::string_view tag;
        std::string_view value;
        const bool field = field_of(line, tag, value);
        if (depth == 1 && field) {
            const std::string_view own = own_tag(tag);
            if (first && (tag == "WriteTime" || tag == "WriteHost" || tag == "UnID" ||
                          tag == "MT" || tag == "AppRelease")) {
                // What each save stamps in the database's own record.
                continue;
            }
            if (!first && own == "I" && is_id_value(value) &&
                current.key.find('\n') == std::string::npos) {
                current.key += "\n" + std::string(line);
            }
            if (own == "S" && value == "D") {
                current.deleted = true;
            }
        }
        current.lines.emplace_back(line);
    }
    if (open) {
        records.push_back(std::move(current));
    }
    return records;
}

KeptRecords kept_records(const std::string& text)
{
    KeptRecords records;
    for (KeptRecord& r : kept_record_list(text)) {
        std::unordered_set<std::string>& lines = records[r.key];
        for (std::string& line : r.lines) {
            lines.insert(std::move(line));
        }
    }
    return records;
}

// True when everything the text holds is in the open records: each of its
// records, but those of deleted objects, has its every line there.
bool holds_nothing_new(const std::string& text, const KeptRecords& open)
{
    for (const KeptRecord& r : kept_record_list(text)) {
        if (r.deleted || (!r.key.empty() && r.key.find('\n') == std::string::npos)) {
            // A deletion holds no work; a record cut before its id names none.
            continue;
        }
        const auto it = open.find(r.key);
        if (it == open.end()) {
            return false;
        }
        for (const std::string& line : r.lines) {
            if (it->second.count(line) == 0) {
                return false;
            }
        }
    }
    return true;
}
} // namespace

bool OmDatabase::Impl::holds_nothing(const std::string& name)
{
    const Leftover f = look_at(name);
    return f.exists && f.text.find_first_not_of(C_Blanks) == std::string::npos;
}

bool OmDatabase::Impl::reads_whole(const OmDatabase& db, const std::string& text) const
{
    std::unique_ptr<OmDatabase> check(db.create_verification_db(m_appType));
    OmTextInStream in(text);
    int r = OmErrC_ok;
    try {
        r = check->read(in, false, false);
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
    }
    if (isomwarn(r)) {
        get_omerror()->clear_last_error();
        return false;
    }
    return true;
}

int OmDatabase::Impl::drop_leftover(const std::string& name, const std::string& same_as,
                                    const std::string& file, bool superseded)
{
    Leftover f = look_at(name);
    // A copy of what stays in place holds nothing of its own.
    if (!same_as.empty() && f.digest == same_as) {
        return om_delete_file(name, false);
    }
    // Out of the load's way now, under a name of its own; whether it is
    // kept is settled once the file and its journal are read.
    const std::string kept = aside_name(name, C_KeptExtension);
    OM_PROPAGATE(OmDBFileIO::rename(name, kept));
    OmDBFileIO::sync_dir(kept);
    m_keptPending.push_back({name, kept, file, std::move(f.text), superseded});
    return OmErrC_ok;
}

int OmDatabase::Impl::recover_leftovers(const OmDatabase& db)
{
    std::string file;
    OM_PROPAGATE(save_target(m_completeFile, file));
    const std::string new_name = file + C_NewExtension;
    const std::string old_name = file + C_OldExtension;
    // A copy to the file's name (a restore, a Save As) is made whole beside
    // it first; one that could neither take the name nor be removed is a
    // copy of a file still in place, and the file itself was not changed.
    const std::string part_made = file + ".copy";
    if (om_file_exists(part_made)) {
        OM_PROPAGATE(om_delete_file(part_made, false));
        m_loadNote += (m_loadNote.empty() ? "" : "\n") + part_made + " was left by a copy to " +
                      file + " that was stopped before it was in place; it was removed.";
    }
    // So are those of its side files (a Save As to this name copies them).
    for (const std::string& side : {m_partialFile, m_indexFile}) {
        if (!side.empty() && om_file_exists(side + ".copy")) {
            OM_PROPAGATE(om_delete_file(side + ".copy", false));
        }
    }
    if (!om_file_exists(new_name) && !om_file_exists(old_name)) {
        return OmErrC_ok;
    }
    Leftover fresh = look_at(new_name);
    Leftover old = look_at(old_name);
    const Leftover current = look_at(file);
    // Empty copies hold nothing to keep or to choose between: they go, and
    // the user is told, so that they never stand in the file's way.
    for (Leftover* f : {&fresh, &old}) {
        if (!f->exists || f->text.find_first_not_of(C_Blanks) != std::string::npos) {
            continue;
        }
        OM_PROPAGATE(om_delete_file(f->name, false));
        m_loadNote += (m_loadNote.empty() ? "" : "\n") + f->name +
                      " was left empty by a save that was stopped; it held nothing and was "
                      "removed.";
        f->exists = false;
        f->text.clear();
        f->digest.clear();
    }
    if (!fresh.exists && !old.exists) {
        return OmErrC_ok;
    }
    // The journal names the text of each save before the save puts it in
    // place: a ".new" it names after the file in place is a save whose text
    // was written whole.
    std::vector<std::string> ties;
    if (!m_partialFile.empty() && om_file_exists(m_partialFile)) {
        const Leftover journal = look_at(m_partialFile);
        ties = OmDBJournalScan(journal.text).ties();
    }
    const bool fresh_tied =
        fresh.exists && last_tie(ties, fresh.digest) > last_tie(ties, current.digest);

    if (!current.exists) {
        // Saves move the file away only once the new text is whole.
        const Leftover* take = nullptr;
        if (fresh.exists && (fresh_tied || reads_whole(db, fresh.text))) {
            take = &fresh;
        } else if (old.exists && reads_whole(db, old.text)) {
            take = &old;
        }
        if (take == nullptr) {
            const std::string& name = fresh.exists ? new_name : old_name;
            return omerror(OmErrC_Intermediate, OMLOC, "File %s exists with main database.",
                           name.c_str());
        }
        OM_PROPAGATE(OmDBFileIO::rename(take->name, file));
        OmDBFileIO::sync_dir(file);
        m_restoredFrom = take->name;
        m_loadNote += (m_loadNote.empty() ? "" : "\n") + file +
                      " was not found, but a save that was stopped had written it whole as " +
                      take->name + ".\nThe file was restored from that copy.";
        const Leftover& other = take == &fresh ? old : fresh;
        if (other.exists) {
            OM_PROPAGATE(drop_leftover(other.name, take->digest, file,
                                       earlier_tie(ties, other.digest, take->digest)));
        }
        return OmErrC_ok;
    }
    if (fresh_tied) {
        // The save had its text in full: it takes the file's place now, and
        // the file it replaces goes as the save would have let it go.
        OM_PROPAGATE(OmDBFileIO::rename(new_name, file));
        OmDBFileIO::sync_dir(file);
        if (old.exists) {
            OM_PROPAGATE(drop_leftover(old_name, current.digest, file,
                                       earlier_tie(ties, old.digest, fresh.digest)));
        }
        return OmErrC_ok;
    }
    // Otherwise the file in place stands: the session journal holds what the
    // save was to put in it. A file in place that does not read leaves the
    // choice to the user.
    if (!reads_whole(db, current.text)) {
        const std::string& name = fresh.exists ? new_name : old_name;
        return omerror(OmErrC_Intermediate, OMLOC, "File %s exists with main database.",
                       name.c_str());
    }
    if (fresh.exists) {
        OM_PROPAGATE(drop_leftover(new_name, current.digest, file,
                                   earlier_tie(ties, fresh.digest, current.digest)));
    }
    if (old.exists) {
        OM_PROPAGATE(drop_leftover(old_name, current.digest, file,
                                   earlier_tie(ties, old.digest, current.digest)));
    }
    return OmErrC_ok;
}

int OmDatabase::Impl::settle_kept(const OmDatabase& db)
{
    if (m_keptPending.empty()) {
        return OmErrC_ok;
    }
    const std::vector<KeptCopy> pending = std::move(m_keptPending);
    m_keptPending.clear();
    // What the file opened with, its journal replayed: every copy is held
    // against it.
    std::string text;
    {
        OmTextSink sink(text);
        std::ostream out(&sink);
        OM_PROPAGATE(db.write(out, 0, false, "", -1));
    }
    const KeptRecords open = kept_records(text);
    text = std::string();
    const auto note = [this](const std::string& line) {
        // A sentence a line: the box keeps the breaks and wraps the rest.
        m_loadNote += (m_loadNote.empty() ? "" : "\n") + line;
    };
    std::vector<std::string> made;
    for (const KeptCopy& p : pending) {
        made.push_back(p.kept);
    }
    for (const KeptCopy& p : pending) {
        if (p.superseded || holds_nothing_new(p.text, open)) {
            OM_PROPAGATE(om_delete_file(p.kept, false));
            note(p.source + " was left by a save that was stopped.\n" + p.file +
                 (p.superseded ? " is a later save of it" : " opened with all it holds") +
                 ", so it was removed.");
            continue;
        }
        // One copy a name, unless each holds something: an earlier stopped
        // save's copy goes only when the open holds all of it.
        bool replaced = false;
        std::vector<std::string> also;
        const std::string first = p.source + C_KeptExtension;
        std::string earlier = first;
        for (int n = 1; om_file_exists(earlier); ++n) {
            if (std::find(made.begin(), made.end(), earlier) == made.end()) {
                if (holds_nothing_new(look_at(earlier).text, open)) {
                    OM_PROPAGATE(om_delete_file(earlier, false));
                    replaced = true;
                } else {
                    also.push_back(earlier);
                }
            }
            earlier = first + std::to_string(n);
        }
        std::string kept = p.kept;
        if (kept != first && !om_file_exists(first)) {
            OM_PROPAGATE(OmDBFileIO::rename(kept, first));
            OmDBFileIO::sync_dir(first);
            kept = first;
        }
        std::string told = p.source + " was left by a save that was stopped.\n" + p.file +
                           " opened without it.\nThe copy was kept as " + kept + ".";
        if (!reads_whole(db, p.text)) {
            told += "\nIt is cut short, as the save was stopped while writing it: it does not "
                    "open as a file, but what it holds can be read in it as text.";
        }
        if (replaced) {
            told += "\nIt replaces the copy an earlier stopped save left.";
        }
        for (const std::string& other : also) {
            told += "\nThe copy " + other + " an earlier stopped save left holds changes " +
                    p.file + " opened without too; it was kept.";
        }
        note(told);
    }
    return OmErrC_ok;
}
