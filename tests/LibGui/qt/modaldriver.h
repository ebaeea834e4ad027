// Drives the next modal widget of a real (unscripted) modal run: the action
// runs from the event loop once the widget is up, and the last screenshot
// helper saves a grab for a look by eye.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace guitest
{

inline void on_next_modal(std::function<void(QWidget*)> action, int delay = 50)
{
    QTimer::singleShot(delay, [action] {
        QWidget* w = QApplication::activeModalWidget();
        if (w != nullptr) {
            w->activateWindow();
            action(w);
        }
    });
}

// Saves a grab of the widget under OM_SCREENSHOT_DIR when that is set.
inline void save_screenshot(QWidget& w, const char* name)
{
    const QByteArray dir = qgetenv("OM_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString(name) + ".png"));
    }
}

} // namespace guitest
