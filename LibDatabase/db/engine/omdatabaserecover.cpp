// The files a save leaves when it is stopped part-way: the new text under
// ".new" and a second name ".old" for the file it replaces. Where it is plain
// how far the save had come, the load finishes or drops it without asking;
// only when it is not does the load stop and leave the choice to the user.
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibObject/object/omtextinstream.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"
#include "omdbjournalscan.h"

#include <fstream>
#include <memory>
#include <sstream>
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

int OmDatabase::Impl::drop_leftover(const OmDatabase& db, const std::string& name,
                                    const std::string& same_as, const std::string& file)
{
    // A copy of what stays in place holds nothing of its own.
    if (!same_as.empty() && look_at(name).digest == same_as) {
        return om_delete_file(name, false);
    }
    // One copy a name: the copy an earlier stopped save left is a whole
    // file of an older state, and the newer one takes its place. What does
    // not read whole may be all that is left of a file that went missing,
    // and is never replaced.
    std::string kept = name + C_KeptExtension;
    const Leftover earlier = look_at(kept);
    const bool replaced = earlier.exists && reads_whole(db, earlier.text);
    if (earlier.exists && !replaced) {
        kept = aside_name(name, C_KeptExtension);
    }
    OM_PROPAGATE(OmDBFileIO::rename(name, kept));
    OmDBFileIO::sync_dir(kept);
    // A sentence a line: the box keeps the breaks and wraps the rest.
    m_loadNote += (m_loadNote.empty() ? "" : "\n") + name +
                  " was left by a save that was stopped.\n" + file +
                  " opened without it.\nThe copy was kept as " + kept + "." +
                  (replaced ? "\nIt replaces the copy an earlier stopped save left." : "");
    return OmErrC_ok;
}

int OmDatabase::Impl::recover_leftovers(const OmDatabase& db)
{
    std::string file;
    OM_PROPAGATE(save_target(m_completeFile, file));
    const std::string new_name = file + C_NewExtension;
    const std::string old_name = file + C_OldExtension;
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
            OM_PROPAGATE(drop_leftover(db, other.name, take->digest, file));
        }
        return OmErrC_ok;
    }
    if (fresh_tied) {
        // The save had its text in full: it takes the file's place now, and
        // the file it replaces goes as the save would have let it go.
        OM_PROPAGATE(OmDBFileIO::rename(new_name, file));
        OmDBFileIO::sync_dir(file);
        if (old.exists) {
            OM_PROPAGATE(drop_leftover(db, old_name, current.digest, file));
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
        OM_PROPAGATE(drop_leftover(db, new_name, current.digest, file));
    }
    if (old.exists) {
        OM_PROPAGATE(drop_leftover(db, old_name, current.digest, file));
    }
    return OmErrC_ok;
}
