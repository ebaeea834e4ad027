// What a database link remembers of one host: the write time of the last
// copy from that host that the database took in.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmExternalDBMerge : public OmObject
{
public:
    OmExternalDBMerge();
    OmExternalDBMerge(const std::string& host, const OmDate& write);
    OmExternalDBMerge(const OmExternalDBMerge& other);
    OmExternalDBMerge& operator=(const OmExternalDBMerge& other);
    ~OmExternalDBMerge() override;

    bool operator==(const OmExternalDBMerge& other) const;
    bool operator!=(const OmExternalDBMerge& other) const { return !(*this == other); }

    // Leaves the host and the date as they are.
    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_host() const { return m_host; }
    const OmDate& get_write() const { return m_write; }
    void set_write(const OmDate& write) { m_write = write; }

private:
    std::string m_host;
    OmDate m_write;
};

std::ostream& operator<<(std::ostream& os, const OmExternalDBMerge& merge);
