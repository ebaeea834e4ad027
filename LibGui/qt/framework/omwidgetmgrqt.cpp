/*
 * Chooses between a blocking run, a plain window and an embedded panel for a dialog, and keeps the
 * embedded panels of one window in order. m_widget is a stack with the base page at index 0 and
 * the newest dialog last. embed_dialog pushes a dialog and rearrange starts the slides;
 * open_finished settles them, and start_closing followed by dialog_closed takes the dialog off
 * again. The first showEvent adopts the base page and registers the manager with its window, which
 * is how embed finds it. Test mode and the auto-close flag are shared by all managers.
 */
#include "omwidgetmgrqt.h"
#include "omdialogqt.h"
#include "ommainwindowqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <deque>

namespace
{

// A flag, not a counter: several pushes before a pop count as one request.
bool s_autoCloseRequest = false;

// The script and the record of a test run; answers are kept in the order they were scripted.
struct TestMode {
    bool on = false;
    std::deque<OmWidgetMgrQt::Answer> answers;
    std::vector<std::string> log;
    int unscripted = 0;
};

TestMode& test_mode()
{
    static TestMode mode;
    return mode;
}

// The manager of a window (a dialog or a main window); none for others.
OmWidgetMgrQt* manager_of(QWidget* top)
{
    // A null top fails both casts and ends in the null return.
    if (auto* d = dynamic_cast<OmDialogQt*>(top)) {
        return d->get_widgetmgr();
    }
    if (auto* m = dynamic_cast<OmMainWindowQt*>(top)) {
        return m->get_widgetmgr();
    }
    return nullptr;
}

} // namespace

OmWidgetMgrQt::OmWidgetMgrQt(QWidget* parent) : OmWidgetQt(parent)
{
    set_defaults(false);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // Installed on the application, not on this widget, so that eventFilter sees the events of
        // other objects too.
        app->installEventFilter(this);
    }
}

OmWidgetMgrQt::~OmWidgetMgrQt()
{
    // The panels die with the widget tree after this destructor has run;
    // their notices must not reach the half-destroyed manager.
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        disconnect(it.key(), nullptr, this, nullptr);
    }
    m_objects.clear();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

std::ostream& OmWidgetMgrQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmWidgetMgrQt", os, indent);
    for (int i = 0; i < m_widget.size(); ++i) {
        d.write_heading("m_widget", i);
        m_widget[i]->dump(os, indent + 1);
    }
    d.add_entry("m_theme", m_theme);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

// The column limit and the theme are reset whatever the argument; it decides only whether the base
// class is reset as well.
void OmWidgetMgrQt::set_defaults(bool all)
{
    if (all) {
        OmWidgetQt::set_defaults(all);
    }
    m_maxColumns = 3;
    m_theme.clear();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        QScreen* first = screens.first();
        // Qt reports orientation changes only for the orientations in this mask.
        first->setOrientationUpdateMask(Qt::PortraitOrientation | Qt::LandscapeOrientation |
                                        Qt::InvertedPortraitOrientation |
                                        Qt::InvertedLandscapeOrientation);
        // The unique connection keeps repeated calls from stacking up several refreshes for one
        // geometry change.
        connect(first, &QScreen::availableGeometryChanged, this, &OmWidgetMgrQt::delayed_update,
                Qt::UniqueConnection);
    }
}

// ---- running dialogs ------------------------------------------------------

int OmWidgetMgrQt::exec_dialog(OmDialogQt& dialog)
{
    dialog.handle_delete_close();
    if (!OmWindow::is_mobile()) {
        dialog.setModal(true);
        if (test_mode().on) {
            return exec_scripted(dialog);
        }
        return dialog.exec_dialog();
    }
    // On mobile nothing here waits for the user when the dialog is embedded: embed returns OK once
    // the panel is set up, so that value is not the user's answer.
    if (dialog.get_animate() == OmAnimatedQt::E_None) {
        return dialog.show_dialog();
    }
    return embed(dialog, true, false);
}

// Shows the dialog, lets the script fill it and then ends it through the same signals its own
// handlers listen to. With result 0 and a receiver on accept_dialog the handler decides whether
// the dialog closes; without a receiver dialog_done(0, true) ends it.
int OmWidgetMgrQt::exec_scripted(OmDialogQt& dialog)
{
    // The script's act or a handler may delete the dialog, so the guard is asked again before each
    // later use.
    QPointer<OmDialogQt> guard(&dialog);
    const std::string name = dialog.objectName().toUtf8().toStdString();
    // Shown but not entered into a modal loop: the answer ends it at once.
    dialog.setModal(false);
    OM_PROPAGATE(dialog.show_dialog());
    Answer answer;
    const bool scripted = take_answer(E_ModalDialog, name, answer);
    if (scripted && answer.act && !guard.isNull()) {
        answer.act(dialog);
    }
    // An act that has already closed the dialog settles the run itself, and the scripted result is
    // not applied on top.
    if (!guard.isNull() && !dialog.is_closing()) {
        const int result = scripted ? answer.result : OmErrC_okCancel;
        // The class's own handlers read or undo the controls; a dialog class
        // without them is ended directly.
        if (result == OmErrC_ok && dialog.signal_receivers(SIGNAL(accept_dialog())) > 0) {
            Q_EMIT dialog.accept_dialog();
        } else if (result == OmErrC_okCancel &&
                   dialog.signal_receivers(SIGNAL(reject_dialog())) > 0) {
            Q_EMIT dialog.reject_dialog();
        } else {
            dialog.dialog_done(result, true);
        }
    }
    // With the dialog gone its own result can't be read, so the scripted one stands in for it.
    if (guard.isNull()) {
        return scripted ? answer.result : OmErrC_okCancel;
    }
    // A dialog that refused the answer stays open, as it would for a user.
    return dialog.is_closing() ? dialog.get_result() : OmErrC_okCancel;
}

int OmWidgetMgrQt::show_dialog(OmDialogQt& dialog)
{
    dialog.handle_delete_close();
    if (OmWindow::is_mobile()) {
        // Not fullscreen, so the dialog may share the width with the panels below it.
        return embed(dialog, false, false);
    }
    return dialog.show_dialog();
}

// Looks at the direct parent only. A dialog parent is itself the panel to stack on, so just the
// panels above it are closed; a window parent stands for its base page, so all dialogs embedded
// there make way.
int OmWidgetMgrQt::embed(OmDialogQt& dialog, bool fullscreen, bool replace)
{
    QWidget* parent = dialog.parentWidget();
    OmWidgetMgrQt* mgr = nullptr;
    QWidget* parent_panel = nullptr;
    if (auto* pd = dynamic_cast<OmDialogQt*>(parent); pd != nullptr && pd->get_widgetmgr()) {
        mgr = pd->get_widgetmgr();
        parent_panel = pd;
    } else if (auto* pw = dynamic_cast<OmWindowQt*>(parent); pw != nullptr && pw->get_widgetmgr()) {
        mgr = pw->get_widgetmgr();
        parent_panel = mgr->count() > 0 ? mgr->get_panel(0)->get_widget() : nullptr;
    }
    if (mgr != nullptr) {
        OM_PROPAGATE(mgr->embed_dialog(dialog, fullscreen, replace, parent_panel));
        return OmErrC_ok;
    }
    // On mobile this must not go back to exec_dialog, which would call embed again for an animated
    // dialog and recurse without end.
    return OmWindow::is_mobile() ? dialog.show_dialog() : exec_dialog(dialog);
}

QWidget* OmWidgetMgrQt::get_last_widget(QWidget* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    QWidget* top = widget->window();
    OmWidgetMgrQt* mgr = manager_of(top);
    if (mgr == nullptr) {
        return top;
    }
    // An empty manager yields null here, whereas a window without a manager yields the window
    // itself.
    return mgr->count() > 0 ? mgr->get_panel(mgr->count() - 1)->get_widget() : nullptr;
}

OmDialogQt* OmWidgetMgrQt::get_last_dialog(QWidget* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    OmWidgetMgrQt* mgr = manager_of(widget->window());
    return mgr != nullptr ? mgr->get_last_dialog() : nullptr;
}

OmDialogQt* OmWidgetMgrQt::get_last_dialog() const
{
    if (m_widget.size() == 0) {
        return nullptr;
    }
    // Null as well when the last panel is a page and not a dialog.
    return dynamic_cast<OmDialogQt*>(m_widget[m_widget.size() - 1]);
}

QWidget* OmWidgetMgrQt::get_parent_of(OmAnimatedQt* panel) const
{
    if (m_widget.size() == 0) {
        return nullptr;
    }
    const int p = m_widget.find_ptr(panel);
    // Both the base page (0) and an unlisted panel (negative) get the base page's widget; the
    // panel at index 2 gets that of index 1.
    if (p <= 0) {
        return m_widget[0]->get_widget();
    }
    return m_widget[p - 1]->get_widget();
}

void OmWidgetMgrQt::push_autoclose()
{
    s_autoCloseRequest = true;
}

bool OmWidgetMgrQt::pop_autoclose()
{
    // Reading clears the request, so it is seen by one caller at most.
    const bool v = s_autoCloseRequest;
    s_autoCloseRequest = false;
    return v;
}

// ---- embedding and layout ---------------------------------------------------

void OmWidgetMgrQt::track(OmAnimatedQt* panel)
{
    QWidget* w = panel->get_widget();
    if (w != nullptr) {
        // Keyed by the QObject address, which is all that forget receives once the widget is being
        // destroyed.
        m_objects.insert(w, panel);
        connect(w, &QObject::destroyed, this, &OmWidgetMgrQt::forget, Qt::UniqueConnection);
    }
}

void OmWidgetMgrQt::forget(QObject* object)
{
    // A panel destroyed while still listed must not stay behind as a
    // dangling pointer; only its address is compared here.
    OmAnimatedQt* panel = m_objects.take(object);
    // No entry means remove_widget has already dropped the panel.
    if (panel != nullptr) {
        const int p = m_widget.find_ptr(panel);
        if (p >= 0) {
            m_widget.take(p);
        }
    }
}

int OmWidgetMgrQt::close_panel(OmAnimatedQt* panel)
{
    auto* dialog = dynamic_cast<OmDialogQt*>(panel);
    if (dialog != nullptr) {
        // Closing panels can set off further closes, so a dialog already on its way out is not
        // asked again.
        if (!dialog->is_closing()) {
            OM_PROPAGATE(dialog->close_dialog());
        }
    } else if (QWidget* w = panel->get_widget()) {
        w->close();
    }
    return OmErrC_ok;
}

// Cuts the stack back to the parent before pushing. With base, A and B listed and A as parent, B
// is closed and the new dialog takes index 2. A null or unlisted parent closes nothing, and the
// dialog goes on top of the stack.
int OmWidgetMgrQt::embed_dialog(OmDialogQt& dialog, bool fullscreen, bool replace, QWidget* parent)
{
    int p = -1;
    for (int i = 0; i < m_widget.size(); ++i) {
        if (parent != nullptr && m_widget[i]->get_widget() == parent) {
            p = i;
            break;
        }
    }
    if (p >= 0) {
        while (m_widget.size() > p + 1) {
            // Taken off the list before it is closed, so that start_closing and dialog_closed find
            // no entry for it and leave the layout alone.
            OmAnimatedQt* top = m_widget.take(m_widget.size() - 1);
            if (m_layout != nullptr && top->get_widget() != nullptr) {
                m_layout->removeWidget(top->get_widget());
            }
            OM_PROPAGATE(close_panel(top));
        }
    }
    dialog.set_widgetmgr(this);
    dialog.handle_delete_close();
    // Turns the dialog from a window into a child of this area. Qt hides a widget when its parent
    // changes; rearrange below starts its opening.
    dialog.setParent(this, Qt::Widget);
    // Both flags have to be set before rearrange, which reads them to pick the number of columns
    // and to hide the panel underneath.
    dialog.set_fullscreen(fullscreen);
    dialog.set_replace(replace);
    m_widget.push_back(&dialog);
    track(&dialog);
    if (!m_theme.empty()) {
        dialog.set_window_theme(m_theme);
    }
    connect(&dialog, &OmDialogQt::closed_dialog, this, &OmWidgetMgrQt::dialog_closed,
            Qt::UniqueConnection);
    connect(&dialog, &OmDialogQt::start_closing, this, &OmWidgetMgrQt::start_closing,
            Qt::UniqueConnection);
    OM_PROPAGATE(rearrange(false));
    OM_PROPAGATE(dialog.update_display());
    connect(dialog.get_animation(), &QPropertyAnimation::finished, this,
            &OmWidgetMgrQt::open_finished, Qt::UniqueConnection);
    return OmErrC_ok;
}

// One column per full 80 mm, at least one: 60 mm gives 1, 250 mm gives 3, and 500 mm gives 6, cut
// to max_columns. The limit is applied last, so it also wins over the minimum.
int OmWidgetMgrQt::columns_for_mm(double mm, int max_columns)
{
    int cols = static_cast<int>(mm / 80.0);
    if (cols < 1) {
        cols = 1;
    }
    return cols > max_columns ? max_columns : cols;
}

int OmWidgetMgrQt::available_columns() const
{
    if (OmWindow::is_mobile()) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.isEmpty()) {
            return 1;
        }
        const QSizeF size = screens.first()->physicalSize();
        // The longer side is used, so the count stays the same when the device is turned: a screen
        // of 70 by 150 mm gives 2 columns either way.
        const double mm = size.width() > size.height() ? size.width() : size.height();
        int cols = static_cast<int>(mm / 70.0);
        cols = cols < 1 ? 1 : cols;
        return cols > m_maxColumns ? m_maxColumns : cols;
    }
    const QWidget* top = window();
    if (top == nullptr) {
        return 1;
    }
    return columns_for_mm(top->widthMM(), m_maxColumns);
}

// A panel that shows beneath the top one is disabled and takes no input; a hidden one is enabled
// again, ready for its return.
void OmWidgetMgrQt::enable_rule(QWidget* w)
{
    if (w != nullptr) {
        w->setEnabled(!w->isVisible());
    }
}

// Lays the panels out from the top of the stack downwards, filling columns from right to left.
// With four panels and three columns the newest three are placed and the base page slides out to
// the left.
int OmWidgetMgrQt::rearrange(bool closing)
{
    const int n = m_widget.size();
    if (n == 0) {
        return OmErrC_ok;
    }
    // While closing, the last panel is still listed but on its way out, so the columns are shared
    // among the others. A lone base page is kept.
    const int k = (n > 1 && closing) ? n - 1 : n;
    const int top = k - 1;
    int cols = m_widget[top]->get_fullscreen() ? 1 : std::min(available_columns(), k);
    if (closing && n <= 2) {
        cols = 1;
    }
    int c = cols - 1;
    int placed = 0;
    const OmAnimatedQt::E_Direction dir = closing ? OmAnimatedQt::E_Right : OmAnimatedQt::E_Left;
    const QRect area = geometry();
    const int x = area.x();
    const int w = area.width();
    const int h = area.height();
    for (int i = k - 1; i >= 0; --i) {
        OmAnimatedQt* panel = m_widget[i];
        QWidget* widget = panel->get_widget();
        // The bound is n, not k, so a closing panel still counts as the one that replaced the
        // panel below it.
        const bool replaced = i + 1 < n && m_widget[i + 1]->get_replace();
        if (placed == cols) {
            if (widget != nullptr && widget->isVisible()) {
                panel->slide_hide(OmAnimatedQt::E_Left);
            }
            continue;
        }
        // A replaced panel gives up its place without using a column; c and placed stay as they
        // are for the next panel down.
        if (i != top && replaced) {
            if (panel->get_state() == OmAnimatedQt::E_Open) {
                panel->hide_inplace();
            }
            enable_rule(widget);
            continue;
        }
        // Neighbours compute their common edge from the same expression, so rounding opens no gap:
        // a width of 1000 in three columns has edges at 0, 333, 666 and 1000.
        const QRect rect(QPoint(x + (w * c) / cols, 0), QPoint(x + (w * (c + 1)) / cols, h));
        if (panel->get_state() == OmAnimatedQt::E_Open) {
            // An open panel only moves to its new column and is not opened afresh.
            panel->slide_to(rect);
        } else if (replaced) {
            // Reached for the panel that becomes top again when its replacement closes; it
            // reappears where it was hidden instead of sliding in.
            panel->open_inplace(rect);
        } else {
            panel->slide_open(rect, dir);
        }
        --c;
        ++placed;
        if (i == top) {
            if (widget != nullptr) {
                widget->setEnabled(true);
            }
        } else {
            enable_rule(widget);
        }
    }
    QWidget* base = m_widget[0]->get_widget();
    // Only a manager inside a main window reports its state. With the base page alone both flags
    // are true; otherwise the second one is the top panel's own choice.
    if (base != nullptr && parent_main_window(base) != nullptr) {
        if (k <= 1) {
            Q_EMIT widgetmgr_enabled(true, true);
        } else {
            Q_EMIT widgetmgr_enabled(false, m_widget[top]->enable_menus());
        }
    }
    return OmErrC_ok;
}

// Runs when any connected animation ends. It doesn't ask which one, but walks all panels and
// settles those that are opening or hiding.
void OmWidgetMgrQt::open_finished()
{
    for (int i = 0; i < m_widget.size(); ++i) {
        OmAnimatedQt* panel = m_widget[i];
        QWidget* w = panel->get_widget();
        if (panel->get_state() == OmAnimatedQt::E_OpeningState) {
            // The check keeps a panel that is already in the layout from being inserted twice.
            if (m_layout != nullptr && w != nullptr && m_layout->indexOf(w) < 0) {
                // In panel order, so a base page that slides back in takes
                // the left column again instead of the last place.
                int at = 0;
                // Counts the lower panels present in the layout: with the base page and A there, a
                // new B gets position 2, while a returning base page gets 0.
                for (int j = 0; j < i; ++j) {
                    QWidget* below = m_widget[j]->get_widget();
                    if (below != nullptr && m_layout->indexOf(below) >= 0) {
                        ++at;
                    }
                }
                // Equal stretch gives the panels equal shares of the width.
                m_layout->insertWidget(at, w, 1);
            }
            // An error of level 2 or more ends the walk, leaving later panels in their present
            // state.
            if (omhandle_error(panel->open_complete(), 2) >= 2) {
                return;
            }
            if (w != nullptr) {
                w->setVisible(true);
                w->show();
            }
        } else if (panel->get_state() == OmAnimatedQt::E_Hiding) {
            if (m_layout != nullptr && w != nullptr) {
                m_layout->removeWidget(w);
            }
            if (omhandle_error(panel->hide_complete(), 2) >= 2) {
                return;
            }
        }
    }
    pop_autoclose();
}

void OmWidgetMgrQt::start_closing(OmDialogQt* dialog)
{
    // A dialog already taken off by a closing chain leaves the layout alone.
    if (m_widget.find_ptr(dialog) < 0) {
        return;
    }
    // The dialog stays listed while it closes, as rearrange(true) expects; dialog_closed removes
    // it at the end.
    if (omhandle_error(remove_widget(dialog, true), 2) < 2) {
        omhandle_error(rearrange(true), 2);
    }
}

void OmWidgetMgrQt::dialog_closed(OmDialogQt* dialog)
{
    if (m_widget.find_ptr(dialog) < 0) {
        return;
    }
    // The dialog is removed first, so that the last entry is the panel that takes over; that panel
    // is then shown and enabled.
    if (omhandle_error(remove_widget(dialog, false), 2) < 2 &&
        omhandle_error(ensure_visible(), 2) < 2 && m_widget.size() > 0) {
        OmAnimatedQt* top = m_widget[m_widget.size() - 1];
        if (QWidget* w = top->get_widget()) {
            w->setEnabled(true);
        }
        // A panel marked for auto-close ends with OK once the dialog above it is gone, which can
        // carry on down the stack.
        if (top->get_autoclose()) {
            if (auto* d = dynamic_cast<OmDialogQt*>(top)) {
                d->dialog_done(OmErrC_ok, false);
            }
        }
    }
    pop_autoclose();
    Q_EMIT trigger_update();
}

// With keep set the panel stays and those above it are closed; otherwise it goes too. An unlisted
// panel has nothing above it to close, but without keep its widget is still taken out of the
// layout and closed.
int OmWidgetMgrQt::remove_widget(OmAnimatedQt* panel, bool keep)
{
    const int p = m_widget.find_ptr(panel);
    QWidget* w = panel->get_widget();
    if (!keep) {
        if (m_layout != nullptr && w != nullptr) {
            m_layout->removeWidget(w);
        }
        if (p >= 0) {
            m_widget.take(p);
            m_objects.remove(w);
        }
    }
    if (p >= 0) {
        // Once the panel is taken out, its old index holds the next one. For index 1 of four
        // panels, keep leaves 0 and 1; without it the list shrinks to 0, 2, 3, and cutting from 1
        // leaves the base page.
        const int first_above = keep ? p + 1 : p;
        while (m_widget.size() > first_above) {
            OmAnimatedQt* above = m_widget.take(m_widget.size() - 1);
            m_objects.remove(above->get_widget());
            OM_PROPAGATE(close_panel(above));
        }
    }
    if (!keep && w != nullptr) {
        w->close();
    }
    return OmErrC_ok;
}

int OmWidgetMgrQt::ensure_visible()
{
    if (m_widget.size() == 0) {
        return OmErrC_ok;
    }
    OmAnimatedQt* top = m_widget[m_widget.size() - 1];
    QWidget* w = top->get_widget();
    // isHidden tells an explicit hide from a widget that is invisible merely because its parent
    // isn't shown yet.
    if (w != nullptr && w->isHidden()) {
        w->show();
        if (auto* d = dynamic_cast<OmDialogQt*>(top)) {
            d->update_display();
        }
    }
    return OmErrC_ok;
}

int OmWidgetMgrQt::close_all()
{
    // Goes from the top down and stops at 1, so the base page stays open.
    for (int i = m_widget.size() - 1; i >= 1; --i) {
        // Closing one panel may take others off the list as well, so the index is checked against
        // the current size.
        if (i >= m_widget.size()) {
            continue;
        }
        OmAnimatedQt* panel = m_widget[i];
        QWidget* w = panel->get_widget();
        OM_PROPAGATE(close_panel(panel));
        if (m_layout != nullptr && w != nullptr) {
            m_layout->removeWidget(w);
        }
        OM_PROPAGATE(rearrange(true));
    }
    return OmErrC_ok;
}

// Panels that are closing, hidden or still sliding are skipped; the main window, if there is one,
// is refreshed after them.
int OmWidgetMgrQt::update_all_display()
{
    for (int i = 0; i < m_widget.size(); ++i) {
        OmAnimatedQt* panel = m_widget[i];
        QWidget* w = panel->get_widget();
        if (!panel->is_closing() && w != nullptr && w->isVisible() &&
            panel->get_state() == OmAnimatedQt::E_Open) {
            OM_PROPAGATE(panel->update_display());
        }
    }
    if (auto* main = dynamic_cast<OmMainWindowQt*>(window())) {
        OM_PROPAGATE(main->update_all_display());
    }
    return OmErrC_ok;
}

void OmWidgetMgrQt::update_all()
{
    omhandle_error(update_all_display(), 2);
}

void OmWidgetMgrQt::delayed_update()
{
    // The half second lets the new geometry settle. Qt drops the call if the manager is destroyed
    // before then.
    QTimer::singleShot(500, this, &OmWidgetMgrQt::update_all);
}

// Returning true swallows the event for whichever object it was meant for. On mobile that stops
// tooltips; elsewhere it stops mouse presses and releases while the top panel's animation runs, so
// a click can't land on a moving panel.
bool OmWidgetMgrQt::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (OmWindow::is_mobile()) {
        if (t == QEvent::ToolTip) {
            return true;
        }
    } else if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) &&
               m_widget.size() > 0 &&
               m_widget[m_widget.size() - 1]->get_animation()->state() ==
                   QAbstractAnimation::Running) {
        return true;
    }
    return OmWidgetQt::eventFilter(watched, event);
}

void OmWidgetMgrQt::showEvent(QShowEvent* event)
{
    OmWidgetQt::showEvent(event);
    // Setup belongs to the first show; a second pass would list the base page twice.
    if (m_setup) {
        return;
    }
    if (layout() != nullptr) {
        // A layout that isn't a box layout leaves m_layout null and adopts no panels, which is why
        // the other methods test it before use.
        m_layout = qobject_cast<QBoxLayout*>(layout());
        for (int i = 0; m_layout != nullptr && i < m_layout->count(); ++i) {
            auto* panel = dynamic_cast<OmAnimatedQt*>(m_layout->itemAt(i)->widget());
            if (panel != nullptr) {
                m_widget.push_back(panel);
                track(panel);
                panel->initialise();
                // A base page can slide out and back like a dialog, so its animation must report
                // to open_finished too.
                connect(panel->get_animation(), &QPropertyAnimation::finished, this,
                        &OmWidgetMgrQt::open_finished, Qt::UniqueConnection);
            }
        }
    } else {
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        m_layout = box;
    }
    if (auto* win = dynamic_cast<OmWindowQt*>(window())) {
        win->set_widgetmgr(this);
    }
    m_setup = true;
}

// ---- test mode --------------------------------------------------------------

void OmWidgetMgrQt::set_test_mode(bool on)
{
    // Switching in either direction wipes the script, the log and the count, so answers are
    // scripted after switching on and results read before switching off.
    TestMode& t = test_mode();
    t.on = on;
    t.answers.clear();
    t.log.clear();
    t.unscripted = 0;
}

bool OmWidgetMgrQt::is_test_mode()
{
    return test_mode().on;
}

void OmWidgetMgrQt::script(const Answer& answer)
{
    test_mode().answers.push_back(answer);
}

bool OmWidgetMgrQt::take_answer(E_Modal kind, const std::string& what, Answer& answer)
{
    TestMode& t = test_mode();
    if (!t.on) {
        return false;
    }
    // Logged before the search, so a run without an answer appears too; a dialog named prefs gives
    // "0:prefs".
    t.log.push_back(std::to_string(static_cast<int>(kind)) + ":" + what);
    for (auto it = t.answers.begin(); it != t.answers.end(); ++it) {
        // Answers of other kinds are passed over and keep their place: with a message answer
        // queued before a dialog answer, a dialog takes the second and the first remains.
        if (it->kind == kind) {
            answer = *it;
            t.answers.erase(it);
            return true;
        }
    }
    // The result is false here as it is outside test mode, but here the answer has been filled in
    // as a cancel.
    ++t.unscripted;
    answer = Answer();
    answer.kind = kind;
    answer.result = OmErrC_okCancel;
    return false;
}

const std::vector<std::string>& OmWidgetMgrQt::test_log()
{
    return test_mode().log;
}

int OmWidgetMgrQt::unscripted_count()
{
    return test_mode().unscripted;
}

// A count above zero after a test means that scripted runs did not take place.
int OmWidgetMgrQt::pending_answers()
{
    return static_cast<int>(test_mode().answers.size());
}
