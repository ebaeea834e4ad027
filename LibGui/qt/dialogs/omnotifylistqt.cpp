/*
 * Carries the notification list to the user through a tree of rows, a prompt dialog, system tray
 * messages and a badge count. update() is the centre: it compares a digest of what would be shown
 * with the last one, then brings the rows up to date, hands new and removed items to the dialog
 * and the tray, and recounts the badge. Rows are kept in step with m_rowKeys, either by small
 * changes or by a refill whose later part arrives in timer turns. Clicks in the tree, dialog or
 * tray end in signals carrying an id or m_selected, or in a question whose answer may snooze the
 * item. initialise() must supply the tree before rows can appear.
 */
#include "omnotifylistqt.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "ommessageboxqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <ostream>

#include <unordered_map>
#include <unordered_set>

// Built once on first use and then shared. list_action_selected() compares the answer with this
// same string, so the button and the test cannot drift apart. The two keys below work alike.
const std::string& OmNotifyListQt::key_go()
{
    static const std::string key = OmMessageBoxQt::construct_key("Go", false, false, "", "g");
    return key;
}

const std::string& OmNotifyListQt::key_dismiss()
{
    static const std::string key = OmMessageBoxQt::construct_key("Dismiss", false, false, "", "d");
    return key;
}

const std::string& OmNotifyListQt::key_snooze()
{
    static const std::string key = OmMessageBoxQt::construct_key("Snooze", false, false, "", "s");
    return key;
}

// The dialog is a member, so its signals are connected once here. The tree and main window come
// later, through initialise(), which makes their connections.
OmNotifyListQt::OmNotifyListQt()
{
    m_rowsTimer.setSingleShot(true);
    connect(&m_rowsTimer, &QTimer::timeout, this, &OmNotifyListQt::rows_turn);
    set_defaults(false);
    connect(&m_dialog, &OmNotifyDialogQt::selected, this, &OmNotifyListQt::item_selected);
    connect(&m_dialog, &OmNotifyDialogQt::context_menu, this, &OmNotifyListQt::item_context);
}

OmNotifyListQt::~OmNotifyListQt() = default;

std::ostream& OmNotifyListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNotifyListQt", os, indent);
    d.write_heading("Base Class");
    OmNotifyList::dump(os, indent + 1);
    d.write_heading("m_selected");
    m_selected.dump(os, indent + 1);
    d.write_heading("m_dialog");
    m_dialog.dump(os, indent + 1);
    return os;
}

// With all false the base class keeps its notifications and schemes, and just the state of the
// display is reset. The tree pointer stays in both cases.
void OmNotifyListQt::set_defaults(bool all)
{
    if (all) {
        OmNotifyList::set_defaults(true);
    }
    m_selected.clear();
    m_dialog.set_defaults(true);
    m_trayId = -1;
    // Makes the next update() do a full pass, whatever the digest says.
    m_shown = false;
    m_rowsToCome.clear();
    m_rowsNext = 0;
    m_rowsTimer.stop();
    const OmApplication& app = omapplication();
    m_systemTray.setToolTip(
        QString::fromUtf8((app.get_application() + " " + app.get_release()).c_str()));
}

// May be called again with another tree or the same one: the unique connections keep a slot from
// running twice for one signal. A null tree is accepted, and the row methods then return without
// doing anything.
int OmNotifyListQt::initialise(OmTreeWidgetQt* tree, QMainWindow* mainwindow, const string& icon)
{
    OM_PROPAGATE(OmNotifyList::initialise());
    // Rows to come were for the tree before.
    m_rowsToCome.clear();
    m_rowsNext = 0;
    m_rowsTimer.stop();
    m_tree = tree;
    // The digest does not cover the tree itself, so a new tree would stay unfilled if an unchanged
    // list let update() return early.
    m_shown = false;
    m_askTimer.setSingleShot(true);
    connect(&m_askTimer, &QTimer::timeout, this, &OmNotifyListQt::ask_selected,
            Qt::UniqueConnection);
    if (m_tree != nullptr) {
        m_tree->installEventFilter(this);
        connect(m_tree, &OmTreeWidgetQt::idSelected, this, &OmNotifyListQt::list_selection_changed,
                Qt::UniqueConnection);
        connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &OmNotifyListQt::list_double_clicked,
                Qt::UniqueConnection);
        connect(m_tree, &QTreeWidget::itemActivated, this, &OmNotifyListQt::list_item_activated,
                Qt::UniqueConnection);
        connect(m_tree, &QWidget::customContextMenuRequested, this, &OmNotifyListQt::list_context,
                Qt::UniqueConnection);
    }
    m_mainwindow = mainwindow;
    connect(&m_systemTray, &QSystemTrayIcon::messageClicked, this, &OmNotifyListQt::message_clicked,
            Qt::UniqueConnection);
    m_dialog.set_mainwindow(mainwindow);
    m_trayIcon = icon;
    return OmErrC_ok;
}

// Covers what the full pass in update() draws on: tray settings, schemes and items. Something new
// to be shown from a scheme or an item must be mixed in here too, or a change in it alone will not
// reach the screen.
std::size_t OmNotifyListQt::shown_from() const
{
    // A digest, not a text: built on every update, a text of every item
    // cost more than the rest of an update that changes nothing.
    std::size_t key = 14695981039346656037ULL;
    // The multiplication after each part makes the order count: the same items in another order
    // give another digest. Overflow simply wraps, as the type is unsigned.
    const auto mix = [&key](std::size_t part) { key = (key ^ part) * 1099511628211ULL; };
    const std::hash<std::string> text;
    mix(m_useTray ? 1 : 2);
    mix(text(m_trayIcon));
    for (int i = 0; i < get_nschemes(); ++i) {
        const OmNotifyScheme* s = get_scheme_no(i);
        mix(static_cast<std::size_t>(s->get_id()));
        // The flags share one number, a bit apiece: a scheme with list and prompt on and the
        // others off gives 1 | 4 = 5.
        mix(static_cast<std::size_t>(s->get_list()) |
            static_cast<std::size_t>(s->get_badge()) << 1 |
            static_cast<std::size_t>(s->get_prompt()) << 2 |
            static_cast<std::size_t>(s->get_popup()) << 3);
        mix(text(s->get_colour().to_string()));
        mix(text(s->get_icon()));
    }
    for (const OmNotifyItem* item : notifications()) {
        const OmId& id = item->get_object_id();
        mix(static_cast<std::size_t>(item->get_scheme()));
        mix(static_cast<std::size_t>(id.m_id));
        mix(static_cast<std::size_t>(id.m_seq));
        mix(static_cast<std::size_t>(id.m_group));
        mix(text(item->get_message()));
    }
    return key;
}

// Returning early takes three things together: a full pass since the last reset, no popped items
// waiting, and an equal digest. The base update runs first, so that the digest is taken from the
// current items.
int OmNotifyListQt::update()
{
    OM_PROPAGATE(OmNotifyList::update());
    // Most passes find the same notifications: the tree, the tray and the
    // badge stay as they are shown.
    const std::size_t from = shown_from();
    if (m_shown && !has_popped_items() && from == m_shownFrom) {
        return OmErrC_ok;
    }
    m_shownFrom = from;
    m_shown = true;
    OM_PROPAGATE(update_rows());
    // New items go before removed ones, so a notification found in both queues is added to the
    // dialog and then taken out again. In the other order it would be left there. Popped items
    // belong to this loop, which deletes them even when their scheme is unknown; the dialog and
    // tray get a reference that ends with the turn.
    while (OmNotifyItem* item = pop_new()) {
        const OmNotifyScheme* scheme = get_scheme_id(item->get_scheme());
        if (scheme != nullptr) {
            if (scheme->get_prompt()) {
                m_dialog.add(*item);
            }
            if (scheme->get_popup()) {
                report_system_tray(*item);
            }
        }
        delete item;
    }
    while (OmNotifyItem* item = pop_removed()) {
        const OmNotifyScheme* scheme = get_scheme_id(item->get_scheme());
        if (scheme != nullptr && scheme->get_prompt()) {
            m_dialog.remove(*item);
        }
        delete item;
    }
    if (notifications().empty()) {
        clear_system_tray();
    }
    m_badgeCount = 0;
    // Ends as the highest scheme id among the items, or -1 when there are none. With items of
    // schemes 2, 5 and 3 it is 5, and that scheme picks the tray icon. If it is unknown or has no
    // icon, m_trayIcon is used, not the icon of the next lower scheme.
    int top = -1;
    for (const OmNotifyItem* item : notifications()) {
        const OmNotifyScheme* scheme = get_scheme_id(item->get_scheme());
        if (scheme != nullptr && scheme->get_badge()) {
            ++m_badgeCount;
        }
        top = std::max(top, item->get_scheme());
    }
    // The tray icon is also the context of the timers below: if it is destroyed within the second,
    // the pending call is dropped and the captured pointer is not used.
    QSystemTrayIcon* tray = &m_systemTray;
    if (!m_useTray) {
        QTimer::singleShot(1000, tray, [tray] { tray->hide(); });
    } else {
        const OmNotifyScheme* scheme = top >= 0 ? get_scheme_id(top) : nullptr;
        const string name =
            scheme != nullptr && !scheme->get_icon().empty() ? scheme->get_icon() : m_trayIcon;
        if (!name.empty()) {
            m_systemTray.setIcon(QIcon(QString::fromUtf8(name.c_str())));
            QTimer::singleShot(1000, tray, [tray] { tray->show(); });
        } else {
            QTimer::singleShot(1000, tray, [tray] { tray->hide(); });
        }
    }
    if (has_omapplicationqt()) {
        OM_PROPAGATE(omapplicationqt()->display_badge_count());
    }
    // Sent after a full pass, not when update() returned early, so listeners are not woken for a
    // list that looks the same.
    Q_EMIT updated();
    return OmErrC_ok;
}

namespace
{
// A row's item: what it shows and what it is about.
std::string row_key(const OmNotifyItem& item)
{
    const OmId& id = item.get_object_id();
    // The message comes last because it may hold spaces itself; the numbers before it cannot, so
    // the parts stay distinct. Scheme 3, id 12, no sequence or group (-1) and the message "Late"
    // give "3 12 -1 -1 Late".
    return std::to_string(item.get_scheme()) + ' ' + std::to_string(id.m_id) + ' ' +
           std::to_string(id.m_seq) + ' ' + std::to_string(id.m_group) + ' ' + item.get_message();
}

// Beyond this many rows added, moved or taken out, filling the tree again
// costs less.
constexpr int C_MaxRowChanges = 64;
} // namespace

// Leaves out items whose scheme is unknown. update_tree() and follow_rows() rely on that when they
// read a scheme's colour without a null test. The pointers are borrowed from the list and must not
// be kept beyond a change to it.
std::vector<const OmNotifyItem*> OmNotifyListQt::listed() const
{
    std::vector<const OmNotifyItem*> out;
    for (const OmNotifyItem* item : notifications()) {
        const OmNotifyScheme* scheme = get_scheme_id(item->get_scheme());
        if (scheme != nullptr && scheme->get_list()) {
            out.push_back(item);
        }
    }
    return out;
}

// Holds what a row takes from its scheme and row_key() does not tell: whether it is listed, and
// its colour. A new colour leaves the row keys equal, and it is this text that then makes
// update_rows() refill the tree.
std::string OmNotifyListQt::listed_schemes() const
{
    std::string key;
    for (int i = 0; i < get_nschemes(); ++i) {
        const OmNotifyScheme* s = get_scheme_no(i);
        key += std::to_string(s->get_id()) + ' ' + std::to_string(s->get_list()) + ' ' +
               s->get_colour().to_string() + '\n';
    }
    return key;
}

// Adds the key together with the row, so that m_rowKeys has as many entries as the tree has rows,
// also halfway through a fill. update_rows() tests for this.
void OmNotifyListQt::add_row(const ComingRow& row)
{
    QTreeWidgetItem* made = m_tree->add(row.id, {row.message, "", "", "", "", "", "", ""});
    made->setBackground(0, QBrush(row.background));
    made->setForeground(0, QBrush(OmQtUtils::get_foreground(row.background)));
    m_rowKeys.push_back(row.key);
}

// Fills the tree from nothing. This is the fallback when the rows cannot be kept or followed, so
// it relies on no earlier state of the rows.
int OmNotifyListQt::update_tree()
{
    if (m_tree == nullptr) {
        return OmErrC_ok;
    }
    m_rowsToCome.clear();
    m_rowsNext = 0;
    OM_PROPAGATE(m_tree->start_refill());
    m_rowKeys.clear();
    const std::vector<const OmNotifyItem*> items = listed();
    // Thousands of rows (a large project's first plan) would hold the
    // window for tens of milliseconds: the first ones, more than a bar
    // shows, come at once, and the rest in later turns. A sorted tree
    // takes them all at once, in its own order.
    const std::size_t now =
        m_tree->isSortingEnabled() ? items.size() : std::min(items.size(), C_RowsAtOnce);
    // A row left for later takes its id, message, colour and key with it, so rows_turn() does not
    // go back to the items or schemes, which may have changed by then.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const OmNotifyItem& item = *items[i];
        const OmNotifyScheme* scheme = get_scheme_id(item.get_scheme());
        ComingRow row{item.get_object_id(), item.get_message(),
                      OmQtUtils::to_qcolor(scheme->get_colour()), row_key(item)};
        if (i < now) {
            add_row(row);
        } else {
            m_rowsToCome.push_back(std::move(row));
        }
    }
    // These two record what the rows were made from, and update_rows() compares them next time.
    // They are already set while rows are still to come, as those belong to the same fill.
    m_rowSchemes = listed_schemes();
    m_rowsGeneration = get_generation();
    OM_PROPAGATE(m_tree->complete_refill());
    m_tree->setVisible(!m_rowKeys.empty());
    if (!m_rowsToCome.empty()) {
        // A timer of zero fires once the event loop has dealt with what is waiting, so the window
        // can paint and take input between turns.
        m_rowsTimer.start(0);
    }
    return OmErrC_ok;
}

void OmNotifyListQt::rows_turn()
{
    // A turn may still fire after the coming rows were dropped; it then finds nothing to do.
    if (m_tree == nullptr || m_rowsNext >= m_rowsToCome.size()) {
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Rows added with signals on could set off list_selection_changed() and so a question nobody
    // asked for. The former state is put back afterwards, not plain false, in case a caller had
    // blocked them already.
    const bool blocked = m_tree->blockSignals(true);
    // The clock is read every few rows: each takes a few microseconds.
    while (m_rowsNext < m_rowsToCome.size() &&
           (m_rowsNext % 16 != 0 || clock.elapsed() < C_RowsSliceMs)) {
        // The clock can end a turn just at a multiple of 16. A turn that stops at row 48 leaves
        // the next one to start there with a fresh clock, which then runs to row 64 or the end
        // before looking again.
        add_row(m_rowsToCome[m_rowsNext++]);
    }
    m_tree->blockSignals(blocked);
    if (m_rowsNext < m_rowsToCome.size()) {
        m_rowsTimer.start(0);
        return;
    }
    // An empty list marks the fill as complete. Until then, update_rows() answers a change in the
    // items with a new fill.
    m_rowsToCome.clear();
    m_rowsNext = 0;
    // The later rows' texts may be wider than the first ones'.
    omhandle_error(m_tree->resize_columns(), 2);
}

// Takes the cheapest way that gives the right rows: leave them, change a few in place, or refill.
int OmNotifyListQt::update_rows()
{
    if (m_tree == nullptr) {
        return OmErrC_ok;
    }
    // The items unchanged since the rows were made (a move of the
    // selection, an update that found the same items): the rows stay.
    const std::string schemes = listed_schemes();
    // A fill still under way passes this test as well, since m_rowKeys holds just the rows added
    // so far: with 200 of 500 in the tree, both sides are 200. Its later turns go on undisturbed.
    if (get_generation() == m_rowsGeneration && schemes == m_rowSchemes &&
        m_tree->topLevelItemCount() == static_cast<int>(m_rowKeys.size())) {
        m_tree->setVisible(!m_rowKeys.empty());
        return OmErrC_ok;
    }
    if (!m_rowsToCome.empty()) {
        // Rows still to come of the last fill: it begins again.
        return update_tree();
    }
    const std::vector<const OmNotifyItem*> items = listed();
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (const OmNotifyItem* item : items) {
        keys.push_back(row_key(*item));
    }
    // follow_rows() must stay last, as it changes the tree. When it gives up, the tree is left
    // halfway and no longer agrees with m_rowKeys, so the refill has to follow.
    if (m_tree->topLevelItemCount() != static_cast<int>(m_rowKeys.size()) ||
        schemes != m_rowSchemes || !follow_rows(items, keys)) {
        return update_tree();
    }
    m_rowKeys = std::move(keys);
    m_rowsGeneration = get_generation();
    m_tree->setVisible(!m_rowKeys.empty());
    return OmErrC_ok;
}

// Turns the tree's rows into the wanted ones and returns true, or returns false once the changes
// pass C_MaxRowChanges. On entry m_rowKeys must match the tree row for row, and keys[j] must
// belong to items[j]. It leaves m_rowKeys alone; the caller replaces it on success.
bool OmNotifyListQt::follow_rows(const std::vector<const OmNotifyItem*>& items,
                                 const std::vector<std::string>& keys)
{
    // The rows and the items are in one order: walked side by side, a row
    // no item wants goes, and an item no row shows in its place gets a new
    // row, or the row that shows it further down. The rows that already
    // begin and end the list as the items do stay out of the walk: a pass
    // changes a few items among thousands.
    std::size_t head = 0;
    while (head < keys.size() && head < m_rowKeys.size() && keys[head] == m_rowKeys[head]) {
        ++head;
    }
    std::size_t tail = 0;
    // Taking head off both sizes keeps a row from counting at both ends. With rows "A A" and the
    // single key "A", head is 1 and tail must stay 0, or the unsigned differences below would
    // wrap.
    while (tail < keys.size() - head && tail < m_rowKeys.size() - head &&
           keys[keys.size() - 1 - tail] == m_rowKeys[m_rowKeys.size() - 1 - tail]) {
        ++tail;
    }
    const auto at = [](const std::vector<std::string>& v, std::size_t n) {
        return v.begin() + static_cast<std::ptrdiff_t>(n);
    };
    const std::unordered_set<std::string> wanted(at(keys, head), at(keys, keys.size() - tail));
    // The walk's rows; the tree's row of shown[k] is head + k.
    std::vector<std::string> shown(at(m_rowKeys, head), at(m_rowKeys, m_rowKeys.size() - tail));
    const auto row_at = [&](std::size_t k) { return static_cast<int>(head + k); };
    // Finds a row that has moved by its key. It holds item pointers, not row numbers, because the
    // numbers shift with each change.
    std::unordered_map<std::string, QTreeWidgetItem*> rows;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        rows.emplace(shown[k], m_tree->topLevelItem(row_at(k)));
    }
    int changes = 0;
    const bool blocked = m_tree->blockSignals(true);
    // Taking an item out of the tree passes it to the caller, hence the delete. Its entry in rows
    // has to go as well, or a later lookup could find a dead pointer. The 64th change still
    // returns true, the 65th false.
    const auto drop = [&](std::size_t k) {
        rows.erase(shown[k]);
        delete m_tree->takeTopLevelItem(row_at(k));
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(k));
        return ++changes <= C_MaxRowChanges;
    };
    std::size_t i = 0;
    bool few = true;
    // With rows A B C D and items A X C B D, head and tail are 1 and the walk sees B C against X C
    // B. X is new and goes in at row 1; C is found further down, at row 3, and moves to row 2; B
    // is then in its place. That makes two changes, and A and D were not touched.
    for (std::size_t j = head; few && j < keys.size() - tail; ++j) {
        while (few && i < shown.size() && wanted.count(shown[i]) == 0) {
            few = drop(i);
        }
        if (!few || (i < shown.size() && shown[i] == keys[j])) {
            ++i;
            continue;
        }
        few = ++changes <= C_MaxRowChanges;
        QTreeWidgetItem* row = nullptr;
        const auto found = rows.find(keys[j]);
        if (found != rows.end()) {
            // The tree counts from its first row, shown from the end of the head, so head is taken
            // off before erasing there.
            const int index = m_tree->indexOfTopLevelItem(found->second);
            row = m_tree->takeTopLevelItem(index);
            shown.erase(shown.begin() + (index - static_cast<int>(head)));
        } else {
            const OmNotifyItem& item = *items[j];
            const OmNotifyScheme* scheme = get_scheme_id(item.get_scheme());
            row =
                m_tree->add(item.get_object_id(), {item.get_message(), "", "", "", "", "", "", ""});
            // add() has already put the row into the tree at a place of its own. It is taken out
            // again because insertTopLevelItem() needs an item that is in no tree.
            m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(row));
            const QColor background = OmQtUtils::to_qcolor(scheme->get_colour());
            // Must colour the row just as add_row() does, or a row's look would depend on how it
            // came into the list.
            row->setBackground(0, QBrush(background));
            row->setForeground(0, QBrush(OmQtUtils::get_foreground(background)));
            rows.emplace(keys[j], row);
        }
        m_tree->insertTopLevelItem(row_at(i), row);
        shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(i), keys[j]);
        ++i;
    }
    // The keys are used up, so what is left in shown is surplus: items A against rows A B C drop B
    // and C here.
    while (few && i < shown.size()) {
        few = drop(i);
    }
    m_tree->blockSignals(blocked);
    return few;
}

void OmNotifyListQt::set_selected(const OmIdList& ids)
{
    m_selected = ids;
    // Every move in a view's selection comes here: rows that still show the
    // list stay (a refill of thousands of rows at each Down arrow), and the
    // tree keeps its own selection as a refill would put it back.
    update_rows();
}

void OmNotifyListQt::report_system_tray(const OmNotifyItem& item)
{
    m_systemTray.showMessage(QString::fromUtf8(omapplication().get_application().c_str()),
                             QString::fromUtf8(item.get_message().c_str()),
                             QSystemTrayIcon::Warning, 5000);
    // The click signal carries no argument, so message_clicked() can go only by this id, that of
    // the latest message.
    m_trayId = item.get_object_id().m_id;
}

// Brings back a minimised window and leaves one in any other state as it is. The entry is selected
// in both cases, provided a message was reported since the last reset.
void OmNotifyListQt::message_clicked()
{
    if (m_mainwindow != nullptr && m_mainwindow->isMinimized()) {
        m_mainwindow->showNormal();
        m_mainwindow->show();
        m_mainwindow->raise();
        m_mainwindow->activateWindow();
    }
    if (m_trayId >= 0) {
        m_selected.clear();
        m_selected.add(OmId(m_trayId, -1, -1));
        Q_EMIT select_list(m_selected);
    }
}

// Does not ask at once: the click may be the first half of a double click, which opens the entry
// instead. A further selection within the interval replaces the message and starts the wait again,
// so one question comes for the last row.
void OmNotifyListQt::list_selection_changed()
{
    if (m_tree == nullptr) {
        return;
    }
    m_selected = m_tree->m_selected;
    // A double click not followed by an activation leaves the flag set, and it would then swallow
    // the first activation of the next row.
    m_doubleClicked = false;
    string message;
    const QList<QTreeWidgetItem*> rows = m_tree->selectedItems();
    if (!rows.isEmpty()) {
        message = rows.first()->text(0).toUtf8().toStdString();
    }
    if (message.empty()) {
        return;
    }
    m_askMessage = message;
    m_askTimer.start(QApplication::doubleClickInterval());
}

void OmNotifyListQt::ask_selected()
{
    if (m_tree == nullptr || m_askMessage.empty()) {
        return;
    }
    const string message = m_askMessage;
    // Cleared before the question opens, so that the same selection is not asked about twice.
    m_askMessage.clear();
    OmMessageBoxQt::start(message, this, &OmNotifyListQt::list_action_selected, "Notification",
                          message, "", key_go(), key_dismiss(), key_snooze(),
                          OmMessageBox::C_Cancel, OmMessageBoxQt::question_icon(),
                          m_tree->parentWidget());
}

bool OmNotifyListQt::eventFilter(QObject* watched, QEvent* event)
{
    // Return opens the row's entry, as a double click does.
    if (watched == m_tree && m_tree != nullptr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_tree->currentItem() != nullptr) {
            // Returning true afterwards keeps the key from the tree, which could otherwise report
            // an activation of its own and open the entry a second time.
            list_activated(m_tree->currentItem(), 0);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Snooze and dismiss are the same step with different ends: one counts from now, the other runs to
// the end of the day. Another answer, such as cancel, changes nothing.
void OmNotifyListQt::list_action_selected(string option, string message)
{
    const OmDate now = OmDateUtils::now();
    if (option == key_go()) {
        Q_EMIT select_list(m_selected);
    } else if (option == key_snooze()) {
        snooze(message, m_selected.first(), now + OmDuration(3600));
        Q_EMIT updated();
    } else if (option == key_dismiss()) {
        snooze(message, m_selected.first(), OmDateUtils::end_day(now));
        Q_EMIT updated();
    }
}

void OmNotifyListQt::list_double_clicked(QTreeWidgetItem* item, int column)
{
    // The toolkit reports a double click as an activation too, right after:
    // one double click opens the entry once.
    m_doubleClicked = true;
    list_activated(item, column);
}

// The flag is good for one activation: after a double click the first report is dropped and clears
// it, and the next one opens its entry.
void OmNotifyListQt::list_item_activated(QTreeWidgetItem* item, int column)
{
    if (m_doubleClicked) {
        m_doubleClicked = false;
        return;
    }
    list_activated(item, column);
}

void OmNotifyListQt::list_activated(QTreeWidgetItem* item, int)
{
    // The row keeps its object id in the id role, not a plain number.
    if (m_tree == nullptr || item == nullptr) {
        return;
    }
    // The first click of a double click selected the row and started the wait. Without this the
    // question would appear over the entry just opened.
    m_askTimer.stop();
    m_askMessage.clear();
    const OmId id = m_tree->get_item_id(item);
    Q_EMIT activate_item(OmId(id.m_id, -1, -1));
}

void OmNotifyListQt::list_context(const QPoint& point)
{
    // The press that opens the menu can select the row as well, and the question would then come
    // up on top of the menu.
    m_askTimer.stop();
    m_askMessage.clear();
    Q_EMIT context_required(point, m_selected.first());
}

void OmNotifyListQt::item_selected(const OmId& id)
{
    m_selected.clear();
    m_selected.add(id);
    Q_EMIT select_list(m_selected);
}

// The dialog is a window of its own, so the point arrives in screen coordinates and is turned into
// those of the tree's window. Without a tree there is nothing to map to: the selection changes but
// no menu is asked for.
void OmNotifyListQt::item_context(const OmId& id, const QPoint& point)
{
    m_selected.clear();
    m_selected.add(id);
    if (m_tree != nullptr) {
        Q_EMIT context_required(m_tree->window()->mapFromGlobal(point), id);
    }
}
