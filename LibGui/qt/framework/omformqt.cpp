/*
 * Keeps an ordered vector of items that the form deletes itself, and lays their label and field
 * widgets out in one grid. Lookups, focus and height all walk that vector, so an item's index
 * decides its row. Adding an item only stores and connects it; update_display then creates the
 * grid if needed, updates the items, settles on an arrangement and fixes the form's height. It has
 * to be called again after items or columns change, since neither add_item nor set_columns does
 * so.
 */
#include "omformqt.h"
#include "omdialogqt.h"
#include "omformitemqt.h"
#include "omwidgetmgrqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QGridLayout>
#include <QLabel>

OmFormQt::OmFormQt(QWidget* parent) : QWidget(parent)
{
    set_defaults(true);
}

OmFormQt::~OmFormQt()
{
    remove_items();
}

void OmFormQt::set_defaults(bool)
{
    // The items are deleted explicitly because deleting a layout does not delete the widgets it
    // manages. Clearing the grid pointer makes the next update_display build a new grid.
    remove_items();
    m_fieldWidth = 100;
    m_columns = -1;
    m_parentWindow = nullptr;
    delete m_grid;
    m_grid = nullptr;
}

int OmFormQt::add_item(OmFormItemQt* item, int position)
{
    if (item == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
    }
    const int n = get_nitems();
    // Positions up to and including n are accepted, and n appends just as a negative one does:
    // with 3 items, 3 is valid and 4 is refused. A refused item is not stored, so it stays the
    // caller's to delete.
    if (position > n) {
        return omerror(OmErrC_ArrayBounds, OMLOC, "Element %d out of bounds (%d items)", position,
                       n);
    }
    m_item.insert(position < 0 ? m_item.end() : m_item.begin() + position, item);
    // The item gets the width in force now; set_fieldwidth itself only changes the number kept for
    // items added later.
    item->set_fieldwidth(m_fieldWidth);
    connect(item, &OmFormItemQt::value_changed, this, &OmFormQt::value_changed);
    connect(item, &OmFormItemQt::id_changed, this, &OmFormQt::id_changed);
    return OmErrC_ok;
}

void OmFormQt::remove_items()
{
    for (OmFormItemQt* item : m_item) {
        delete item;
    }
    m_item.clear();
    update();
}

OmFormItemQt* OmFormQt::get_item_no(int n) const
{
    return n >= 0 && n < get_nitems() ? m_item[static_cast<std::size_t>(n)] : nullptr;
}

OmFormItemQt* OmFormQt::get_item_by_tag(const std::string& tag) const
{
    // The tag is matched against the label, and among items with equal labels the first one wins.
    for (OmFormItemQt* item : m_item) {
        if (item->get_label() == tag) {
            return item;
        }
    }
    return nullptr;
}

OmFormItemQt* OmFormQt::get_item_id(int id) const
{
    for (OmFormItemQt* item : m_item) {
        if (item->get_id() == id) {
            return item;
        }
    }
    return nullptr;
}

QWidget* OmFormQt::get_last_edit_item() const
{
    for (auto it = m_item.rbegin(); it != m_item.rend(); ++it) {
        if (QWidget* w = (*it)->get_widget()) {
            return w;
        }
    }
    return nullptr;
}

void OmFormQt::select_first_field()
{
    for (OmFormItemQt* item : m_item) {
        if (item->set_focus()) {
            return;
        }
    }
}

int OmFormQt::update_display()
{
    if (m_grid == nullptr) {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(3);
        m_placed = 2;
    }
    // With automatic columns the items are updated in the arrangement they already stand in; the
    // choice between one and two columns follows from their widths afterwards.
    const int used = m_columns >= 1 ? m_columns : m_placed;
    if (m_parentWindow == nullptr) {
        m_parentWindow = OmWidgetMgrQt::get_last_dialog(this);
    }
    for (int i = 0; i < get_nitems(); ++i) {
        OM_PROPAGATE(
            m_item[static_cast<std::size_t>(i)]->update(this, m_parentWindow, m_grid, i, used));
    }
    int arrangement = m_columns >= 1 ? m_grid->columnCount() : used;
    if (m_columns >= 1) {
        m_placed = m_columns == 1 ? 1 : 2;
    } else {
        // One item that is too wide is enough to give up two columns. In a form 300 wide, an item
        // of 304 still fits, while one of 305 puts all labels above their fields.
        arrangement = 2;
        for (OmFormItemQt* item : m_item) {
            if (item->get_total_width() > width() + 4) {
                arrangement = 1;
                break;
            }
        }
        if (arrangement != m_placed) {
            place_items(arrangement);
        }
    }
    int top = 0;
    int bottom = 0;
    m_grid->getContentsMargins(nullptr, &top, nullptr, &bottom);
    const int spacing = m_grid->verticalSpacing() < 0 ? 1 : m_grid->verticalSpacing();
    int height = top + bottom;
    for (OmFormItemQt* item : m_item) {
        height += item->get_total_height(arrangement, spacing);
    }
    // Equal minimum and maximum pin the height, so a surrounding layout can neither stretch nor
    // squeeze the form.
    setMinimumHeight(height);
    setMaximumHeight(height);
    update();
    return OmErrC_ok;
}

void OmFormQt::place_items(int columns)
{
    // Each item by its own index: an item whose field was re-typed has its
    // new field at the end of the grid's list, not beside its label.
    for (int i = 0; i < get_nitems(); ++i) {
        // In one column item 3 takes rows 6 and 7 of column 0; in two columns its label and field
        // share row 3. Each widget leaves its old cell before it is added again.
        OmFormItemQt* item = m_item[static_cast<std::size_t>(i)];
        QWidget* label = item->get_label_widget();
        QWidget* field = item->get_field_widget();
        for (QWidget* w : {label, field}) {
            if (w != nullptr) {
                m_grid->removeWidget(w);
            }
        }
        if (label != nullptr) {
            m_grid->addWidget(label, columns == 1 ? 2 * i : i, 0);
        }
        if (field != nullptr) {
            m_grid->addWidget(field, columns == 1 ? 2 * i + 1 : i, columns == 1 ? 0 : 1);
        }
    }
    m_placed = columns;
}

std::ostream& OmFormQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmFormQt", os, indent);
    d.add("m_fieldWidth", m_fieldWidth);
    d.add("m_columns", m_columns);
    d.add("items", get_nitems());
    d.write();
    for (const OmFormItemQt* item : m_item) {
        item->dump(os, indent + 1);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmFormQt& form)
{
    return form.dump(os, 0);
}
