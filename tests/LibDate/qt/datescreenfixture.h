// Fixture of the date-screen tests: the editor fixture of the window
// framework (test application, scripted modal runs, fixed clock and plain
// locale) and a helper that grabs a screen for a look by eye.
#pragma once

#include "LibGui/qt/editorfixture.h"
#include "LibGui/qt/modaldriver.h"

#include <QApplication>
#include <QWidget>

namespace datetest
{

// Lays a widget out at its size and saves a grab when OM_SCREENSHOT_DIR is set.
inline void grab(QWidget& w, const char* name)
{
    w.show();
    QApplication::processEvents();
    guitest::save_screenshot(w, name);
}

} // namespace datetest
