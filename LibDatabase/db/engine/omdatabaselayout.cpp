// The database file layout: the writer of whole files and journal blocks, and
// the merging reader that takes a stream in that layout into the database.
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/numbertext.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omobjectindex.h"
#include "LibObject/object/omserialisationentry.h"
#include "LibObject/object/omtextinstream.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbtransaction.h"

#include <climits>
#include <istream>
#include <ostream>
#include <string_view>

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
} // namespace

int OmDatabase::write(std::ostream& out, long since, bool header, const std::string& transaction,
                      int version) const
{
    const Impl& d = *impl;
    if (d.m_readOnly) {
        return omerror(OmErrC_DatabaseReadOnly, OMLOC, "This database was opened read-only.");
    }
    // Only the database that was upgraded drops the field lines its older
    // version wrote; other databases of the process keep theirs.
    OmPurgeUnhandled purge(out, d.m_purgeUnhandled || OmObject::get_purge_unhandled(out));
    if (since == 0 || header) {
        if (version != -1 && version != d.m_databaseFileVersion) {
            return omerror(OmErrC_InvalidDatabaseVersion, OMLOC,
                           "You must use a since value of 0 if you are going to change the "
                           "database file version.");
        }
        out << om_stream_out(C_DlmtDBIdentifier) << '\n';
        out.flush();
        OM_PROPAGATE(OmSerialisationEntry::write_tagged_field(
            C_DlmtVersion, std::to_string(d.m_databaseFileVersion), out));
    }
    if (since > 0 && !transaction.empty()) {
        d.m_appRelease = omapplication().get_release();
        std::string tag;
        OM_PROPAGATE(d.m_dbIndex.add_transaction(transaction, tag, d.m_appFileVersion));
        OM_PROPAGATE(OmSerialisationEntry::write_tagged_field(C_DlmtTransaction, tag, out));
    }
    if (since == 0 || has_changed_since(since)) {
        OM_PROPAGATE(OmSerialisationEntry::write_tagged_class(C_ObjectStart, *this, out,
                                                              d.m_appFileVersion));
    }
    if (since > 0 && d.m_changed != nullptr && d.m_changedSince == since) {
        for (const OmDBObject* object : *d.m_changed) {
            OM_PROPAGATE(OmSerialisationEntry::write_tagged_class(C_ObjectStart, *object, out,
                                                                  d.m_appFileVersion));
        }
        return OmErrC_ok;
    }
    OmDate cutoff;
    if (since == 0) {
        cutoff = OmDateUtils::read_date("now +-1 Week", nullptr, nullptr);
    }
    for (int i = 0; i < d.m_object.size(); ++i) {
        const OmDBObject* object = d.m_object[i];
        if (since == 0) {
            if (object->get_obj_state() == OmDBObject::E_StateDeleted &&
                object->get_modify_time() < cutoff) {
                continue;
            }
        } else if (since > 0 && !object->has_changed_since(since)) {
            continue;
        }
        OM_PROPAGATE(OmSerialisationEntry::write_tagged_class(C_ObjectStart, *object, out,
                                                              d.m_appFileVersion));
    }
    return OmErrC_ok;
}

int OmDatabase::read(std::istream& in, bool partial, bool skip_saved)
{
    Impl& d = *impl;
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
            r = read_entries(partial, skip_saved, replaced);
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
    (void)d;
    OM_PROPAGATE(r);
    return OmErrC_ok;
}

int OmDatabase::read_entries(bool partial, bool skip_saved, bool& replaced)
{
    Impl& d = *impl;
    bool skip = partial && skip_saved && d.m_dbIndex.get_last_save() >= 1;
    int bound = d.m_uniqueId;
    std::string record;
    bool have_record = false;
    const int n = get_nserentries();
    if (!partial) {
        // At most one object per entry: the store need not regrow during the load.
        d.m_object.reserve(d.m_object.size() + n);
    }
    OmTextInStream in{std::string_view()};
    // Records come in long runs of one class: a first line like the one
    // checked before needs no look-up in the class index.
    std::string checked_line;
    bool have_checked = false;
    for (int i = 0; i < n; ++i) {
        const OmSerialisationEntry* entry = get_serentry(i);
        if (entry->get_entrytype() == OmSerialisationEntry::E_TagValue) {
            if (entry->get_tag() == C_DlmtVersion) {
                // The leading integer, as files have always been read.
                d.m_databaseFileVersion =
                    static_cast<int>(om_read_integer(entry->get_value(), INT_MIN, INT_MAX));
                if (d.m_databaseFileVersion != C_LatestFileVersion) {
                    return omerror(OmErrC_InvalidDatabaseVersion, OMLOC,
                                   "Does not handle database version %d (max version handled "
                                   "is %d)",
                                   d.m_databaseFileVersion, C_LatestFileVersion);
                }
            } else if (entry->get_tag() == C_DlmtTransaction && partial) {
                const int number = OmDBTransaction::read_transaction_tag(entry->get_value());
                if (d.m_dbIndex.get_status(number) == 0) {
                    skip = skip_saved && number < d.m_dbIndex.get_last_save();
                } else {
                    skip = true;
                }
            }
            continue;
        }
        if (entry->get_entrytype() != OmSerialisationEntry::E_IncludedClass || skip ||
            entry->get_tag().compare(0, C_ObjectStart.size(), C_ObjectStart) != 0) {
            continue;
        }
        // Only stored classes are constructed from a file: a record naming any
        // other registered class is refused before anything is created.
        const std::string_view line = first_line(entry->block_text());
        if (!have_checked || line != checked_line) {
            const OmObjectIndexEntry* klass = omclassindex()->find_name(record_class(line));
            if (klass != nullptr && !klass->is_kind_of<OmDBObject>()) {
                return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to a OmDBObject.");
            }
            checked_line.assign(line);
            have_checked = true;
        }
        OmObject* made = nullptr;
        const int r = read_record(*entry, &made, nullptr, d.m_appFileVersion, in);
        if (isomwarn(r)) {
            delete made;
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        OmDBObject* object = dynamic_cast<OmDBObject*>(made);
        if (object == nullptr) {
            delete made;
            return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to a OmDBObject.");
        }
        const int id = object->get_id();
        if (id == get_id()) {
            if (const OmDatabase* db = dynamic_cast<const OmDatabase*>(object)) {
                d.m_appFileVersion = db->impl->m_appFileVersion;
            }
            record = entry->get_value();
            have_record = true;
            delete object;
            continue;
        }
        OmDBObject* existing = d.m_object.get(id);
        if (existing == nullptr) {
            const int added = d.m_object.add(id, object);
            if (isomwarn(added)) {
                delete object;
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
        } else {
            delete object;
            OM_PROPAGATE(read_record(*entry, nullptr, existing, d.m_appFileVersion, in));
        }
        if (id >= bound) {
            bound = id + 1;
        }
    }
    if (!have_record) {
        if (!partial) {
            return omerror(OmErrC_NotADatabase, OMLOC,
                           "Could not locate database information in DB file.");
        }
    } else {
        replaced = true;
        OM_PROPAGATE(object_from_string(record, d.m_appFileVersion));
    }
    if (bound > d.m_uniqueId) {
        d.m_uniqueId = bound;
    }
    if (!d.m_deferResolve) {
        OM_PROPAGATE(resolve_containers());
    }
    return OmErrC_ok;
}
