// Base of the folder-sharing services: the records of one index file in a
// shared folder, the reading of other hosts' copies, this machine's writes,
// and the optional watcher thread that keeps the answers current.
#pragma once

#include "LibComms/thread/omcondvar.h"
#include "LibComms/thread/ommutex.h"
#include "LibComms/thread/omthread.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdate.h"
#include "omcfile.h"

#include <QByteArray>

#include <iosfwd>
#include <string>
#include <vector>

class OmCloudService : public OmThread
{
public:
    OmCloudService();
    OmCloudService(const OmCloudService& other);
    OmCloudService& operator=(const OmCloudService& other);
    ~OmCloudService() override;

    bool operator==(const OmCloudService& other) const;

    void set_defaults(bool all);

    // --- Thread and host
    int start();
    // Stops the watcher thread and waits for it (shutdown and tests).
    int stop();
    void override_host(const std::string& host);
    const std::string& get_host() const { return m_hostName; }
    void nudge();

    // --- Data exchange, by the base name of a shared file
    bool has_data(const std::string& name);
    virtual int fetch(const std::string& name, std::string& text);
    virtual int send(const std::string& name, const std::string& text);
    int mark_written(const std::string& name);
    std::vector<std::string> file_list();
    void reset_files();
    virtual std::string debug_info();

    // --- Checks
    virtual int check_thread();
    virtual int check_main();
    virtual std::string index_file_name() const;
    virtual std::string cloud_name(const std::string& name) const;

    // --- Index file and whole-file helpers
    int write_index_file();
    int read_index_file();
    static int read_file(const std::string& path, std::string& text, bool quiet);
    static int write_file(const std::string& path, const std::string& text);

    // Records in list order, copied under the lock (tests and reports).
    std::vector<OmCFile> get_records();
    const std::string& get_index_file() const { return m_indexFile; }
    void set_index_file(const std::string& name);

    std::ostream& dump(std::ostream& os, int indent) const override;

    static const char* const C_IndexName;
    static constexpr int C_WaitMs = 5000;
    static constexpr int C_LockMs = 100;

    // Providers: static operations on all of them.
    static int start_services(const std::string& client_id, const std::string& client_secret);
    // Stops the watcher of every service there is (at exit); makes none.
    static void stop_services();
    static void nudge_all();
    static void reset_all();

protected:
    int func() override;
    // Stops the watchers of the services alive now.
    static void stop_alive();
    // Reads the copies this provider watches; the caller holds the lock or
    // no thread runs.
    virtual void read_copies() {}
    void sort_files();
    // The lock-free part of the index check.
    int check_index();
    // The index file's text as it is on disk; a warning when it cannot be
    // read.
    int read_index_text(std::string& text) const;
    // Takes the records of an index text into the list.
    int merge_index_text(const std::string& text);
    static QByteArray index_digest(const std::string& text);

    OmPtrArray<OmCFile> m_file;
    std::string m_indexFile;
    OmDate m_indexRead;
    // The digest of the index text last read: a rewrite that keeps the
    // modification time is told by it.
    QByteArray m_indexDigest;
    std::string m_hostName;
    OmMutex m_mutex;
    OmCondVar m_signal;
};

std::ostream& operator<<(std::ostream& os, const OmCloudService& service);
