// A kind of working time of a project ("Work" by default): resources' day
// types hand out time by it and entries ask for it. The available time of a
// resource is filed under the time type's name.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

#include <iosfwd>
#include <string>

class TimeType : public OmDBObject
{
public:
    TimeType();
    TimeType(const TimeType& other);
    TimeType& operator=(const TimeType& other);
    ~TimeType() override;

    bool operator==(const TimeType& other) const;
    bool operator!=(const TimeType& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    std::string get_summary() const override { return m_name; }
    bool allow_children() const override { return false; }
    bool uses_spec() const override { return false; }

    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name);

    // Ids that stand for a time type without being one.
    static constexpr int C_UnknownTimeTypeId = -1;
    static constexpr int C_ParentTimeTypeId = -2;
    static constexpr int C_UnassignedTimeTypeId = -3;
    static constexpr int C_BlockingTimeTypeId = -4;
    static constexpr int C_FreeTimeTypeId = -5;
    static const std::string C_UnknownTimeTypeName;
    static const std::string C_ParentTimeTypeName;
    static const std::string C_UnassignedTimeTypeName;
    static const std::string C_BlockingTimeTypeName;
    static const std::string C_FreeTimeTypeName;
    static const std::string C_Work;

private:
    std::string m_name;
};

std::ostream& operator<<(std::ostream& os, const TimeType& type);
