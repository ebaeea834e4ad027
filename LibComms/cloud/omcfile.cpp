/*
 * Holds the record of one file shared through a cloud folder, identified by file name and host,
 * with its time stamps and the content last read. mark_changed() stamps a local change,
 * check_read() fetches the content when the file looks newer, and pop_data() hands that content
 * over once. Only the name, the host, the last write and the expiry are stored along with the base
 * class; the other fields are working state.
 */
#include "omcfile.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibObject/object/omobjectindex.h"
#include "LibObject/object/omsrlvalue.h"
#include "omcloudservice.h"

#include <ostream>

OmCFile::OmCFile()
{
    set_defaults(false);
}

OmCFile::OmCFile(const std::string& file_name, const std::string& host)
{
    // The defaults come first because they clear every field, including the names set next.
    // mark_changed() comes last so that its stamps survive.
    set_defaults(false);
    m_fileName = file_name;
    m_host = host;
    m_hostFile = host_filename(file_name, host);
    mark_changed();
}

OmCFile::OmCFile(const OmCFile& other) : OmObject(other)
{
    // The base part is already copied, so false keeps the defaults away from it; the assignment
    // then fills the fields of this class.
    set_defaults(false);
    *this = other;
}

OmCFile& OmCFile::operator=(const OmCFile& other)
{
    if (this == &other) {
        return *this;
    }
    OmObject::operator=(other);
    m_fileName = other.m_fileName;
    m_host = other.m_host;
    m_hostFile = other.m_hostFile;
    m_lastWrite = other.m_lastWrite;
    m_lastRead = other.m_lastRead;
    m_lastModified = other.m_lastModified;
    m_expire = other.m_expire;
    m_active = other.m_active;
    m_data = other.m_data;
    return *this;
}

bool OmCFile::operator==(const OmCFile& other) const
{
    // The working state counts too, so two records of the same file differ once one has read
    // content the other has not. Use match() to compare identity alone.
    return OmObject::operator==(other) && m_fileName == other.m_fileName &&
           m_host == other.m_host && m_hostFile == other.m_hostFile &&
           m_lastWrite == other.m_lastWrite && m_lastRead == other.m_lastRead &&
           m_lastModified == other.m_lastModified && m_expire == other.m_expire &&
           m_active == other.m_active && m_data == other.m_data;
}

void OmCFile::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    m_fileName.clear();
    m_host.clear();
    m_hostFile.clear();
    m_lastWrite.set_blank();
    m_lastRead.set_blank();
    m_lastModified.set_blank();
    m_expire.set_blank();
    m_active = false;
    m_data.clear();
    // Registration is repeated with every reset, which gives each constructor its object name
    // without a call of its own.
    register_omobject();
}

bool OmCFile::match(const OmCFile& other) const
{
    return match(other.m_fileName, other.m_host);
}

bool OmCFile::match(const std::string& file_name, const std::string& host) const
{
    return m_fileName == file_name && m_host == host;
}

void OmCFile::update(const OmCFile& other)
{
    // Only the stamps that are also serialised are taken over. The read state and any waiting
    // content stay as they are, so check_read() still judges by what this record has seen.
    m_lastWrite = other.m_lastWrite;
    m_expire = other.m_expire;
}

int OmCFile::mark_changed()
{
    const OmDate t = OmDateUtils::now();
    m_lastWrite = t;
    m_lastRead = t;
    // Setting the modified stamp to now keeps check_read() from reading back a file whose own time
    // is no later than this.
    m_lastModified = t;
    m_expire = t + OmDuration(C_ExpireSeconds);
    m_active = true;
    return OmErrC_ok;
}

void OmCFile::reset()
{
    // With the modified stamp blank, the next check_read() reads the file whatever its age. The
    // write and expiry stamps and the active flag are kept.
    m_lastRead.set_blank();
    m_lastModified.set_blank();
    m_data.clear();
}

int OmCFile::check_read(const std::string& path)
{
    // The time is taken before the read, so a change that lands during the read carries a later
    // stamp and is fetched at the next check.
    const OmDate modified = om_file_modified(path);
    // Skipping needs both times to be valid: a record that has never read, or a file whose time is
    // unknown, goes on to the read.
    if (m_lastModified.is_ok() && modified.is_ok() && modified <= m_lastModified) {
        return OmErrC_ok;
    }
    const int r = OmCloudService::read_file(path, m_data, true);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (r != OmErrC_ok) {
        // Not there (yet): tried again at the next check.
        return OmErrC_ok;
    }
    // Reached only after a successful read, so a failed or missing file leaves the stamps alone
    // and is tried again.
    m_lastModified = modified;
    m_lastRead = m_lastWrite;
    return OmErrC_ok;
}

std::string OmCFile::pop_data()
{
    m_active = true;
    std::string data;
    // The swap leaves m_data empty, so a second call returns nothing until check_read() has
    // fetched again.
    data.swap(m_data);
    return data;
}

std::string OmCFile::host_filename(const std::string& file_name, const std::string& host)
{
    return host + "@" + om_filename(file_name);
}

int OmCFile::compare(const OmCFile& a, const OmCFile& b)
{
    // std::string compares char_traits<char>, which orders bytes as unsigned.
    const int h = a.m_host.compare(b.m_host);
    if (h != 0) {
        // This is not a three-way result: 1 means a sorts after b, and 0 covers both before and
        // equal. The host decides first, so host "a" with file "z" sorts before host "b" with file
        // "c".
        return h > 0 ? 1 : 0;
    }
    return a.m_fileName.compare(b.m_fileName) > 0 ? 1 : 0;
}

bool OmCFile::is_plain_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // The explicit length of 3 brings the null character into the search set; without it the
    // string would end after the backslash.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::ostream& OmCFile::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCFile", os, indent);
    d.add("m_fileName", m_fileName);
    d.add("m_host", m_host);
    d.add("m_hostFile", m_hostFile);
    d.add("m_lastWrite", m_lastWrite);
    d.add("m_lastRead", m_lastRead);
    d.add("m_lastModified", m_lastModified);
    d.add("m_expire", m_expire);
    d.add("m_active", m_active);
    // The content in m_data is left out of the dump, although it is copied and compared.
    d.write_heading("Base Class");
    OmObject::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}

int OmCFile::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // Reading and writing share this sequence, so the order of the fields and their tags is the
    // stored format.
    OM_PROPAGATE(serialise_string(in, out, tag, "f", m_fileName));
    OM_PROPAGATE(serialise_string(in, out, tag, "h", m_host));
    OmSrlValue<OmDate> write(m_lastWrite);
    OM_PROPAGATE(serialise_value(in, out, tag, "w", write));
    OmSrlValue<OmDate> expire(m_expire);
    OM_PROPAGATE(serialise_value(in, out, tag, "e", expire));
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    if (in != nullptr) {
        // The host file name is derived, not stored, so it is rebuilt once both of its parts have
        // been read.
        m_hostFile = host_filename(m_fileName, m_host);
    }
    return OmErrC_ok;
}

void OmCFile::register_omobject()
{
    register_objectname<OmCFile>("OmCFile");
}

int OmCFile::create_omobject(OmObject*& created, const OmObject* from)
{
    return om_create_object<OmCFile>(created, from, "OmCFile");
}

std::ostream& operator<<(std::ostream& os, const OmCFile& file)
{
    return file.dump(os, 0);
}

void om_register_cloud_classes()
{
    // The name must match the one given in register_omobject() and create_omobject(), as all three
    // refer to the same class.
    omclassindex()->add_library("LibComms/cloud",
                                [](OmObjectIndex& index) { index.add<OmCFile>("OmCFile"); });
}
