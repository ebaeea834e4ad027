// The identification of one row of a query result: the ids of the stored
// objects whose combination produced it, in binding order.
#pragma once

#include "LibObject/object/omid.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmQueryId : public OmObject
{
public:
    OmQueryId();
    OmQueryId(const OmQueryId& other);
    OmQueryId& operator=(const OmQueryId& other);
    ~OmQueryId() override;

    bool operator==(const OmQueryId& other) const;
    bool operator!=(const OmQueryId& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int add_id(const OmId& id);
    int get_nids() const { return static_cast<int>(m_id.size()); }
    // (-1, -1, -1) outside the list.
    OmId get_id_no(int index) const;
    int clear_ids();

private:
    std::vector<OmId> m_id;
};

std::ostream& operator<<(std::ostream& os, const OmQueryId& id);
