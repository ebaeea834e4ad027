// Query condition that keeps objects whose date value lies at or after
// (lower bound) or at or before (upper bound) a fixed date.
#pragma once

#include "LibDate/date/omdate.h"
#include "omquerycond.h"

class OmQueryCondDate : public OmQueryCond
{
public:
    OmQueryCondDate();
    // The bound is read once, here: a relative text becomes the date it names now.
    OmQueryCondDate(const std::string& objects, const std::string& field, const std::string& date,
                    bool min, const std::string& qualifiers);
    OmQueryCondDate(const OmQueryCondDate& other);
    OmQueryCondDate& operator=(const OmQueryCondDate& other);
    ~OmQueryCondDate() override;

    bool operator==(const OmQueryCondDate& other) const;
    bool operator!=(const OmQueryCondDate& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool evaluate(const std::string& value, const OmDatabase& db) const override;

    const OmDate& get_date() const { return m_date; }
    bool get_min() const { return m_min; }

private:
    OmDate m_date;
    bool m_min = false;
};

std::ostream& operator<<(std::ostream& os, const OmQueryCondDate& cond);
