// Drives the next modal widget of a real (unscripted) modal run: the action
// runs from the event loop once the widget is up, and the last screenshot
// helper saves a grab for a look by eye.
#pragma once

#include "common/omtestutil.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace guitest
{

// Retries until the modal widget is up (a loaded machine may be slow to
// show it), so a run never waits for an action that was skipped; gives up
// after as long as a test waits for an event.
inline void on_next_modal(std::function<void(QWidget*)> action, int delay = 50,
                          int tries = omtest::C_EventWaitMs / 50)
{
    QTimer::singleShot(delay, [action, delay, tries] {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr) {
            if (tries > 0) {
                on_next_modal(action, delay, tries - 1);
            }
            return;
        }
        w->activateWindow();
        QApplication::setActiveWindow(w);
        action(w);
    });
}

// Saves a grab of the widget under OM_SCREENSHOT_DIR when that is set, and
// nowhere otherwise: a test run leaves no pictures behind.
inline void save_screenshot(QWidget& w, const char* name)
{
    const QByteArray dir = qgetenv("OM_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        const QDir folder(QString::fromLocal8Bit(dir));
        folder.mkpath(".");
        w.grab().save(folder.filePath(QString(name) + ".png"));
    }
}

} // namespace guitest
