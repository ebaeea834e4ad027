/*
 * Links a database to one shared cloud copy and answers when that copy should be written or taken
 * in. The kind and the file name decide which cloud file m_file is bound to, so a change to them
 * here is followed by bind(). Push and replace times belong to the link as a whole, while pull
 * times are kept per host in m_merge. Old pull times are pruned around serialising, and reading a
 * record ends by binding the link again.
 */
#include "omexternaldb.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

const std::string OmExternalDB::C_NoNewData = "No new data to merge.";

OmExternalDB::OmExternalDB()
{
    set_defaults(false);
    // Made by the class factory: no kind until its record is read.
    m_dbType = 0;
}

OmExternalDB::OmExternalDB(int type, const std::string& name)
{
    // Has to come before the two assignments, because it resets both the kind and the name; bind()
    // then reads them.
    set_defaults(false);
    m_fileName = name;
    m_dbType = type;
    bind();
}

OmExternalDB::OmExternalDB(const OmExternalDB& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmExternalDB& OmExternalDB::operator=(const OmExternalDB& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_dbType = other.m_dbType;
        m_manual = other.m_manual;
        m_fileName = other.m_fileName;
        // The entries are copied one by one, so that the two links never hold the same pointers.
        // The cloud handle m_file is not copied: the target keeps the binding it had.
        m_merge.clear();
        for (const OmExternalDBMerge* merge : other.m_merge) {
            m_merge.push_back(new OmExternalDBMerge(*merge));
        }
        m_lastPushTime = other.m_lastPushTime;
        m_lastRepTime = other.m_lastRepTime;
        m_details = other.m_details;
        m_dbWarning = other.m_dbWarning;
    }
    return *this;
}

OmExternalDB::~OmExternalDB() = default;

bool OmExternalDB::operator==(const OmExternalDB& other) const
{
    if (!OmObject::operator==(other) || m_dbType != other.m_dbType || m_manual != other.m_manual ||
        m_fileName != other.m_fileName || m_merge.size() != other.m_merge.size()) {
        return false;
    }
    // The sizes are known to be equal here, so the index is valid in both arrays. Entries are
    // compared by position: the same hosts in another order make the links unequal.
    for (int i = 0; i < m_merge.size(); ++i) {
        if (*m_merge[i] != *other.m_merge[i]) {
            return false;
        }
    }
    return m_lastPushTime == other.m_lastPushTime && m_lastRepTime == other.m_lastRepTime &&
           m_details == other.m_details && m_dbWarning == other.m_dbWarning;
}

void OmExternalDB::set_defaults(bool all)
{
    if (all) {
        OmObject::set_defaults(true);
    }
    register_omobject();
    m_dbType = 110;
    m_manual = false;
    m_fileName.clear();
    m_merge.clear();
    m_lastPushTime = OmDate::C_Invalid;
    m_lastRepTime = OmDate::C_Invalid;
    m_details = C_NoNewData;
    m_dbWarning = false;
}

void OmExternalDB::register_omobject()
{
    register_objectname<OmExternalDB>("OmExternalDB");
}

int OmExternalDB::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmExternalDB>(out, from, "OmExternalDB");
}

// An index outside the array, negative ones included, gives null. The entry still belongs to the
// link.
const OmExternalDBMerge* OmExternalDB::get_merge_no(int index) const
{
    return index >= 0 && index < m_merge.size() ? m_merge[index] : nullptr;
}

bool OmExternalDB::is_plain_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        // Both kinds of slash are refused on every platform, as the name may come from another
        // machine. The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
        // negative there and pass for a control character.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

bool OmExternalDB::is_bound() const
{
    return m_file.get_cloud_file() != nullptr;
}

void OmExternalDB::bind()
{
    // A name with a folder in it (from a pulled copy's record, say) would
    // let later pushes write outside the share folder: such a link stays
    // unbound, and so is never available and writes nothing.
    if (!m_fileName.empty() && !is_plain_name(m_fileName)) {
        m_file.set_file(OmCloudInstance::E_FileNone, std::string());
        m_details = "The shared copy's name \"" + m_fileName +
                    "\" is not a plain file name; this link is not used.";
        return;
    }
    // An empty name also gets here, since the check above lets it through; has_data() and
    // can_push() answer no for it.
    m_file.set_file(OmCloudInstance::to_file_type(m_dbType), m_fileName);
}

void OmExternalDB::set_dbname(const std::string& name)
{
    // Other kinds keep their name and their binding.
    if (!OmCloudInstance::filename_based(m_dbType)) {
        return;
    }
    m_fileName = name;
    bind();
}

bool OmExternalDB::has_data() const
{
    return !m_fileName.empty() && m_file.has_new_data();
}

bool OmExternalDB::can_push() const
{
    return is_available() && !download_in_progress() && !init_in_progress() && !m_dbWarning &&
           !m_fileName.empty();
}

// Says yes only for a date strictly later than both the last replacement and the last push. With a
// replacement at 10:00 and a push at 10:05, a date of 10:05 gives no and 10:06 gives yes.
bool OmExternalDB::should_push(const OmDate& date) const
{
    if (!date.is_ok()) {
        return false;
    }
    // A time that is not set is stood in for by date itself, and date > date is false, so the
    // answer is no until both times are known.
    const OmDate& replaced = m_lastRepTime.is_ok() ? m_lastRepTime : date;
    const OmDate& pushed = m_lastPushTime.is_ok() ? m_lastPushTime : date;
    return date > replaced && date > pushed;
}

bool OmExternalDB::should_pull(const OmDate& written, const OmDate& last_push,
                               const std::string& host) const
{
    // A copy whose write time equals the last push is the one this side wrote, so there is nothing
    // to take in. An undated copy is refused too.
    if (written == last_push || !written.is_ok()) {
        return false;
    }
    const OmDate pulled = get_pulltime(host);
    // Nothing usable is remembered for this host, so its copy counts as new.
    if (!pulled.is_ok()) {
        return true;
    }
    return written > pulled;
}

void OmExternalDB::mark_replace()
{
    m_lastRepTime = OmDateUtils::now();
}

OmDate OmExternalDB::get_pulltime(const std::string& host) const
{
    for (const OmExternalDBMerge* merge : m_merge) {
        if (merge->get_host() == host) {
            return merge->get_write();
        }
    }
    return OmDate::C_Blank;
}

// Keeps one entry per host by overwriting the one it finds. The date is not compared with the old
// one, so an earlier date replaces a later one.
void OmExternalDB::set_pulltime(const OmDate& date, const std::string& host)
{
    for (OmExternalDBMerge* merge : m_merge) {
        if (merge->get_host() == host) {
            merge->set_write(date);
            return;
        }
    }
    m_merge.push_back(new OmExternalDBMerge(host, date));
}

void OmExternalDB::prune()
{
    const OmDate oldest = OmDateUtils::now() - OmDuration(0, C_PullKeepSecs, 0);
    // Runs from the end because a removal moves the later entries down; going forward would skip
    // the entry after each removed one.
    for (int i = m_merge.size() - 1; i >= 0; --i) {
        const OmExternalDBMerge* merge = m_merge[i];
        // The validity test comes first, so that just real dates are compared with the limit. An
        // entry exactly at the limit stays.
        if (!merge->get_write().is_ok() || merge->get_host().empty() ||
            merge->get_write() < oldest) {
            m_merge.remove(i);
        }
    }
}

std::string OmExternalDB::read()
{
    return m_file.read();
}

int OmExternalDB::write(const std::string& text)
{
    const int r = m_file.write(text);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

std::string OmExternalDB::get_details() const
{
    return m_file.get_name() + "\n\n" + m_details;
}

void OmExternalDB::set_details(const std::string& text)
{
    // An empty text keeps the last message, so the details are not blanked by a step that has
    // nothing to report.
    if (!text.empty()) {
        m_details = text;
    }
}

std::string OmExternalDB::debug_info() const
{
    const std::string name = m_file.get_name();
    std::string text;
    if (m_lastRepTime.is_ok()) {
        text += "Complete reload from " + name + ": " + m_lastRepTime.to_string("%C") + ".\n";
    } else {
        text += "No complete reload from " + name + " yet.\n";
    }
    for (const OmExternalDBMerge* merge : m_merge) {
        text += "Last merge from " + merge->get_host() + ": " + merge->get_write().to_string("%C") +
                ".\n";
    }
    if (m_lastPushTime.is_ok()) {
        text += "Last write to " + name + ": " + m_lastPushTime.to_string("%C") + ".\n";
    } else {
        text += "No write to " + name + " yet.\n";
    }
    text += m_file.debug_info() + "\n";
    return text;
}

int OmExternalDB::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                            int version)
{
    if (out != nullptr) {
        // Writing also changes the link in memory: outdated pull times are dropped first and so do
        // not reach the record.
        prune();
    }
    OmSrlValue<int> type(m_dbType);
    OM_PROPAGATE(serialise_value(in, out, tag, "dbType", type));
    OmSrlValue<bool> manual(m_manual);
    OM_PROPAGATE(serialise_value(in, out, tag, "manual", manual));
    OM_PROPAGATE(serialise_string(in, out, tag, "fileName", m_fileName, true));
    OmSrlObjectArray<OmExternalDBMerge> merge(m_merge, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "merge", merge));
    OmSrlValue<OmDate> push(m_lastPushTime);
    // The push time is stored under the name "lastSyncTime"; renaming the key to match the member
    // would lose the time in existing records.
    OM_PROPAGATE(serialise_value(in, out, tag, "lastSyncTime", push));
    OmSrlValue<OmDate> replace(m_lastRepTime);
    OM_PROPAGATE(serialise_value(in, out, tag, "repTime", replace));
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    if (in != nullptr) {
        // The kind and name have just been read, so the handle must be pointed at them. A failed
        // read returns earlier and leaves the old binding. The details and the warning flag are
        // not in the record.
        bind();
        prune();
    }
    return OmErrC_ok;
}

std::ostream& OmExternalDB::dump(std::ostream& os, int indent) const
{
    OmDump d("OmExternalDB", os, indent);
    d.add("m_dbType", m_dbType);
    d.add("m_manual", m_manual);
    d.add("m_fileName", m_fileName);
    for (int i = 0; i < m_merge.size(); ++i) {
        d.write_heading("m_merge", i);
        m_merge[i]->dump(os, d.get_indent() + 1);
    }
    d.add("m_lastPushTime", m_lastPushTime);
    d.add("m_lastRepTime", m_lastRepTime);
    d.write_heading("m_file");
    m_file.dump(os, d.get_indent() + 1);
    d.add("m_details", m_details);
    d.add("m_dbWarning", m_dbWarning);
    d.write_heading("Base Class");
    OmObject::dump(os, d.get_indent() + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmExternalDB& link)
{
    return link.dump(os, 0);
}
