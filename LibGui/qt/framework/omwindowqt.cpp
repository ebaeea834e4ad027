/*
 * Finds the dialog, main window or widget manager around a widget by climbing its parent chain,
 * and gives plain default answers to the display hooks. The look-ups rely on dynamic_cast, so the
 * runtime type decides what counts as a window. get_widgetmgr_of builds on the two climbs and
 * is_embedded on parent_window. keys_back stands apart: it moves window activation after a modal
 * window has closed.
 */
#include "omwindowqt.h"
#include "omdialogqt.h"
#include "ommainwindowqt.h"
#include "omwidgetmgrqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

std::ostream& OmWindowQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmWindowQt", os, indent);
    return os;
}

void OmWindowQt::set_defaults(bool)
{
    m_widgetMgr = nullptr;
}

int OmWindowQt::do_window_update()
{
    return OmErrC_ok;
}

bool OmWindowQt::action_visible(QAction*) const
{
    return true;
}

// The climb starts at the widget itself, so a dialog passed in is returned as it is, and the
// nearest one wins when dialogs are nested.
OmDialogQt* OmWindowQt::parent_dialog(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* d = dynamic_cast<OmDialogQt*>(w)) {
            return d;
        }
    }
    return nullptr;
}

OmMainWindowQt* OmWindowQt::parent_main_window(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* m = dynamic_cast<OmMainWindowQt*>(w)) {
            return m;
        }
    }
    return nullptr;
}

OmWidgetMgrQt* OmWindowQt::get_widgetmgr_of(QWidget* widget)
{
    // The dialog is asked first, and its answer is final even when its manager is null.
    if (OmDialogQt* d = parent_dialog(widget)) {
        return d->get_widgetmgr();
    }
    if (OmMainWindowQt* m = parent_main_window(widget)) {
        return m->get_widgetmgr();
    }
    return nullptr;
}

QWidget* OmWindowQt::parent_window(QWidget* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    return OmWidgetMgrQt::get_last_widget(widget);
}

void OmWindowQt::keys_back(QWidget* over)
{
    QWidget* window = over != nullptr ? over->window() : nullptr;
    // A hidden or minimised window is no use as a keyboard target, and another modal window still
    // open must keep the keys.
    if (window == nullptr || !window->isVisible() || window->isMinimized() ||
        QApplication::activeModalWidget() != nullptr) {
        return;
    }
    const QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active->isVisible()) {
        return;
    }
    // Only where the program still holds the keyboard, in a window no longer
    // shown: never taken from another program the user went to.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus == nullptr || focus->isVisible()) {
        return;
    }
    QApplication::setActiveWindow(window);
}

QWidget* OmWindowQt::get_widgetmgr(QWidget* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    auto* win = dynamic_cast<OmWindowQt*>(widget);
    // A widget that is no OmWindowQt, or has no manager, stands for itself.
    if (win == nullptr || win->get_widgetmgr() == nullptr) {
        return widget;
    }
    return win->get_widgetmgr()->window();
}

bool OmWindowQt::is_embedded(QWidget* widget)
{
    auto* win = dynamic_cast<OmWindowQt*>(parent_window(widget));
    return win != nullptr && win->get_widgetmgr() != nullptr && win->get_widgetmgr()->count() > 0;
}
