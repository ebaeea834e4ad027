// Starting a finance window of its own, as the planner starts its windows.
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "RovOzazo/qt/finance/omfinancemainqt.h"
#include "RovOzazo/ririz/zazorad.h"

#include <memory>
#include <vector>

namespace
{
// The ririz of every finance window started: a window may close before the
// load it started has finished, so the data outlives it.
std::vector<std::unique_ptr<ZaZorad>>& books()
{
    static std::vector<std::unique_ptr<ZaZorad>> open;
    return open;
}
} // namespace

int OmFinanceMainQt::start_finance(const string& file, bool create, const string& extension,
                                   OmFinanceMainQt*& window)
{
    // Its own file type: a save is read back by a database of that type.
    books().push_back(std::make_unique<ZaZorad>(ZaZorad::C_ZaZoradEntryType));
    window = new OmFinanceMainQt(*books().back(), extension, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    const int r = window->start(file, create, 60000, 300000, omapplication().get_application(), 0);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return r;
}
