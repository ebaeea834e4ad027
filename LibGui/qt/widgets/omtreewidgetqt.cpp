/*
 * Fills rows and turns presses, keys, swipes and menu choices on them into signals. A row carries
 * its id as text in column 0, while selection, expansion and ticks live in id lists beside the
 * tree, so a row that is filled again can take its state back from them. Mouse presses, Return and
 * arrow moves meet in item_clicked, which either changes ticks or updates the selection lists and
 * then reports the row. m_mode has to be set before ticks are collected, tick images drawn or
 * buttons shown, since all three steps read it. fill_item and clear_selection block signals so
 * that their own changes do not come back as user input.
 */
#include "omtreewidgetqt.h"
#include "LibGui/qt/framework/omswipegesture.h"
#include "ombuttonboxqt.h"
#include "ombuttonqt.h"
#include "omhtmldelegateqt.h"
#include "omsizememodelegateqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>

#include <algorithm>
#include <map>

namespace
{

const int C_Columns = 8;

const char* const C_SelectOn = ":/LibGui/images/32/SelectOn.png";
const char* const C_SelectOff = ":/LibGui/images/32/SelectOff.png";
const char* const C_CheckOn = ":/LibGui/images/32/CheckOn.png";
const char* const C_CheckOff = ":/LibGui/images/32/CheckOff.png";

// Tick images are shared by every row: loading one per row would read the
// image file for each.
const QIcon& tick_icon(const char* path)
{
    // The key is the pointer, not the text behind it, so callers pass the constants above; an
    // equal string at another address would load its image again. Map nodes do not move, so a
    // returned reference stays valid as icons are added.
    static std::map<const char*, QIcon> icons;
    auto it = icons.find(path);
    if (it == icons.end()) {
        it = icons.emplace(path, QIcon(path)).first;
    }
    return it->second;
}

} // namespace

const char* const OmTreeWidgetQt::C_IdProp = "ID";
const char* const OmTreeWidgetQt::C_SeqProp = "Seq";

OmTreeWidgetQt::OmTreeWidgetQt(QWidget* parent)
    : QTreeWidget(parent), OmGestureHandlerQt(false, this)
{
    // Each refill sizes the columns to their contents, asking again for
    // cells that mostly show what they showed before.
    QAbstractItemDelegate* standard = itemDelegate();
    // The new delegate goes in before the old one is deleted, so the view never points at a
    // deleted delegate. The view does not delete a replaced delegate itself.
    setItemDelegate(new OmSizeMemoDelegateQt(this));
    delete standard;
    set_defaults(false);
}

OmTreeWidgetQt::~OmTreeWidgetQt() = default;

void OmTreeWidgetQt::fit_row_heights()
{
    // A delegate asks for tall rows through a dynamic property. One that never set it yields an
    // invalid value, which reads as false, and a column without its own delegate gives null.
    const auto asks = [](const QAbstractItemDelegate* d) {
        return d != nullptr && d->property(OmHtmlDelegateQt::C_VariableRowHeights).toBool();
    };
    bool variable = asks(itemDelegate());
    for (int c = 0; c < columnCount() && !variable; ++c) {
        variable = asks(itemDelegateForColumn(c));
    }
    // Only the rows laid out are measured (those shown, and those a
    // scroll reaches), so a refill stays as quick with either setting.
    if (variable == uniformRowHeights()) {
        setUniformRowHeights(!variable);
    }
}

void OmTreeWidgetQt::doItemsLayout()
{
    // Must come before the base call, which reads the uniform setting while it lays out the rows.
    fit_row_heights();
    QTreeWidget::doItemsLayout();
}

void OmTreeWidgetQt::set_defaults(bool)
{
    m_selected.clear();
    m_mode = 0;
    m_modeColumn = -1;
    m_hscrollPos = m_vscrollPos = m_sortColumn = 0;
    m_refilling = false;
    // Uniform rows: the view never lays out each row to learn its height.
    setUniformRowHeights(true);
    // Rows as tall as their cells follow the width of their columns.
    connect(
        header(), &QHeaderView::sectionResized, this,
        [this] {
            if (!uniformRowHeights()) {
                scheduleDelayedItemsLayout();
            }
        },
        Qt::UniqueConnection);
    // A press counts, not the release, and the view has already changed its selection by then.
    // Qt::UniqueConnection keeps a second set_defaults from making one press run item_clicked
    // twice.
    connect(this, &QTreeWidget::itemPressed, this, &OmTreeWidgetQt::item_clicked,
            Qt::UniqueConnection);
    connect(this, &QTreeWidget::itemActivated, this, &OmTreeWidgetQt::item_activated,
            Qt::UniqueConnection);
    connect(this, &QTreeWidget::itemExpanded, this, &OmTreeWidgetQt::item_expanded,
            Qt::UniqueConnection);
    connect(this, &QTreeWidget::itemCollapsed, this, &OmTreeWidgetQt::item_collapsed,
            Qt::UniqueConnection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &OmTreeWidgetQt::selection_changed,
            Qt::UniqueConnection);
    setup_scrollbars(false);
    grabGesture(Qt::PanGesture);
    connect(&m_listMenu, &OmListMenuQt::delete_selected, this, &OmTreeWidgetQt::delete_pressed,
            Qt::UniqueConnection);
    connect(&m_listMenu, &OmListMenuQt::edit_selected, this, &OmTreeWidgetQt::edit_pressed,
            Qt::UniqueConnection);
    connect(&m_listMenu, &OmListMenuQt::ellipsis_selected, this, &OmTreeWidgetQt::ellipsis_pressed,
            Qt::UniqueConnection);
    m_scrollTimer.setSingleShot(true);
    m_colSpec.set_widget(false, false, false, minimumWidth(), maximumWidth(), false, false,
                         minimumHeight(), maximumHeight());
    setColumnWidth(0, 20);
}

void OmTreeWidgetQt::setup_scrollbars(bool)
{
    // The desktop keeps the toolkit's standard scroll bars.
}

QTreeWidgetItem* OmTreeWidgetQt::add(const OmId& id, bool selected,
                                     const std::vector<string>& texts)
{
    auto* row = new QTreeWidgetItem();
    // The row joins the tree, which then owns it, before it is filled: selecting and expanding an
    // item do nothing while it belongs to no tree.
    addTopLevelItem(row);
    fill_item(row, id, selected, texts);
    return row;
}

QTreeWidgetItem* OmTreeWidgetQt::add(const OmId& id, const std::vector<string>& texts)
{
    return add(id, m_selected.is_marked(id), texts);
}

QTreeWidgetItem* OmTreeWidgetQt::add(QTreeWidgetItem* parent, const OmId& id, bool selected,
                                     const std::vector<string>& texts)
{
    // Constructing with a parent appends the row as its last child and gives the parent ownership.
    // The parent should already be in this tree, or fill_item cannot select or expand the new row.
    auto* row = new QTreeWidgetItem(parent);
    fill_item(row, id, selected, texts);
    return row;
}

QTreeWidgetItem* OmTreeWidgetQt::add(QTreeWidgetItem* parent, const OmId& id,
                                     const std::vector<string>& texts)
{
    return add(parent, id, m_selected.is_marked(id), texts);
}

// Writes id, selection, texts, expansion and tick image into a row that is already in the tree.
// With signals blocked, selecting does not run selection_changed, and expanding does not run
// item_expanded with its column resize for each row.
void OmTreeWidgetQt::fill_item(QTreeWidgetItem* row, const OmId& id, bool selected,
                               const std::vector<string>& texts)
{
    // Signals stay as they were: a refill keeps them blocked for all its rows.
    const bool blocked = blockSignals(true);
    // get_item_id parses this text back with from_qline, so role, column and format must change in
    // both places together.
    row->setData(0, Qt::UserRole, id.to_qline());
    // A new row is unselected; only a selected one asks the selection model.
    if (selected != row->isSelected()) {
        row->setSelected(selected);
    }
    // The first selected row becomes the current one, giving the keyboard a place to start.
    // NoUpdate leaves the selection itself alone, so several selected rows survive.
    if (selected && currentItem() == nullptr) {
        setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    }
    // With 3 columns and 10 texts, n is 8 and the loop stops after column 2. Column 0 is written
    // even without texts, as an empty string; other columns without a text keep what they had.
    const int n = std::min<int>(C_Columns, static_cast<int>(texts.size()));
    set_text(row, 0, n > 0 ? texts[0] : string());
    for (int c = 1; c < n && c < columnCount(); ++c) {
        set_text(row, c, texts[c]);
    }
    if (m_expanded.is_marked(id)) {
        row->setExpanded(true);
    }
    // Rows that cannot be selected, such as headings, get no tick image; set_mode_images and
    // selectall_pressed apply the same test.
    if (m_modeColumn >= 0 && m_modeColumn < columnCount() &&
        (row->flags() & Qt::ItemIsSelectable) != 0) {
        set_mode_image(row, id);
    }
    blockSignals(blocked);
}

void OmTreeWidgetQt::fill_item(QTreeWidgetItem* row, const OmId& id, bool selected,
                               const QString* texts, int count)
{
    const bool blocked = blockSignals(true);
    row->setData(0, Qt::UserRole, id.to_qline());
    if (selected != row->isSelected()) {
        row->setSelected(selected);
    }
    if (selected && currentItem() == nullptr) {
        setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    }
    // With 3 columns and 10 texts this is min(8, 10, 3) = 3. The floor of 1 lets column 0 be
    // written even when the tree reports no columns. A count of 0 leaves every text as it was,
    // where the overload above blanks column 0.
    const int n = std::min({C_Columns, count, std::max(1, columnCount())});
    for (int c = 0; c < n; ++c) {
        row->setData(c, Qt::DisplayRole, texts[c]);
    }
    if (m_expanded.is_marked(id)) {
        row->setExpanded(true);
    }
    if (m_modeColumn >= 0 && m_modeColumn < columnCount() &&
        (row->flags() & Qt::ItemIsSelectable) != 0) {
        set_mode_image(row, id);
    }
    blockSignals(blocked);
}

int OmTreeWidgetQt::set_text(QTreeWidgetItem* item, int column, const string& text)
{
    // ":/LibGui/images/32/CheckOn.png" becomes an icon, while "12:30" and ":note" stay text. Icon
    // and text are separate roles, so setting one leaves the other in the cell.
    if (!text.empty() && text[0] == ':' && text.find(".png") != string::npos) {
        item->setData(column, Qt::DecorationRole, QIcon(QString::fromUtf8(text.c_str())));
    } else {
        item->setData(column, Qt::DisplayRole, QString::fromUtf8(text.c_str()));
    }
    return OmErrC_ok;
}

OmId OmTreeWidgetQt::get_item_id(const QTreeWidgetItem* row) const
{
    // A null row gives a default OmId, so callers need not test for it first.
    return row != nullptr ? OmId::from_qline(row->data(0, Qt::UserRole).toLine()) : OmId();
}

QTreeWidgetItem* OmTreeWidgetQt::get_item(const OmId& id) const
{
    // Walks every row, collapsed ones included, and collects them all anew on each call, so it is
    // costly inside a loop over rows. If an id occurs twice, the first row from the top wins.
    for (QTreeWidgetItem* row : get_all_items()) {
        if (get_item_id(row).compare(id)) {
            return row;
        }
    }
    return nullptr;
}

std::vector<QTreeWidgetItem*> OmTreeWidgetQt::get_all_items() const
{
    // The order is that of a fully expanded tree: A with children B and C, followed by D, gives A,
    // B, C, D. tick_range depends on this order to find what lies between two rows.
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        items.push_back(topLevelItem(i));
        get_child_items(items, topLevelItem(i));
    }
    return items;
}

void OmTreeWidgetQt::get_child_items(std::vector<QTreeWidgetItem*>& items,
                                     QTreeWidgetItem* row) const
{
    for (int i = 0; i < row->childCount(); ++i) {
        // The child goes in before its own children, which keeps the list in top-to-bottom order
        // at every depth.
        items.push_back(row->child(i));
        get_child_items(items, row->child(i));
    }
}

OmIdList OmTreeWidgetQt::get_ids() const
{
    OmIdList ids;
    // Top-level rows only; the ids of child rows are not included.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        ids.add(get_item_id(topLevelItem(i)));
    }
    return ids;
}

void OmTreeWidgetQt::set_expanded(const OmId& id, bool expanded)
{
    // Only the list changes here. The row itself opens when fill_item next runs for it, so ids can
    // be recorded before their rows exist.
    if (expanded) {
        m_expanded.add(id);
    } else {
        m_expanded.remove(id);
    }
}

void OmTreeWidgetQt::item_activated(QTreeWidgetItem* row)
{
    Q_EMIT idActivated(get_item_id(row));
}

void OmTreeWidgetQt::item_expanded(QTreeWidgetItem* row)
{
    set_expanded(get_item_id(row), true);
    // Rows just shown are measured too: a column sized to its contents
    // would otherwise cut their names until the next refill.
    if (!m_refilling && m_colSpec.get_fill_mode() == OmColumnSpec::E_FitContents) {
        resize_columns();
    }
}

void OmTreeWidgetQt::item_collapsed(QTreeWidgetItem* row)
{
    set_expanded(get_item_id(row), false);
}

// Modes, ticks and selection.

void OmTreeWidgetQt::set_mode(TreeMode mode, int column)
{
    // Mode and column are stored first because the images and buttons below are drawn from them.
    // Unlike multiselect_pressed, this emits no mode_changed.
    m_mode = mode;
    m_modeColumn = column;
    m_allTicked = false;
    m_tickAnchor = m_prevTickAnchor = nullptr;
    // Modes 1 and 2 keep the ticks already in m_ticked, so these show up at once in
    // set_mode_images.
    if (mode == 0) {
        m_ticked.clear();
    }
    resize_columns();
    set_mode_images();
    handle_select_buttons();
}

void OmTreeWidgetQt::set_mode_image(QTreeWidgetItem* item, const OmId& id)
{
    if (m_modeColumn < 0 || m_modeColumn >= columnCount()) {
        return;
    }
    const bool on = is_ticked(id);
    const char* path = nullptr;
    // Mode 1 uses the select pair and mode 2 the check pair: a ticked row in mode 2 gets
    // C_CheckOn.
    if (m_mode == 1) {
        path = on ? C_SelectOn : C_SelectOff;
    } else if (m_mode == 2) {
        path = on ? C_CheckOn : C_CheckOff;
    }
    if (path != nullptr) {
        item->setData(m_modeColumn, Qt::DecorationRole, tick_icon(path));
    }
}

bool OmTreeWidgetQt::is_ticked(const OmId& id)
{
    // Outside a refill the list itself is searched. While m_refilling is set, the answer comes
    // from m_tickLookup, which is handed the current m_ticked before each question.
    if (!m_refilling) {
        return m_ticked.is_marked(id);
    }
    m_tickLookup.update(m_ticked);
    return m_tickLookup.contains(id);
}

void OmTreeWidgetQt::set_mode_images()
{
    if (m_modeColumn < 0) {
        return;
    }
    // Every row asks: look the ticks up by id number.
    const bool refilling = m_refilling;
    // Setting the flag sends is_ticked to the lookup. The old value is put back at the end instead
    // of false, so a call made during a refill does not end that refill's state early.
    m_refilling = true;
    m_tickLookup.build(m_ticked);
    for (QTreeWidgetItem* row : get_all_items()) {
        if ((row->flags() & Qt::ItemIsSelectable) != 0) {
            set_mode_image(row, get_item_id(row));
        }
    }
    m_refilling = refilling;
}

void OmTreeWidgetQt::update_selection()
{
    // The previous selection is kept for did_selection_change(). A second call with nothing
    // changed in between leaves both lists alike, so the change can no longer be seen.
    m_lastSelected = m_selected;
    m_selected.clear();
    const QList<QTreeWidgetItem*> rows = selectedItems();
    for (QTreeWidgetItem* row : rows) {
        const OmId id = get_item_id(row);
        m_selected.add(id);
        // In a tick mode, selecting several rows also ticks them: three selected rows add three
        // ticks, a single one adds none. Ticks are only added here; a row that drops out of the
        // selection keeps its tick.
        if (m_mode != 0 && rows.size() > 1) {
            m_ticked.add(id);
        }
    }
}

void OmTreeWidgetQt::clear_selection()
{
    // Blocked so that clearing does not run selection_changed. m_lastSelected stays, so
    // did_selection_change() can still tell that something was selected.
    const bool blocked = blockSignals(true);
    clearSelection();
    blockSignals(blocked);
    m_selected.clear();
}

void OmTreeWidgetQt::set_tick(const OmId& id, bool on)
{
    // Changes the list only; the caller redraws the row with set_mode_image.
    if (on) {
        m_ticked.add(id);
    } else {
        m_ticked.remove(id);
    }
}

void OmTreeWidgetQt::tick_range(QTreeWidgetItem* first, QTreeWidgetItem* second, bool on)
{
    // The flag flips at each anchor, so the anchors may come in either order: with rows A to E and
    // anchors D and B, the rows B, C and D are set. If both anchors are the same row it flips
    // once, and everything from there to the end is set.
    bool inside = false;
    for (QTreeWidgetItem* row : get_all_items()) {
        const bool anchor = row == first || row == second;
        if (anchor) {
            inside = !inside;
        }
        if (anchor || inside) {
            const OmId id = get_item_id(row);
            set_tick(id, on);
            set_mode_image(row, id);
        }
    }
}

void OmTreeWidgetQt::item_clicked(QTreeWidgetItem* item, int column)
{
    // Uses up the mark left by an arrow key, so that a later selection change is not taken for
    // another arrow move.
    m_arrowMoved = false;
    if (item == nullptr || is_scrolling()) {
        return;
    }
    const OmId id = get_item_id(item);
    const int n = selectedItems().size();
    // Selecting a second row in plain mode starts multi-select. The mode must change first,
    // because update_selection inside multi_row_step adds ticks only when m_mode is not 0.
    if (m_modeColumn >= 0 && m_mode == 0 && n > 1) {
        multiselect_pressed();
        multi_row_step(id);
        return;
    }
    if (m_modeColumn >= 0 && m_mode != 0) {
        if (n > 1) {
            multi_row_step(id);
            return;
        }
        // A press in the tick column changes the tick alone: m_selected stays and idSelected is
        // not sent. A row that cannot be selected swallows the press.
        if (column == m_modeColumn) {
            if ((item->flags() & Qt::ItemIsSelectable) != 0) {
                tick_press(item, id);
            }
            return;
        }
    }
    // The lists are updated before the signals, so a slot on idSelected can read m_selected and
    // did_selection_change().
    update_selection();
    Q_EMIT idSelected();
    Q_EMIT idColSelected(column);
    const int left = mapToGlobal(QPoint(0, 0)).x();
    const int x = QCursor::pos().x();
    // The pointer's place decides, not the column: with the left edge at 100 and a width of 300, x
    // = 250 only selects, while x = 251 also emits displaySelected.
    if (!(x >= left && x <= left + width() / 2)) {
        Q_EMIT displaySelected();
    }
}

void OmTreeWidgetQt::multi_row_step(const OmId& id)
{
    // Brings the ticks in line with the selected rows first, so the redraw and both signals
    // already see the new ticks.
    update_selection();
    set_mode_images();
    Q_EMIT tick_changed();
    Q_EMIT id_ticked(id, m_ticked.is_marked(id));
    handle_select_buttons();
}

void OmTreeWidgetQt::tick_press(QTreeWidgetItem* item, const OmId& id)
{
    const bool on = !m_ticked.is_marked(id);
    set_tick(id, on);
    set_mode_image(item, id);
    // With Shift held, the rows from the previous anchor to this one all take the state this row
    // has just got. Pressing row 2 and then Shift-pressing row 5 to tick it ticks rows 2 to 5.
    if ((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0 &&
        m_tickAnchor != nullptr) {
        tick_range(item, m_tickAnchor, on);
    }
    // The anchors move on only after the range has used the old one. Two presses therefore leave
    // both set, which selectall_pressed needs for its range.
    m_prevTickAnchor = m_tickAnchor;
    m_tickAnchor = item;
    Q_EMIT tick_changed();
    Q_EMIT id_ticked(id, m_ticked.is_marked(id));
    // After a single change the list no longer counts as fully ticked, so the next select-all
    // ticks rows instead of clearing them.
    m_allTicked = false;
    handle_select_buttons();
}

void OmTreeWidgetQt::selection_changed()
{
    if (m_refilling) {
        return;
    }
    // Runs inside the base key handling, after keyPressEvent has set the mark. The newly selected
    // row is then treated like a press in column 0.
    if (m_arrowMoved) {
        const QList<QTreeWidgetItem*> rows = selectedItems();
        if (!rows.isEmpty()) {
            item_clicked(rows.first(), 0);
        }
        return;
    }
    if (m_modeColumn < 0) {
        return;
    }
    int selectable = 0;
    for (QTreeWidgetItem* row : get_all_items()) {
        if ((row->flags() & Qt::ItemIsSelectable) == 0) {
            continue;
        }
        // One unselected row is enough to rule out select-all, so an ordinary click usually ends
        // here.
        if (!row->isSelected()) {
            return;
        }
        ++selectable;
    }
    // In a list with a single selectable row, a plain click already selects everything; without
    // this test it would start multi-select.
    if (selectable < 2) {
        return;
    }
    // Every selectable row is selected, as after select-all.
    if (m_mode == 0) {
        // Switches to mode 1 before update_selection, which would otherwise add no ticks.
        multiselect_pressed();
    }
    update_selection();
    set_mode_images();
    Q_EMIT tick_changed();
    handle_select_buttons();
}

int OmTreeWidgetQt::multiselect_buttons(OmButtonBoxQt& box)
{
    // The slots are named by string, so renaming one is not caught when compiling. The pointers
    // stay null in trees that never call this, which is why handle_select_buttons tests each one.
    m_multiSelectButton = box.add_button("", ":/LibGui/images/32/MultiSelect.png",
                                         "Select multiple entries to work on.", false, false,
                                         SLOT(multiselect_pressed()), "", this);
    m_selectCancelButton =
        box.add_button("", ":/LibGui/images/32/SelectCancel.png", "Cancel multiple selection.",
                       false, false, SLOT(selectcancel_pressed()), "", this);
    m_selectAllButton =
        box.add_button("", ":/LibGui/images/32/SelectAll.png", "Select all/none entries.", false,
                       false, SLOT(selectall_pressed()), "", this);
    handle_select_buttons();
    return OmErrC_ok;
}

void OmTreeWidgetQt::handle_select_buttons()
{
    if (m_multiSelectButton != nullptr) {
        // Mode 0 shows only the button that starts multi-select, mode 1 the other two, and a tick
        // list in mode 2 none of them.
        m_multiSelectButton->setVisible(m_mode == 0);
    }
    if (m_selectAllButton != nullptr) {
        m_selectAllButton->setVisible(m_mode == 1);
        const char* icon = ":/LibGui/images/32/SelectAll.png";
        // The same condition as in selectall_pressed, so the icon announces what a press will do:
        // set a range, clear all or tick all. Change both together.
        if (m_tickAnchor != nullptr && m_prevTickAnchor != nullptr && m_ticked.size() >= 2) {
            icon = ":/LibGui/images/32/SelectMid.png";
        } else if (m_allTicked) {
            icon = ":/LibGui/images/32/SelectNone.png";
        }
        m_selectAllButton->setIcon(QIcon(icon));
        // A QIcon does not give its file name back, so the path is kept on the button as a
        // property.
        m_selectAllButton->setProperty("omIcon", icon);
    }
    if (m_selectCancelButton != nullptr) {
        m_selectCancelButton->setVisible(m_mode == 1);
    }
}

void OmTreeWidgetQt::multiselect_pressed()
{
    // Set first, since the images and buttons below read it; mode_changed goes out last, when the
    // tree already shows the new mode.
    m_mode = 1;
    resize_columns();
    set_mode_images();
    handle_select_buttons();
    Q_EMIT mode_changed();
}

void OmTreeWidgetQt::selectcancel_pressed()
{
    m_mode = 0;
    set_mode_images();
    resize_columns();
    m_ticked.clear();
    m_allTicked = false;
    m_selected.clear();
    // Emptied along with m_selected, so that cancelling does not count as a changed selection.
    m_lastSelected.clear();
    clear_selection();
    handle_select_buttons();
    // Sent last, so a slot finds the ticks and the selection already empty.
    Q_EMIT mode_changed();
}

void OmTreeWidgetQt::selectall_pressed()
{
    // After two presses in the tick column with at least two rows ticked, the button fills the
    // range between those presses, using the state of the latest one.
    if (m_tickAnchor != nullptr && m_prevTickAnchor != nullptr && m_ticked.size() >= 2) {
        const bool on = m_ticked.is_marked(get_item_id(m_tickAnchor));
        tick_range(m_tickAnchor, m_prevTickAnchor, on);
        // Forgetting the anchors makes the next press act on the whole list again.
        m_tickAnchor = m_prevTickAnchor = nullptr;
    } else {
        for (QTreeWidgetItem* row : get_all_items()) {
            if ((row->flags() & Qt::ItemIsSelectable) != 0) {
                const OmId id = get_item_id(row);
                // The first press ticks every selectable row and the next one unticks them, as
                // m_allTicked flips after the loop.
                set_tick(id, !m_allTicked);
                set_mode_image(row, id);
            }
        }
        m_allTicked = !m_allTicked;
    }
    handle_select_buttons();
    Q_EMIT tick_changed();
}

// Menus.

void OmTreeWidgetQt::add_menu(bool del, bool edit, bool ellipsis)
{
    m_listMenu.set_options(del, edit, ellipsis);
    // With this policy Qt emits customContextMenuRequested instead of calling the widget's own
    // context menu handler.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &OmTreeWidgetQt::context_requested,
            Qt::UniqueConnection);
    // Signal to signal: a slot on the tree's menu_item receives the same QMenu as the list menu
    // hands out.
    connect(&m_listMenu, &OmListMenuQt::menu_item, this, &OmTreeWidgetQt::menu_item,
            Qt::UniqueConnection);
}

void OmTreeWidgetQt::context_requested(const QPoint& pos)
{
    clearSelection();
    QTreeWidgetItem* row = itemAt(pos);
    if (row == nullptr) {
        return;
    }
    // The row under the pointer becomes the only selected one and is copied to m_selected before
    // the menu opens, so the chosen action finds its row there.
    row->setSelected(true);
    update_selection();
    m_listMenu.context_at(viewport(), pos);
}

void OmTreeWidgetQt::delete_pressed()
{
    // Carries no id: the row is the one in m_selected, put there by context_requested or
    // handle_swipe before the menu appeared. The edit and ellipsis signals work the same way.
    Q_EMIT delete_item();
}

void OmTreeWidgetQt::edit_pressed()
{
    Q_EMIT edit_item();
}

void OmTreeWidgetQt::ellipsis_pressed()
{
    Q_EMIT ellipsis_item();
}

// Input.

void OmTreeWidgetQt::keyPressEvent(QKeyEvent* event)
{
    // Return acts as a press in column 0, so it toggles the tick when that is the tick column of
    // an active mode. The base class does not see the key, so it sends no itemActivated for it.
    if (event->key() == Qt::Key_Return) {
        if (currentItem() != nullptr) {
            item_clicked(currentItem(), 0);
        }
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && m_selectArrow) {
        // Must be set before the base call, which moves the selection and so runs
        // selection_changed before it returns.
        m_arrowMoved = true;
    }
    QTreeWidget::keyPressEvent(event);
}

bool OmTreeWidgetQt::event(QEvent* event)
{
    // Gestures get the first look at each event, and one that is consumed never reaches the tree.
    // The scroll events below are accepted but still passed on to the base class.
    if (handle_event(event, pos(), hasFocus(), false)) {
        return true;
    }
    if (event->type() == QEvent::ScrollPrepare) {
        event->accept();
    } else if (event->type() == QEvent::Scroll) {
        event->accept();
        m_scrollTimer.start(500);
    }
    return QTreeWidget::event(event);
}

bool OmTreeWidgetQt::handle_swipe(const OmSwipeGesture& swipe)
{
    if (swipe.is_left()) {
        if (m_listMenu.has_menu()) {
            const int head = headerItem() != nullptr ? header()->height() : 0;
            // The header height is taken off here and added back when the menu is placed: with a
            // 24 pixel header, a start at y = 300 is looked up at 276. Both places must change
            // together.
            const QPoint start =
                viewport()->mapFromGlobal(QPoint(swipe.m_startX, swipe.m_startY - head));
            QTreeWidgetItem* row = itemAt(start);
            if (row == nullptr) {
                return false;
            }
            // Written directly instead of through update_selection, because a swipe does not
            // select the row in the view and the menu's actions read m_selected.
            m_lastSelected = m_selected;
            m_selected.clear();
            m_selected.add(get_item_id(row));
            const QRect r = visualItemRect(row);
            const QPoint right = viewport()->mapToGlobal(r.topRight());
            const QPoint top = viewport()->mapToGlobal(r.topLeft());
            const QPoint bottom = viewport()->mapToGlobal(r.bottomLeft());
            m_listMenu.show_at(right.x(), top.y() + head, bottom.y() + head);
            return false;
        }
        // The signal counts only if something is connected to it; otherwise the swipe is passed on
        // through pass_swipe.
        if (isSignalConnected(QMetaMethod::fromSignal(&OmTreeWidgetQt::swipe_left))) {
            Q_EMIT swipe_left();
            return false;
        }
        return pass_swipe(this, swipe);
    }
    if (swipe.is_right()) {
        if (isSignalConnected(QMetaMethod::fromSignal(&OmTreeWidgetQt::swipe_right))) {
            Q_EMIT swipe_right();
            return false;
        }
        // Comes after the connected slot but before passing the swipe on, so a list with a visible
        // horizontal scroll bar does not hand the swipe to pass_swipe.
        if (horizontalScrollBar()->isVisible()) {
            return true;
        }
        return pass_swipe(this, swipe);
    }
    return false;
}

std::ostream& OmTreeWidgetQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTreeWidgetQt", os, indent);
    d.add("m_mode", m_mode);
    d.add("m_modeColumn", m_modeColumn);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmTreeWidgetQt& tree)
{
    return tree.dump(os, 0);
}
