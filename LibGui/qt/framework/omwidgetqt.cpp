/*
 * Passes a page's refresh, update marks and swipes on to whatever shows it. The hosting container
 * is set through set_container; without one the page works from its window or its parents.
 * update_display asks the window, which may ask the page back, so m_refreshing breaks that circle.
 * Derived pages override the display methods, whose versions here accept everything and do
 * nothing.
 */
#include "omwidgetqt.h"
#include "omdialogqt.h"
#include "ommainwindowqt.h"
#include "omswipegesture.h"
#include "omwidgetcontainerqt.h"
#include "omwidgetmgrqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QScopedValueRollback>

OmWidgetQt::OmWidgetQt(QWidget* parent) : QWidget(parent), OmGestureHandlerQt(false, parent)
{
    m_container = false;
    m_containerDialog = nullptr;
    set_defaults(false);
}

OmWidgetQt::~OmWidgetQt() = default;

std::ostream& OmWidgetQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmWidgetQt", os, indent);
    return os;
}

void OmWidgetQt::set_defaults(bool)
{
    // Gestures are grabbed on mobile only; elsewhere this call has no effect.
    if (OmWindow::is_mobile()) {
        grabGesture(static_cast<Qt::GestureType>(OmSwipeGesture::C_OmSwipeGestureID));
    }
}

void OmWidgetQt::set_container(bool hosted, OmWidgetContainerQt* container)
{
    m_container = hosted;
    m_containerDialog = container;
}

QWidget* OmWidgetQt::get_window()
{
    // Both must hold: a page marked as hosted but given no container falls back to its window.
    if (m_container && m_containerDialog != nullptr) {
        return m_containerDialog;
    }
    return window();
}

int OmWidgetQt::update_display()
{
    // A page that keeps this refresh has nothing of its own to show; the
    // window asked here may come back to it, and that second ask is done.
    if (m_refreshing) {
        return OmErrC_ok;
    }
    // Restores the flag on every way out, so a failed refresh doesn't block the next one.
    const QScopedValueRollback<bool> guard(m_refreshing, true);
    return refresh_window();
}

// A window that is neither a main window nor a dialog has no refresh of its own to call, so the
// manager or the container is asked.
int OmWidgetQt::refresh_window()
{
    QWidget* top = window();
    if (auto* main = dynamic_cast<OmMainWindowQt*>(top)) {
        OM_PROPAGATE(main->update_display());
        return OmErrC_ok;
    }
    if (auto* dialog = dynamic_cast<OmDialogQt*>(top)) {
        return dialog->update_display();
    }
    return update_all_display();
}

int OmWidgetQt::update_all_display()
{
    if (OmWidgetMgrQt* mgr = get_widgetmgr()) {
        OM_PROPAGATE(mgr->update_all_display());
        return OmErrC_ok;
    }
    if (m_container && m_containerDialog != nullptr) {
        OM_PROPAGATE(m_containerDialog->update_all_display());
    }
    return OmErrC_ok;
}

void OmWidgetQt::mark_update_display()
{
    // The container comes first, as the nearest host; then a main window is preferred to a parent
    // dialog.
    if (m_container && m_containerDialog != nullptr) {
        m_containerDialog->mark_update_display();
    } else if (OmMainWindowQt* main = parent_main_window(this)) {
        main->mark_update_display();
    } else if (OmDialogQt* dialog = parent_dialog(this)) {
        dialog->mark_update_display();
    }
}

bool OmWidgetQt::validate_display()
{
    return true;
}

int OmWidgetQt::read_display(bool)
{
    return OmErrC_ok;
}

int OmWidgetQt::cancel_display()
{
    return OmErrC_ok;
}

bool OmWidgetQt::handle_swipe(const OmSwipeGesture& gesture)
{
    const char* signal = nullptr;
    if (gesture.is_left()) {
        signal = SIGNAL(swipe_left());
    } else if (gesture.is_right()) {
        signal = SIGNAL(swipe_right());
    } else if (gesture.is_up()) {
        signal = SIGNAL(swipe_up());
    } else if (gesture.is_down()) {
        signal = SIGNAL(swipe_down());
    } else {
        return false;
    }
    // A connected slot takes the swipe and it goes no further; with no receiver it is handed to
    // pass_swipe. The result is false after a signal, just as for a gesture without direction.
    if (receivers(signal) > 0) {
        if (gesture.is_left()) {
            Q_EMIT swipe_left();
        } else if (gesture.is_right()) {
            Q_EMIT swipe_right();
        } else if (gesture.is_up()) {
            Q_EMIT swipe_up();
        } else {
            Q_EMIT swipe_down();
        }
        return false;
    }
    return pass_swipe(this, gesture);
}

bool OmWidgetQt::event(QEvent* e)
{
    // An event consumed as a gesture does not reach QWidget.
    if (handle_event(e, pos(), hasFocus(), false)) {
        return true;
    }
    return QWidget::event(e);
}
