/*
 * Draws a query result as a chart beside a narrow button column, and keeps a copy of the data so
 * the chart can be redrawn when the visible view changes size. The owner calls initialise, which
 * stores the data, draws it and then applies the stored fold setting. After that, an event filter
 * on the viewport redraws through the same draw step. The corner button folds or unfolds the panel
 * and writes the setting that the next initialise reads.
 */
#include "omdfingraphqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibObject/object/omidlist.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

const char* const OmDFinGraphQt::C_GraphParam = "GraphParam";

namespace
{
const char* const C_CloseIcon = ":/LibGui/images/16/Close.png";
const char* const C_GraphIcon = ":/LibGui/images/16/Graph.png";
} // namespace

OmDFinGraphQt::OmDFinGraphQt(QWidget* parent) : OmWidgetQt(parent)
{
    setObjectName("OmDFinGraphQt");
    resize(669, 485);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setStyleSheet("background: white;");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(mainFrame);
    row->setObjectName("horizontalLayout_2");
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    graph = new QGraphicsView(mainFrame);
    graph->setObjectName("graph");
    graph->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graph->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(graph, 1);
    // The button has its own column outside the graph, so hiding the graph leaves it in place to
    // unfold the panel.
    auto* corner = new QVBoxLayout();
    corner->setObjectName("verticalLayout");
    corner->setSpacing(0);
    corner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName("horizontalLayout");
    buttonRow->setSpacing(0);
    buttonRow->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    graphButton = new QPushButton(mainFrame);
    graphButton->setObjectName("graphButton");
    graphButton->setFlat(true);
    graphButton->setMaximumSize(20, 20);
    graphButton->setIcon(QIcon(C_CloseIcon));
    buttonRow->addWidget(graphButton);
    corner->addLayout(buttonRow);
    row->addLayout(corner);
    outer->addWidget(mainFrame);
    set_defaults(false);
}

std::ostream& OmDFinGraphQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDFinGraphQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

void OmDFinGraphQt::set_defaults(bool base)
{
    if (base) {
        OmWidgetQt::set_defaults(true);
    }
    m_scene.set_view(graph);
    connect(graphButton, &QPushButton::clicked, this, &OmDFinGraphQt::graph_pressed,
            Qt::UniqueConnection);
    // Events may arrive from here on, before initialise has supplied any data; m_drawn is false
    // until then and keeps eventFilter from drawing.
    graph->viewport()->installEventFilter(this);
}

int OmDFinGraphQt::update_display()
{
    return OmErrC_ok;
}

int OmDFinGraphQt::initialise(OmQueryResult& result, const OmIdList& ids)
{
    if (graph == nullptr) {
        return OmErrC_ok;
    }
    m_result = result;
    m_ids = ids;
    // Set before drawing, so that if draw fails the next change of size still tries again.
    m_drawn = true;
    OM_PROPAGATE(draw());
    // The graph is drawn either way, so opening a folded panel shows it at
    // once; a folded panel is never reopened here.
    if (!om_string_to_bool(omparam()->get_system_value(C_GraphParam), true)) {
        show_open(false);
    }
    return OmErrC_ok;
}

int OmDFinGraphQt::draw()
{
    m_scene.set_view(graph);
    // eventFilter compares against this size: drawn at 100x30 and then shown at 600x400, the graph
    // is redrawn once, and further events at 600x400 do nothing.
    m_drawnFor = graph->viewport()->size();
    OM_PROPAGATE(m_scene.display_table(m_result, m_ids, true, OmGraphQt::E_ShareAll,
                                       OmGraphSource::E_Money));
    return OmErrC_ok;
}

bool OmDFinGraphQt::eventFilter(QObject* watched, QEvent* event)
{
    // Drawn for the view's size: a graph drawn while its pane was not yet
    // on screen (or at another size) is drawn again as the view gets its
    // own, or its texts would shrink and grow with the view. The view's
    // inside has its new size last.
    const bool sized = event->type() == QEvent::Resize || event->type() == QEvent::Show;
    if (watched == graph->viewport() && sized && m_drawn &&
        graph->viewport()->size() != m_drawnFor && graph->isVisible()) {
        omhandle_error(draw(), 2);
    }
    return OmWidgetQt::eventFilter(watched, event);
}

bool OmDFinGraphQt::is_open() const
{
    // isHidden stays false while only the surrounding window is not yet shown; isVisible would be
    // false then too, and an open panel would count as folded.
    return !graph->isHidden();
}

// The icon shows what the next press will do, so an open panel carries the close icon. Folded, 25
// pixels leave room for the 20 pixel button; 10000 in effect lifts the cap.
void OmDFinGraphQt::show_open(bool open)
{
    graph->setVisible(open);
    graphButton->setIcon(QIcon(open ? C_CloseIcon : C_GraphIcon));
    setMaximumHeight(open ? 10000 : 25);
}

void OmDFinGraphQt::graph_pressed()
{
    const bool open = graph->isHidden();
    show_open(open);
    // Other panels already on screen keep their state and meet the new value at their next
    // initialise.
    omhandle_error(omparam()->set_system_value(C_GraphParam, open ? "1" : "0"), 2);
}
