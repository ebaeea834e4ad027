// The calorie window's bars, the enabling of its actions per tab, the tab
// switch and the per-tab part of its display.
#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/qt/omcloudbuttonqt.h"
#include "LibDatabase/qt/setup/omapppageqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/cal/omcalmainqt.h"
#include "RovOzazo/qt/cal/omcalmainqtimpl.h"
#include "RovOzazo/qt/cal/omdinputselectqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omcalsummarypage.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QTimer>

namespace
{

// Whether the action's image is there; a button of an action without one
// shows its text, so it never turns into an empty square.
bool has_image(const QAction* action)
{
    // Asks for sizes and not isNull(), because a QIcon made from a path that can't be read may be
    // non-null and still have nothing to draw.
    return !action->icon().availableSizes().isEmpty();
}

} // namespace

// Builds both bars from nothing and keeps the new widgets in impl, where update_menus and
// display_tab show or hide them by tab. Those two check for null, so they can also run before the
// bars exist.
int OmCalMainQt::update_toolbar()
{
    OmButtonBoxQt& top = *ui.buttonBox;
    OmButtonBoxQt& bottom = *ui.mButtonBox;
    // Both bars are emptied before anything is added, so that a repeated call replaces the buttons
    // and doesn't append a second set.
    top.clear();
    bottom.clear();
    top.set_button_width(70);
    top.add_embedded(&bottom, true, true);
    top.add_widget(new OmCloudButtonQt(this, &top), "Push to iCloud.", false, false);
    auto* menu_button =
        top.add_button(":/LibGui/images/32/Menu.png",
                       "The Orvane Platewell utility menu.\n(Settings, User Manual)", false, false,
                       this, &OmCalMainQt::appButton_pressed, "");
    menu_button->setObjectName("appButton");
    // The first measurement action gets a button of its own, so the list has to be filled before
    // this method runs; with an empty list the button is left out.
    if (!impl->m_measurementActions.empty()) {
        QAction* first = impl->m_measurementActions[0];
        impl->m_measurementButton = top.add_action(first, true, true, false, has_image(first));
    }
    for (QAction* action : {ui.actionAddMyFood, ui.actionAddRiriz, ui.actionAdd, ui.actionEdit,
                            ui.actionDetails, ui.actionDelete}) {
        top.add_action(action, true, true, false, has_image(action));
    }
    set_window_help(top.add_help(this, "cal_ririzpage.html",
                                 "This main window lets you add calorie ririz entries."));

    impl->m_dateEdit = new OmLineEditQt(&bottom);
    impl->m_dateEdit->setObjectName("dateEdit");
    impl->m_dateEdit->setMinimumWidth(100);
    impl->m_dateEdit->setMaximumWidth(200);
    impl->m_dateEdit->add_expand_button(this, &OmCalMainQt::on_actionGoDate_triggered);
    // The date is taken on Enter only, so a half-typed date is never acted on. The filter below
    // uses textChanged and so reacts to each keystroke and to being cleared.
    connect(impl->m_dateEdit, &QLineEdit::returnPressed, this, &OmCalMainQt::date_modified);
    bottom.add_widget(impl->m_dateEdit,
                      "The date you are viewing: You can enter a date here such as 1-Jun or "
                      "12-Mar-2011 then press Enter to go to that date.",
                      true, false);
    for (QAction* action :
         {ui.actionWeekView, ui.actionNextDay, ui.actionToday, ui.actionLastDay, ui.actionFind}) {
        bottom.add_action(action, false, true, false, true);
    }
    impl->m_filterEdit = new OmLineEditQt(&bottom);
    impl->m_filterEdit->setObjectName("filterEdit");
    impl->m_filterEdit->setMinimumWidth(100);
    impl->m_filterEdit->setMaximumWidth(200);
    impl->m_filterEdit->add_clear_button();
    connect(impl->m_filterEdit, &QLineEdit::textChanged, this, &OmCalMainQt::filter_modified);
    bottom.add_widget(impl->m_filterEdit,
                      "Only display foods (for My Food and Food Database) that contains this text.",
                      true, false);
    // Each row ties a check box to the impl member that will hold it, through a pointer to member.
    // A further rating needs a row here and an entry in the box list of update_menus, or it would
    // stay visible on tabs that have no rated entries.
    const struct {
        QCheckBox* OmCalMainQtImpl::*member;
        const char* name;
        const char* style;
        const char* tip;
    } ratings[] = {
        {&OmCalMainQtImpl::m_showVeryGood, "showVeryGood", "background-color: rgb(0,255,0);",
         "Show very good food/exercise"},
        {&OmCalMainQtImpl::m_showGood, "showGood", "background-color: rgb(200,255,200);",
         "Show good food/exercise"},
        {&OmCalMainQtImpl::m_showNormal, "showNormal", "background-color: rgb(255,255,255);",
         "Show normal food/exercise"},
        {&OmCalMainQtImpl::m_showBad, "showBad", "background-color: rgb(255,200,200);",
         "Show bad food/exercise"},
        {&OmCalMainQtImpl::m_showVeryBad, "showVeryBad", "background-color: rgb(255,0,0);",
         "Show very bad food/exercise"},
    };
    for (const auto& r : ratings) {
        auto* box = new QCheckBox(" ", &bottom);
        box->setObjectName(r.name);
        // Checked before the toggled signal is connected; the other way round, each new box would
        // start a display update while the bar is half built.
        box->setChecked(true);
        box->setStyleSheet(r.style);
        connect(box, &QCheckBox::toggled, this, &OmCalMainQt::do_update_display);
        bottom.add_widget(box, r.tip, false, false);
        impl->*r.member = box;
    }

    impl->m_summaryLabel = new OmLabelQt(&top);
    impl->m_summaryLabel->setObjectName("summaryLabel");
    impl->m_summaryLabel->setText("Summary Type");
    impl->m_summaryCombo = new OmComboBoxQt(&top);
    impl->m_summaryCombo->setObjectName("summaryCombo");
    // The combo is filled before its signal is connected below, so loading the range types doesn't
    // call summary_changed.
    OM_PROPAGATE(
        OmWindowQt::load_combo(impl->m_summaryCombo, OmCalSummaryPage::get_range_types(), 1));
    top.add_widget(impl->m_summaryCombo, "", true, false);
    top.add_widget(impl->m_summaryLabel, "", true, false);
    connect(impl->m_summaryCombo, &QComboBox::currentTextChanged, this,
            &OmCalMainQt::summary_changed);

    // These actions belong to the ui and outlive a rebuild of the bars, unlike the widgets created
    // above. Without Qt::UniqueConnection a second call would connect them again, and one click on
    // Save would save twice.
    connect(ui.actionFileSave, &QAction::triggered, this, &OmCalMainQt::save_selected,
            Qt::UniqueConnection);
    connect(ui.actionFileQuit, &QAction::triggered, this, &OmCalMainQt::quit_selected,
            Qt::UniqueConnection);
    connect(ui.actionHelpAbout, &QAction::triggered, this, &OmDBManagerQt::about_selected,
            Qt::UniqueConnection);
    connect(ui.actionManual, &QAction::triggered, this, &OmDBManagerQt::manual_selected,
            Qt::UniqueConnection);
    connect(ui.actionUndo, &QAction::triggered, this, &OmDBManagerQt::undo_selected,
            Qt::UniqueConnection);
    connect(ui.actionRedo, &QAction::triggered, this, &OmDBManagerQt::redo_selected,
            Qt::UniqueConnection);
    return OmErrC_ok;
}

// Sets actions and bar widgets from the current tab alone, so it can be called at any time and in
// any order with display_tab. The copy text is set before the null check and falls back to the
// plain "Copy" when there is no tab.
int OmCalMainQt::update_menus()
{
    QWidget* tab = ui.tabWidget->currentWidget();
    const bool on_db = tab == ui.nuttabTab;
    ui.actionCopy->setText(on_db ? "Copy to My Foods" : "Copy");
    ui.actionCopy->setToolTip(on_db ? "Copy this food from the database to My Foods"
                                    : "Copy this entry.");
    if (tab == nullptr) {
        return OmErrC_ok;
    }
    // The tabs fall into groups: day for the two tabs tied to a date, lists for the three that can
    // be filtered. On the food database tab, for example, day, foods and exercise are false and
    // lists is true: Add, Edit, Delete and Details go off, while Copy, Find and Add to My Foods
    // stay on. On the summary tab all of these are off.
    const bool day = tab == ui.homeTab || tab == ui.ririzTab;
    const bool foods = tab == ui.myFoodTab;
    const bool exercise = tab == ui.exerciseTab;
    const bool lists = foods || on_db || exercise;
    for (QAction* action : {ui.actionAdd, ui.actionEdit, ui.actionDelete, ui.actionDetails}) {
        action->setEnabled(day || foods || exercise);
    }
    ui.actionCopy->setEnabled(day || lists);
    for (QAction* action : {ui.actionLastDay, ui.actionNextDay, ui.actionToday, ui.actionGoDate}) {
        action->setEnabled(day);
    }
    ui.actionWeekView->setEnabled(tab == ui.homeTab);
    ui.actionAddRiriz->setEnabled(foods || exercise);
    ui.actionAddMyFood->setEnabled(on_db);
    for (QAction* action : ui.menuMeasurement->actions()) {
        action->setEnabled(day);
    }
    ui.actionFind->setEnabled(lists);
    // Bar widgets are hidden where they don't apply, while actions are only disabled. The date
    // field and the filter are never visible together, as no tab is in both groups.
    if (impl->m_dateEdit != nullptr) {
        impl->m_dateEdit->setVisible(day);
    }
    if (impl->m_filterEdit != nullptr) {
        impl->m_filterEdit->setVisible(lists);
    }
    for (QCheckBox* box : {impl->m_showVeryGood, impl->m_showGood, impl->m_showNormal,
                           impl->m_showBad, impl->m_showVeryBad}) {
        if (box != nullptr) {
            box->setVisible(lists);
        }
    }
    ui.mButtonBox->update();
    ui.buttonBox->update();
    return OmErrC_ok;
}

void OmCalMainQt::on_tabWidget_currentChanged(int)
{
    // With no database loaded a tab change is ignored, so it doesn't replace the stored tab
    // either.
    if (!is_db_loaded()) {
        return;
    }
    if (omhandle_error(update_menus(), 2) >= 2) {
        return;
    }
    if (omhandle_error(OmWindowQt::store_tab(*ui.tabWidget), 2) >= 2) {
        return;
    }
    // The delay lets the switch finish before the list is filled. Since display_tab reads the
    // current tab when it runs, two quick switches give two updates of the last tab, not one of
    // each. With this as context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(100, this, &OmCalMainQt::do_update_display);
}

// Fills the current tab only. The branches also empty id lists that belong to other tabs, so ids
// from an earlier tab don't linger; a tab's own list is left for its display code. A new tab with
// ids needs its list added to the other branches.
int OmCalMainQt::display_tab(const string& filter, bool)
{
    QWidget* tab = ui.tabWidget->currentWidget();
    OmCalMainQtImpl& p = *impl;
    // Narrowed to the char that the display calls are given, so the rating flags have to fit in
    // one.
    const char ratings = static_cast<char>(get_rating_flags());
    if (tab == ui.myFoodTab) {
        OM_PROPAGATE(OmDInputSelectQt::display_foods(*ui.foodList, m_ririz, filter, "",
                                                     ui.foodList->m_selected, ratings, true));
        for (OmIdList* list :
             {&p.m_measurementIds, &p.m_foodDBIds, &p.m_exerciseIds, &p.m_summaryIds}) {
            list->clear();
        }
    } else if (tab == ui.nuttabTab) {
        OmNuttab* table = OmCalMgr::get_altdb();
        // The food database is optional here: if it is absent or doesn't load, the list is left as
        // it is and no error is returned, but the id lists below are still cleared.
        if (table != nullptr && table->nuttab_loaded() == OmErrC_ok) {
            OM_PROPAGATE(OmDInputSelectQt::display_foods(*ui.foodDBList, *table, filter, "",
                                                         ui.foodDBList->m_selected, ratings, true));
        }
        for (OmIdList* list :
             {&p.m_measurementIds, &p.m_foodIds, &p.m_exerciseIds, &p.m_summaryIds}) {
            list->clear();
        }
    } else if (tab == ui.exerciseTab) {
        OM_PROPAGATE(OmDInputSelectQt::display_exercise(
            *ui.exerciseList, m_ririz, filter, "", ui.exerciseList->m_selected, ratings, true));
        for (OmIdList* list :
             {&p.m_measurementIds, &p.m_foodIds, &p.m_foodDBIds, &p.m_summaryIds}) {
            list->clear();
        }
    }
    const bool summary = tab == ui.summaryTab;
    if (summary) {
        OM_PROPAGATE(display_summary());
        for (OmIdList* list : {&p.m_measurementIds, &p.m_foodIds, &p.m_foodDBIds}) {
            list->clear();
        }
    }
    // Checking the combo covers the label too, because update_toolbar creates the label first.
    // Both show on the summary tab only.
    if (p.m_summaryCombo != nullptr) {
        p.m_summaryCombo->setVisible(summary);
        p.m_summaryLabel->setVisible(summary);
    }
    if (tab == ui.homeTab) {
        OM_PROPAGATE(ui.homeWidget->update_display());
        for (OmIdList* list : {&p.m_measurementIds, &p.m_foodIds, &p.m_foodDBIds, &p.m_exerciseIds,
                               &p.m_summaryIds}) {
            list->clear();
        }
    } else if (tab == ui.ririzTab) {
        // Shows the day held by calC(), so a change of date must be stored there before this runs.
        OM_PROPAGATE(display_records(m_ririz.calC().day()));
        for (OmIdList* list : {&p.m_foodIds, &p.m_foodDBIds, &p.m_exerciseIds, &p.m_summaryIds}) {
            list->clear();
        }
    }
    return OmErrC_ok;
}

void OmCalMainQt::appButton_pressed()
{
    // The hub page: this window's set-up entries beside the shared ones, its
    // preferences as Settings and the File menu.
    std::vector<OmAppPageQt::Button_T> entries;
    // Slots are passed as text with Qt's leading 1, so a misspelled or renamed slot shows up only
    // at run time. The lambda captures entries by reference and must not outlive this method.
    const auto command = [&](const char* text, const char* image, const char* slot) {
        entries.push_back(OmAppPageQt::Button_T::command(text, image, this, slot));
    };
    command("Targets", "", "1on_actionTargets_triggered()");
    command("Meals", "", "1on_actionMeals_triggered()");
    // An entry may hold a menu in place of a command; this one reuses the window's own measurement
    // menu, so the enabling done in update_menus applies here as well.
    OmAppPageQt::Button_T measurements;
    measurements.m_menu = ui.menuMeasurement;
    entries.push_back(measurements);
    command("Weight Goal", "", "1show_goal()");
    // Spelled as the users of earlier releases know it.
    command("Activity Tacker", "", "1show_tracker()");
    command("Daily Record", "", "1show_daily()");
    command("Fasting", "", "1show_fasting()");
    command("User Details", "", "1on_actionUserDetails_triggered()");
    entries.push_back(OmAppPageQt::Button_T());
    command("Quick Note", ":/LibGui/images/32/Jot.png", "1quick_note()");
    omhandle_error(OmAppPageQt::start("1preferences_selected()", entries, ui.menuFile, this,
                                      C_PasteBuffer, this),
                   2);
}

// Only switches the tab. The refresh follows from the tab change, so calling this when My Foods is
// already current updates nothing.
void OmCalMainQt::go_food_tab()
{
    ui.tabWidget->setCurrentWidget(ui.myFoodTab);
}

void OmCalMainQt::go_exercise_tab()
{
    ui.tabWidget->setCurrentWidget(ui.exerciseTab);
}
