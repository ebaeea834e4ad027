#include "omdcalhomepageqt.h"

#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omtable.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omcalsummarypage.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <ostream>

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

} // namespace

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

    gridLayout->addWidget(missingGroup, 0, 0);
    gridLayout->addWidget(progressGroup, 0, 1, 1, 2);
    gridLayout->addWidget(targetsGroup, 0, 3);
    gridLayout->addWidget(weightGroup, 1, 0, 1, 2);
    gridLayout->addWidget(graphGroup, 1, 2, 1, 2);
    verticalLayout_2->addWidget(homeFrame);
    scrollArea->setWidget(contents);
    verticalLayout->addWidget(scrollArea);
}

OmDCalHomePageQt::OmDCalHomePageQt(QWidget* parent) : OmWidgetQt(parent)
{
    ui.setupUi(this);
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
        const int per_row = width() > 1500 ? 3 : width() > 800 ? 2 : 1;
        while (grid->count() > 0) {
            delete grid->takeAt(0);
        }
        int row = 0;
        int column = 0;
        for (QWidget* panel :
             {static_cast<QWidget*>(ui.missingGroup), static_cast<QWidget*>(ui.progressGroup),
              static_cast<QWidget*>(ui.targetsGroup), static_cast<QWidget*>(ui.weightGroup)}) {
            if (panel->isHidden()) {
                continue;
            }
            grid->addWidget(panel, row, column);
            if (++column >= per_row) {
                column = 0;
                ++row;
            }
        }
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

int OmDCalHomePageQt::fill_missing()
{
    OmTreeWidgetQt& list = *ui.missingList;
    list.start_refill();
    bool any = false;
    if (m_ririz != nullptr) {
        const OmCalMgr& cal = m_ririz->calC();
        const OmDate date = cal.day().get_date();
        const OmDateSlot slot = OmDateUtils::day_slot(date);
        for (OmDMeal* meal : cal.get_sorted_meals(true, true, false, false)) {
            if (!cal.meal_missing_records(slot, *meal, true, false)) {
                continue;
            }
            any = true;
            QTreeWidgetItem* row =
                list.add(OmId(meal->get_id(), -1, -1), {"", "", "", meal->get_name()});
            const QString when = QString::fromStdString(date.to_string("%d-%b-%Y"));
            auto* add = new QPushButton(QIcon(":/LibGui/images/32/Add.png"), "", &list);
            add->setFlat(true);
            add->setObjectName("addMeal");
            add->setToolTip("Record what you had for " + QString::fromStdString(meal->get_name()));
            add->setProperty(C_MealProp, meal->get_id());
            add->setProperty(C_DateProp, when);
            connect(add, &QPushButton::clicked, this, &OmDCalHomePageQt::add_meal);
            list.setItemWidget(row, 0, add);
            auto* done = new QPushButton(QIcon(":/LibGui/images/32/Tick.png"), "", &list);
            done->setFlat(true);
            done->setObjectName("completeMeal");
            done->setToolTip("Nothing more to record for this meal.");
            done->setProperty(C_MealProp, meal->get_id());
            done->setProperty(C_DateProp, when);
            connect(done, &QPushButton::clicked, this, &OmDCalHomePageQt::complete_meal);
            list.setItemWidget(row, 1, done);
        }
    }
    list.complete_refill();
    ui.missingGroup->setVisible(any);
    return OmErrC_ok;
}

int OmDCalHomePageQt::fill_targets()
{
    OmTreeWidgetQt& list = *ui.targetsList;
    list.start_refill();
    if (m_ririz != nullptr) {
        const OmDCalPage& page = m_ririz->calC().day();
        for (std::size_t k = 0; k < page.m_total.size(); ++k) {
            const OmTableEntry& total = page.m_total[k];
            const OmDCalTarget* target = m_ririz->calC().get_target_id(total.get_id().m_id);
            if (target == nullptr) {
                continue;
            }
            const std::string low = k < page.m_minimum.size() ? page.m_minimum[k] : "";
            const std::string high = k < page.m_maximum.size() ? page.m_maximum[k] : "";
            QTreeWidgetItem* row =
                list.add(total.get_id(), {target->get_name(), total.get_text(), low, high});
            const OmColour& c = total.get_colour();
            const QColor colour(255 * c.get_red() / 100, 255 * c.get_green() / 100,
                                255 * c.get_blue() / 100);
            if (colour.isValid() && colour != QColor(0, 0, 0)) {
                row->setBackground(1, colour);
            }
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    list.complete_refill();
    return OmErrC_ok;
}

int OmDCalHomePageQt::fill_progress()
{
    m_todayGraph.clear_graph();
    ui.remainLabel->clear();
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    // The energy target's remaining figure is the verdict of the day.
    const OmCalMgr& cal = m_ririz->calC();
    const OmDCalPage& page = cal.day();
    for (std::size_t k = 0; k < page.m_remaining.size() && k < page.m_total.size(); ++k) {
        const OmDCalTarget* target = cal.get_target_id(page.m_total[k].get_id().m_id);
        if (target != nullptr && target->get_value() == 0) {
            ui.remainLabel->setText(QString::fromStdString(
                target->get_name() + " remaining: " + page.m_remaining[k].get_text()));
            break;
        }
    }
    return OmErrC_ok;
}

int OmDCalHomePageQt::fill_weight_graph()
{
    m_weightGraph.clear_graph();
    ui.weightGroup->setVisible(m_ririz != nullptr && m_ririz->calC().get_goal().get_enabled());
    return OmErrC_ok;
}

int OmDCalHomePageQt::fill_graph()
{
    m_homeGraph.clear_graph();
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    OmTable table;
    const OmCalMgr& cal = m_ririz->calC();
    OM_PROPAGATE(
        OmCalSummaryPage::create_summary(*m_ririz, table, m_weekly ? 1 : 0, cal.get_homedays()));
    OmIdList rows;
    rows.add(OmId(0, -1, -1));
    m_homeGraph.set_view(ui.homeGraph);
    OM_PROPAGATE(m_homeGraph.display_table(table, rows, false, OmGraphQt::E_ShareUnit,
                                           OmGraphSource::E_Number));
    return OmErrC_ok;
}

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
    m_selectedRecord = -1;
    Q_EMIT display_needed();
}

void OmDCalHomePageQt::record_selected()
{
    m_selectedRecord = -1;
    const OmIdList& selected = ui.missingList->m_selected;
    Q_EMIT select_record(selected.size() == 0 ? -1 : selected.first_id());
}

void OmDCalHomePageQt::set_weekly(bool weekly)
{
    m_weekly = weekly;
    Q_EMIT display_needed();
}

void OmDCalHomePageQt::resizeEvent(QResizeEvent* event)
{
    OmWidgetQt::resizeEvent(event);
    home_layout();
}

void OmDCalHomePageQt::showEvent(QShowEvent* event)
{
    OmWidgetQt::showEvent(event);
    home_layout();
}
