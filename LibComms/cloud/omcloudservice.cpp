#include "omcloudservice.h"

#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <vector>

const char* const OmCloudService::C_IndexName = "index.txt";

namespace
{
// Every service object alive, so that the watchers can be stopped at exit
// without making the providers that were never used.
std::mutex& alive_mutex()
{
    static std::mutex m;
    return m;
}

std::vector<OmCloudService*>& alive()
{
    static std::vector<OmCloudService*> services;
    return services;
}

void track(OmCloudService* service, bool on)
{
    std::lock_guard<std::mutex> lock(alive_mutex());
    std::vector<OmCloudService*>& list = alive();
    if (on) {
        list.push_back(service);
    } else {
        list.erase(std::remove(list.begin(), list.end(), service), list.end());
    }
}

int compare_records(OmCFile& a, OmCFile& b)
{
    return OmCFile::compare(a, b);
}

// Host names may be empty; otherwise the same rule as for file names.
bool acceptable_record(const OmCFile& record)
{
    return OmCFile::is_plain_name(record.get_filename()) &&
           (record.get_host().empty() || OmCFile::is_plain_name(record.get_host()));
}

// Writes the whole text under a temporary name and renames it into place, so
// that another machine or the folder's sync program never sees half a file.
bool save_whole(const std::string& path, const std::string& text)
{
    if (path.empty()) {
        return false;
    }
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
} // namespace

OmCloudService::OmCloudService()
{
    set_defaults(false);
    track(this, true);
}

OmCloudService::OmCloudService(const OmCloudService& other) : OmThread(other)
{
    set_defaults(false);
    *this = other;
    track(this, true);
}

OmCloudService& OmCloudService::operator=(const OmCloudService& other)
{
    if (this == &other) {
        return *this;
    }
    m_file.clear();
    for (const OmCFile* f : other.m_file) {
        m_file.push_back(new OmCFile(*f));
    }
    m_indexFile = other.m_indexFile;
    m_indexRead = other.m_indexRead;
    m_indexDigest = other.m_indexDigest;
    return *this;
}

OmCloudService::~OmCloudService()
{
    track(this, false);
    stop();
    m_file.clear();
}

bool OmCloudService::operator==(const OmCloudService& other) const
{
    if (m_file.size() != other.m_file.size() || m_indexFile != other.m_indexFile ||
        m_indexRead != other.m_indexRead || m_indexDigest != other.m_indexDigest) {
        return false;
    }
    for (int i = 0; i < m_file.size(); ++i) {
        if (!(*m_file[i] == *other.m_file[i])) {
            return false;
        }
    }
    return true;
}

void OmCloudService::set_defaults(bool)
{
    m_file.clear();
    m_indexFile = index_file_name();
    m_indexRead.set_blank();
    m_indexDigest.clear();
    m_hostName = omapplication().get_hostname();
}

int OmCloudService::start()
{
    OM_PROPAGATE(start_thread(E_PriorityInherit));
    return OmErrC_ok;
}

void OmCloudService::stop_alive()
{
    std::lock_guard<std::mutex> lock(alive_mutex());
    for (OmCloudService* service : alive()) {
        service->stop();
    }
}

int OmCloudService::stop()
{
    if (!is_running()) {
        return OmErrC_ok;
    }
    mark_stop();
    m_signal.send_signal();
    return wait_thread();
}

void OmCloudService::override_host(const std::string& host)
{
    m_hostName = host.empty() ? omapplication().get_hostname() : host;
}

void OmCloudService::nudge()
{
    m_signal.send_signal();
}

void OmCloudService::set_index_file(const std::string& name)
{
    OmMutexLocker lock(m_mutex);
    m_indexFile = name;
}

int OmCloudService::func()
{
    for (;;) {
        const int r = check_thread();
        if (isomwarn(r)) {
            // Logged and dropped: a damaged index or an unreadable copy must
            // not end the watcher, or the GUI thread would do its reading.
            omsysinfo_append(OMLOC);
            omlog(OMLOC, "%s", omsysinfo_get().c_str());
            get_omerror()->clear_last_error();
        }
        if (is_stopping()) {
            return OmErrC_ok;
        }
        wait_for_signal(m_signal, C_WaitMs);
        if (is_stopping()) {
            return OmErrC_ok;
        }
    }
}

int OmCloudService::check_index()
{
    if (m_indexFile.empty()) {
        m_indexFile = index_file_name();
    }
    const OmDate modified = om_file_modified(m_indexFile);
    if (!modified.is_ok()) {
        return OmErrC_ok;
    }
    // Times are whole seconds, and another host's clock may lag: a rewrite
    // within the second of the last read, or with an earlier time, is told
    // by its content.
    std::string text;
    OM_PROPAGATE(read_index_text(text));
    const QByteArray digest = index_digest(text);
    if (m_indexRead.is_ok() && m_indexRead >= modified && digest == m_indexDigest) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(merge_index_text(text));
    m_indexRead = modified;
    m_indexDigest = digest;
    return OmErrC_ok;
}

int OmCloudService::check_thread()
{
    OmMutexLocker lock(m_mutex);
    OM_PROPAGATE(check_index());
    // The copies are read here too, so that callers on the GUI thread only
    // ever take answers this thread has prepared.
    read_copies();
    return OmErrC_ok;
}

int OmCloudService::check_main()
{
    OM_PROPAGATE(check_index());
    return OmErrC_ok;
}

std::string OmCloudService::index_file_name() const
{
    return std::string();
}

std::string OmCloudService::cloud_name(const std::string& name) const
{
    return name;
}

bool OmCloudService::has_data(const std::string& name)
{
    OmMutexLocker lock(m_mutex, C_LockMs);
    if (!lock.is_locked()) {
        return false;
    }
    if (!is_running()) {
        const int r = check_main();
        if (isomwarn(r)) {
            // A failed check is no news: answering yes would start pulls that
            // read nothing, each adding to the current error.
            omsysinfo_append(OMLOC);
            omlog(OMLOC, "%s", omsysinfo_get().c_str());
            get_omerror()->clear_last_error();
            return false;
        }
    }
    bool newly_active = false;
    bool found = false;
    for (OmCFile* f : m_file) {
        if (f->get_filename() != name || f->get_host() == m_hostName) {
            continue;
        }
        if (f->has_data()) {
            found = true;
            break;
        }
        if (!f->get_active()) {
            f->set_active(true);
            newly_active = true;
        }
    }
    if (newly_active && is_running()) {
        // Let the watcher read the copies just asked for without waiting.
        m_signal.send_signal();
    }
    return found;
}

int OmCloudService::fetch(const std::string& name, std::string& text)
{
    if (!is_running()) {
        OM_PROPAGATE(check_main());
    }
    text.clear();
    OmMutexLocker lock(m_mutex, C_LockMs);
    if (!lock.is_locked()) {
        return OmErrC_ok;
    }
    for (OmCFile* f : m_file) {
        if (f->get_filename() != name) {
            continue;
        }
        text = f->pop_data();
        if (!text.empty()) {
            break;
        }
    }
    return OmErrC_ok;
}

int OmCloudService::send(const std::string&, const std::string&)
{
    return OmErrC_ok;
}

int OmCloudService::mark_written(const std::string& name)
{
    OmMutexLocker lock(m_mutex);
    bool own = false;
    for (OmCFile* f : m_file) {
        if (f->match(name, m_hostName)) {
            f->mark_changed();
            own = true;
        } else if (f->get_filename() == name) {
            f->set_active(true);
        }
    }
    if (!own) {
        m_file.push_back(new OmCFile(name, m_hostName));
        sort_files();
    }
    OM_PROPAGATE(write_index_file());
    return OmErrC_ok;
}

std::vector<std::string> OmCloudService::file_list()
{
    OmMutexLocker lock(m_mutex);
    if (!is_running()) {
        check_main();
    }
    std::vector<std::string> names;
    for (const OmCFile* f : m_file) {
        bool seen = false;
        for (const std::string& n : names) {
            if (n == f->get_filename()) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            names.push_back(f->get_filename());
        }
    }
    return names;
}

void OmCloudService::reset_files()
{
    OmMutexLocker lock(m_mutex);
    for (OmCFile* f : m_file) {
        f->reset();
    }
}

std::vector<OmCFile> OmCloudService::get_records()
{
    OmMutexLocker lock(m_mutex);
    std::vector<OmCFile> out;
    for (const OmCFile* f : m_file) {
        out.push_back(*f);
    }
    return out;
}

std::string OmCloudService::debug_info()
{
    OmMutexLocker lock(m_mutex);
    std::string others;
    std::string own;
    for (const OmCFile* f : m_file) {
        const bool known = f->get_lastmodified().is_ok();
        const std::string when = known ? f->get_lastmodified().to_string("%C") : std::string();
        if (f->get_host() != m_hostName) {
            others += known ? "Reading " + f->get_filename() + " from " + f->get_host() +
                                  ", last changed at " + when + ".\n"
                            : "File " + f->get_filename() + " from " + f->get_host() +
                                  " has not been read yet.\n";
        } else {
            own += known ? "Wrote " + f->get_filename() + " at " + when + ".\n"
                         : "Have not written to " + f->get_filename() + " yet.\n";
        }
    }
    return others + own;
}

void OmCloudService::sort_files()
{
    m_file.sort(&compare_records);
}

int OmCloudService::write_index_file()
{
    if (m_indexFile.empty()) {
        return OmErrC_ok;
    }
    std::ostringstream out;
    for (const OmCFile* f : m_file) {
        OM_PROPAGATE(f->write_class(out, 0));
    }
    if (!save_whole(m_indexFile, out.str())) {
        return omreport_user(OmErrC_FileWrite, OmErrSev_Warning, OMLOC,
                             "Could not write the index file %s", m_indexFile.c_str());
    }
    return OmErrC_ok;
}

int OmCloudService::read_index_file()
{
    if (m_indexFile.empty() || !om_file_exists(m_indexFile)) {
        return OmErrC_ok;
    }
    std::string text;
    OM_PROPAGATE(read_index_text(text));
    OM_PROPAGATE(merge_index_text(text));
    return OmErrC_ok;
}

int OmCloudService::read_index_text(std::string& text) const
{
    text.clear();
    std::ifstream file(m_indexFile, std::ios::binary);
    if (!file) {
        return omreport_user(OmErrC_FileCreate, OmErrSev_Warning, OMLOC,
                             "Could not read the index file %s", m_indexFile.c_str());
    }
    std::ostringstream whole;
    whole << file.rdbuf();
    text = whole.str();
    return OmErrC_ok;
}

QByteArray OmCloudService::index_digest(const std::string& text)
{
    return QCryptographicHash::hash(
        QByteArray::fromRawData(text.data(), static_cast<int>(text.size())),
        QCryptographicHash::Sha256);
}

int OmCloudService::merge_index_text(const std::string& text)
{
    // An index is text: a NUL byte means damage, and the record writer
    // would drop it, so a rewrite would read back as other fields.
    if (text.find('\0') != std::string::npos) {
        return omreport_user(OmErrC_FileLineInvalid, OmErrSev_Warning, OMLOC,
                             "The index file %s is damaged.", m_indexFile.c_str());
    }
    std::istringstream in(text);
    OmPtrArray<OmObject> read(true);
    try {
        for (;;) {
            OmObject* object = nullptr;
            const int r = OmObject::read_class(in, object, 0);
            if (object != nullptr) {
                read.push_back(object);
            }
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            if (r != OmErrC_ok) {
                break;
            }
        }
    } catch (const OmErrDetails&) {
        // An unknown class or a broken record: nothing read is merged.
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    for (const OmObject* object : read) {
        const OmCFile* record = dynamic_cast<const OmCFile*>(object);
        if (record == nullptr) {
            continue;
        }
        if (!acceptable_record(*record)) {
            // Another machine's names become paths here: only plain names.
            omlog(OMLOC, "Skipped an index record with the file name \"%s\" and host \"%s\".",
                  record->get_filename().c_str(), record->get_host().c_str());
            continue;
        }
        OmCFile* known = nullptr;
        for (OmCFile* f : m_file) {
            if (f->match(*record)) {
                known = f;
                break;
            }
        }
        if (known != nullptr) {
            known->update(*record);
        } else {
            OmCFile* added = new OmCFile(*record);
            added->set_active(false);
            added->reset();
            m_file.push_back(added);
            sort_files();
        }
    }
    return OmErrC_ok;
}

int OmCloudService::read_file(const std::string& path, std::string& text, bool quiet)
{
    text.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (quiet) {
            return OmErrC_FileOpen;
        }
        return omreport_user(OmErrC_FileCreate, OmErrSev_Warning, OMLOC,
                             "Could not read the file %s", path.c_str());
    }
    std::string line;
    while (std::getline(in, line)) {
        text += line;
        text += '\n';
    }
    return OmErrC_ok;
}

int OmCloudService::write_file(const std::string& path, const std::string& text)
{
    if (!save_whole(path, text)) {
        return omreport_user(OmErrC_FileWrite, OmErrSev_Warning, OMLOC,
                             "Could not write the file %s", path.c_str());
    }
    return OmErrC_ok;
}

std::ostream& OmCloudService::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCloudService", os, indent);
    for (int i = 0; i < m_file.size(); ++i) {
        d.write_heading("m_file", i);
        m_file[i]->dump(d.get_stream(), d.get_indent() + 1);
    }
    d.add("m_indexFile", m_indexFile);
    d.add("m_indexRead", m_indexRead.to_string("%C"));
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmCloudService& service)
{
    return service.dump(os, 0);
}
