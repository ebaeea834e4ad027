/*
 * Gives dialogs one way to open and one way to close. Opening restores the geometry, fills the
 * display and sets the focus before the dialog is shown or executed; closing goes through
 * dialog_done(), which either ends at once or slides the dialog out first. The closing flag set
 * there tells the event handlers that the end was decided by the program, so they do not ask for a
 * rejection as well.
 */
#include "omdialogqt.h"
#include "omgeometryreport.h"
#include "omswipegesture.h"
#include "omwidgetmgrqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPropertyAnimation>

OmDialogQt::OmDialogQt(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), OmGestureHandlerQt(false, parent)
{
    m_deleteClose = true;
    m_restoreGeom = true;
    set_defaults(false);
}

OmDialogQt::~OmDialogQt()
{
    m_updateTimer.stop();
}

std::ostream& OmDialogQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDialogQt", os, indent);
    d.write_heading("Base Class");
    OmWindowQt::dump(os, indent + 1);
    OmGestureHandlerQt::dump(os, indent + 1);
    OmAnimatedQt::dump(os, indent + 1);
    return os;
}

// Unique connections make a repeated call harmless; a signal would otherwise reach its slot twice.
void OmDialogQt::set_defaults(bool)
{
    // The animated mix-in was reset by its own constructor; resetting it
    // again would take a second mode off the mode stack.
    connect(this, &QDialog::finished, this, &OmDialogQt::dialog_finished, Qt::UniqueConnection);
    connect(this, &QDialog::rejected, this, &OmDialogQt::dialog_rejected, Qt::UniqueConnection);
    m_updateTimer.setSingleShot(true);
    connect(&m_updateTimer, &QTimer::timeout, this, &OmDialogQt::do_update, Qt::UniqueConnection);
    if (OmWindow::is_mobile()) {
        grabGesture(static_cast<Qt::GestureType>(OmSwipeGesture::C_OmSwipeGestureID),
                    Qt::ReceivePartialGestures | Qt::IgnoredGesturesPropagateToParent);
    }
    handle_dark_mode(*this);
    m_result = OmErrC_ok;
}

int OmDialogQt::prepare_open()
{
    if (m_restoreGeom) {
        OM_PROPAGATE(restore_geometry(*this));
    }
    // open_complete() calls update_display() a second time, so an override must give the same
    // result when it is run twice in a row.
    OM_PROPAGATE(update_display());
    OM_PROPAGATE(open_complete());
    return OmErrC_ok;
}

int OmDialogQt::open_or_drop()
{
    const int v = prepare_open();
    // A dialog that never opens is never closed either, so delete-on-close
    // would never delete it: it goes now, as it would have on closing.
    if (isomwarn(v) && testAttribute(Qt::WA_DeleteOnClose)) {
        deleteLater();
    }
    return v;
}

int OmDialogQt::show_dialog()
{
    OM_PROPAGATE(open_or_drop());
    setEnabled(true);
    show();
    return OmErrC_ok;
}

// The result is either the error that stopped the opening or what exec() returns once the dialog
// has ended.
int OmDialogQt::exec_dialog()
{
    OM_PROPAGATE(open_or_drop());
    return exec();
}

int OmDialogQt::open_complete()
{
    OM_PROPAGATE(OmAnimatedQt::open_complete());
    OM_PROPAGATE(update_display());
    setFocus(Qt::OtherFocusReason);
    // Moves the focus from the dialog itself to the first child in the tab order that accepts it.
    focusNextChild();
    // Swiping right closes the dialog unless something else is connected by now, so a handler of
    // one's own must be connected before opening. On a second opening the default counts as a
    // receiver and is not connected again.
    if (receivers(SIGNAL(swipe_right())) == 0) {
        connect(this, &OmDialogQt::swipe_right, this, &OmDialogQt::swipe_close);
    }
    Q_EMIT finish_opening();
    QTimer::singleShot(100, this, &OmDialogQt::finished_opening_100);
    return OmErrC_ok;
}

int OmDialogQt::hide_dialog()
{
    // A failure here leaves the dialog visible. hide() then leads to hideEvent(), which stores the
    // geometry once more.
    OM_PROPAGATE(store_geometry(*this));
    hide();
    return OmErrC_ok;
}

int OmDialogQt::close_dialog()
{
    OM_PROPAGATE(read_display(true));
    // Not closing yet: the rejection that follows asks the class's Cancel
    // handler to end the dialog and answer its caller.
    done(OmErrC_ok);
    return OmErrC_ok;
}

int OmDialogQt::update_display()
{
    return OmErrC_ok;
}

void OmDialogQt::mark_update_display()
{
    // Starting a running timer sets it back, so a burst of calls gives one refresh: marks at 0, 40
    // and 90 ms lead to a single do_update() at about 190 ms.
    m_updateTimer.start(100);
}

// Like the other display methods here, a default for dialogs with nothing to check, read or undo.
bool OmDialogQt::validate_display()
{
    return true;
}

int OmDialogQt::read_display(bool)
{
    return OmErrC_ok;
}

int OmDialogQt::cancel_display()
{
    return OmErrC_ok;
}

int OmDialogQt::do_window_update()
{
    return update_display();
}

bool OmDialogQt::handle_swipe(const OmSwipeGesture& gesture)
{
    if (gesture.is_left()) {
        Q_EMIT swipe_left();
    } else if (gesture.is_right()) {
        Q_EMIT swipe_right();
    } else if (gesture.is_up()) {
        Q_EMIT swipe_up();
    } else if (gesture.is_down()) {
        Q_EMIT swipe_down();
    }
    return true;
}

int OmDialogQt::dialog_done(int result, bool immediate)
{
    m_result = result;
    // Must come before done(): for the result 0 QDialog emits rejected, and dialog_rejected()
    // would then ask for a rejection of a dialog that is already ending.
    set_closing(true);
    if (isWindow()) {
        QWidget* over = parentWidget();
        done(result);
        OmWindowQt::keys_back(over);
        Q_EMIT finished_closing(result);
        return OmErrC_ok;
    }
    // From here on the dialog is embedded in another widget and may slide out instead of
    // vanishing.
    if (immediate || get_animate() == E_None) {
        Q_EMIT start_closing(this);
        Q_EMIT closed_dialog(this);
        done(m_result);
        Q_EMIT finished_closing(result);
        return OmErrC_ok;
    }
    Q_EMIT start_closing(this);
    // Connected before the slide starts. The method returns while the dialog is still moving, so a
    // caller that needs the end has to wait for finished_closing; the result is kept in m_result
    // until then.
    connect(get_animation(), &QPropertyAnimation::finished, this, &OmDialogQt::close_complete,
            Qt::UniqueConnection);
    slide_close(E_Right);
    return OmErrC_ok;
}

void OmDialogQt::close_complete()
{
    // The animation object outlasts this slide; left connected, the end of a later animation would
    // close the dialog again.
    disconnect(get_animation(), &QPropertyAnimation::finished, this, &OmDialogQt::close_complete);
    Q_EMIT closed_dialog(this);
    Q_EMIT finished_closing(m_result);
    done(m_result);
}

int OmDialogQt::update_all_display()
{
    if (OmWidgetMgrQt* mgr = get_widgetmgr()) {
        OM_PROPAGATE(mgr->update_all_display());
    }
    return OmErrC_ok;
}

void OmDialogQt::handle_delete_close()
{
    // m_deleteClose has no effect until this is called; open_or_drop() and Qt look at the
    // attribute, not at the field.
    setAttribute(Qt::WA_DeleteOnClose, m_deleteClose);
}

void OmDialogQt::raise_window(int delay)
{
    QTimer::singleShot(delay, this, &OmDialogQt::do_raise);
}

void OmDialogQt::set_window_theme(const std::string& theme)
{
    set_background_image(*this, theme);
    set_widget_theme(*this, theme, "rgba(255,255,255,150)");
}

void OmDialogQt::swipe_close()
{
    // A reading fault handled at level 2 or above keeps the dialog open, so the input stays there
    // to be corrected.
    if (omhandle_error(read_display(true), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDialogQt::help_called() {}

void OmDialogQt::dialog_finished(int)
{
    Q_EMIT closed_dialog(this);
}

void OmDialogQt::do_update()
{
    // A timer calls this, so there is no caller to return an error to, and it is reported here
    // instead.
    int v = update_display();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    om_report_geometry(v, 2);
}

void OmDialogQt::dialog_rejected()
{
    if (!is_closing()) {
        Q_EMIT reject_dialog();
    }
}

void OmDialogQt::finished_opening_100()
{
    Q_EMIT finish_opening100();
}

void OmDialogQt::do_raise()
{
    raise();
}

bool OmDialogQt::event(QEvent* e)
{
    // Gestures and other events the mix-in deals with stop here; QDialog sees only the rest.
    if (handle_event(e, pos(), false, false)) {
        return true;
    }
    return QDialog::event(e);
}

void OmDialogQt::keyPressEvent(QKeyEvent* e)
{
    // Ctrl must be the only modifier. Plain Return goes on to QDialog, where it presses the
    // default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::ControlModifier) {
        e->accept();
        Q_EMIT accept_dialog();
        return;
    }
    QDialog::keyPressEvent(e);
}

void OmDialogQt::closeEvent(QCloseEvent* e)
{
    int v = store_geometry(*this);
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    // Reached when the user closes the window directly. A close begun by dialog_done() has set the
    // closing flag and asks nothing, and neither does a mobile device.
    if (om_report_geometry(v, 2) < 2 && !OmWindow::is_mobile() && !is_closing()) {
        Q_EMIT reject_dialog();
    }
    // Accepted in every case, so a handler of reject_dialog cannot keep the window open through
    // this event.
    e->accept();
}

void OmDialogQt::hideEvent(QHideEvent*)
{
    // Also covers dialogs that end through done(), which hides them without sending a close event.
    int v = store_geometry(*this);
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    om_report_geometry(v, 2);
}
