// The database file layout: the writer of whole files and journal blocks, and
// the merging reader that takes a stream in that layout into the database.
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/numbertext.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omobjectindex.h"
#include "LibObject/object/omserialisationentry.h"
#include "LibObject/object/omsrlwritebuffer.h"
#include "LibObject/object/omtextinstream.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbtransaction.h"

#include <climits>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace
{
// The first line of a record text ("{Name"), as it stands.
std::string_view first_line(std::string_view text)
{
    const std::size_t end = text.find('\n');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// The class named on the first line of a record text ("{Name").
std::string record_class(std::string_view line)
{
    if (line.empty() || line[0] != OmSerialisationEntry::C_ClassStart) {
        return std::string();
    }
    std::string name(line.substr(1));
    om_elim_whitespace(name, true, true, true, true);
    return name;
}

// A record's text up to its first NUL byte, as a text read from a string
// ends there.
std::string_view up_to_nul(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Reads one record of the entry in place: a new object (out) or into an
// existing one (into). The stream is reused from record to record: setting
// one up costs more than reading a small record.
int read_record(const OmSerialisationEntry& entry, OmObject** out, OmObject* into, int version,
                OmTextInStream& in)
{
    const std::string_view text = up_to_nul(entry.block_text());
    in.reset(text, text.size() == entry.block_text().size() ? entry.block_ends() : nullptr);
    in.flags(std::ios_base::dec | std::ios_base::skipws);
    in.width(0);
    const int r = OmObject::read_class(in, out, into, version);
    if (r == OmErrC_okEndOfFile) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(r);
    return OmErrC_ok;
}
constexpr int C_MaxId = OmDatabase::C_MaxObjectId;

// True when the stream still holds text other than white space.
bool more_text(std::istream& in)
{
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r\n") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Where a new block of a journal starts: its empty closing line, the
// header lines, a tie to a save or the transaction it closes.
bool is_block_start(const OmSerialisationEntry& entry)
{
    switch (entry.get_entrytype()) {
    case OmSerialisationEntry::E_RawData:
        return entry.get_value().empty() || entry.get_value() == OmDatabase::C_DlmtDBIdentifier;
    case OmSerialisationEntry::E_TagValue:
        return entry.get_tag() == OmDatabase::C_DlmtTransaction ||
               entry.get_tag() == OmDatabase::C_DlmtVersion ||
               entry.get_tag() == OmDatabase::C_DlmtContinues;
    default:
        return false;
    }
}
} // namespace

// A whole file's records are taken as they come (a failed load keeps
// nothing); a journal's wait until their block is whole and every record of
// it has read, so that a replay that fails keeps whole blocks only.
class OmDatabase::RecordReader
{
public:
    RecordReader(OmDatabase& db, bool partial)
        : m_db(db), d(*db.impl), m_partial(partial), m_storeWasEmpty(d.m_object.size() == 0),
          m_bound(d.m_uniqueId), m_versionAtBlock(d.m_appFileVersion)
    {
        if (!partial) {
            // At most one object per entry: the store need not regrow.
            d.m_object.reserve(d.m_object.size() + db.get_nserentries());
        }
    }
    ~RecordReader() { discard(); }
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Reads the record of the entry; a skipped record is only counted.
    int take(const OmSerialisationEntry& entry, bool skip);
    int take_record(const OmSerialisationEntry& entry);
    // Applies the records read since the last commit.
    int commit();
    // Drops the records read since the last commit.
    void discard();
    bool have_record() const { return m_haveRecord; }
    const std::string& record() const { return m_record; }
    // Puts the id counter above every id in use.
    void raise_counter();

private:
    struct Pending {
        const OmSerialisationEntry* entry;
        OmDBObject* made;
        int version;
        bool database;
    };
    int apply(Pending& p);
    bool database_follows(const OmSerialisationEntry& after) const;

    OmDatabase& m_db;
    Impl& d;
    bool m_partial;
    bool m_storeWasEmpty;
    int m_bound;
    int m_versionAtBlock;
    int m_position = 0;
    bool m_seenDatabase = false;
    bool m_haveRecord = false;
    std::string m_record;
    std::vector<Pending> m_pending;
    // The stream is reused from record to record: setting one up costs more
    // than reading a small record.
    OmTextInStream m_in{std::string_view()};
    // Records come in long runs of one class: a first line like the one
    // checked before needs no look-up in the class index.
    std::string m_checkedLine;
    bool m_haveChecked = false;
    // The class of the last record that was cast to a stored object and is
    // not the database.
    const std::type_info* m_castType = nullptr;
};

int OmDatabase::RecordReader::take(const OmSerialisationEntry& entry, bool skip)
{
    ++m_position;
    if (skip) {
        return OmErrC_ok;
    }
    // The record a failed read stopped in, for the user's message: whatever
    // part of it failed, the record is named, whether the failure came back
    // or was thrown as the program's errors are.
    d.m_failedRecord = m_position;
    d.m_repeatedId = 0;
    const int r = take_record(entry);
    if (!isomwarn(r)) {
        d.m_failedRecord = 0;
    }
    return r;
}

int OmDatabase::RecordReader::take_record(const OmSerialisationEntry& entry)
{
    // Only stored classes are constructed from a file: a record naming any
    // other registered class is refused before anything is created.
    const std::string_view line = first_line(entry.block_text());
    if (!m_haveChecked || line != m_checkedLine) {
        const OmObjectIndexEntry* klass = omclassindex()->find_name(record_class(line));
        if (klass != nullptr && !klass->is_kind_of<OmDBObject>()) {
            return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to a OmDBObject.");
        }
        m_checkedLine.assign(line);
        m_haveChecked = true;
    }
    OmObject* made = nullptr;
    const int r = read_record(entry, &made, nullptr, d.m_appFileVersion, m_in);
    if (isomwarn(r)) {
        delete made;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // A file's records come in long runs of one class, and a cast that
    // fails searches the whole class tree: a record of the class cast last
    // takes that cast's answer.
    OmDBObject* object = nullptr;
    const OmDatabase* database = nullptr;
    if (made != nullptr && m_castType != nullptr && typeid(*made) == *m_castType) {
        object = static_cast<OmDBObject*>(made);
    } else {
        object = dynamic_cast<OmDBObject*>(made);
        if (object == nullptr) {
            delete made;
            return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to a OmDBObject.");
        }
        database = dynamic_cast<const OmDatabase*>(object);
        // The database record is rare and is cast every time.
        m_castType = database == nullptr ? &typeid(*made) : nullptr;
    }
    std::unique_ptr<OmDBObject> owned(object);
    // The class is named only in a message: not made for every record.
    const auto name = [line]() { return record_class(line); };
    // The database record is read in the end with the version it carries,
    // under whose tags its fields may read otherwise: it is checked as that
    // reading gives it.
    for (int version = d.m_appFileVersion, tries = 0;
         database != nullptr && database->impl->m_appFileVersion != version; ++tries) {
        if (tries == 2) {
            return omerror(OmErrC_FileInvalid, OMLOC,
                           "The %s record at position %d gives another file version each time "
                           "it is read; the file is damaged.",
                           name().c_str(), m_position);
        }
        version = database->impl->m_appFileVersion;
        OmObject* again = nullptr;
        const int read_again = read_record(entry, &again, nullptr, version, m_in);
        auto* database_again = dynamic_cast<OmDatabase*>(again);
        if (isomwarn(read_again) || database_again == nullptr) {
            delete again;
            if (isomwarn(read_again)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to a OmDBObject.");
        }
        owned.reset(database_again);
        object = database_again;
        database = database_again;
    }
    const int id = object->get_id();
    // A record that would take the database's place, or one the store could
    // not keep apart from others, is damage: reading on would lose data.
    if (database != nullptr && id != m_db.get_id()) {
        return omerror(OmErrC_FileInvalid, OMLOC,
                       "The %s record at position %d is a database record with the id %d; the "
                       "file is damaged.",
                       name().c_str(), m_position, id);
    }
    if (database == nullptr) {
        if (id == m_db.get_id()) {
            return omerror(OmErrC_FileInvalid, OMLOC,
                           "The %s record at position %d has the database's own id %d (or its "
                           "id is not a number); the file is damaged.",
                           name().c_str(), m_position, id);
        }
        if (id < 1) {
            return omerror(OmErrC_FileInvalid, OMLOC,
                           "The %s record at position %d has no valid id; the file is damaged.",
                           name().c_str(), m_position);
        }
        if (id > C_MaxId) {
            return omerror(OmErrC_FileInvalid, OMLOC,
                           "The %s record at position %d has the id %d, above the highest id "
                           "%d; the file is damaged.",
                           name().c_str(), m_position, id, C_MaxId);
        }
    }
    if (!m_partial) {
        // The database record gives the version the other records are read
        // with, so it comes first, once.
        if (database != nullptr && m_seenDatabase) {
            return omerror(OmErrC_FileInvalid, OMLOC,
                           "The file holds a second database record (position %d); it is "
                           "damaged.",
                           m_position);
        }
        if (database == nullptr && !m_seenDatabase) {
            if (!database_follows(entry)) {
                return omerror(OmErrC_NotADatabase, OMLOC,
                               "Could not locate database information in DB file.");
            }
            return omerror(OmErrC_FileInvalid, OMLOC,
                           "The %s record at position %d comes before the database record; the "
                           "file is damaged.",
                           name().c_str(), m_position);
        }
    }
    if (database != nullptr) {
        m_seenDatabase = true;
        // The following records are read with its version.
        d.m_appFileVersion = database->impl->m_appFileVersion;
    }
    Pending p{&entry, owned.release(), d.m_appFileVersion, database != nullptr};
    if (!m_partial) {
        return apply(p);
    }
    m_pending.push_back(p);
    return OmErrC_ok;
}

bool OmDatabase::RecordReader::database_follows(const OmSerialisationEntry& after) const
{
    bool past = false;
    for (int i = 0; i < m_db.get_nserentries(); ++i) {
        const OmSerialisationEntry* entry = m_db.get_serentry(i);
        if (entry == &after) {
            past = true;
            continue;
        }
        if (!past || entry->get_entrytype() != OmSerialisationEntry::E_IncludedClass) {
            continue;
        }
        const OmObjectIndexEntry* klass =
            omclassindex()->find_name(record_class(first_line(entry->block_text())));
        if (klass != nullptr && klass->has_probe() && klass->is_kind_of<OmDatabase>()) {
            return true;
        }
    }
    return false;
}

int OmDatabase::RecordReader::apply(Pending& p)
{
    std::unique_ptr<OmDBObject> made(p.made);
    p.made = nullptr;
    if (m_partial) {
        ++d.m_replayedRecords;
    }
    if (p.database) {
        // A later database record replaces an earlier one; it is read into
        // the database after all object records.
        m_record = p.entry->get_value();
        m_haveRecord = true;
        return OmErrC_ok;
    }
    const int id = made->get_id();
    OmDBObject* existing = d.m_object.get(id);
    if (existing == nullptr) {
        const int added = d.m_object.add(id, made.get());
        if (isomwarn(added)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        made.release();
    } else {
        if (!m_partial && m_storeWasEmpty) {
            // Either record may be the one whose id was changed: the user's
            // message weighs both.
            d.m_repeatedId = id;
            return omerror(OmErrC_FileInvalid, OMLOC,
                           "The %s record at position %d has the id %d, which the %s record "
                           "before it has already; the file is damaged.",
                           made->get_class_name().c_str(), m_position, id,
                           existing->get_class_name().c_str());
        }
        made.reset();
        OM_PROPAGATE(read_record(*p.entry, nullptr, existing, p.version, m_in));
    }
    if (id >= m_bound) {
        m_bound = id + 1;
    }
    return OmErrC_ok;
}

int OmDatabase::RecordReader::commit()
{
    int r = OmErrC_ok;
    for (Pending& p : m_pending) {
        if (r == OmErrC_ok) {
            r = apply(p);
        } else {
            delete p.made;
            p.made = nullptr;
        }
    }
    m_pending.clear();
    m_versionAtBlock = d.m_appFileVersion;
    return r;
}

void OmDatabase::RecordReader::discard()
{
    for (Pending& p : m_pending) {
        delete p.made;
    }
    if (!m_pending.empty()) {
        d.m_appFileVersion = m_versionAtBlock;
    }
    m_pending.clear();
}

void OmDatabase::RecordReader::raise_counter()
{
    // A counter read from the database record outside the range ids may
    // take is no counter; the ids in use give it.
    if (d.m_uniqueId < 1 || d.m_uniqueId > C_MaxId + 1) {
        d.m_uniqueId = 1;
    }
    if (m_bound > d.m_uniqueId) {
        d.m_uniqueId = m_bound;
    }
}

int OmDatabase::write(std::ostream& target, long since, bool header, const std::string& transaction,
                      int version) const
{
    const Impl& d = *impl;
    if (d.m_readOnly) {
        return omerror(OmErrC_DatabaseReadOnly, OMLOC, "This database was opened read-only.");
    }
    // Only the database that was upgraded drops the field lines its older
    // version wrote; other databases of the process keep theirs.
    OmPurgeUnhandled purge(target, d.m_purgeUnhandled || OmObject::get_purge_unhandled(target));
    // The whole text reaches the target in large pieces rather than a piece
    // per record.
    OmSrlWriteScope scope(target);
    const int r = write_records(scope.stream(), since, header, transaction, version);
    if (!scope.finish() && !isomwarn(r)) {
        return omerror(OmErrC_FileWrite, OMLOC, "Write operation failed.");
    }
    return r;
}

int OmDatabase::write_records(std::ostream& out, long since, bool header,
                              const std::string& transaction, int version) const
{
    const Impl& d = *impl;
    if (since == 0 || header) {
        if (version != -1 && version != d.m_databaseFileVersion) {
            return omerror(OmErrC_InvalidDatabaseVersion, OMLOC,
                           "You must use a since value of 0 if you are going to change the "
                           "database file version.");
        }
        OM_PROPAGATE(write_header(out));
    }
    if (since > 0 && !transaction.empty()) {
        d.m_appRelease = omapplication().get_release();
        std::string tag;
        OM_PROPAGATE(d.m_dbIndex.add_transaction(transaction, tag, d.m_appFileVersion));
        OM_PROPAGATE(OmSerialisationEntry::write_tagged_field(C_DlmtTransaction, tag, out));
    }
    if (since == 0 || has_changed_since(since)) {
        OM_PROPAGATE(write_own_record(out));
    }
    if (since > 0 && d.m_changed != nullptr && d.m_changedSince == since) {
        for (const OmDBObject* object : *d.m_changed) {
            OM_PROPAGATE(OmSerialisationEntry::write_tagged_class(C_ObjectStart, *object, out,
                                                                  d.m_appFileVersion));
        }
        return OmErrC_ok;
    }
    if (since == 0) {
        int next = 0;
        return write_objects(out, 0, write_cutoff(), nullptr, next);
    }
    for (int i = 0; i < d.m_object.size(); ++i) {
        const OmDBObject* object = d.m_object[i];
        if (since > 0 && !object->has_changed_since(since)) {
            continue;
        }
        OM_PROPAGATE(OmSerialisationEntry::write_tagged_class(C_ObjectStart, *object, out,
                                                              d.m_appFileVersion));
    }
    return OmErrC_ok;
}

int OmDatabase::write_header(std::ostream& out) const
{
    out << om_stream_out(C_DlmtDBIdentifier) << '\n';
    out.flush();
    return OmSerialisationEntry::write_tagged_field(
        C_DlmtVersion, std::to_string(impl->m_databaseFileVersion), out);
}

int OmDatabase::write_own_record(std::ostream& out) const
{
    return OmSerialisationEntry::write_tagged_class(C_ObjectStart, *this, out,
                                                    impl->m_appFileVersion);
}

OmDate OmDatabase::write_cutoff()
{
    return OmDateUtils::read_date("now +-1 Week", nullptr, nullptr);
}

int OmDatabase::write_objects(std::ostream& out, int from, const OmDate& cutoff,
                              const std::function<bool()>* stop, int& next) const
{
    const Impl& d = *impl;
    next = from;
    while (next < d.m_object.size()) {
        const OmDBObject* object = d.m_object[next++];
        // Deleted records are kept a week for the journal and the undo list.
        if (object->get_obj_state() == OmDBObject::E_StateDeleted &&
            object->get_modify_time() < cutoff) {
            continue;
        }
        OM_PROPAGATE(OmSerialisationEntry::write_tagged_class(C_ObjectStart, *object, out,
                                                              d.m_appFileVersion));
        if (stop != nullptr && (*stop)()) {
            break;
        }
    }
    return OmErrC_ok;
}

int OmDatabase::write_part(std::ostream& target, int from, const OmDate& cutoff,
                           const std::function<bool()>& stop, int& next, bool& whole) const
{
    const Impl& d = *impl;
    next = from;
    whole = false;
    if (d.m_readOnly) {
        return omerror(OmErrC_DatabaseReadOnly, OMLOC, "This database was opened read-only.");
    }
    // As in write: the same purge and the same buffering, part by part.
    OmPurgeUnhandled purge(target, d.m_purgeUnhandled || OmObject::get_purge_unhandled(target));
    OmSrlWriteScope scope(target);
    std::ostream& out = scope.stream();
    int r = OmErrC_ok;
    if (from < 0) {
        r = write_header(out);
        if (!isomwarn(r)) {
            r = write_own_record(out);
        }
        from = 0;
        next = 0;
    }
    if (!isomwarn(r)) {
        r = write_objects(out, from, cutoff, &stop, next);
        whole = !isomwarn(r) && next >= d.m_object.size();
    }
    if (!scope.finish() && !isomwarn(r)) {
        return omerror(OmErrC_FileWrite, OMLOC, "Write operation failed.");
    }
    return r;
}

int OmDatabase::read(std::istream& in, bool partial, bool skip_saved)
{
    impl->m_failedRecord = 0;
    impl->m_repeatedId = 0;
    std::string line;
    const bool got = static_cast<bool>(std::getline(in, line));
    om_elim_whitespace(line, false, true, false, true);
    if (!got || line != C_DlmtDBIdentifier) {
        if (partial) {
            return OmErrC_okDelete;
        }
        return omerror(OmErrC_NotADatabase, OMLOC,
                       "The file you are opening is not a database file.");
    }
    // The parsed entries live in the database's own list of kept lines; keep
    // the lines its record carried, in case no new record replaces them.
    const OmObject kept_record(*this);
    bool replaced = false;
    int r = OmErrC_ok;
    try {
        clear_unhandled_data();
        // The records stay views into the text while they are read.
        r = read_class_entries(in, false);
        if (!isomwarn(r)) {
            // A closing line outside any record ends the reading of entries:
            // whatever follows it would be dropped without a word.
            const bool cut = in.good() && more_text(in);
            r = read_entries(partial, skip_saved, cut, replaced);
        }
    } catch (const OmErrDetails&) {
        if (!replaced) {
            OmObject::operator=(kept_record);
        }
        OM_RETHROW();
    }
    if (!replaced) {
        OmObject::operator=(kept_record);
    }
    OM_PROPAGATE(r);
    return OmErrC_ok;
}

int OmDatabase::read_entries(bool partial, bool skip_saved, bool cut, bool& replaced)
{
    Impl& d = *impl;
    const int n = get_nserentries();
    int first = 0;
    bool skip = partial && skip_saved && d.m_dbIndex.get_last_save() >= 1;
    bool tied = false;
    if (partial && skip_saved) {
        // A journal that names the saved files it continues is replayed from
        // the last place that names the file as it is now; one that names
        // only others belongs to another version of the file.
        int tie = -1;
        bool any = false;
        for (int i = 0; i < n; ++i) {
            const OmSerialisationEntry* entry = get_serentry(i);
            if (entry->get_entrytype() == OmSerialisationEntry::E_TagValue &&
                entry->get_tag() == C_DlmtContinues) {
                any = true;
                if (!d.m_fileDigest.empty() && entry->get_value() == d.m_fileDigest) {
                    tie = i;
                }
            }
        }
        if (any && tie < 0) {
            return omwarning(OmErrC_CorruptPartial, OMLOC,
                             "The session journal continues another version of the file: the "
                             "file was saved or replaced after the journal's last block.");
        }
        if (!any && d.m_journalUntied) {
            return omwarning(OmErrC_CorruptPartial, OMLOC,
                             "The session journal may hold changes older than the file: its "
                             "operations were numbered anew, or the file was written after it.");
        }
        if (any) {
            first = tie + 1;
            skip = false;
            tied = true;
        }
    }
    RecordReader reader(*this, partial);
    int failure = OmErrC_ok;
    for (int i = first; i < n && failure == OmErrC_ok; ++i) {
        const OmSerialisationEntry* entry = get_serentry(i);
        if (partial && is_block_start(*entry)) {
            failure = reader.commit();
            if (failure != OmErrC_ok) {
                break;
            }
        }
        if (entry->get_entrytype() == OmSerialisationEntry::E_TagValue) {
            if (entry->get_tag() == C_DlmtVersion) {
                // The leading integer, as files have always been read. A
                // version this reader refuses is not taken: the database
                // keeps the version of what it holds.
                const int version =
                    static_cast<int>(om_read_integer(entry->get_value(), INT_MIN, INT_MAX));
                if (version != C_LatestFileVersion) {
                    failure = omerror(OmErrC_InvalidDatabaseVersion, OMLOC,
                                      "Does not handle database version %d (max version handled "
                                      "is %d)",
                                      version, C_LatestFileVersion);
                    break;
                }
                d.m_databaseFileVersion = version;
            } else if (entry->get_tag() == C_DlmtTransaction && partial) {
                const int number = OmDBTransaction::read_transaction_tag(entry->get_value());
                if (d.m_dbIndex.get_status(number) != 0) {
                    skip = true;
                } else {
                    // Past the tie, every block in force is newer than the file.
                    skip = !tied && skip_saved && number < d.m_dbIndex.get_last_save();
                }
            }
            continue;
        }
        if (entry->get_entrytype() != OmSerialisationEntry::E_IncludedClass ||
            entry->get_tag().compare(0, C_ObjectStart.size(), C_ObjectStart) != 0) {
            continue;
        }
        failure = reader.take(*entry, skip);
    }
    if (failure == OmErrC_ok && partial) {
        if (cut) {
            // The records after the last whole block up to the stray line
            // are not a whole block.
            reader.discard();
        } else {
            failure = reader.commit();
        }
    }
    if (failure == OmErrC_ok && cut) {
        failure = omerror(OmErrC_FileInvalid, OMLOC,
                          "A closing line \"}\" outside any record ends the data early: what "
                          "follows it would be lost, so the file is treated as damaged.");
    }
    reader.discard();
    // A read that stops part-way keeps what it applied (a journal: its whole
    // blocks), and the id counter lies above every id in use either way.
    const bool keep = d.m_keepRecords && reader.have_record() && (partial || failure == OmErrC_ok);
    if (reader.have_record() && (partial || failure == OmErrC_ok) && !keep) {
        replaced = true;
        const int r = object_from_string(reader.record(), d.m_appFileVersion);
        if (failure == OmErrC_ok && isomwarn(r)) {
            failure = r;
        }
    }
    reader.raise_counter();
    if (keep) {
        d.m_keptRecords.push_back({reader.record(), d.m_appFileVersion, d.m_uniqueId});
    }
    if (failure != OmErrC_ok) {
        return failure;
    }
    if (!reader.have_record() && !partial) {
        return omerror(OmErrC_NotADatabase, OMLOC,
                       "Could not locate database information in DB file.");
    }
    if (!d.m_deferResolve) {
        OM_PROPAGATE(resolve_containers());
    }
    return OmErrC_ok;
}
