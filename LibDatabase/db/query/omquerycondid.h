// Query condition that keeps one object by its id, or every object (-1).
#pragma once

#include "omquerycond.h"

// The value under test is text; evaluate takes a number from it and compares that with the id.
class OmQueryCondId : public OmQueryCond
{
public:
    OmQueryCondId();
    // There is no field argument: the base receives C_QueryID as its field name.
    OmQueryCondId(const std::string& objects, int id, const std::string& qualifiers);
    OmQueryCondId(const OmQueryCondId& other);
    OmQueryCondId& operator=(const OmQueryCondId& other);
    ~OmQueryCondId() override;

    bool operator==(const OmQueryCondId& other) const;
    bool operator!=(const OmQueryCondId& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool evaluate(const std::string& value, const OmDatabase& db) const override;

    int get_id() const { return m_id; }

    static const std::string C_QueryID;

private:
    // Because -1 stands for every object, it cannot be used to select an object whose own id is
    // -1.
    int m_id = -1;
};

std::ostream& operator<<(std::ostream& os, const OmQueryCondId& cond);
