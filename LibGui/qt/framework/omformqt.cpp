#include "omformqt.h"
#include "omdialogqt.h"
#include "omformitemqt.h"
#include "omwidgetmgrqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QGridLayout>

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
    if (position > n) {
        return omerror(OmErrC_ArrayBounds, OMLOC, "Element %d out of bounds (%d items)", position,
                       n);
    }
    m_item.insert(position < 0 ? m_item.end() : m_item.begin() + position, item);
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
    int current = 2;
    if (m_grid == nullptr) {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(3);
    } else {
        current = m_grid->columnCount();
    }
    const int used = m_columns >= 1 ? m_columns : current;
    if (m_parentWindow == nullptr) {
        m_parentWindow = OmWidgetMgrQt::get_last_dialog(this);
    }
    for (int i = 0; i < get_nitems(); ++i) {
        OM_PROPAGATE(
            m_item[static_cast<std::size_t>(i)]->update(this, m_parentWindow, m_grid, i, used));
    }
    int arrangement = m_columns >= 1 ? m_grid->columnCount() : used;
    if (m_columns < 1) {
        arrangement = 2;
        for (OmFormItemQt* item : m_item) {
            if (item->get_total_width() > width() + 4) {
                arrangement = 1;
                break;
            }
        }
        if (arrangement != used) {
            std::vector<QLayoutItem*> items;
            while (m_grid->count() > 0) {
                items.push_back(m_grid->takeAt(0));
            }
            for (int k = 0; k < static_cast<int>(items.size()); ++k) {
                if (arrangement == 1) {
                    m_grid->addItem(items[k], k, 0);
                } else {
                    m_grid->addItem(items[k], k / 2, k % 2);
                }
            }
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
    setMinimumHeight(height);
    setMaximumHeight(height);
    update();
    return OmErrC_ok;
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
