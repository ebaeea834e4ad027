#include "omsrl.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omtextinstream.h"

#include <sstream>

OmSrl::~OmSrl() = default;

std::ostream& OmSrl::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSrl", os, indent);
    return os;
}

int OmSrl::start_read()
{
    return OmErrC_ok;
}

int OmSrl::read(std::istream&)
{
    return OmErrC_ok;
}

int OmSrl::write(std::ostream&, int) const
{
    return OmErrC_ok;
}

int OmSrl::read_text(const std::string& text)
{
    OmTextInStream s(text);
    return read(s);
}

int OmSrl::read_view(std::string_view text)
{
    return read_text(std::string(text));
}

int OmSrl::write_text(std::string& text, int index) const
{
    std::ostringstream s;
    const int r = write(s, index);
    text += s.str();
    return r;
}
