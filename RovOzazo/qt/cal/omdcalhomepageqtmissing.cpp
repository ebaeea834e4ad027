// The home page's to-do panel: meals still to record with their records of
// the day, and targets that still need more with the foods or exercises
// that would close the gap; and the slots of its buttons and fields.
#include "omdcalhomepageqt.h"
#include "omdvalueeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>

#include <cmath>

namespace
{

// The button width also caps the quantity fields and sets the header sections of the three narrow
// columns in fill_missing(), so a change here moves all of them together.
constexpr int C_RowHeight = 25;
constexpr int C_ButtonWidth = 30;

// Builds the small flat icon button used in the rows. The caller sets its object name, properties
// and connection, then hands it to the tree with setItemWidget(). The style rule is appended to
// take the padding away, since padding would eat into the fixed 30 by 25 size.
QPushButton* row_button(QWidget* parent, const char* icon, const QString& tip)
{
    auto* button = new QPushButton(QIcon(icon), "", parent);
    button->setFlat(true);
    button->setStyleSheet(button->styleSheet() + "\nQPushButton {\npadding: 0px\n}");
    button->setFixedSize(C_ButtonWidth, C_RowHeight);
    button->setToolTip(tip);
    return button;
}

std::string amount_text(double amount, int unit)
{
    return OmUnits::to_text(amount, unit, 4, false, true);
}

// Quantities are shown and read back through the locale, so a decimal
// comma reads as it is shown.
std::string quantity_text(double quantity)
{
    // The %g form drops trailing zeros, so 2.0 fills the narrow field as 2 and 1.5 stays 1.5.
    return omlocale()->to_string(quantity, "%g");
}

} // namespace

// Rebuilds the whole panel from the calorie manager: first a row per incomplete meal, followed by
// that meal's records, then the target rows from fill_missing_targets(). Column 0 and 1 hold
// buttons or the quantity field, column 2 the convert button and column 3 the text. Before the
// data is loaded it returns ok and leaves the list as it was.
int OmDCalHomePageQt::fill_missing()
{
    if (m_ririz == nullptr || !m_ririz->is_loaded()) {
        return OmErrC_ok;
    }
    OmTreeWidgetQt& list = *ui.missingList;
    const OmCalMgr& cal = m_ririz->calC();
    const OmDate now = OmDateUtils::now();
    const OmDate today = OmDateUtils::start_day(now);
    // Both quantity slots return at once while this flag is set. Nothing between here and the
    // reset below leaves the function; a new early return would have to clear the flag, or the
    // user's typing would be ignored from then on.
    m_fillingMissing = true;
    list.start_refill();
    bool planned = false;
    for (OmDMeal* meal : cal.get_sorted_meals(true, true, true, true)) {
        // meal_incomplete() answers with the day the meal is still owed for; a date that is not ok
        // means nothing is owed, and the meal gets no row.
        const OmDate day = cal.meal_incomplete(*meal);
        if (!day.is_ok()) {
            continue;
        }
        const bool isToday = !(day < today);
        const std::string text =
            meal->get_name() + (isToday ? " today" : " on " + day.to_string("%F"));
        // The slot spans the whole owed day, which may be earlier than today, so the records and
        // measurements looked up below belong to that day.
        const OmDateSlot slot(OmDateUtils::start_day(day), OmDateUtils::end_day(day));
        QTreeWidgetItem* row = list.add(OmId(meal->get_id(), -1, -1), {" ", " ", " ", text});
        row->setExpanded(true);
        // Decides whether the tick button is enabled. The day meal without a measurement cannot be
        // ticked here. Another meal without a measurement needs at least one listed record, and a
        // meal with one needs a measurement in the slot; for both, a meal whose get_check() is
        // false can be ticked even with nothing recorded.
        bool complete = true;
        const bool daily = meal->get_id() == cal.get_daily_meal();
        const bool dayMeal = meal->get_id() == cal.get_day_meal();
        if (meal->get_measurement() < 0 && dayMeal) {
            complete = false;
        } else if (meal->get_measurement() < 0) {
            int found = 0;
            for (OmDRecord* record : cal.query_records(slot, meal->get_id())) {
                const OmDInput* input = cal.get_input_id(record->get_input());
                // A record may carry its own one-off input instead of a shared one. With neither
                // there is no name to show, so the record gets no row and does not count towards
                // completing the meal.
                if (input == nullptr) {
                    input = record->get_one_off();
                }
                if (input == nullptr) {
                    continue;
                }
                ++found;
                // The record row is added without a parent row and set off by two leading spaces,
                // unlike the suggestions further down, which are real children of their target's
                // row.
                QTreeWidgetItem* recordRow = list.add(OmId(record->get_id(), -1, -1),
                                                      {" ", " ", " ", "  " + input->get_name()});
                auto* quantity = new OmLineEditQt(&list);
                quantity->setObjectName("quantityField");
                quantity->set_focusselect(true);
                quantity->setMaximumWidth(C_ButtonWidth);
                quantity->set_text(quantity_text(record->get_quantity()), true);
                // The field carries the record's id as a property. The slots are shared by all the
                // fields, so field_record() uses this id to find which record was edited.
                quantity->setProperty(C_RecordProp, record->get_id());
                connect(quantity, &QLineEdit::returnPressed, this,
                        &OmDCalHomePageQt::quantity_changed);
                connect(quantity, &QLineEdit::textChanged, this,
                        &OmDCalHomePageQt::quantity_adjusted);
                list.setItemWidget(recordRow, 1, quantity);
                // A rebuild replaces the fields, so the keyboard focus is given again to the field
                // of the marked record, with its text selected for overtyping. Slots that finish
                // an edit set m_selectedRecord to -1 first, so that the focus is not pulled back.
                if (record->get_id() == m_selectedRecord) {
                    quantity->setFocus(Qt::OtherFocusReason);
                    quantity->selectAll();
                }
                if (record->get_planned()) {
                    auto* convert = row_button(&list, ":/ZiDevidOzoziv/images/32/Todo.png",
                                               "Convert to an actual record.");
                    convert->setObjectName("convertPlan");
                    convert->setProperty(C_RecordProp, record->get_id());
                    connect(convert, &QPushButton::clicked, this, &OmDCalHomePageQt::convert_plan);
                    list.setItemWidget(recordRow, 2, convert);
                    planned = true;
                }
            }
            complete = found > 0 || !meal->get_check();
        } else {
            const bool measured = cal.query_measurements(slot, meal->get_measurement()).size() > 0;
            complete = measured || !meal->get_check();
        }
        const char* icon = daily     ? ":/LibGui/images/32/Edit.png"
                           : dayMeal ? ":/images/32/Steps.png"
                                     : ":/LibGui/images/32/Add.png";
        const QString name = QString::fromStdString(meal->get_name());
        auto* add = row_button(&list, icon,
                               meal->get_meal() ? "Record a food that you ate for " + name
                                                : "Record an exercise session you completed.");
        add->setObjectName("addMeal");
        auto* done = row_button(&list, ":/LibGui/images/32/Tick.png",
                                meal->get_meal() ? "Mark " + name + " as complete."
                                                 : "Mark the exercise session as complete.");
        done->setObjectName("completeMeal");
        const QString when = QString::fromStdString(day.to_string("%D"));
        // Both buttons carry the meal and the owed day, because the row may stand for an earlier
        // day than the one on which it is clicked.
        for (QPushButton* b : {add, done}) {
            b->setProperty(C_MealProp, meal->get_id());
            b->setProperty(C_DateProp, when);
        }
        done->setEnabled(complete);
        connect(add, &QPushButton::clicked, this, &OmDCalHomePageQt::add_meal);
        connect(done, &QPushButton::clicked, this, &OmDCalHomePageQt::complete_meal);
        // Qt attaches an item widget only to an item that is already in the tree, so this has to
        // come after list.add(). From here on the tree owns the button.
        list.setItemWidget(row, 0, add);
        list.setItemWidget(row, 1, done);
    }
    fill_missing_targets(now, today);
    list.complete_refill();
    m_fillingMissing = false;
    // Three narrow button columns; the text takes the rest.
    QHeaderView* header = list.header();
    for (int c = 0; c < 3; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(c, C_ButtonWidth);
    }
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    // The convert column takes up room only when at least one listed record is still a plan.
    list.setColumnHidden(2, !planned);
    // Every row in view: the page scrolls, not the list.
    list.setMinimumHeight(list.contents_height() + 2 * list.frameWidth() + 2);
    const bool any = list.topLevelItemCount() > 0;
    if (any != ui.missingGroup->isVisible()) {
        ui.missingGroup->setVisible(any);
        OM_PROPAGATE(home_layout());
    }
    return OmErrC_ok;
}

// Adds a row for each target that still falls short, with suggestions below it. It expects
// fill_missing() to have checked m_ririz and started the refill. Nothing is added for a shown day
// before today or when the goals are switched off in the settings.
void OmDCalHomePageQt::fill_missing_targets(const OmDate& now, const OmDate& today)
{
    const OmCalMgr& cal = m_ririz->calC();
    const OmDate date = cal.day().get_date();
    if (date < today || !cal.get_targetgoals()) {
        return;
    }
    OmTreeWidgetQt& list = *ui.missingList;
    // The amount by which target value 0 has passed its maximum: a total of 2250 against a maximum
    // of 2000 gives 250. It stays 0 when there is no such target or it is within its maximum.
    double excess = 0.0;
    if (const OmDCalTarget* energy = cal.get_target_value(0)) {
        if (energy->m_periodTotal > energy->m_periodMaximum) {
            excess = energy->m_periodTotal - energy->m_periodMaximum;
        }
    }
    for (const OmDCalTarget* target : cal.get_sorted_targets()) {
        const double total = target->m_periodTotal;
        double needed = target->m_periodMinimum;
        // The target with value 150 is asked to make up that excess instead of reaching its own
        // minimum. With a total of 400 and an excess of 250, needed becomes 650 and the row asks
        // for 250 more.
        if (target->get_value() == 150 && excess > 0) {
            needed = total + excess;
        }
        // Up to half progress a food target is judged by its projected total, later by what is
        // really recorded. With a minimum of 60, a total of 20 and a projection of 70, it is not
        // listed at progress 0.3 but is listed at 0.6. Exercise targets are compared with the
        // recorded total throughout.
        const double threshold =
            cal.calculate_progress(date, *target) <= 0.5 ? target->m_periodProjected : total;
        if (target->is_relevant(false, true, OmDInput::C_DailyInput) &&
            !target->is_relevant(false, true, OmDInput::C_DayInput)) {
            continue;
        }
        bool listed = false;
        if (target->get_food() && target->is_relevant(true, false, "")) {
            listed = needed >= 0 && needed > threshold;
        } else if (target->get_exercise() && target->is_relevant(false, true, "")) {
            listed = needed >= 0 && needed > total;
        }
        // The dismissal is a time. The row stays away until that time has passed, and then returns
        // without anything having to be reset.
        if (!listed || !(target->get_dismiss() < now)) {
            continue;
        }
        const int unit = target->get_units();
        // The shortfall is measured from the recorded total even when the projection decided the
        // listing, so the text states what is missing now.
        const double difference = needed - total;
        QTreeWidgetItem* row = list.add(OmId(target->get_id(), -1, -1),
                                        {" ", " ", " ",
                                         "You need " + amount_text(difference, unit) + " more " +
                                             target->get_name() + " today."});
        auto* dismiss =
            row_button(&list, ":/LibGui/images/32/Delete.png", "Dismiss the target for today.");
        dismiss->setObjectName("dismissTarget");
        dismiss->setProperty(C_TargetProp, target->get_id());
        connect(dismiss, &QPushButton::clicked, this, &OmDCalHomePageQt::dismiss_target);
        list.setItemWidget(row, 0, dismiss);
        auto* suggest = new QPushButton(QIcon(":/images/32/Suggest.png"), "", &list);
        suggest->setObjectName("goSuggest");
        suggest->setFlat(true);
        suggest->setMaximumWidth(25);
        suggest->setToolTip("Go to suggestions for this target.");
        suggest->setProperty(C_TargetProp, target->get_id());
        connect(suggest, &QPushButton::clicked, this, &OmDCalHomePageQt::go_suggest);
        list.setItemWidget(row, 1, suggest);
        int shown = 0;
        for (const OmDInput* input : cal.top_suggestions(*target)) {
            if (input == nullptr) {
                continue;
            }
            // Null entries are skipped before this count, so they do not use up one of the places
            // allowed by the settings. A count of 0 shows no suggestions at all.
            if (shown++ >= cal.get_suggectcount()) {
                break;
            }
            const double amount = input->get_input_target(target->get_id());
            int count = 1;
            // Rounds up to whole portions that cover the shortfall: 50 missing at 20 each gives 3,
            // shown as 3x and 60 in total. The lower bound on amount keeps the division away from
            // zero and from a quotient too large for an int; such inputs are offered once.
            if (difference > amount && amount > 1e-8) {
                count = static_cast<int>(std::ceil(difference / amount));
            }
            const std::string text =
                count > 1
                    ? "  " + std::to_string(count) + "x " + input->get_name() + " would give you " +
                          amount_text(count * amount, unit)
                    : "  " + input->get_name() + " would give you " + amount_text(amount, unit);
            QTreeWidgetItem* child =
                list.add(row, OmId(input->get_id(), -1, -1), {" ", " ", " ", text});
            auto* add = row_button(&list, ":/LibGui/images/32/Add.png",
                                   "Convert this recommendation to a plan or record.");
            add->setObjectName("addRecommendation");
            add->setProperty(C_InputProp, input->get_id());
            add->setProperty(C_QuantityProp, count);
            connect(add, &QPushButton::clicked, this, &OmDCalHomePageQt::add_recommendation);
            list.setItemWidget(child, 1, add);
        }
        row->setExpanded(true);
    }
}

void OmDCalHomePageQt::add_recommendation()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == nullptr) {
        return;
    }
    Q_EMIT input_added(button->property(C_InputProp).toInt(),
                       button->property(C_QuantityProp).toDouble(), OmDateUtils::now());
}

void OmDCalHomePageQt::dismiss_target()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button != nullptr && m_ririz != nullptr) {
        OmDCalTarget* target = m_ririz->cal().get_target_id(button->property(C_TargetProp).toInt());
        if (target != nullptr) {
            // Stored as the end of the current day, which is what fill_missing_targets() compares
            // with the present time, so the row is hidden for the rest of today.
            target->set_dismiss(OmDateUtils::end_day(OmDateUtils::now()));
            // A user's edit: it reaches the journal and the undo list now.
            omhandle_error(m_ririz->complete_operation("Dismiss Target"), 2);
        }
    }
    m_selectedRecord = -1;
    Q_EMIT display_needed();
}

// Exercise is tested first, so a target that applies to both food and exercise leads to the
// exercise page.
void OmDCalHomePageQt::go_suggest()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button != nullptr && m_ririz != nullptr) {
        const OmDCalTarget* target =
            m_ririz->calC().get_target_id(button->property(C_TargetProp).toInt());
        if (target != nullptr && target->get_exercise()) {
            Q_EMIT go_exercise();
        } else if (target != nullptr && target->get_food()) {
            Q_EMIT go_food();
        }
    }
    Q_EMIT display_needed();
}

// Turns the sender of a signal into its record. A missing property reads as 0, so the test for a
// positive id turns away both unmarked objects and negative ids. Callers must expect null.
OmDRecord* OmDCalHomePageQt::field_record(QObject* field) const
{
    if (field == nullptr || m_ririz == nullptr) {
        return nullptr;
    }
    const int id = field->property(C_RecordProp).toInt();
    return id > 0 ? m_ririz->cal().get_record_id(id) : nullptr;
}

// Runs on each change of the text, so the other panels follow the typing. The missing list is left
// out on purpose: refilling it would replace the field being typed in. Recalculation and the undo
// step wait for quantity_changed(), when Enter is pressed.
void OmDCalHomePageQt::quantity_adjusted()
{
    if (m_fillingMissing) {
        return;
    }
    auto* field = qobject_cast<OmLineEditQt*>(sender());
    if (OmDRecord* record = field_record(field)) {
        record->set_quantity(omlocale()->to_double(field->get_text()));
    }
    for (int (OmDCalHomePageQt::*fill)() :
         {&OmDCalHomePageQt::fill_targets, &OmDCalHomePageQt::fill_progress,
          &OmDCalHomePageQt::fill_graph}) {
        if (omhandle_error((this->*fill)(), 2) > 1) {
            return;
        }
    }
}

void OmDCalHomePageQt::quantity_changed()
{
    if (m_fillingMissing || m_ririz == nullptr) {
        return;
    }
    auto* field = qobject_cast<OmLineEditQt*>(sender());
    if (OmDRecord* record = field_record(field)) {
        record->set_quantity(omlocale()->to_double(field->get_text()));
    }
    // The recalculation comes before the operation is completed and before the panels are
    // refilled, so that they read the new results. If it fails, neither of those happens.
    if (omhandle_error(m_ririz->recalculate(OmDatabase::E_RecalcChanges), 2) > 1) {
        return;
    }
    // The typed quantity is one undoable step, as in the day table.
    omhandle_error(m_ririz->complete_operation("Quantity Changed"), 2);
    m_selectedRecord = -1;
    for (int (OmDCalHomePageQt::*fill)() :
         {&OmDCalHomePageQt::fill_missing, &OmDCalHomePageQt::fill_targets,
          &OmDCalHomePageQt::fill_progress, &OmDCalHomePageQt::fill_graph}) {
        if (omhandle_error((this->*fill)(), 2) > 1) {
            return;
        }
    }
}

void OmDCalHomePageQt::convert_plan()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    OmDRecord* record = field_record(button);
    if (record != nullptr) {
        record->set_planned(false);
        if (omhandle_error(m_ririz->recalculate(OmDatabase::E_RecalcChanges), 2) > 1) {
            return;
        }
        omhandle_error(m_ririz->complete_operation("Quantity Changed"), 2);
        // A one-off input belongs to the record itself, so its values are opened for editing once
        // the plan has become an actual record.
        if (OmDInput* oneOff = record->get_one_off()) {
            omhandle_error(
                OmDValueEditQt::start(*m_ririz, *record, *oneOff, false, OmSlotQt(), this), 2);
        }
    }
    Q_EMIT display_needed();
}
