/*
 * Builds the path of a manual page and passes it, with the home page, to one process-wide opener.
 * start() expands the section before calling the opener that set_viewer() stored, and with none
 * stored it reports success.
 */
#include "omhelp.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"

namespace
{

// The static is built on the first call, so set_viewer() can be used even while other globals are
// still being constructed.
OmHelp::Viewer& viewer()
{
    static OmHelp::Viewer v;
    return v;
}

} // namespace

std::string OmHelp::get_home() const
{
    return om_clean_pathname(
        omapplication().get_doc_dir() + "/" + omapplication().get_application() + ".html", true);
}

std::string OmHelp::expand_section(const std::string& section) const
{
    if (section.empty()) {
        return get_home();
    }
    return om_clean_pathname(omapplication().get_doc_dir() + "/" + section, true);
}

int OmHelp::start(const std::string& section, QWidget* parent)
{
    if (!viewer()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(viewer()(expand_section(section), get_home(), parent));
    return OmErrC_ok;
}

void OmHelp::set_viewer(Viewer v)
{
    viewer() = std::move(v);
}

bool OmHelp::has_viewer()
{
    return static_cast<bool>(viewer());
}

std::ostream& OmHelp::dump(std::ostream& os, int indent) const
{
    OmDump d("OmHelp", os, indent);
    return d.write();
}

OmHelp* omhelp()
{
    return OmHelp::get_or_create([] { return new OmHelp(); });
}
