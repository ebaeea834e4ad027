// A database's link to one shared copy of it. This build carries a link's
// stored lines through reading and writing unchanged; the link fields, the
// cloud handle and push and pull arrive with the sharing code.
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>

class OmExternalDB : public OmObject
{
public:
    OmExternalDB();
    OmExternalDB(const OmExternalDB& other);
    OmExternalDB& operator=(const OmExternalDB& other);
    ~OmExternalDB() override;

    bool operator==(const OmExternalDB& other) const;
    bool operator!=(const OmExternalDB& other) const { return !(*this == other); }

    std::ostream& dump(std::ostream& os, int indent) const override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
};
