#include "omnotifybarqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include "LibCore/omdump.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace
{

QPushButton* image_button(QWidget* parent, const char* name, const char* image)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setMaximumSize(30, 30);
    b->setIcon(QIcon(image));
    b->setIconSize(QSize(24, 24));
    // A click works without the focus; the bar never takes it from the
    // window's own work.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

OmNotifyBarQt::OmNotifyBarQt(QWidget* parent) : QWidget(parent)
{
    setObjectName("OmNotifyBarQt");
    resize(629, 34);
    setAutoFillBackground(false);
    setStyleSheet("QWidget \n{\nbackground-color: rgba(255,255,255,255);\n}");
    setWindowTitle("Form");
    // As tall as its list: a window's spare height goes to its content.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(3);
    horizontalLayout->setContentsMargins(5, 2, 5, 2);
    warningIcon = image_button(this, "warningIcon", ":/LibGui/images/32/Warning.png");
    horizontalLayout->addWidget(warningIcon);
    notifyList = new OmTreeWidgetQt(this);
    notifyList->setObjectName("notifyList");
    notifyList->setColumnCount(1);
    notifyList->setHeaderLabels({"1"});
    notifyList->header()->hide();
    notifyList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    notifyList->setMaximumHeight(30);
    notifyList->setContextMenuPolicy(Qt::CustomContextMenu);
    notifyList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notifyList->setIndentation(0);
    notifyList->setRootIsDecorated(false);
    // The bar comes and goes with the notifications: the focus moving along
    // the window (Tab, or a focused widget that goes away, as after a
    // dialog) never lands in it; a click on a row still selects it.
    notifyList->setFocusPolicy(Qt::ClickFocus);
    horizontalLayout->addWidget(notifyList, 1);
    expandButton = image_button(this, "expandButton", ":/LibGui/images/32/Grow.png");
    horizontalLayout->addWidget(expandButton);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmNotifyBarQt::set_defaults(bool)
{
    m_expanded = false;
    connect(expandButton, &QPushButton::clicked, this, &OmNotifyBarQt::collapsed,
            Qt::UniqueConnection);
}

void OmNotifyBarQt::update_display()
{
    if (notifyList->topLevelItemCount() == 0) {
        hide();
    } else {
        expandButton->setIcon(
            QIcon(m_expanded ? ":/LibGui/images/32/Collapse.png" : ":/LibGui/images/32/Grow.png"));
        show();
        int h = notifyList->item_height(notifyList->topLevelItem(0));
        if (notifyList->topLevelItemCount() >= 2) {
            expandButton->show();
            if (m_expanded) {
                h = std::min(notifyList->contents_height(), window()->height() / 2);
            }
        } else {
            expandButton->hide();
        }
        notifyList->setMinimumHeight(h);
        notifyList->setMaximumHeight(h);
        // One row high, a scroll bar would be a sliver beside the row: the
        // expand button shows the rest.
        notifyList->setVerticalScrollBarPolicy(m_expanded ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
    }
    setStyleSheet("background: white;");
}

void OmNotifyBarQt::collapsed()
{
    m_expanded = !m_expanded;
    update_display();
}

void OmNotifyBarQt::paintEvent(QPaintEvent*)
{
    // A plain widget paints its style-sheet background only through the style.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

std::ostream& OmNotifyBarQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNotifyBarQt", os, indent);
    d.add("m_expanded", m_expanded);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmNotifyBarQt& bar)
{
    return bar.dump(os, 0);
}
