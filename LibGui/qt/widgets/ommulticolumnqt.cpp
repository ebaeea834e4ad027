/*
 * Switches between a horizontal and a vertical box layout on each resize, by moving the existing
 * items into a new layout. An ideal width below 1 or a missing layout turns this off.
 */
#include "ommulticolumnqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QBoxLayout>

#include <vector>

OmMultiColumnQt::OmMultiColumnQt(QWidget* parent) : QWidget(parent) {}

bool OmMultiColumnQt::is_vertical() const
{
    return qobject_cast<QVBoxLayout*>(layout()) != nullptr;
}

int OmMultiColumnQt::check_layout()
{
    QLayout* present = layout();
    if (m_idealWidth < 1 || present == nullptr) {
        return OmErrC_ok;
    }
    // Three items with an ideal width of 300 need 900: they stack at a width of 899 and stand side
    // by side at 900.
    const bool stack = present->count() * m_idealWidth > width();
    if (stack == is_vertical()) {
        return OmErrC_ok;
    }
    std::vector<QLayoutItem*> items;
    while (present->count() > 0) {
        items.push_back(present->takeAt(0));
    }
    // The items are taken out first because a layout deletes those it still holds, and the old
    // layout must go before the widget accepts another.
    delete present;
    QBoxLayout* next = stack ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                             : static_cast<QBoxLayout*>(new QHBoxLayout(this));
    for (QLayoutItem* item : items) {
        next->addItem(item);
    }
    Q_EMIT layout_changed();
    return OmErrC_ok;
}

void OmMultiColumnQt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    check_layout();
}

std::ostream& OmMultiColumnQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMultiColumnQt", os, indent);
    d.add_entry("ObjectName", "\"" + objectName().toStdString() + "\"");
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmMultiColumnQt& widget)
{
    return widget.dump(os, 0);
}
