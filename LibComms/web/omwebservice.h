// Keeps one local folder in step with a remote file store on a timer: decides
// when and which files move; a derived service decides how.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdate.h"
#include "omwebfile.h"

#include <QObject>
#include <QTimer>

#include <iosfwd>
#include <string>

class OmWebService : public QObject
{
    Q_OBJECT
public:
    explicit OmWebService(QObject* parent = nullptr);
    ~OmWebService() override;
    OmWebService(const OmWebService&) = delete;
    OmWebService& operator=(const OmWebService&) = delete;
    bool operator==(const OmWebService& other) const;

    void set_defaults(bool all);

    int initialise(const std::string& folder, const OmDate& last_sync);
    virtual int start();
    int stop();
    void wake_up();
    virtual int update();
    int scan();
    int remote_complete();
    OmWebFile* find_file(const std::string& name) const;
    OmWebFile* find_id(const std::string& id) const;
    bool is_downloading(const std::string& path) const;

    const std::string& get_dir() const { return m_dir; }
    const OmDate& get_last_sync() const { return m_lastSync; }
    int get_nfiles() const { return m_file.size(); }
    OmWebFile* get_file(int index) const { return m_file[index]; }
    int get_interval() const { return m_timer.interval(); }
    bool is_timer_running() const { return m_timer.isActive(); }
    bool is_started() const { return m_started; }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    static constexpr int C_FirstInterval = 10000;
    static constexpr int C_MaxInterval = 120000;

signals:
    void wake_up_signal();

public slots:
    void timer_triggred();

protected:
    virtual int push(OmWebFile& file);
    virtual int pull(OmWebFile& file);
    virtual int remote_start();

    std::string m_dir;
    OmPtrArray<OmWebFile> m_file;
    bool m_started = false;
    bool m_listed = false;
    OmDate m_lastSync;
    QTimer m_timer;
};
