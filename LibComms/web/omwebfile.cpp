/*
 * Decides for one file whether it must be sent, fetched or left alone, by comparing its
 * modification time with the time last known to be in step and with the remote date. update()
 * takes the local side, update_remote() the remote side, and complete_pull() ends a download by
 * writing the data and aligning the times.
 */
#include "omwebfile.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omduration.h"

#include <QSaveFile>
#include <QString>

#include <ostream>

OmWebFile::OmWebFile(const OmFile& file) : OmFile(file)
{
    set_defaults(false);
}

bool OmWebFile::operator==(const OmWebFile& other) const
{
    return OmFile::operator==(other) && m_state == other.m_state && m_synced == other.m_synced &&
           m_remoteDate == other.m_remoteDate && m_id == other.m_id;
}

void OmWebFile::set_defaults(bool all)
{
    if (all) {
        OmFile::set_defaults(true);
    }
    m_state = E_InStep;
    m_synced = m_modified;
    m_remoteDate.set_blank();
    m_id.clear();
}

int OmWebFile::update(const OmFile& file, bool force, const OmDate& last_sync)
{
    OmFile::operator=(file);
    // The service's last sync time stands in only when the file has no valid time of its own.
    if (!m_synced.is_ok() && last_sync.is_ok()) {
        m_synced = last_sync;
    }
    if (force || (m_synced.is_ok() && m_synced < m_modified - OmDuration(1))) {
        m_state = E_PushNeeded;
        // Moving m_synced up now keeps the next unforced update() from asking for the same push
        // again; the state alone carries the request.
        m_synced = m_modified;
    } else if (m_state == E_RemovePending) {
        m_state = E_InStep;
    }
    return OmErrC_ok;
}

int OmWebFile::update_remote(const std::string& id, const OmDate& remote_date)
{
    m_id = id;
    if (!m_modified.is_ok()) {
        m_remoteDate = remote_date;
        m_state = E_PullNeeded;
        return OmErrC_ok;
    }
    // A listing that repeats a known date changes nothing. With m_modified at 10:00, a first
    // remote date of 10:05 asks for a pull, and 10:05 listed again returns here, so a running
    // download is not restarted.
    if (m_remoteDate.is_ok() && !(remote_date > m_remoteDate)) {
        return OmErrC_ok;
    }
    m_remoteDate = remote_date;
    if (remote_date > m_modified) {
        m_state = E_PullNeeded;
    }
    return OmErrC_ok;
}

int OmWebFile::start_pull()
{
    m_state = E_Downloading;
    return OmErrC_ok;
}

void OmWebFile::set_remove(bool on)
{
    // Only a file in step can be marked, so one still waiting for a transfer, such as a remote
    // file not yet on disk, keeps its state.
    if (on && m_state == E_InStep) {
        m_state = E_RemovePending;
    } else if (!on && m_state == E_RemovePending) {
        m_state = E_InStep;
    }
}

int OmWebFile::complete_pull(const std::string& data)
{
    // Written whole under a temporary name, so a failed write leaves the
    // previous copy and never a cut-off one.
    QSaveFile file(QString::fromStdString(m_pathName));
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok) {
        ok = file.write(data.data(), static_cast<qint64>(data.size())) ==
             static_cast<qint64>(data.size());
        ok = ok ? file.commit() : (file.cancelWriting(), false);
    }
    if (!ok) {
        return omreport_user(OmErrC_FileWrite, OmErrSev_Warning, OMLOC,
                             "Could not write the file %s", m_pathName.c_str());
    }
    m_state = E_InStep;
    // A file with no valid local creation time takes the remote date for it.
    const OmDate created = m_created.is_ok() ? m_created : m_remoteDate;
    OM_PROPAGATE(set_times(created, m_remoteDate));
    m_synced = m_modified;
    return OmErrC_ok;
}

std::ostream& OmWebFile::dump(std::ostream& os, int indent) const
{
    OmDump d("OmWebFile", os, indent);
    d.add("m_state", m_state);
    d.add("m_id", m_id);
    d.write_heading("Base Class");
    OmFile::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmWebFile& file)
{
    return file.dump(os, 0);
}
