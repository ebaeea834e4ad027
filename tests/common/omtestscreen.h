// Helpers for screen tests: a screenshot when OM_SCREENSHOT_DIR is set, what
// the widget manager's test mode was asked, with the last error, and the
// answers scripted for its next dialog or message box.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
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

// Scripts the next modal dialog, which must be a D: act on it, then answer
// with result.
template <class D> void answer_dialog(int result, std::function<void(D&)> act = {})
{
    OmWidgetMgrQt::Answer a;
    a.kind = OmWidgetMgrQt::E_ModalDialog;
    a.result = result;
    a.act = [act](OmDialogQt& d) {
        D* typed = dynamic_cast<D*>(&d);
        ASSERT_NE(typed, nullptr) << d.objectName().toStdString();
        if (act) {
            act(*typed);
        }
    };
    OmWidgetMgrQt::script(a);
}

// Scripts the next message box: the option of that text is chosen.
inline void answer_message(const std::string& option)
{
    OmWidgetMgrQt::Answer a;
    a.kind = OmWidgetMgrQt::E_ModalMessage;
    a.text = option;
    OmWidgetMgrQt::script(a);
}

} // namespace omtest
