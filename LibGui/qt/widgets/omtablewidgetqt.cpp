/*
 * Shows query results as cells that carry an OmId, held either as items or as embedded line edits,
 * and reports edits and Enter through signals. populate runs start_refill, which saves sorting,
 * scroll position, selection and current cell and empties the table, then adds the cells, then
 * runs complete_refill. Sorting and scrolling come back in complete_refill, but selection and
 * current cell come back cell by cell, as install_cell compares each new item with m_selected and
 * m_current.
 */
#include "omtablewidgetqt.h"

#include "LibGui/qt/framework/omsavefileqt.h"
#include "omlineeditqt.h"
#include "omtablefitqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "LibGui/base/omtable.h"
#include "LibGui/base/omtableentry.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

const char* const OmTableWidgetQt::C_RowProp = "Row";
const char* const OmTableWidgetQt::C_ColumnProp = "Col";
const char* const OmTableWidgetQt::C_IDProp = "ID";

OmTableWidgetQt::OmTableWidgetQt(QWidget* parent) : QTableWidget(parent)
{
    set_defaults(true);
}

void OmTableWidgetQt::set_defaults(bool)
{
    m_passReturn = true;
    m_hscrollPos = m_vscrollPos = 0;
    m_colSpec.set_widget(false, false, false, minimumWidth(), maximumWidth(), false, false,
                         minimumHeight(), maximumHeight());
}

QTableWidgetItem* OmTableWidgetQt::set_cell(int row, int column, const OmId& id,
                                            const std::string& text, bool read_only,
                                            bool selectable)
{
    return install_cell(row, column, id, text, read_only, selectable, nullptr);
}

// A negative column makes the item a row header, a negative row a column header: (2, -1) is the
// header of row 2 and (-1, 3) that of column 3. The table owns the item from then on and deletes
// the one it replaces, so pointers to earlier items must not be kept.
QTableWidgetItem* OmTableWidgetQt::install_cell(int row, int column, const OmId& id,
                                                const std::string& text, bool read_only,
                                                bool selectable, const QBrush* background)
{
    // The item is complete before it goes in: one insertion, no change
    // notices per property.
    auto* item = new QTableWidgetItem(0);
    item->setText(QString::fromUtf8(text.c_str()));
    Qt::ItemFlags flags = Qt::NoItemFlags;
    if (selectable) {
        flags |= Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    }
    if (!read_only) {
        flags |= Qt::ItemIsEditable;
    }
    item->setFlags(flags);
    item->setData(Qt::UserRole, id.to_qline());
    if (background != nullptr) {
        item->setBackground(*background);
    }
    if (column < 0) {
        setVerticalHeaderItem(row, item);
    } else if (row < 0) {
        setHorizontalHeaderItem(column, item);
    } else {
        setItem(row, column, item);
    }
    // An item can be selected or made current only once it is in the table, so this follows the
    // insertion. m_current keeps the cell's m_id and, in m_seq, the column, so the cell is found
    // again even on another row.
    if (selectable && row >= 0 && column >= 0) {
        if (m_selected.size() > 0 && m_selected.is_marked(id.m_id, column, -1)) {
            item->setSelected(true);
        }
        if (m_current.m_id == id.m_id && m_current.m_seq == column) {
            // NoUpdate leaves the selection restored just above as it is.
            setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
        }
    }
    return item;
}

QTableWidgetItem* OmTableWidgetQt::set_cell(int row, int column, const OmTableEntry& entry,
                                            bool read_only, bool selectable)
{
    // Colour parts are percentages, scaled to 0 to 255 and cut to whole numbers: 100 gives 255, 50
    // gives 127.
    const OmColour& c = entry.get_colour();
    const QBrush brush(QColor(static_cast<int>(255 * c.get_red() / 100),
                              static_cast<int>(255 * c.get_green() / 100),
                              static_cast<int>(255 * c.get_blue() / 100)));
    return install_cell(row, column, entry.get_id(), entry.get_text(), read_only, selectable,
                        &brush);
}

OmLineEditQt* OmTableWidgetQt::set_field(int row, int column, const OmId& id,
                                         const std::string& text, bool read_only)
{
    auto* field = new OmLineEditQt(this);
    setCellWidget(row, column, field);
    field->set_text(text, false);
    field->set_readonly(read_only);
    // get_id and the two field slots read these properties back. Row and column are stored as they
    // are now and reported unchanged later.
    field->setProperty(C_IDProp, id.to_qline());
    field->setProperty(C_RowProp, row);
    field->setProperty(C_ColumnProp, column);
    field->set_focusselect(true);
    // Connected after the first text is set, so filling the field does not reach field_changed.
    connect(field, &QLineEdit::textChanged, this, &OmTableWidgetQt::field_changed);
    connect(field, &QLineEdit::editingFinished, this, &OmTableWidgetQt::field_enter_pressed);
    return field;
}

std::string OmTableWidgetQt::get_value(int row, int column) const
{
    if (const QTableWidgetItem* i = item(row, column)) {
        return i->text().toUtf8().toStdString();
    }
    if (auto* f = qobject_cast<OmLineEditQt*>(cellWidget(row, column))) {
        return f->get_text();
    }
    return "";
}

void OmTableWidgetQt::amend_value(int row, int column, const std::string& text)
{
    if (QTableWidgetItem* i = item(row, column)) {
        // The current item is left alone whether or not its editor is open, while an embedded
        // field is spared only as long as it has the focus.
        if (i != currentItem()) {
            i->setText(QString::fromUtf8(text.c_str()));
        }
        return;
    }
    if (auto* f = qobject_cast<OmLineEditQt*>(cellWidget(row, column))) {
        if (!f->hasFocus()) {
            f->set_text(text, false);
        }
    }
}

void OmTableWidgetQt::go_cell(int row, int column)
{
    if (QTableWidgetItem* i = item(row, column)) {
        if (i != currentItem()) {
            setCurrentItem(i);
            editItem(i);
        }
    } else if (auto* f = qobject_cast<OmLineEditQt*>(cellWidget(row, column))) {
        setCurrentCell(row, column);
        f->setFocus(Qt::OtherFocusReason);
    }
}

OmId OmTableWidgetQt::get_item_id(const QTableWidgetItem* item) const
{
    return item != nullptr ? OmId::from_qline(item->data(Qt::UserRole).toLine()) : OmId();
}

// Walks the rows from the top and returns the first item with an equal id. Embedded line edits are
// not items and are not found.
QTableWidgetItem* OmTableWidgetQt::get_item(const OmId& id, int column) const
{
    for (int r = 0; r < rowCount(); ++r) {
        QTableWidgetItem* i = item(r, column);
        if (i != nullptr && get_item_id(i) == id) {
            return i;
        }
    }
    return nullptr;
}

OmId OmTableWidgetQt::get_id(int row, int column) const
{
    if (const QTableWidgetItem* i = item(row, column)) {
        return get_item_id(i);
    }
    if (QWidget* w = cellWidget(row, column)) {
        return OmId::from_qline(w->property(C_IDProp).toLine());
    }
    return OmId(-1, -1, -1);
}

// Everything is read before clear(), which deletes items and headers but keeps the row and column
// counts. The caller must end with complete_refill, or the table's signals stay blocked and its
// sorting stays off.
int OmTableWidgetQt::start_refill()
{
    blockSignals(true);
    m_sortOrder = 0;
    m_sortColumn = -1;
    // Sorting is off while cells go in, because setting an item in the sort column could move its
    // row and the next cells would land in another record's row. A sorted table without rows gets
    // column 0, ascending; a column of -1 tells complete_refill that sorting was off.
    if (isSortingEnabled()) {
        if (rowCount() > 0) {
            m_sortOrder = horizontalHeader()->sortIndicatorOrder();
            m_sortColumn = horizontalHeader()->sortIndicatorSection();
        } else {
            m_sortColumn = 0;
        }
        setSortingEnabled(false);
    }
    m_hscrollPos = horizontalScrollBar()->value();
    m_vscrollPos = verticalScrollBar()->value();
    if (QTableWidgetItem* cur = currentItem()) {
        m_current.m_id = get_item_id(cur).m_id;
        m_current.m_seq = currentColumn();
    }
    m_selected.clear();
    for (QTableWidgetItem* i : selectedItems()) {
        m_selected.add(get_item_id(i));
    }
    updateGeometry();
    clear();
    return OmErrC_ok;
}

int OmTableWidgetQt::complete_refill()
{
    // Columns are sized before the scroll bars are set, since a bar limits its value to the range
    // the contents give it.
    resize_columns();
    horizontalScrollBar()->setValue(m_hscrollPos);
    verticalScrollBar()->setValue(m_vscrollPos);
    if (m_sortColumn >= 0) {
        setSortingEnabled(true);
        horizontalHeader()->setSortIndicator(m_sortColumn, static_cast<Qt::SortOrder>(m_sortOrder));
    }
    blockSignals(false);
    return OmErrC_ok;
}

int OmTableWidgetQt::populate(const OmTable& table, const OmIdList& selected, bool read_only,
                              bool selectable)
{
    OM_PROPAGATE(start_refill());
    setColumnCount(table.get_columns());
    for (int c = 0; c < table.get_columns(); ++c) {
        set_cell(-1, c, table.get_column_header(c), true, selectable);
    }
    setRowCount(table.get_rows());
    for (int r = 0; r < table.get_rows(); ++r) {
        set_cell(r, -1, table.get_row_header(r), true, selectable);
    }
    // Replaces the selection that start_refill saved. It must come before the loop, as
    // install_cell marks cells while they go in.
    m_selected = selected;
    for (int r = 0; r < table.get_rows(); ++r) {
        for (int c = 0; c < table.get_columns(); ++c) {
            set_cell(r, c, table.get_entry(c, r), read_only, selectable);
        }
    }
    OM_PROPAGATE(complete_refill());
    return OmErrC_ok;
}

// Adds up the row heights and a margin of 5, and counts the header line at the height of the last
// row. Three rows of 30 with a header give 5 + 90 + 30 = 125.
int OmTableWidgetQt::contents_height() const
{
    const int rows = rowCount();
    if (rows == 0) {
        return 5;
    }
    // Rows share the default height unless resized: no per-row layout pass.
    int h = 5;
    for (int r = 0; r < rows; ++r) {
        h += rowHeight(r);
    }
    if (horizontalHeaderItem(0) != nullptr) {
        h += rowHeight(rows - 1);
    }
    return h;
}

int OmTableWidgetQt::resize_columns()
{
    const int n = columnCount();
    // No columns: nothing to size (the layout would reject empty lists).
    if (n == 0) {
        return OmErrC_ok;
    }
    std::vector<int> actual;
    std::vector<int> wanted;
    for (int c = 0; c < n; ++c) {
        actual.push_back(columnWidth(c));
        int w = sizeHintForColumn(c);
        if (QTableWidgetItem* h = horizontalHeaderItem(c)) {
            w = std::max(w, QFontMetrics(h->font()).boundingRect(h->text()).width() + 10);
        }
        wanted.push_back(w);
    }
    om_fit_table_columns(*this, m_colSpec, contents_height(), actual, wanted);
    return OmErrC_ok;
}

void OmTableWidgetQt::keyPressEvent(QKeyEvent* e)
{
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                       e->modifiers() == Qt::NoModifier;
    if (!enter) {
        QTableWidget::keyPressEvent(e);
        return;
    }
    // Read first, because setCurrentItem(nullptr) resets both to -1 and enterPressed has to name
    // the cell where the key was pressed.
    const int row = currentRow();
    const int column = currentColumn();
    if (m_passReturn) {
        // An ignored key event travels on to the parent widget, so a dialog can act on Return;
        // enterPressed is emitted all the same.
        e->ignore();
    } else if (QTableWidgetItem* cur = currentItem()) {
        cur->setSelected(false);
        setCurrentItem(nullptr);
    } else {
        QTableWidget::keyPressEvent(e);
    }
    Q_EMIT enterPressed(row, column);
}

void OmTableWidgetQt::field_changed(const QString& text)
{
    auto* f = qobject_cast<OmLineEditQt*>(sender());
    if (f == nullptr) {
        return;
    }
    Q_EMIT text_changed(f->property(C_RowProp).toInt(), f->property(C_ColumnProp).toInt(),
                        OmId::from_qline(f->property(C_IDProp).toLine()),
                        text.toUtf8().toStdString());
}

// Runs on editingFinished, which QLineEdit emits on Return and also when the field loses focus, so
// enterPressed can follow a mere change of focus.
void OmTableWidgetQt::field_enter_pressed()
{
    auto* f = qobject_cast<OmLineEditQt*>(sender());
    if (f == nullptr) {
        return;
    }
    Q_EMIT enterPressed(f->property(C_RowProp).toInt(), f->property(C_ColumnProp).toInt());
}

int OmTableWidgetQt::write_csv(const std::string& file_name)
{
    std::string out;
    auto field = [&out](const QTableWidgetItem* i) {
        // A missing item adds just the comma, which keeps the later columns aligned. The comma
        // follows every field, so each line also ends with one.
        if (i != nullptr) {
            om_csv_append(out, i->text().toUtf8().toStdString());
        }
        out += ',';
    };
    out += ",";
    for (int c = 0; c < columnCount(); ++c) {
        field(horizontalHeaderItem(c));
    }
    out += "\n";
    for (int r = 0; r < rowCount(); ++r) {
        field(verticalHeaderItem(r));
        for (int c = 0; c < columnCount(); ++c) {
            field(item(r, c));
        }
        out += "\n";
    }
    return OmSaveFileQt::write_export(file_name, out);
}

int OmTableWidgetQt::export_table()
{
    return OmSaveFileQt::ask_export_csv(this, window());
}

void OmTableWidgetQt::confirm_export_csv(const string& fileName)
{
    OmSaveFileQt::finish_export(fileName, [this](const std::string& f) { return write_csv(f); });
}

std::ostream& OmTableWidgetQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTableWidgetQt", os, indent);
    d.write();
    return m_colSpec.dump(os, indent + 1);
}
