/*
 * Turns an error record into one line of user text, keeps it with its severity in a process-wide
 * list and echoes it to std::cerr. The reference reports() returns is that live list, so
 * clear_reports() empties it for holders too.
 */
#include "omerrorqt.h"

#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerrorcodes.h"

#include <iostream>

namespace
{

std::vector<std::string>& store()
{
    static std::vector<std::string> reports;
    return reports;
}

} // namespace

int OmErrorQt::start(const OmErrDetails& details, int severity, QWidget*)
{
    const std::string text = details.get_details(1);
    store().push_back(text + "@" + std::to_string(severity));
    std::cerr << text << std::endl;
    return OmErrC_ok;
}

const std::vector<std::string>& OmErrorQt::reports()
{
    return store();
}

void OmErrorQt::clear_reports()
{
    store().clear();
}
