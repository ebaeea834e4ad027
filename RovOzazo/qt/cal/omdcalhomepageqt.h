// The calorie window's home page: one scrollable page of panels for the day
// the calorie manager shows (missing records, day progress, targets, weight
// goal, history). It reports back to the window through its signals only.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibGui/qt/widgets/omgraphqt.h"

#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <iosfwd>

class OmScrollAreaQt;
class OmTreeWidgetQt;
class OmDRecord;
class ZaZorad;

// The page's form; the page lays its panels out again at every size.
class Ui_OmDCalHomePageQt
{
public:
    OmScrollAreaQt* scrollArea = nullptr;
    QFrame* homeFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QGroupBox* missingGroup = nullptr;
    OmTreeWidgetQt* missingList = nullptr;
    QGroupBox* progressGroup = nullptr;
    QGraphicsView* todayGraph = nullptr;
    QLabel* remainLabel = nullptr;
    QGroupBox* targetsGroup = nullptr;
    OmTreeWidgetQt* targetsList = nullptr;
    QGroupBox* weightGroup = nullptr;
    QGraphicsView* weightGraph = nullptr;
    QGroupBox* graphGroup = nullptr;
    QGraphicsView* homeGraph = nullptr;

    void setupUi(QWidget* page);
};

class OmDCalHomePageQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit OmDCalHomePageQt(QWidget* parent = nullptr);
    ~OmDCalHomePageQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int initialise(ZaZorad& ririz);
    int home_layout();
    int update_display() override;
    void mark_record_selected(int record) { m_selectedRecord = record; }
    bool is_weekly() const { return m_weekly; }

    int fill_missing();
    int fill_targets();
    int fill_progress();
    int fill_weight_graph();
    int fill_graph();

    static const char* const C_MealProp;
    static const char* const C_InputProp;
    static const char* const C_TargetProp;
    static const char* const C_DateProp;
    static const char* const C_RecordProp;
    static const char* const C_QuantityProp;

    Ui_OmDCalHomePageQt ui;

Q_SIGNALS:
    void meal_added(int mealID, OmDate date);
    void input_added(int inputID, double quantity, OmDate date);
    void select_record(int recordID);
    void display_needed();
    void go_food();
    void go_exercise();

public Q_SLOTS:
    void add_meal();
    void add_recommendation();
    void dismiss_target();
    void go_suggest();
    void quantity_adjusted();
    void quantity_changed();
    void convert_plan();
    void complete_meal();
    void record_selected();
    void set_weekly(bool weekly);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fill_missing_targets(const OmDate& now, const OmDate& today);
    // The record named by a quantity field or convert button.
    OmDRecord* field_record(QObject* field) const;

    ZaZorad* m_ririz = nullptr;
    int m_selectedRecord = -1;
    // True while the missing-records panel is rebuilt: its quantity fields
    // then change without the user.
    bool m_fillingMissing = false;
    bool m_weekly = false;
    OmGraphQt m_todayGraph;
    OmGraphQt m_weightGraph;
    OmGraphQt m_homeGraph;
};
