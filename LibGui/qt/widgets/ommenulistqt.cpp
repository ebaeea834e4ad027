/*
 * Turns the actions of a QMenu into a list of buttons inside a dialog. start() creates the dialog
 * and runs it; the constructor builds an empty list, and a timer then calls do_update(), which
 * fills it through update_display(). Each button carries the index of its action in the menu, and
 * list_selected() uses that index to find the action again after a click. A sub-menu goes back
 * through start(), so lists nest as deep as the menus do.
 */
#include "ommenulistqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "ombuttonboxqt.h"
#include "ombuttonqt.h"
#include "omtreewidgetqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <ostream>

namespace
{
// Menu texts mark their shortcut letter with an ampersand: "&Open" becomes "Open", fit for a
// button or a window title.
QString without_ampersands(QString text)
{
    return text.remove('&');
}

// Decides both which actions are counted for the row height and which get a button, so the two
// loops in update_display() agree.
bool usable(const QAction* a)
{
    return !a->isSeparator() && a->isVisible() && a->isEnabled();
}
} // namespace

OmMenuListQt::OmMenuListQt(QMenu& menu, QWidget* parent) : OmBarDialogQt(parent), m_menu(&menu)
{
    QVBoxLayout* layout = begin_bars("OmMenuListQt", 238, 375);
    QFrame* mainFrame = make_panel(this, "mainFrame");
    mainFrame->setStyleSheet("QFrame\n{\nbackground: white;\n}");
    auto* h = new QHBoxLayout(mainFrame);
    h->setObjectName("horizontalLayout");
    h->setSpacing(0);
    h->setContentsMargins(0, 10, 0, 10);
    menuList = new OmTreeWidgetQt(mainFrame);
    menuList->setObjectName("menuList");
    menuList->setFrameShape(QFrame::NoFrame);
    menuList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    menuList->setTextElideMode(Qt::ElideLeft);
    menuList->setIndentation(0);
    menuList->setRootIsDecorated(false);
    menuList->setAllColumnsShowFocus(true);
    menuList->setWordWrap(true);
    menuList->setHeaderHidden(true);
    h->addWidget(menuList);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
    set_defaults(false);
    // The rows are sized from the height of the list, so the filling waits until the dialog has
    // had time to be shown and laid out. With this as the context object, the timer does nothing
    // if the dialog is destroyed first.
    QTimer::singleShot(100, this, &OmMenuListQt::do_update);
}

int OmMenuListQt::start(QMenu& menu, QWidget* parent)
{
    auto* dialog = new OmMenuListQt(menu, parent);
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

std::ostream& OmMenuListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMenuListQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmMenuListQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmMenuListQt::close_pressed, "Close this menu.", true);
    connect(menuList, &OmTreeWidgetQt::idSelected, this, &OmMenuListQt::list_selected,
            Qt::UniqueConnection);
    menuList->m_colSpec = OmColumnSpec(OmColumnSpec::E_FitContents, -1);
    menuList->m_colSpec.add(true, false, 0, 10000);
    menuList->m_colSpec.add(true, true, 0, 10000);
}

int OmMenuListQt::row_height(int list_height, int rows)
{
    // With no usable action there is no row to size.
    if (rows <= 0) {
        return 30;
    }
    // Four rows in a list 300 high get 75 each; twenty would get 15, so they are held at 30 and
    // the list becomes longer than its visible height.
    return std::max(30, list_height / rows);
}

int OmMenuListQt::update_display()
{
    // The timer may fire after the menu was deleted, which makes m_menu null, or while the dialog
    // is already closing.
    if (m_menu.isNull() || is_closing()) {
        return OmErrC_ok;
    }
    setWindowTitle(without_ampersands(m_menu->menuAction()->text()));
    const QList<QAction*> actions = m_menu->actions();
    int count = 0;
    for (const QAction* a : actions) {
        count += usable(a) ? 1 : 0;
    }
    const int height = row_height(menuList->height(), count);
    menuList->setColumnCount(1);
    OM_PROPAGATE(menuList->start_refill());
    for (int i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        if (!usable(a)) {
            continue;
        }
        auto* b = new OmButtonQt(without_ampersands(a->text()).toUtf8().toStdString(), nullptr);
        b->setFixedHeight(height);
        // The index counts separators and unusable actions too: for Cut, a separator and Paste the
        // buttons carry 0 and 2. list_selected() looks it up in the same unfiltered list.
        b->setProperty(OmButtonQt::C_IdProp, i);
        QTreeWidgetItem* row = menuList->add(OmId(i, -1, -1), {" ", "", "", "", "", "", "", ""});
        if (!a->icon().isNull()) {
            b->setIcon(a->icon());
        }
        menuList->setItemWidget(row, 0, b);
        connect(b, &QPushButton::clicked, this, &OmMenuListQt::list_selected);
    }
    OM_PROPAGATE(menuList->complete_refill());
    return OmErrC_ok;
}

void OmMenuListQt::do_update()
{
    int v = update_display();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    omhandle_error(v, 2);
}

void OmMenuListQt::list_selected()
{
    // sender() is set only in a call made through a signal. A signal from the list itself gives a
    // null cast and ends here; the row buttons are what choose an action.
    auto* b = qobject_cast<OmButtonQt*>(sender());
    if (b == nullptr) {
        return;
    }
    if (m_menu.isNull()) {
        return;
    }
    const int i = b->property(OmButtonQt::C_IdProp).toInt();
    const QList<QAction*> actions = m_menu->actions();
    // The actions are read anew on the click, and the menu may have become shorter since the list
    // was filled.
    if (i < 0 || i >= actions.size()) {
        return;
    }
    QAction* a = actions[i];
    if (QMenu* sub = a->menu()) {
        // The sub-list gets this dialog's parent, not the dialog itself, as its parent. This list
        // stays open behind it until start() returns.
        int v = start(*sub, parentWidget());
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            v = omerrorvalue();
        }
        // A result above 1 leaves this list open, so another action can still be chosen.
        if (omhandle_error(v, 2) <= 1) {
            dialog_done(OmErrC_ok, false);
        }
        return;
    }
    // Direct receivers of the action run to their end before the dialog is told to finish.
    a->activate(QAction::Trigger);
    dialog_done(OmErrC_ok, false);
}

void OmMenuListQt::close_pressed()
{
    dialog_done(OmErrC_okCancel, false);
}
