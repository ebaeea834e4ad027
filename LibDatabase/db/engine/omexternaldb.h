// A database's link to one shared copy of itself in a cloud folder: the
// binding to the copy, when this machine last pushed to it and was last
// replaced by it, and per host the write time of the last copy taken in.
// The database drives push and pull; the link makes the small decisions.
#pragma once

#include "LibComms/cloud/omcloudinstance.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdate.h"
#include "LibObject/object/omobject.h"
#include "omexternaldbmerge.h"

#include <iosfwd>
#include <string>

class OmExternalDB : public OmObject
{
public:
    OmExternalDB();
    OmExternalDB(int type, const std::string& name);
    // A copy is unbound until it is built with a kind and a name or read.
    OmExternalDB(const OmExternalDB& other);
    OmExternalDB& operator=(const OmExternalDB& other);
    ~OmExternalDB() override;

    // The binding takes no part.
    bool operator==(const OmExternalDB& other) const;
    bool operator!=(const OmExternalDB& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int get_dbtype() const { return m_dbType; }
    bool get_manual() const { return m_manual; }
    void set_manual(bool manual) { m_manual = manual; }
    const std::string& get_name() const { return m_fileName; }
    bool get_dbwarning() const { return m_dbWarning; }
    void set_dbwarning(bool warning) { m_dbWarning = warning; }
    const OmDate& get_lastpushtime() const { return m_lastPushTime; }
    const OmDate& get_lastreptime() const { return m_lastRepTime; }
    int get_nmerge() const { return m_merge.size(); }
    const OmExternalDBMerge* get_merge_no(int index) const;

    bool is_available() const { return m_file.is_available(); }
    bool download_in_progress() const { return m_file.download_in_progress(); }
    bool upload_in_progress() const { return m_file.upload_in_progress(); }
    bool init_in_progress() const { return m_file.init_in_progress(); }
    int get_state() const { return m_file.get_state(); }
    // Whether a name from a record or the user can name a shared copy: a
    // plain file name, so the copy stays inside its share folder.
    static bool is_plain_name(const std::string& name);
    bool is_bound() const;

    // Follows the database's file name; only for the kinds named after it.
    void set_dbname(const std::string& name);
    bool has_data() const;
    bool can_push() const;
    bool should_push(const OmDate& date) const;
    bool should_pull(const OmDate& written, const OmDate& last_push, const std::string& host) const;
    void mark_push(const OmDate& date) { m_lastPushTime = date; }
    void mark_replace();
    OmDate get_pulltime(const std::string& host) const;
    void set_pulltime(const OmDate& date, const std::string& host);
    std::string read();
    int write(const std::string& text);
    std::string get_details() const;
    void set_details(const std::string& text);
    std::string debug_info() const;

    static const std::string C_NoNewData;
    // A week of time: an age, not a calendar step.
    static const int C_PullKeepSecs = OmDate::C_DaySecs * 7;

private:
    int m_dbType = 110;
    bool m_manual = false;
    std::string m_fileName;
    OmPtrArray<OmExternalDBMerge> m_merge{true};
    OmDate m_lastPushTime;
    OmDate m_lastRepTime;
    // Mutable: the cloud handle answers queries of a const link.
    mutable OmCloudInstance m_file;
    std::string m_details;
    bool m_dbWarning = false;

    void bind();
    // Drops the pull times older than a week, undated or without a host.
    void prune();
};

std::ostream& operator<<(std::ostream& os, const OmExternalDB& link);
