// Helpers for screen tests: a screenshot when OM_SCREENSHOT_DIR is set, and
// what the widget manager's test mode was asked, with the last error.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QWidget>

#include <string>

namespace omtest
{

inline void shoot(QWidget& w, const char* name)
{
    QApplication::processEvents();
    const QByteArray dir = qgetenv("OM_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
}

inline std::string error_text()
{
    const OmErrDetails* r = get_omerror()->error_details();
    return r ? r->get_details(OmErrAsp_System) : std::string();
}

// Every modal run of the test so far, a line each, then the last error.
inline std::string asked()
{
    std::string text;
    for (const std::string& line : OmWidgetMgrQt::test_log()) {
        text += line + "\n";
    }
    return text + error_text();
}

} // namespace omtest
