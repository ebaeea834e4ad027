// Binder of a key-and-value list: one field line "key=value" per pair, in
// list order.
#pragma once

#include "LibCore/ptrarray/omptrarrayindex.h"
#include "omsrl.h"

#include <string>

class OmSrlStringMapArray : public OmSrl
{
public:
    OmSrlStringMapArray(OmPtrArrayIndex<std::string, std::string>& member, bool force_unique);

    std::ostream& dump(std::ostream& os, int indent) const override;
    bool handle_multiple() const override { return true; }
    int get_nentries() const override;
    int start_read() override;
    int read(std::istream& in) override;
    int write(std::ostream& out, int index) const override;
    int read_text(const std::string& text) override;
    int write_text(std::string& text, int index) const override;

private:
    OmPtrArrayIndex<std::string, std::string>* m_member;
    bool m_forceUnique;
};
