/*
 * Defines the fixture's static clock and its screenshot helper, which drains pending events before
 * grabbing.
 */
#include "dbwindowfixture.h"

#include "LibGui/qt/modaldriver.h"

namespace dbwindowtest
{

std::int64_t DbWindowFixture::s_clock = C_Start;

void DbWindowFixture::grab(QWidget& w, const char* name)
{
    QApplication::processEvents();
    guitest::save_screenshot(w, name);
}

} // namespace dbwindowtest
