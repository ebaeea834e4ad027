/*
 * Runs the life of a main window: show_dialog restores the geometry, moves the window off its
 * twins, updates the content and only then shows it. Later redraw requests go through a
 * single-shot timer to do_update, which reports errors itself because a timer has no caller to
 * return them to. Hiding and closing both store the geometry.
 */
#include "ommainwindowqt.h"
#include "omappstatusqt.h"
#include "omgeometryreport.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopWidget>

OmMainWindowQt::OmMainWindowQt(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    set_defaults(false);
}

OmMainWindowQt::~OmMainWindowQt()
{
    m_updateTimer.stop();
}

std::ostream& OmMainWindowQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMainWindowQt", os, indent);
    return os;
}

void OmMainWindowQt::set_defaults(bool)
{
    handle_dark_mode(*this);
    // The unique connection keeps a repeated set_defaults from running do_update twice per
    // timeout.
    connect(&m_updateTimer, &QTimer::timeout, this, &OmMainWindowQt::do_update,
            Qt::UniqueConnection);
    m_updateTimer.setSingleShot(true);
}

int OmMainWindowQt::show_dialog()
{
    if (!isMinimized()) {
        OM_PROPAGATE(restore_geometry(*this));
        step_past_twins();
    }
    OM_PROPAGATE(update_display());
    show();
    return OmErrC_ok;
}

void OmMainWindowQt::step_past_twins()
{
    // A maximized or full-screen window fills the screen, so a step aside would serve no purpose.
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
        return;
    }
    // Windows of one kind share their stored place: each one shown after
    // the first steps down and right until no other stands at its corner.
    // Near counts as at: a window manager may shift a window by its frame.
    const std::string key = window_key(*this);
    // With a step of 32, another window counts as in the way when its horizontal and vertical
    // distances add up to less than 16.
    const auto taken = [this, &key](const QPoint& at) {
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other != this && other->isVisible() &&
                dynamic_cast<OmMainWindowQt*>(other) != nullptr && window_key(*other) == key &&
                (other->pos() - at).manhattanLength() < C_CascadeStep / 2) {
                return true;
            }
        }
        return false;
    };
    const QRect avail = QApplication::desktop()->availableGeometry(this);
    QPoint at = pos();
    // The limit of 64 tries ends the search on a crowded screen; the last position is then used
    // even if it is taken.
    for (int tries = 0; tries < 64 && taken(at); ++tries) {
        at += QPoint(C_CascadeStep, C_CascadeStep);
        // Past the screen's edge: start again at its corner.
        if (at.x() + width() > avail.right() + 1 || at.y() + height() > avail.bottom() + 1) {
            // QRect's right and bottom are the last pixels inside, hence the + 1 in the test
            // above. The restart shifts by 32 to 256 pixels, depending on the try, so that
            // repeated restarts do not all begin at one spot.
            at = avail.topLeft() + QPoint(C_CascadeStep * (tries % 8 + 1), 0);
        }
    }
    move(at);
}

int OmMainWindowQt::update_display()
{
    return OmErrC_ok;
}

void OmMainWindowQt::mark_update_display()
{
    // Starting a running timer restarts it: requests at 0, 60 and 120 ms give one update at about
    // 220 ms.
    m_updateTimer.start(100);
}

int OmMainWindowQt::cancel_display()
{
    return OmErrC_ok;
}

int OmMainWindowQt::update_all_display()
{
    return OmErrC_ok;
}

void OmMainWindowQt::do_update()
{
    int v = update_display();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    omhandle_error(v, 2);
}

int OmMainWindowQt::do_window_update()
{
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

void OmMainWindowQt::raise_window(int msec)
{
    // Delays from two seconds up accept the coarse timer's lower accuracy. With this window as the
    // receiver, the call is dropped if the window is destroyed first.
    QTimer::singleShot(msec, msec >= 2000 ? Qt::CoarseTimer : Qt::PreciseTimer, this,
                       &OmMainWindowQt::do_raise);
}

void OmMainWindowQt::do_raise()
{
    raise();
}

OmAppStatusQt* OmMainWindowQt::get_status_panel() const
{
    return m_status.data();
}

void OmMainWindowQt::app_status()
{
    const std::string text = omapplication().foreground_status();
    if (!text.empty()) {
        if (m_status.isNull()) {
            m_status = new OmAppStatusQt(this);
        }
        m_status->update_display();
        // Lets the panel paint while the application is busy. Other pending events are handled
        // here too, so slots of this window can run before app_status returns.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else if (!m_status.isNull()) {
        m_status->close();
        m_status = nullptr;
    }
}

void OmMainWindowQt::store_on_leave()
{
    // A minimized window keeps the geometry stored earlier.
    if (isMinimized()) {
        return;
    }
    int v = store_geometry(*this);
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    om_report_geometry(v, 2);
}

void OmMainWindowQt::hideEvent(QHideEvent*)
{
    store_on_leave();
}

void OmMainWindowQt::closeEvent(QCloseEvent* e)
{
    store_on_leave();
    // The close goes ahead whether or not the store succeeded.
    e->accept();
}
