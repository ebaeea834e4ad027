/*
 * Keeps a list of a folder's files in step with a remote store through passes run by a timer. Each
 * pass scans the folder, pushes the files that need it and then calls remote_start();
 * remote_complete() starts a pull for a file marked as newer remotely. The transfer methods do
 * nothing here and are meant to be overridden. Passes grow rarer while they succeed, and a started
 * pull brings the short interval back.
 */
#include "omwebservice.h"

#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/omdirectory.h"
#include "LibCore/omdump.h"

#include <algorithm>
#include <ostream>
#include <unordered_map>

OmWebService::OmWebService(QObject* parent) : QObject(parent)
{
    // Queued delivery runs the pass from the event loop, so wake_up() returns before the pass
    // begins.
    connect(&m_timer, &QTimer::timeout, this, &OmWebService::timer_triggred, Qt::QueuedConnection);
    connect(this, &OmWebService::wake_up_signal, this, &OmWebService::timer_triggred,
            Qt::QueuedConnection);
    set_defaults(false);
}

OmWebService::~OmWebService() = default;

bool OmWebService::operator==(const OmWebService& other) const
{
    if (m_file.size() != other.m_file.size() || m_dir != other.m_dir ||
        m_lastSync != other.m_lastSync) {
        return false;
    }
    for (int i = 0; i < m_file.size(); ++i) {
        if (!(*m_file[i] == *other.m_file[i])) {
            return false;
        }
    }
    return true;
}

void OmWebService::set_defaults(bool)
{
    m_file.clear();
    m_dir.clear();
    m_started = false;
    m_listed = false;
    m_lastSync.set_blank();
}

int OmWebService::initialise(const std::string& folder, const OmDate& last_sync)
{
    m_dir = folder;
    m_lastSync = last_sync;
    return OmErrC_ok;
}

int OmWebService::start()
{
    m_started = true;
    // Started before the first pass, so an error from that pass still leaves the timer running for
    // later ones.
    m_timer.start(C_FirstInterval);
    OM_PROPAGATE(update());
    return OmErrC_ok;
}

int OmWebService::stop()
{
    // With the timer stopped first, wake_up() is ignored, while the final pass still picks up the
    // latest local changes.
    m_timer.stop();
    OM_PROPAGATE(update());
    return OmErrC_ok;
}

void OmWebService::wake_up()
{
    if (m_timer.isActive()) {
        emit wake_up_signal();
    }
}

void OmWebService::timer_triggred()
{
    const int severity = omhandle_error(update(), 2);
    if (severity < 2) {
        // Each pass with a severity below 2 lengthens the wait by half, for example 1000 to 1500
        // to 2250, up to C_MaxInterval. The product is taken in long long so that it cannot
        // overflow an int.
        const long long next = static_cast<long long>(m_timer.interval()) * 3 / 2;
        m_timer.start(static_cast<int>(std::min<long long>(next, C_MaxInterval)));
    }
}

int OmWebService::update()
{
    OM_PROPAGATE(scan());
    for (OmWebFile* f : m_file) {
        if (f->needs_push()) {
            // An error here ends the pass, so later files and remote_start() wait for another one.
            OM_PROPAGATE(push(*f));
        }
    }
    OM_PROPAGATE(remote_start());
    return OmErrC_ok;
}

int OmWebService::scan()
{
    // A folder that is not there leaves the list untouched instead of making every file look
    // deleted.
    if (m_dir.empty() || !om_dir_exists(m_dir)) {
        return OmErrC_ok;
    }
    std::unordered_map<std::string, OmWebFile*> by_path;
    for (OmWebFile* f : m_file) {
        // Mark first, then sweep: update() clears the mark of a file found on disk, and those
        // still marked at the end are dropped.
        f->set_remove(true);
        by_path.emplace(f->get_pathname(), f);
    }
    OmDirectory dir(m_dir);
    OM_PROPAGATE(dir.load(false));
    for (int i = 0; i < dir.get_nfiles(); ++i) {
        const OmFile* entry = dir.get_file_by_index(i);
        if (entry == nullptr || entry->is_directory()) {
            continue;
        }
        const auto known = by_path.find(entry->get_pathname());
        if (known != by_path.end()) {
            known->second->update(*entry, false, m_lastSync);
            continue;
        }
        OmWebFile* added = new OmWebFile(*entry);
        // With a last sync at 12:00, an unknown file modified at 12:30 is pushed and one from
        // 11:00 is taken as in step. The push must be forced, because a new entry starts with its
        // synced time equal to its modification time.
        if (entry->get_modified() > m_lastSync) {
            const int r = added->update(*entry, true, m_lastSync);
            if (isomwarn(r)) {
                delete added;
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
        }
        m_file.push_back(added);
        by_path.emplace(added->get_pathname(), added);
    }
    // Going backwards keeps the indexes still to be visited valid after a removal. Only the list
    // entry goes; no remote deletion is requested here.
    for (int i = m_file.size() - 1; i >= 0; --i) {
        if (m_file[i]->needs_remove()) {
            m_file.remove(i);
        }
    }
    return OmErrC_ok;
}

int OmWebService::remote_complete()
{
    for (OmWebFile* f : m_file) {
        if (f->needs_pull()) {
            OM_PROPAGATE(pull(*f));
            m_timer.setInterval(C_FirstInterval);
            if (m_timer.isActive()) {
                m_timer.start(C_FirstInterval);
            }
            // One pull is started per call, so further files wait until this is called again.
            return OmErrC_ok;
        }
    }
    return OmErrC_ok;
}

OmWebFile* OmWebService::find_file(const std::string& name) const
{
    for (OmWebFile* f : m_file) {
        if (f->get_filename() == name) {
            return f;
        }
    }
    return nullptr;
}

OmWebFile* OmWebService::find_id(const std::string& id) const
{
    for (OmWebFile* f : m_file) {
        if (f->get_id() == id) {
            return f;
        }
    }
    return nullptr;
}

bool OmWebService::is_downloading(const std::string& path) const
{
    for (OmWebFile* f : m_file) {
        if (f->get_pathname() == path) {
            // Also true while the pull is only needed and has not started.
            return f->is_downloading();
        }
    }
    return false;
}

int OmWebService::push(OmWebFile&)
{
    return OmErrC_ok;
}

int OmWebService::pull(OmWebFile&)
{
    return OmErrC_ok;
}

int OmWebService::remote_start()
{
    return OmErrC_ok;
}

std::ostream& OmWebService::dump(std::ostream& os, int indent) const
{
    OmDump d("OmWebService", os, indent);
    for (int i = 0; i < m_file.size(); ++i) {
        d.write_heading("m_file", i);
        m_file[i]->dump(d.get_stream(), d.get_indent() + 1);
    }
    d.add("m_dir", m_dir);
    return os;
}
