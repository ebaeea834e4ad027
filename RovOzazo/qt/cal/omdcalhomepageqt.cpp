/*
 * Builds the calorie home page and fills its panels from the calorie manager behind m_ririz.
 * update_display runs the fillers one after another and then home_layout, which arranges the
 * panels that are not hidden according to the page width. The fillers for targets, progress,
 * weight and history return early until initialise has set m_ririz and its data is loaded.
 * m_weekly switches the targets, the weight graph and the history between daily and weekly
 * figures. User actions mostly leave as signals, so the page relies on its listener to call
 * update_display again after display_needed.
 */
#include "omdcalhomepageqt.h"

#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/base/omtable.h"
#include "LibGui/base/omtimegraphsource.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omcalsummarypage.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

// These are the keys of dynamic properties on buttons. add_meal and complete_meal look up the meal
// id and the date through them, so code that creates such a button must set the properties with
// the same constants.
const char* const OmDCalHomePageQt::C_MealProp = "Meal";
const char* const OmDCalHomePageQt::C_InputProp = "Input";
const char* const OmDCalHomePageQt::C_TargetProp = "Target";
const char* const OmDCalHomePageQt::C_DateProp = "Date";
const char* const OmDCalHomePageQt::C_RecordProp = "Record";
const char* const OmDCalHomePageQt::C_QuantityProp = "Quantity";

namespace
{

QGroupBox* new_group(QWidget* parent, const char* name, const char* title)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    group->setStyleSheet("background: white;");
    return group;
}

// Constructing the layout with a parent installs it on that widget, so call this once for each
// widget. The one margin is used on all four sides.
template <class L> L* tight_layout(QWidget* parent, const char* name, int spacing, int margin)
{
    auto* layout = new L(parent);
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

QGraphicsView* new_view(QWidget* parent, const char* name, int width, int height)
{
    auto* view = new QGraphicsView(parent);
    view->setObjectName(name);
    view->setMinimumSize(width, height);
    return view;
}

OmTreeWidgetQt* new_list(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* list = new OmTreeWidgetQt(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setExpandsOnDoubleClick(false);
    list->setColumnCount(headers.size());
    list->setHeaderLabels(headers);
    return list;
}

// Moves the point labels added since the snapshot so that none covers
// another: records a few minutes apart lie a pixel apart on a day-long axis,
// and their labels would print over each other. Each label, left to right,
// drops below any earlier one it would meet.
void spread_labels(QGraphicsScene& scene, const QSet<QGraphicsItem*>& before)
{
    std::vector<QGraphicsSimpleTextItem*> labels;
    for (QGraphicsItem* item : scene.items()) {
        // Items in the snapshot, such as the axis texts, stay where they are. The type test is
        // also what makes the static_cast valid.
        if (!before.contains(item) && item->type() == QGraphicsSimpleTextItem::Type) {
            labels.push_back(static_cast<QGraphicsSimpleTextItem*>(item));
        }
    }
    // items() returns stacking order, not position, so the left-to-right order has to be made
    // here.
    std::sort(labels.begin(), labels.end(),
              [](const QGraphicsItem* a, const QGraphicsItem* b) { return a->x() < b->x(); });
    std::vector<QRectF> placed;
    for (QGraphicsSimpleTextItem* label : labels) {
        QRectF at = label->sceneBoundingRect();
        // Dropping below one label can push this one into another that was already checked, so the
        // scan repeats until a full pass moves nothing. Each move goes strictly downwards, past
        // one of a fixed set of labels, so the loop ends. Example: with a label placed from 10 to
        // 22, a second one starting at 10 moves to 23; if a third label lies from 20 to 32, the
        // next test moves it on to 33.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF& other : placed) {
                if (at.intersects(other)) {
                    at.moveTop(other.bottom() + 1);
                    moved = true;
                }
            }
        }
        // The bounding rectangle need not begin at the item's position, so the label is shifted by
        // the distance the rectangle moved instead of being set to its corner.
        label->setPos(label->pos() + (at.topLeft() - label->sceneBoundingRect().topLeft()));
        placed.push_back(at);
    }
}

} // namespace

// Creates the widgets with Qt parents, which own and delete them; the pointers in this struct only
// refer to them. An object name the page already has is kept.
void Ui_OmDCalHomePageQt::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty()) {
        page->setObjectName("OmDCalHomePageQt");
    }
    page->setWindowTitle("Form");
    page->resize(742, 698);
    auto* verticalLayout = tight_layout<QVBoxLayout>(page, "verticalLayout", 0, 0);
    scrollArea = new OmScrollAreaQt(page);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    auto* contents = new QWidget();
    contents->setObjectName("scrollAreaWidgetContents");
    auto* verticalLayout_2 = tight_layout<QVBoxLayout>(contents, "verticalLayout_2", 0, 0);
    homeFrame = new QFrame(contents);
    homeFrame->setObjectName("homeFrame");
    homeFrame->setFrameShape(QFrame::StyledPanel);
    homeFrame->setFrameShadow(QFrame::Raised);
    gridLayout = new QGridLayout(homeFrame);
    gridLayout->setObjectName("gridLayout");

    missingGroup = new_group(homeFrame, "missingGroup", "Missing Records");
    missingList = new_list(missingGroup, "missingList", {"Add", "Ignore", "Plan", "Meal"});
    missingList->header()->hide();
    tight_layout<QVBoxLayout>(missingGroup, "verticalLayout_11", 0, 0)->addWidget(missingList);

    progressGroup = new_group(homeFrame, "progressGroup", "Day Progress");
    auto* verticalLayout_3 = tight_layout<QVBoxLayout>(progressGroup, "verticalLayout_3", 0, 0);
    todayGraph = new_view(progressGroup, "todayGraph", 300, 300);
    verticalLayout_3->addWidget(todayGraph);
    auto* remainFrame = new QFrame(progressGroup);
    remainFrame->setObjectName("remainFrame");
    remainFrame->setFrameShape(QFrame::StyledPanel);
    remainFrame->setFrameShadow(QFrame::Raised);
    remainLabel = new QLabel("Progress Today...", remainFrame);
    remainLabel->setObjectName("remainLabel");
    remainLabel->setMinimumHeight(30);
    remainLabel->setStyleSheet("background: lightgreen;\n");
    remainLabel->setAlignment(Qt::AlignCenter);
    tight_layout<QHBoxLayout>(remainFrame, "horizontalLayout", 2, 2)->addWidget(remainLabel);
    verticalLayout_3->addWidget(remainFrame);

    targetsGroup = new_group(homeFrame, "targetsGroup", "Targets");
    targetsList = new_list(targetsGroup, "targetsList", {"Target", "Current", "Min", "Max"});
    tight_layout<QVBoxLayout>(targetsGroup, "verticalLayout_4", 0, 0)->addWidget(targetsList);

    weightGroup = new_group(homeFrame, "weightGroup", "Weight Goal");
    weightGraph = new_view(weightGroup, "weightGraph", 300, 300);
    tight_layout<QVBoxLayout>(weightGroup, "verticalLayout_5", 0, 2)->addWidget(weightGraph);

    graphGroup = new_group(homeFrame, "graphGroup", "History");
    homeGraph = new_view(graphGroup, "homeGraph", 0, 300);
    tight_layout<QHBoxLayout>(graphGroup, "horizontalLayout_2", 2, 2)->addWidget(homeGraph);

    // This arrangement lasts only until the first home_layout, which empties the grid and places
    // the panels again by width.
    gridLayout->addWidget(missingGroup, 0, 0);
    gridLayout->addWidget(progressGroup, 0, 1, 1, 2);
    gridLayout->addWidget(targetsGroup, 0, 3);
    gridLayout->addWidget(weightGroup, 1, 0, 1, 2);
    gridLayout->addWidget(graphGroup, 1, 2, 1, 2);
    verticalLayout_2->addWidget(homeFrame);
    // The contents widget was created without a parent, and setWidget hands it to the scroll area.
    // Its layout has to be installed before this call for the contents to be shown.
    scrollArea->setWidget(contents);
    verticalLayout->addWidget(scrollArea);
}

OmDCalHomePageQt::OmDCalHomePageQt(QWidget* parent) : OmWidgetQt(parent)
{
    ui.setupUi(this);
    // Connects slots by matching their names to the object names of child widgets, so it can only
    // work after setupUi has created and named them.
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

OmDCalHomePageQt::~OmDCalHomePageQt() = default;

std::ostream& OmDCalHomePageQt::dump(std::ostream& os, int indent) const
{
    os << std::string(static_cast<std::size_t>(indent) * 2, ' ') << "HomePageQt\n"
       << std::string(static_cast<std::size_t>(indent) * 2, ' ') << "Base Class\n";
    return OmWidgetQt::dump(os, indent + 1);
}

// Can be called again later: UniqueConnection prevents a second connection to record_selected.
// Each call also drops the selected record and returns the page to daily figures.
void OmDCalHomePageQt::set_defaults(bool base)
{
    if (base) {
        OmWidgetQt::set_defaults(true);
    }
    ui.targetsList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    ui.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui.scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(ui.missingList, &OmTreeWidgetQt::idSelected, this, &OmDCalHomePageQt::record_selected,
            Qt::UniqueConnection);
    m_selectedRecord = -1;
    m_weekly = false;
    m_todayGraph.set_view(ui.todayGraph);
    m_weightGraph.set_view(ui.weightGraph);
    m_homeGraph.set_view(ui.homeGraph);
}

// Keeps a pointer to the caller's object, which therefore has to outlive the page or be replaced
// by another initialise. The panels are arranged here but not filled; that takes update_display.
int OmDCalHomePageQt::initialise(ZaZorad& ririz)
{
    m_ririz = &ririz;
    OM_PROPAGATE(home_layout());
    return OmErrC_ok;
}

int OmDCalHomePageQt::home_layout()
{
    auto* grid = qobject_cast<QGridLayout*>(ui.homeFrame->layout());
    if (grid != nullptr) {
        // Up to 800 pixels the panels form one column, up to 1500 two, and above that three. At
        // 1000 pixels with all four shown, missing and progress share row 0, targets and weight
        // share row 1, and the history starts row 2. With the weight panel hidden, the history
        // moves up beside the targets in row 1.
        const int per_row = width() > 1500 ? 3 : width() > 800 ? 2 : 1;
        while (grid->count() > 0) {
            // takeAt gives up ownership of the layout item, so it is deleted here. The item only
            // wraps the panel; the panel itself survives and is added again below.
            delete grid->takeAt(0);
        }
        int row = 0;
        int column = 0;
        for (QWidget* panel :
             {static_cast<QWidget*>(ui.missingGroup), static_cast<QWidget*>(ui.progressGroup),
              static_cast<QWidget*>(ui.targetsGroup), static_cast<QWidget*>(ui.weightGroup)}) {
            // isHidden is true only for a panel that was hidden explicitly. isVisible would not
            // do, because it is false for every panel while the page itself has not been shown
            // yet.
            if (panel->isHidden()) {
                continue;
            }
            grid->addWidget(panel, row, column);
            if (++column >= per_row) {
                column = 0;
                ++row;
            }
        }
        // A column span of -1 stretches the history to the right edge of the grid, whatever column
        // it starts in.
        grid->addWidget(ui.graphGroup, row, column, 1, -1);
    }
    m_todayGraph.set_view(ui.todayGraph);
    m_weightGraph.set_view(ui.weightGraph);
    m_homeGraph.set_view(ui.homeGraph);
    return OmErrC_ok;
}

int OmDCalHomePageQt::update_display()
{
    updateGeometry();
    // Refilling can change the height of the contents and with it the scroll position, so the
    // value is saved here and put back after the final layout.
    const int scroll = ui.scrollArea->verticalScrollBar()->value();
    for (int (OmDCalHomePageQt::*fill)() :
         {&OmDCalHomePageQt::fill_missing, &OmDCalHomePageQt::fill_targets,
          &OmDCalHomePageQt::fill_progress, &OmDCalHomePageQt::fill_weight_graph,
          &OmDCalHomePageQt::fill_graph}) {
        OM_PROPAGATE((this->*fill)());
    }
    // The fillers show or hide panels: the grid follows what is shown.
    OM_PROPAGATE(home_layout());
    ui.scrollArea->verticalScrollBar()->setValue(scroll);
    return OmErrC_ok;
}

// Gives each target one status and colour by comparing its total and projection with its limits,
// then decides whether it is listed. All figures come from either the weekly or the period fields,
// never a mix. Limits are tested with >= 0, so a negative one does not count as a limit.
int OmDCalHomePageQt::fill_targets()
{
    if (m_ririz == nullptr || !m_ririz->is_loaded()) {
        return OmErrC_ok;
    }
    OmTreeWidgetQt& list = *ui.targetsList;
    list.setColumnCount(5);
    list.setHeaderLabels(
        {m_weekly ? "Target (Weekly)" : "Target", "Current", "Min", "Max", "Remaining"});
    list.start_refill();
    const OmCalMgr& cal = m_ririz->calC();
    const OmDate today = OmDateUtils::start_day(OmDateUtils::now());
    const bool past = cal.day().get_date() < today;
    // Colour parts are percentages here, from 0 to 100, and are scaled to Qt's 0 to 255 when the
    // row is painted: 60 becomes 153 and 80 becomes 204.
    const OmColour white(100, 100, 100, 100);
    const OmColour red(100, 60, 60, 100);
    const OmColour lightRed(100, 80, 80, 100);
    const OmColour lightBlue(80, 80, 100, 100);
    const OmColour green(80, 100, 80, 100);
    for (const OmDCalTarget* target : cal.get_sorted_targets()) {
        const double total = m_weekly ? target->m_weekTotal : target->m_periodTotal;
        const double low = m_weekly ? target->m_weekMinimum : target->m_periodMinimum;
        const double high = m_weekly ? target->m_weekMaximum : target->m_periodMaximum;
        double projected = m_weekly ? target->m_weekProjected : target->m_periodProjected;
        // On a past day nothing more will be eaten or done, so the total stands in for the
        // projection.
        if (past) {
            projected = total;
        }
        const int unit = target->get_units();
        const auto diff = [unit](double value) {
            return OmUnits::to_text(value, unit, 4, false, false);
        };
        std::string status;
        OmColour colour = white;
        bool flagged = target->get_showhome();
        const bool shown = flagged;
        bool flags = true;
        // The first match wins, so being over now beats being projected over, and that beats being
        // short. With a minimum of 1500 and a maximum of 2000, a total of 1200 projected to 2100
        // gives "< 800" in light red. Projected to 1800 it gives "> 300" in light blue, and a
        // total of 1600 projected to 1800 gives "< 400" in green. The remainder is measured from
        // the total, not from the projection.
        if (high >= 0 && total > high) {
            status = "OVER";
            colour = red;
        } else if (high == OmDCalTarget::C_AlreadyOver) {
            status = "OVER";
            colour = red;
        } else if (high >= 0 && projected > high) {
            status = "< " + diff(high - total);
            colour = lightRed;
        } else if (low >= 0 && (low > total || low > projected)) {
            status = "> " + diff(low - total);
            colour = lightBlue;
        } else if (high >= 0) {
            status = "< " + diff(high - total);
            colour = green;
            flags = false;
        } else {
            colour = total >= low ? green : white;
            flags = false;
        }
        // A target marked for the home page is listed whatever its state. Any other target needs a
        // status that calls for attention, so the green and white cases drop out, and it must also
        // pass the relevance tests below.
        flagged = flagged || flags;
        bool listed = shown;
        if (!shown) {
            if ((target->is_daily() && !target->is_day()) ||
                target->is_relevant(false, false, "")) {
                flagged = false;
            }
            listed = flagged && target->get_food() && target->is_relevant(true, false, "") &&
                     (!target->get_exercise() || target->is_relevant(false, true, ""));
        }
        if (!listed) {
            continue;
        }
        QTreeWidgetItem* row =
            list.add(OmId(target->get_id(), -1, -1),
                     {target->get_name(), OmUnits::to_text(total, unit, 4, false, false),
                      OmUnits::to_text(low, unit, 4, true, false),
                      OmUnits::to_text(high, unit, 4, true, false), status});
        const QColor background(static_cast<int>(colour.get_red() * 255 / 100),
                                static_cast<int>(colour.get_green() * 255 / 100),
                                static_cast<int>(colour.get_blue() * 255 / 100));
        for (int c = 0; c < 5; ++c) {
            row->setBackground(c, background);
            if (c > 0) {
                row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    }
    list.complete_refill();
    return OmErrC_ok;
}

// Draws the day's records as a line over a band of acceptable totals, then sums up the day in the
// coloured label. Values are kept in base units for the comparisons and converted with to_unit
// only for the graph.
int OmDCalHomePageQt::fill_progress()
{
    if (m_ririz == nullptr || !m_ririz->is_loaded()) {
        return OmErrC_ok;
    }
    m_todayGraph.set_view(ui.todayGraph);
    const OmCalMgr& cal = m_ririz->calC();
    const OmDate date = cal.day().get_date();
    const OmDate dayStart = OmDateUtils::start_day(date);
    const OmDate dayEnd = OmDateUtils::end_day(date);
    const OmDCalTarget* energy = cal.get_target_id(cal.get_target_id_from_value(0));
    if (energy == nullptr) {
        m_todayGraph.clear_graph();
        ui.remainLabel->clear();
        ui.remainLabel->setStyleSheet("");
        return OmErrC_ok;
    }
    const int unit = energy->get_units();
    const std::pair<double, double> bounds = cal.get_minmax_for_period(date, *energy, true);
    const double low = bounds.first;
    const double high = bounds.second;
    const double lowUnit = OmUnits::to_unit(low, unit);
    const double highUnit = OmUnits::to_unit(high, unit);
    const double width = highUnit - lowUnit;
    OmTimeGraphSource source;
    source.add(dayStart, 0, "", "", "");
    for (const OmDRecord* record : cal.query_records(OmDateSlot(dayStart, dayEnd), -1)) {
        // Records of the daily meal get no point on the line.
        if (record->get_meal() == cal.get_daily_meal()) {
            continue;
        }
        const double value = cal.get_record_value(*record, energy->get_id(), true, true);
        const OmDate& when = record->get_time().m_start;
        source.add(when, OmUnits::to_unit(value, unit),
                   OmUnits::to_text(value, unit, 1, false, false) + ": " +
                       cal.get_record_input(*record, false) + (record->get_planned() ? " []" : ""),
                   "", when.to_string("%H:%M"));
    }
    source.add(dayEnd, 0, "", "", "");
    // Stretches the vertical range so that all four corners of the band fit. With limits of 1800
    // and 2200 the width is 400, so the band starts at 200 above and below zero and ends between
    // 1800 and 2200.
    for (double y : {width / 2, -width / 2, lowUnit, highUnit}) {
        source.extend(0, y);
    }
    OM_PROPAGATE(source.complete(true, true));
    m_todayGraph.clear_graph();
    OM_PROPAGATE(m_todayGraph.extend(source));
    // The band of acceptable totals narrows from the start of the day to the
    // day's range at its end.
    const double xEnd = source.date_to_x(dayEnd);
    const QPolygonF band({QPointF(m_todayGraph.toX(0), m_todayGraph.toY(width / 2)),
                          QPointF(m_todayGraph.toX(0), m_todayGraph.toY(-width / 2)),
                          QPointF(m_todayGraph.toX(xEnd), m_todayGraph.toY(lowUnit)),
                          QPointF(m_todayGraph.toX(xEnd), m_todayGraph.toY(highUnit))});
    m_todayGraph.addPolygon(band, QPen(QColor(100, 255, 100)),
                            QBrush(QColor(100, 255, 100, 30), Qt::SolidPattern));
    OM_PROPAGATE(m_todayGraph.draw_axis(source, true, true, true));
    // The snapshot is taken after the axis and before the line, so spread_labels moves only the
    // texts that draw_line adds and the axis labels keep their places.
    const QList<QGraphicsItem*> drawn = m_todayGraph.items();
    OM_PROPAGATE(m_todayGraph.draw_line(source));
    spread_labels(m_todayGraph, QSet<QGraphicsItem*>(drawn.begin(), drawn.end()));
    m_todayGraph.complete();

    const double total = cal.get_total_for_period(date, *energy);
    const auto diff = [unit](double value) {
        return OmUnits::to_text(value, unit, 4, false, false);
    };
    std::string text = "Total: " + diff(total);
    const char* colour = "#CCFFCC";
    const OmDate now = OmDateUtils::now();
    // While the shown day is running, the projection decides between short, on course and heading
    // over, and the text tells how much is left. For any other day only the total counts. With
    // limits of 1800 and 2200, a total of 1500 projected to 2300 reads "< 700 remaining" today,
    // but "Under by 300" on a past day.
    if (!(now < dayStart) && !(dayEnd < now)) {
        const double projected = cal.project_target(*energy, date);
        if (total > high) {
            text += ": Over by " + diff(total - high);
            colour = "#FF9999";
        } else if (low > projected) {
            text += ": > " + diff(low - total) + " remaining.";
            colour = "#CCCCFF";
        } else if (projected > high) {
            text += ": < " + diff(high - total) + " remaining.";
            colour = "#FFCCCC";
        } else {
            text += ": Well done! < " + diff(high - total) + " remaining.";
        }
    } else if (low > total) {
        text += ": Under by " + diff(low - total);
        colour = "#9999FF";
    } else if (total > high) {
        text += ": Over by " + diff(total - high);
        colour = "#FF9999";
    } else {
        text += ": Well done!";
    }
    ui.remainLabel->setText(QString::fromStdString(text));
    ui.remainLabel->setStyleSheet(QString("background: %1;").arg(colour));
    return OmErrC_ok;
}

int OmDCalHomePageQt::fill_weight_graph()
{
    if (m_ririz == nullptr || !m_ririz->is_loaded()) {
        return OmErrC_ok;
    }
    const OmCalMgr& cal = m_ririz->calC();
    const OmDWeightGoal& goal = cal.get_goal();
    // The two values are equal exactly when the panel is in the wrong state: enabled but hidden,
    // or disabled but shown. Only then are its visibility and the grid changed.
    if (goal.get_enabled() == ui.weightGroup->isHidden()) {
        ui.weightGroup->setVisible(goal.get_enabled());
        OM_PROPAGATE(home_layout());
    }
    if (!goal.get_enabled()) {
        return OmErrC_ok;
    }
    const OmDate now = OmDateUtils::now();
    const double present = cal.get_user_value(now, 100);
    m_weightGraph.set_view(ui.weightGraph);
    const OmDateSlot range = goal.get_time_range();
    const std::pair<double, double> weights = goal.get_weight_range(*m_ririz);
    const int unit = goal.get_unit();
    const auto in_unit = [unit](double grams) { return OmUnits::to_unit(grams, unit); };
    double bottom = in_unit(weights.first);
    double top = in_unit(weights.second);
    OmTimeGraphSource source;
    source.extend(0, bottom);
    source.extend(0, top);
    source.extend_date(range.m_start);
    source.extend_date(range.m_end);
    const OmPtrArray<OmDMeasurement> measured =
        m_weekly ? cal.measurement_series(OmDateSlot(OmDateUtils::start_week(range.m_start),
                                                     OmDateUtils::end_week(now)),
                                          1, 100)
                 : cal.query_measurements(range, 100);
    // The line starts at the left edge of the range with the first value.
    for (int i = measured.size() > 0 ? -1 : 0; i < measured.size(); ++i) {
        // Index -1 stands for an extra copy of the first measurement, placed at the start of the
        // range. If the range starts on day 1 and the first value, 80, is from day 5, the line
        // runs level at 80 from day 1 to day 5. Without measurements the loop does not run.
        const OmDMeasurement* m = measured[i < 0 ? 0 : i];
        const double value = in_unit(m->get_value());
        source.add(i < 0 ? range.m_start : m->get_time().m_start, value, "",
                   OmUnits::to_text(m->get_value(), unit, -1, false, false), "");
        // A measurement outside the goal's weights widens the limits, so the polygons' base and
        // the line for the present moment still span the whole plot.
        bottom = std::min(bottom, value);
        top = std::max(top, value);
    }
    OM_PROPAGATE(source.complete(false, false));
    m_weightGraph.clear_graph();
    OM_PROPAGATE(m_weightGraph.extend(source));
    const auto sx = [&](const OmDate& date) { return m_weightGraph.toX(source.date_to_x(date)); };
    const auto sy = [&](double grams) { return m_weightGraph.toY(in_unit(grams)); };
    const double x0 = m_weightGraph.toX(0);
    const double x1 = sx(source.get_maxdate());
    const double yBottom = m_weightGraph.toY(bottom);
    const double yTop = m_weightGraph.toY(top);
    const QPen green(QColor(100, 255, 100), 1);
    const QBrush shade(QColor(100, 255, 100, 30), Qt::SolidPattern);
    const int steps = goal.get_steps();
    if (steps > 0) {
        QPolygonF area;
        // Both outlines start at the bottom left and rise to the first goal weight at the left
        // edge. area then follows every step to the right edge, while reached follows the same
        // path only as far as the point that date_for_weight returns for the present weight.
        area << QPointF(x0, yBottom) << QPointF(x0, sy(goal.get_weight(0)));
        QPolygonF reached = area;
        const std::pair<double, OmDate> point = goal.date_for_weight(present);
        bool pointAdded = false;
        QPointF last = reached.back();
        for (int i = 0; i < steps; ++i) {
            const QPointF at(sx(goal.get_date(i)), sy(goal.get_weight(i)));
            QGraphicsRectItem* marker =
                m_weightGraph.addRect(at.x(), at.y(), 2.0, 2.0, green, Qt::NoBrush);
            marker->setToolTip(QString::fromStdString(
                goal.get_date(i).to_string("%D") + " " +
                OmUnits::to_text(goal.get_weight(i), unit, -1, false, false)));
            area << at;
            // Steps dated before that point belong to the reached part; the first later one is
            // replaced by the point itself. With steps on days 1, 8 and 15 and the point on day
            // 10, reached runs through days 1 and 8 and ends at day 10.
            if (goal.get_date(i) < point.second) {
                reached << at;
                last = at;
            } else if (!pointAdded) {
                last = QPointF(sx(point.second), sy(point.first));
                reached << last;
                pointAdded = true;
            }
        }
        area << QPointF(x1, sy(goal.get_weight(steps - 1))) << QPointF(x1, yBottom);
        // All steps lie before the point, so the reached part continues level from the last step
        // to the right edge.
        if (!pointAdded) {
            last.setX(x1);
        }
        reached << last << QPointF(last.x(), yBottom);
        // The fill is translucent and the second polygon lies over the first, so the reached part
        // looks darker than the rest of the plan.
        m_weightGraph.addPolygon(area, green, shade);
        m_weightGraph.addPolygon(reached, green, shade);
    }
    OM_PROPAGATE(m_weightGraph.draw_axis(source, true, true, true));
    if (steps > 0) {
        m_weightGraph.draw_xaxis_point(source, source.date_to_x(goal.get_date(0)),
                                       goal.get_date(0).to_string("%D"));
        m_weightGraph.draw_xaxis_point(source, source.date_to_x(goal.get_date(steps - 1)),
                                       goal.get_date(steps - 1).to_string("%D"));
    }
    QPen orange(QColor(255, 180, 0), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    m_weightGraph.addLine(sx(now), yBottom, sx(now), yTop, orange);
    if (measured.size() > 0) {
        OM_PROPAGATE(m_weightGraph.draw_line(source));
    }
    m_weightGraph.complete();
    return OmErrC_ok;
}

int OmDCalHomePageQt::fill_graph()
{
    if (m_ririz == nullptr || !m_ririz->is_loaded()) {
        return OmErrC_ok;
    }
    OmTable table;
    const OmCalMgr& cal = m_ririz->calC();
    OM_PROPAGATE(
        OmCalSummaryPage::create_summary(*m_ririz, table, m_weekly ? 1 : 0, cal.get_homedays()));
    m_homeGraph.clear_graph();
    // The main target first, then the others marked for the graph; the
    // first target when none is chosen.
    const OmPtrArray<OmDCalTarget> targets = cal.get_sorted_targets();
    OmIdList rows;
    // rows holds positions in the sorted target list, not target ids, and display_table uses them
    // to pick rows of the summary table. The order of the two must therefore agree.
    for (int i = 0; i < targets.size(); ++i) {
        if (targets[i]->get_id() == cal.get_mainhome()) {
            rows.add(OmId(i, -1, -1));
        }
    }
    for (int i = 0; i < targets.size(); ++i) {
        // is_marked keeps the main target from being added twice. With target ids 7, 3 and 9,
        // where 9 is the main one and both 3 and 9 are marked for the graph, rows becomes 2, 1.
        if (targets[i]->get_showgraph() && !rows.is_marked(i, -1, -1)) {
            rows.add(OmId(i, -1, -1));
        }
    }
    if (rows.size() == 0) {
        rows.add(OmId(0, -1, -1));
    }
    m_homeGraph.set_view(ui.homeGraph);
    OM_PROPAGATE(m_homeGraph.display_table(table, rows, false, OmGraphQt::E_ShareUnit,
                                           OmGraphSource::E_Number));
    return OmErrC_ok;
}

// Works only as a slot connected to a button: sender() is null on a direct call, and then nothing
// happens. The meal and the date come from the button's properties, and a missing meal property
// reads as 0.
void OmDCalHomePageQt::add_meal()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == nullptr) {
        return;
    }
    const int meal = button->property(C_MealProp).toInt();
    const OmDate date = OmDateUtils::read_date(
        button->property(C_DateProp).toString().toStdString(), nullptr, nullptr);
    Q_EMIT meal_added(meal, date);
}

void OmDCalHomePageQt::complete_meal()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button != nullptr && m_ririz != nullptr) {
        OmDMeal* meal = m_ririz->cal().get_meal_id(button->property(C_MealProp).toInt());
        if (meal != nullptr) {
            const OmDate date = OmDateUtils::read_date(
                button->property(C_DateProp).toString().toStdString(), nullptr, nullptr);
            meal->set_lastupdate(OmDateUtils::now());
            meal->set_lastupdate(date);
            // The edit is the user's: it closes an operation so it reaches
            // the journal and the undo list on its own.
            omhandle_error(m_ririz->complete_operation("Meal Complete"), 2);
        }
    }
    // This runs even when no meal was found, so the page is refreshed after every click.
    m_selectedRecord = -1;
    Q_EMIT display_needed();
}

// Passes on the first selected id, or -1 when the selection is empty, so listeners also learn that
// it was cleared.
void OmDCalHomePageQt::record_selected()
{
    m_selectedRecord = -1;
    const OmIdList& selected = ui.missingList->m_selected;
    Q_EMIT select_record(selected.size() == 0 ? -1 : selected.first_id());
}

// Only stores the mode and asks for a redraw; the fillers read m_weekly when update_display next
// runs.
void OmDCalHomePageQt::set_weekly(bool weekly)
{
    m_weekly = weekly;
    Q_EMIT display_needed();
}

void OmDCalHomePageQt::resizeEvent(QResizeEvent* event)
{
    OmWidgetQt::resizeEvent(event);
    // A new width can change the number of panels in a row.
    home_layout();
}

void OmDCalHomePageQt::showEvent(QShowEvent* event)
{
    OmWidgetQt::showEvent(event);
    // The width may have been settled while the page was hidden, so the panels are arranged again
    // when it appears.
    home_layout();
}
