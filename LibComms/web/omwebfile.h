// One file of a folder kept in step with a remote store: what it needs or is
// doing, the times known to be in step, and the remote identifier.
#pragma once

#include "LibCore/fileutils/omfile.h"

#include <iosfwd>
#include <string>

class OmWebFile : public OmFile
{
public:
    enum E_State : int {
        E_InStep = 0,
        E_PushNeeded = 1,
        E_Uploading = 2,
        E_PullNeeded = 3,
        E_Downloading = 4,
        E_RemovePending = 5
    };

    explicit OmWebFile(const OmFile& file = OmFile());
    OmWebFile(const OmWebFile& other) = default;
    OmWebFile& operator=(const OmWebFile& other) = default;
    bool operator==(const OmWebFile& other) const;

    void set_defaults(bool all);

    // The local decision: a changed (or forced) file needs a push.
    int update(const OmFile& file, bool force, const OmDate& last_sync);
    // The remote decision for a listed remote file.
    int update_remote(const std::string& id, const OmDate& remote_date);
    // Writes a finished download and marks the file in step; a file that
    // cannot be written is an error and the file is not marked in step.
    int complete_pull(const std::string& data);

    int get_state() const { return m_state; }
    bool needs_push() const { return m_state == E_PushNeeded; }
    void start_push() { m_state = E_Uploading; }
    bool is_uploading() const { return m_state == E_Uploading; }
    void mark_pushed() { m_state = E_InStep; }
    bool needs_pull() const { return m_state == E_PullNeeded; }
    int start_pull();
    bool is_downloading() const { return m_state == E_PullNeeded || m_state == E_Downloading; }
    bool needs_remove() const { return m_state == E_RemovePending; }
    void set_remove(bool on);
    const std::string& get_id() const { return m_id; }
    void set_id(const std::string& id) { m_id = id; }
    const OmDate& get_synced() const { return m_synced; }
    const OmDate& get_remote_date() const { return m_remoteDate; }

    std::ostream& dump(std::ostream& os, int indent) const override;

private:
    int m_state = E_InStep;
    OmDate m_synced;
    OmDate m_remoteDate;
    std::string m_id;
};

std::ostream& operator<<(std::ostream& os, const OmWebFile& file);
