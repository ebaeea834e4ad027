/*
 * Keeps an undo history as a list in which a transaction's id is its position, and mirrors it in a
 * side file that is only appended to. add_transaction(), undo() and redo() change statuses and
 * write a full new record for what they changed, through write_transaction(); mark_save() records
 * the save point through write_index(). Both end in append_record(). load() reads the records in
 * file order and rebuilds the list from them. initialise() has to supply the file name first:
 * without one the writes succeed without doing anything and the history lives in memory alone.
 */
#include "omdbindex.h"
#include "omdbfileio.h"

#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibObject/object/omserialisationentry.h"
#include "LibObject/object/omsrlvalue.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

// These prefixes are part of the file format: load() tells the two kinds of record apart by them
// and skips entries with other tags, so changing one would make the records in existing files go
// unnoticed.
const std::string OmDBIndex::C_TransactionStart = "T:";
const std::string OmDBIndex::C_IndexStart = "I:";

namespace
{
// A text shorter than the prefix compares as different, so no length check is needed.
bool starts_with(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

OmDBIndex::OmDBIndex()
{
    set_defaults(false);
}

OmDBIndex::OmDBIndex(const OmDBIndex& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmDBIndex& OmDBIndex::operator=(const OmDBIndex& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_fileName = other.m_fileName;
        m_transaction.clear();
        // The transactions are copied one by one, so the two indexes share no objects and a status
        // changed in one does not show in the other.
        for (const OmDBTransaction* t : other.m_transaction) {
            m_transaction.push_back(new OmDBTransaction(*t));
        }
        m_lastSave = other.m_lastSave;
    }
    return *this;
}

OmDBIndex::~OmDBIndex() = default;

bool OmDBIndex::operator==(const OmDBIndex& other) const
{
    if (!OmObject::operator==(other) || m_fileName != other.m_fileName ||
        m_transaction.size() != other.m_transaction.size() || m_lastSave != other.m_lastSave) {
        return false;
    }
    for (int i = 0; i < m_transaction.size(); ++i) {
        if (!(*m_transaction[i] == *other.m_transaction[i])) {
            return false;
        }
    }
    return true;
}

// The full flag only decides whether the base class is reset as well; the index's own fields are
// reset either way.
void OmDBIndex::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    m_fileName.clear();
    m_transaction.clear();
    // -1 means that no save was recorded, which differs from 0, a save made before the first
    // transaction.
    m_lastSave = -1;
    m_fileVersion = 0;
    register_omobject();
}

std::ostream& OmDBIndex::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBIndex", os, indent);
    d.add("m_fileName", om_filename(m_fileName));
    for (int i = 0; i < m_transaction.size(); ++i) {
        d.write_heading("m_transaction", i);
        m_transaction[i]->dump(os, indent + 1);
    }
    d.add("m_lastSave", m_lastSave);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

// Only the save point and the base class go into an index record. The transactions have records of
// their own, so marking a save stays short however long the history is.
int OmDBIndex::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlValue<int> lastSave(m_lastSave);
    OM_PROPAGATE(serialise_value(in, out, tag, "lastSave", lastSave));
    OM_PROPAGATE(OmObject::serialise(in, out, tag, version));
    return OmErrC_ok;
}

void OmDBIndex::register_omobject()
{
    register_objectname<OmDBIndex>("OmDBIndex");
}

int OmDBIndex::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDBIndex>(out, from, "OmDBIndex");
}

// Only remembers the name; load() has to be called to read what the file holds.
int OmDBIndex::initialise(const std::string& file_name)
{
    m_fileName = file_name;
    return OmErrC_ok;
}

bool OmDBIndex::can_undo() const
{
    for (const OmDBTransaction* t : m_transaction) {
        if (t->get_status() == OmDBTransaction::E_Done) {
            return true;
        }
    }
    return false;
}

bool OmDBIndex::can_redo() const
{
    for (const OmDBTransaction* t : m_transaction) {
        if (t->get_status() == OmDBTransaction::E_Undone) {
            return true;
        }
    }
    return false;
}

// Searches from the newest end, as undo() does, so the name returned is that of the operation
// undo() would take next.
std::string OmDBIndex::get_undo_operation() const
{
    for (int i = m_transaction.size() - 1; i >= 0; --i) {
        if (m_transaction[i]->get_status() == OmDBTransaction::E_Done) {
            return m_transaction[i]->get_operation();
        }
    }
    return std::string();
}

// Searches from the oldest end to match redo(), which takes the lowest undone id first.
std::string OmDBIndex::get_redo_operation() const
{
    for (const OmDBTransaction* t : m_transaction) {
        if (t->get_status() == OmDBTransaction::E_Undone) {
            return t->get_operation();
        }
    }
    return std::string();
}

int OmDBIndex::get_status(int id) const
{
    // An id the index does not know is reported as done rather than as an error; get_transaction()
    // returns null for it, which tells the two cases apart.
    if (id < 0 || id >= m_transaction.size()) {
        return OmDBTransaction::E_Done;
    }
    return m_transaction[id]->get_status();
}

const OmDBTransaction* OmDBIndex::get_transaction(int id) const
{
    if (id < 0 || id >= m_transaction.size()) {
        return nullptr;
    }
    return m_transaction[id];
}

int OmDBIndex::add_transaction(const std::string& operation, std::string& tag, int version)
{
    m_fileVersion = version;
    auto t = std::make_unique<OmDBTransaction>(size(), operation);
    // The record goes to the file before the id counts: a failed write
    // leaves no id in use, so the next operation takes the same one and the
    // file's ids stay without a gap.
    OM_PROPAGATE(write_transaction(*t));
    tag = t->write_tag();
    OM_PROPAGATE(m_transaction.push_back(t.release()));
    // A new operation ends the chance to redo. With 0 done and 1 and 2 undone, the new one gets id
    // 3, and 1 and 2 become discarded, each with a record so that a later load() agrees. Discarded
    // ids keep their places because ids are positions.
    for (OmDBTransaction* old : m_transaction) {
        if (old->get_status() == OmDBTransaction::E_Undone) {
            old->set_status(OmDBTransaction::E_Discarded);
            OM_PROPAGATE(write_transaction(*old));
        }
    }
    return OmErrC_ok;
}

// Changes and records the status only. With 0, 1 and 2 done, two calls mark 2 and then 1 as
// undone; redo() then starts at 1, restoring the original order. Nothing left to undo is not an
// error.
int OmDBIndex::undo()
{
    for (int i = m_transaction.size() - 1; i >= 0; --i) {
        OmDBTransaction* t = m_transaction[i];
        if (t->get_status() == OmDBTransaction::E_Done) {
            t->set_status(OmDBTransaction::E_Undone);
            return write_transaction(*t);
        }
    }
    return OmErrC_ok;
}

int OmDBIndex::redo()
{
    for (OmDBTransaction* t : m_transaction) {
        if (t->get_status() == OmDBTransaction::E_Undone) {
            t->set_status(OmDBTransaction::E_Done);
            return write_transaction(*t);
        }
    }
    return OmErrC_ok;
}

int OmDBIndex::mark_save()
{
    // The save point is a count, not the id of the last transaction: after ids 0 to 2 it is 3, the
    // id the next operation will get.
    m_lastSave = size();
    return write_index();
}

int OmDBIndex::append_record(const std::string& tag, const OmObject& record)
{
    // The record is built in memory first, so a failure to serialise it leaves the file untouched
    // and the append gets it as one piece.
    std::ostringstream text;
    OM_PROPAGATE(OmSerialisationEntry::write_tagged_class(tag, record, text, m_fileVersion));
    // A failed write is taken back, so the file keeps only whole records.
    const int failure = OmDBFileIO::append(m_fileName, text.str(), false);
    if (failure < 0) {
        return OmDBFileIO::io_failure(OmErrC_FileCreate, OMLOC,
                                      "Could not create the file %s (error %d - %s)",
                                      m_fileName.c_str(), -failure, std::strerror(-failure));
    }
    if (failure > 0) {
        return OmDBFileIO::io_failure(OmErrC_FileWrite, OMLOC, "Failed write of %s (error %d - %s)",
                                      m_fileName.c_str(), failure, std::strerror(failure));
    }
    return OmErrC_ok;
}

int OmDBIndex::write_transaction(const OmDBTransaction& transaction)
{
    if (m_fileName.empty()) {
        return OmErrC_ok;
    }
    // The folder has to exist before the append can create the file in it.
    OM_PROPAGATE(om_create_dir(om_dirname(m_fileName), true));
    OM_PROPAGATE(append_record(C_TransactionStart, transaction));
    return OmErrC_ok;
}

int OmDBIndex::write_index()
{
    if (m_fileName.empty()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(append_record(C_IndexStart, *this));
    return OmErrC_ok;
}

int OmDBIndex::load()
{
    // A missing file is no error: there is nothing to replay, and what is in memory stays as it
    // was.
    if (m_fileName.empty() || !om_file_exists(m_fileName)) {
        return OmErrC_ok;
    }
    m_transaction.clear();
    m_lastSave = -1;
    std::ifstream file(m_fileName, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        return omreport_user(OmErrC_FileRead, OmErrSev_Error, OMLOC, "Could not read the file %s",
                             m_fileName.c_str());
    }
    OmObject entries;
    OM_PROPAGATE(entries.read_class_entries(file));
    file.close();

    // The records are counted before any is applied, because the limit on ids below needs the
    // total. Status changes count too: two operations and one undo make three records.
    const int n = entries.get_nserentries();
    int records = 0;
    for (int i = 0; i < n; ++i) {
        const OmSerialisationEntry* e = entries.get_serentry(i);
        if (e->get_entrytype() == OmSerialisationEntry::E_IncludedClass &&
            starts_with(e->get_tag(), C_TransactionStart)) {
            ++records;
        }
    }
    for (int i = 0; i < n; ++i) {
        const OmSerialisationEntry* e = entries.get_serentry(i);
        if (e->get_entrytype() != OmSerialisationEntry::E_IncludedClass) {
            continue;
        }
        const bool isTransaction = starts_with(e->get_tag(), C_TransactionStart);
        const bool isIndex = starts_with(e->get_tag(), C_IndexStart);
        if (!isTransaction && !isIndex) {
            continue;
        }
        OmObject* raw = nullptr;
        // Owned at once: a record that fails to read may still hand back
        // the object it had made.
        const int read = OmObject::object_from_string(e->get_value(), raw, m_fileVersion);
        std::unique_ptr<OmObject> object(raw);
        OM_PROPAGATE(read);
        if (!object) {
            continue;
        }
        if (isTransaction) {
            auto* t = dynamic_cast<OmDBTransaction*>(object.get());
            if (t == nullptr) {
                return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to a OmDBTransaction.");
            }
            const int id = t->get_id();
            // A negative id has no place in the list and must not reach the indexing below.
            if (id < 0) {
                continue;
            }
            // Every id the index wrote has a record of its own, but an earlier
            // build let a failed write leave an id without one. A few such
            // gaps are taken as operations that can be neither undone nor
            // redone; an id far past the records means a damaged file.
            if (id >= records + C_MaxGaps) {
                return omreport_user(OmErrC_FileInvalid, OmErrSev_Error, OMLOC,
                                     "The undo index %s is damaged: transaction %d has no place.",
                                     m_fileName.c_str(), id);
            }
            // Fills the missing places so that id and position stay equal: with two transactions
            // loaded and a record for id 4, discarded entries 2 and 3 are added first.
            while (id > size()) {
                auto* gap = new OmDBTransaction(size(), std::string());
                gap->set_status(OmDBTransaction::E_Discarded);
                m_transaction.push_back(gap);
            }
            // A new id hands its object over to the list, so the unique_ptr must let go of it
            // first. A known id is overwritten in place instead, which is how a later undo or redo
            // record takes effect, and the object read is then freed.
            if (id == size()) {
                object.release();
                m_transaction.push_back(t);
            } else {
                *m_transaction[id] = *t;
            }
        } else {
            auto* index = dynamic_cast<OmDBIndex*>(object.get());
            if (index == nullptr) {
                return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to a OmDBIndex.");
            }
            // Only the save point is taken from the object read; each later index record replaces
            // the value of the one before.
            m_lastSave = index->get_last_save();
        }
    }
    return OmErrC_ok;
}

// Clears the memory only: the file and its name are kept, so load() would bring the recorded
// history back.
int OmDBIndex::reset()
{
    m_transaction.clear();
    m_lastSave = -1;
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmDBIndex& index)
{
    return index.dump(os, 0);
}
