/*
 * Builds and drives the weight-goal form around m_goal, a working copy that initialise takes and
 * read_display(true) writes back. Typing in the goal or rate fields updates the copy through
 * rate_adjusted; while m_autoSteps is on, goal_edited or step_edited then rebuilds the dated steps
 * and refills the list. Adding, editing, removing or resetting steps by hand switches m_autoSteps
 * off, so later typing leaves those steps alone. Weights and rates are held in one internal scale,
 * rates per day, and are converted to the goal's unit and to weekly amounts just for display. The
 * calculations need m_ririz, so initialise has to run before the form shows anything.
 */
#include "omdweightgoalqt.h"

#include "omdweightgoalstepqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryformqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <cmath>
#include <ostream>

// These captions are both the button texts in reset_pressed and the answers complete_reset
// compares with, so a caption changed here stays matched in both places.
const char* const OmDWeightGoalQt::C_Everything = "Reset";
const char* const OmDWeightGoalQt::C_Steps = "All\nSteps";
const char* const OmDWeightGoalQt::C_Selected = "From\nSelected";

namespace
{

constexpr int C_GoalWeight = 100;
constexpr int C_GoalEnergy = 0;

// Takes channels as percentages and scales them to 0-255. Multiplying before dividing keeps the
// integer arithmetic from dropping to zero: 75 becomes 19125 / 100 = 191, while 75 / 100 * 255
// would give 0.
QColor row_colour(int r, int g, int b)
{
    return QColor(r * 255 / 100, g * 255 / 100, b * 255 / 100);
}

} // namespace

OmDWeightGoalQt::OmDWeightGoalQt(QWidget* parent) : OmWidgetQt(parent)
{
    // The widgets have to exist before set_defaults, which connects their signals.
    build_form();
    set_defaults(false);
}

void OmDWeightGoalQt::build_form()
{
    setObjectName("OmDWeightGoalQt");
    resize(381, 377);
    setStyleSheet("background: white;");
    setWindowTitle("Form");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(5);
    goalCheckbox = new QCheckBox("Set a weight goal", this);
    goalCheckbox->setObjectName("goalCheckbox");
    layout->addWidget(goalCheckbox);
    auto* grid = new QGridLayout();
    grid->setObjectName("gridLayout");
    // A null tip leaves the field without a tooltip, as the calculated energy field does.
    const auto field = [this](const char* name, const char* tip) {
        auto* f = new OmLineEditQt(this);
        f->setObjectName(name);
        if (tip != nullptr) {
            f->setToolTip(tip);
        }
        return f;
    };
    entryform::grid_label(grid, this, "goalLabel", "Weight Goal", 0, 0);
    goalField = field("goalField", "What your final weight goal is.");
    grid->addWidget(goalField, 0, 1, 1, 2);
    entryform::grid_label(grid, this, "targetLabel", "Weight/Week", 1, 0);
    targetField = field("targetField", "How much you want to lose/gain each week.");
    grid->addWidget(targetField, 1, 1);
    // Shares the row of targetField; the Minimum and Maximum captions in the row below tell the
    // two apart.
    maxField = field("maxField", "The maximum amount to lose/gain to catch up to your target.");
    grid->addWidget(maxField, 1, 2);
    entryform::grid_label(grid, this, "minLabel", "Minimum", 2, 1);
    entryform::grid_label(grid, this, "maxLabel", "Maximum", 2, 2);
    energyLabel = entryform::grid_label(grid, this, "energyLabel", "Target Energy", 3, 0);
    energyField = field("energyField", nullptr);
    grid->addWidget(energyField, 3, 1, 1, 2);
    entryform::grid_label(grid, this, "reactionLabel", "Response Time", 4, 0);
    reactionSlider = new QSlider(Qt::Horizontal, this);
    reactionSlider->setObjectName("reactionSlider");
    reactionSlider->setRange(1, 10);
    reactionSlider->setPageStep(1);
    reactionSlider->setValue(5);
    reactionSlider->setTickPosition(QSlider::TicksBelow);
    reactionSlider->setTickInterval(1);
    reactionSlider->setToolTip(
        "<html><head/><body><p>How quickly the weight goal adjusts consumption if you are behind "
        "(small number means react quickly).</p></body></html>");
    grid->addWidget(reactionSlider, 4, 1, 1, 2);
    entryform::grid_label(grid, this, "fastLabel", "Fast", 5, 1);
    entryform::grid_label(grid, this, "slowLabel", "Slow", 5, 2)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(grid);
    stepsLabel = new QLabel("The steps towards your goal...", this);
    stepsLabel->setObjectName("stepsLabel");
    stepsLabel->setWordWrap(true);
    layout->addWidget(stepsLabel);
    goalList = new OmTreeWidgetQt(this);
    goalList->setObjectName("goalList");
    goalList->setRootIsDecorated(false);
    goalList->setItemsExpandable(false);
    goalList->setExpandsOnDoubleClick(false);
    goalList->setToolTip("The list of steps in the weight goal.");
    goalList->setHeaderLabels({"Date", "Weight", "Change", "Measured", "Change", "Energy"});
    // Alone in its window the form starts small; a few steps stay readable
    // without scrolling.
    goalList->setMinimumHeight(150);
    layout->addWidget(goalList, 1);
    adjustFrame = new QFrame(this);
    adjustFrame->setObjectName("adjustFrame");
    adjustFrame->setFrameShape(QFrame::NoFrame);
    adjustFrame->setFrameShadow(QFrame::Plain);
    auto* row = new QHBoxLayout(adjustFrame);
    row->setObjectName("horizontalLayout");
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    const auto button = [this, row](const char* name, const char* icon, const char* tip,
                                    const char* key, const char* fallback) {
        auto* b = new QPushButton(adjustFrame);
        b->setObjectName(name);
        b->setFlat(true);
        b->setIcon(QIcon(icon));
        b->setIconSize(QSize(24, 24));
        // An icon whose resource cannot be loaded reports no sizes; the button then shows a word,
        // since a flat button with neither would be invisible.
        if (b->icon().availableSizes().isEmpty()) {
            b->setText(fallback);
        }
        b->setToolTip(tip);
        b->setShortcut(QKeySequence(key));
        row->addWidget(b);
        return b;
    };
    resetButton = button("resetButton", ":/LibGui/images/32/Refresh.png", "Reset the weight goal.",
                         "Ctrl+R", "Reset");
    addButton = button("addButton", ":/LibGui/images/32/Add.png", "Add a step to the weight goal.",
                       "Ctrl+I", "Add");
    editButton = button("editButton", ":/LibGui/images/32/Edit.png",
                        "Edit the step for the weight goal.", "Ctrl+E", "Edit");
    removeButton = button("removeButton", ":/LibGui/images/32/Delete.png",
                          "Remove a step from the weight goal.", "Del", "Remove");
    layout->addWidget(adjustFrame);
    setTabOrder(goalCheckbox, targetField);
    setTabOrder(targetField, goalList);
    setTabOrder(goalList, resetButton);
    setTabOrder(resetButton, addButton);
    setTabOrder(addButton, editButton);
    setTabOrder(editButton, removeButton);
}

// Every connection is unique, so calling this again does not make a slot run twice for one signal.
// The base class defaults are applied only when all is true, which the constructor does not ask
// for.
void OmDWeightGoalQt::set_defaults(bool all)
{
    if (all) {
        OmWidgetQt::set_defaults(true);
    }
    goalList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    const auto unique = Qt::UniqueConnection;
    connect(goalList, &OmTreeWidgetQt::idActivated, this, &OmDWeightGoalQt::list_edited, unique);
    connect(goalCheckbox, &QCheckBox::toggled, this, &OmDWeightGoalQt::enable_goal, unique);
    // Qt runs slots in the order they were connected. For goalField and targetField, rate_adjusted
    // therefore reads the fields and refreshes the energy range before goal_edited or step_edited
    // rebuilds the steps.
    connect(goalField, &QLineEdit::textChanged, this, &OmDWeightGoalQt::rate_adjusted, unique);
    connect(targetField, &QLineEdit::textChanged, this, &OmDWeightGoalQt::rate_adjusted, unique);
    connect(maxField, &QLineEdit::textChanged, this, &OmDWeightGoalQt::rate_adjusted, unique);
    connect(resetButton, &QPushButton::clicked, this, &OmDWeightGoalQt::reset_pressed, unique);
    connect(addButton, &QPushButton::clicked, this, &OmDWeightGoalQt::add_pressed, unique);
    connect(editButton, &QPushButton::clicked, this, &OmDWeightGoalQt::edit_pressed, unique);
    connect(removeButton, &QPushButton::clicked, this, &OmDWeightGoalQt::delete_pressed, unique);
    connect(goalField, &QLineEdit::textChanged, this, &OmDWeightGoalQt::goal_edited, unique);
    connect(targetField, &QLineEdit::textChanged, this, &OmDWeightGoalQt::step_edited, unique);
    set_manual("cal_weightgoal.html", "Allows you to set up a weight goal to track.");
}

// Copies the goal, so edits stay in the form until read_display(true). The address of ririz is
// kept without ownership, so the object must outlive the form's use of it. Nothing is displayed
// here; update_display has to follow.
int OmDWeightGoalQt::initialise(ZaZorad& ririz)
{
    m_goal = ririz.calC().get_goal();
    m_ririz = &ririz;
    return OmErrC_ok;
}

std::ostream& OmDWeightGoalQt::dump(std::ostream& os, int indent) const
{
    OmDump d("WeightGoalQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

// A plain QWidget subclass does not paint its style sheet background by itself; drawing PE_Widget
// with the style is what makes the white background appear.
void OmDWeightGoalQt::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Besides feeding the display, this text is what field_value compares with to see whether a field
// was changed, so both must format a value in the same way.
OmDWeightGoalQt::string OmDWeightGoalQt::weight_text(double grams, int precision) const
{
    // Rounding a tiny negative would otherwise show "-0".
    const string text = OmUnits::to_text(grams, m_goal.get_unit(), precision, false, false);
    return text == "-0" ? string("0") : text;
}

// Fills every control from m_goal. Before initialise there is no data to show, and that counts as
// success.
int OmDWeightGoalQt::update_display()
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    {
        // Without the blocker a changed tick would fire enable_goal, which can reset the goal and
        // calls this method again.
        const QSignalBlocker block(goalCheckbox);
        goalCheckbox->setChecked(m_goal.get_enabled());
    }
    // Rates are held per day and shown per week, so a stored 100 appears as the text for 700. The
    // precision of 4 has to match the one in field_value.
    targetField->set_text(weight_text(m_goal.get_targetrate() * 7, 4), true);
    maxField->set_text(weight_text(m_goal.get_maxrate() * 7, 4), true);
    update_energy();
    goalField->set_text(weight_text(m_goal.get_finalweight(), 4), true);
    {
        const QSignalBlocker block(reactionSlider);
        // The slider takes whole numbers from 1 to 10: a fraction is cut off, and setValue pulls
        // anything outside the range to its nearest end. The next read_display stores the slider's
        // value.
        reactionSlider->setValue(static_cast<int>(m_goal.get_reaction()));
    }
    const int r = update_table();
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

// Shows the energy as a range, from the figure for the normal target to the one for the fastest
// catch-up. It reads m_goal, so the fields must have been read into it first, as rate_adjusted
// does.
void OmDWeightGoalQt::update_energy()
{
    if (m_ririz == nullptr) {
        return;
    }
    const OmCalMgr& cal = m_ririz->calC();
    const bool gain = m_goal.is_gain();
    energyLabel->setText(gain ? "Min Energy" : "Max Energy");
    const auto target = m_goal.get_required_energy(*m_ririz, false);
    const auto fastest = m_goal.get_required_energy(*m_ririz, true);
    const int unit = cal.get_unit_for_target(cal.get_target_id_from_value(C_GoalEnergy));
    const auto text = [unit](double value) {
        return OmUnits::to_text(value, unit, 0, false, false);
    };
    // The label and the half of each pair go together: a gain shows the first values under "Min
    // Energy", a loss the second values under "Max Energy".
    energyField->set_text(gain ? text(target.first) + " - " + text(fastest.first)
                               : text(target.second) + " - " + text(fastest.second),
                          true);
    energyField->set_readonly(true);
}

// Refills the list with one row for each step, comparing the plan with what was measured between
// the previous step's date and its own. It uses m_ririz unchecked, so callers test it first.
int OmDWeightGoalQt::update_table()
{
    const OmCalMgr& cal = m_ririz->calC();
    goalList->start_refill();
    const OmDate now = OmDateUtils::now();
    const int steps = m_goal.get_steps();
    // With no steps the date only serves to build the first week; the loop is skipped and the list
    // ends up empty.
    OmDate current = steps > 0 ? m_goal.get_date(0) : now;
    OmDate previous = current;
    // The seven days before the first step give the starting average, against which the first
    // measured change is worked out.
    const OmDateSlot firstWeek(OmWallClock::add_days(current, -7), current, true);
    double lastAverage = cal.average_measurement(firstWeek, C_GoalWeight);
    const int energyTarget = cal.get_target_id_from_value(C_GoalEnergy);
    const int energyUnit = cal.get_unit_for_target(energyTarget);
    const bool gain = m_goal.is_gain();
    for (int i = 0; i < steps; ++i) {
        // The size of the planned change, without a sign, so gains and losses read alike. The
        // first step has no predecessor and plans 0.
        const double planned =
            i == 0 ? 0.0 : std::fabs(m_goal.get_weight(i) - m_goal.get_weight(i - 1));
        string measured;
        string achieved;
        string energy;
        QColor colour = row_colour(100, 100, 100);
        current = m_goal.get_date(i);
        // A period that has not begun has no measurements, so its row keeps blank columns and a
        // white background.
        if (previous < now) {
            OmDateSlot period(previous, current, true);
            // A period still running is cut off at the end of today, so its average and its number
            // of days do not reach into the future.
            if (period.m_end > now) {
                period = OmDateSlot(previous, OmDateUtils::end_day(now), true);
            }
            // Row 0 starts with previous equal to current, which leaves no span to average over.
            // Anything shorter than half a day is replaced by the week before the first step.
            if ((period.m_end - period.m_start).get_as_days() < 0.5) {
                period = firstWeek;
            }
            const double average = cal.average_measurement(period, C_GoalWeight);
            // A period without a weighing shows nothing and keeps the last
            // average for the next row.
            if (!std::isnan(average)) {
                measured = weight_text(average, 4);
                // Progress towards the goal counts as positive. When the average falls from 80000
                // to 79500, a loss goal gets 500 and a gain goal gets -500.
                const double change = (lastAverage - average) * (gain ? -1.0 : 1.0);
                // The change is not a number while no earlier period, nor the first week, had an
                // average. The row then shows its measurement without a change and stays white.
                if (!std::isnan(change)) {
                    achieved = weight_text(change, 4);
                    // With 500 planned, a change of -100 is red, 300 or exactly 500 is pale green,
                    // and 700 is a stronger green.
                    colour = change < 0.0        ? row_colour(100, 75, 75)
                             : change <= planned ? row_colour(80, 100, 80)
                                                 : row_colour(50, 100, 50);
                }
                const double days = (period.m_end - period.m_start).get_as_days();
                // The total is spread over the days of the period, so 14000 across 7 days shows as
                // 2000. The test keeps an empty period from dividing by zero.
                if (days > 0.0) {
                    energy = OmUnits::to_text(
                        cal.get_total(period, true, true, -1, energyTarget, true) / days,
                        energyUnit, 4, false, false);
                }
                lastAverage = average;
            }
        }
        // The step index is stored as the row's id; edit_pressed, list_edited and the add, remove
        // and reset handlers use that id to index the goal.
        QTreeWidgetItem* row = goalList->add(
            OmId(i, -1, -1), {current.to_string("%D"), weight_text(m_goal.get_weight(i), 0),
                              weight_text(planned, 0), measured, achieved, energy});
        for (int c = 0; c < goalList->columnCount(); ++c) {
            row->setBackground(c, QBrush(colour));
        }
        // Moves on even when nothing was measured, so the next row covers only its own period,
        // although its change is still taken from the last known average.
        previous = current;
    }
    goalList->complete_refill();
    return OmErrC_ok;
}

// The scale is the factor used for display: 7 for the weekly rates, 1 for the final weight. A
// typed weekly 700 is stored as 700 / 7 = 100 per day.
double OmDWeightGoalQt::field_value(const OmLineEditQt& field, double stored, double scale) const
{
    const string text = field.get_text();
    if (text == weight_text(stored * scale, 4)) {
        return stored;
    }
    return OmUnits::from_text(text, m_goal.get_unit(), false) / scale;
}

// Reads the fields into the working copy and, when save is set, replaces the stored goal with it,
// steps included. The enabled flag is not read here because enable_goal sets it as soon as the box
// is toggled.
int OmDWeightGoalQt::read_display(bool save)
{
    m_goal.set_targetrate(field_value(*targetField, m_goal.get_targetrate(), 7.0));
    m_goal.set_maxrate(field_value(*maxField, m_goal.get_maxrate(), 7.0));
    m_goal.set_finalweight(field_value(*goalField, m_goal.get_finalweight(), 1.0));
    m_goal.set_reaction(reactionSlider->value());
    if (save && m_ririz != nullptr) {
        m_ririz->cal().edit_goal() = m_goal;
    }
    return OmErrC_ok;
}

// Runs on each change of the goal and both rate fields. It does not save, so the stored goal stays
// untouched while the user types.
void OmDWeightGoalQt::rate_adjusted()
{
    read_display(false);
    update_energy();
}

// Switching the goal on starts it afresh, weekly rate included, and lets the steps follow the
// fields from then on. Switching it off only clears the flag and keeps the steps.
void OmDWeightGoalQt::enable_goal(bool enabled)
{
    m_goal.set_enabled(enabled);
    if (enabled && m_ririz != nullptr) {
        omhandle_error(m_goal.reset(*m_ririz, true, -1), 2);
        m_autoSteps = true;
    }
    omhandle_error(update_display(), 2);
}

// Rebuilds the steps for a newly typed final weight, but only while they have not been adjusted by
// hand.
void OmDWeightGoalQt::goal_edited()
{
    if (!m_autoSteps || m_ririz == nullptr) {
        return;
    }
    m_goal.set_finalweight(OmUnits::from_text(goalField->get_text(), m_goal.get_unit(), false));
    if (omhandle_error(m_goal.reset(*m_ririz, false, -1), 2) < 2) {
        // Only the table is refilled; update_display would also rewrite the field the user is
        // typing in.
        omhandle_error(update_table(), 2);
    }
}

// The counterpart of goal_edited for the weekly rate; the typed amount is divided by 7 to get the
// daily rate the goal holds.
void OmDWeightGoalQt::step_edited()
{
    if (!m_autoSteps || m_ririz == nullptr) {
        return;
    }
    m_goal.set_targetrate(OmUnits::from_text(targetField->get_text(), m_goal.get_unit(), false) /
                          7.0);
    if (omhandle_error(m_goal.reset(*m_ririz, false, -1), 2) < 2) {
        omhandle_error(update_table(), 2);
    }
}

// Opens the step dialog on the working copy itself, so its changes are in m_goal when it returns.
// Callers must have checked m_ririz and the step. Hand editing ends the automatic rebuild, which
// would otherwise overwrite the result at the next keystroke.
int OmDWeightGoalQt::edit_step(int step)
{
    m_autoSteps = false;
    const int r =
        OmDWeightGoalStepQt::start_edit(*m_ririz, m_goal, step, OmWindowQt::parent_dialog(this));
    if (omhandle_error(r, 2) < 2) {
        omhandle_error(update_display(), 2);
        return OmErrC_ok;
    }
    return r;
}

void OmDWeightGoalQt::edit_pressed()
{
    // A negative id is treated as no selection, and nothing is opened.
    const int step = goalList->m_selected.first_id();
    if (step >= 0 && m_ririz != nullptr) {
        edit_step(step);
    }
}

void OmDWeightGoalQt::list_edited(const OmId& row)
{
    m_autoSteps = false;
    if (m_ririz != nullptr && row.m_id >= 0 && row.m_id < m_goal.get_steps()) {
        edit_step(row.m_id);
    }
}

// Only asks the question; add_complete does the work once it has the answer.
void OmDWeightGoalQt::add_pressed()
{
    if (m_ririz == nullptr) {
        return;
    }
    OmMessageBoxQt::question(this, &OmDWeightGoalQt::add_complete, "Insert Step",
                             "Do you want to move all following dates?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, OmMessageBox::C_Cancel, this);
}

void OmDWeightGoalQt::add_complete(string option)
{
    if (m_ririz == nullptr || option == OmMessageBox::C_Cancel) {
        return;
    }
    m_autoSteps = false;
    const int selected = goalList->m_selected.first_id();
    // The new step goes in after the selected one, or after the last when none is selected. With 5
    // steps and no selection, step is 4 and the dialog opens on index 5.
    const int step = selected >= 0 ? selected : m_goal.get_steps() - 1;
    m_goal.add_step(*m_ririz, step, option == OmMessageBox::C_Yes);
    const int r = OmDWeightGoalStepQt::start_edit(*m_ririz, m_goal, step + 1,
                                                  OmWindowQt::parent_dialog(this));
    if (omhandle_error(r, 2) >= 2) {
        return;
    }
    omhandle_error(update_display(), 2);
}

void OmDWeightGoalQt::delete_pressed()
{
    // Removal needs more than two steps, so a goal keeps at least its start and its end.
    if (m_ririz == nullptr || m_goal.get_steps() <= 2) {
        return;
    }
    OmMessageBoxQt::question(this, &OmDWeightGoalQt::delete_complete, "Remove Step",
                             "Do you want to move all following dates back?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, OmMessageBox::C_Cancel, this);
}

void OmDWeightGoalQt::delete_complete(string option)
{
    // The same conditions are tested again because the answer arrives through a separate call.
    if (m_ririz == nullptr || m_goal.get_steps() <= 2 || option == OmMessageBox::C_Cancel) {
        return;
    }
    m_autoSteps = false;
    const int selected = goalList->m_selected.first_id();
    // Without a selection the last step but one is passed, which is index 3 when there are 5
    // steps.
    m_goal.remove_step(*m_ririz, selected >= 0 ? selected : m_goal.get_steps() - 2,
                       option == OmMessageBox::C_Yes);
    omhandle_error(update_display(), 2);
}

void OmDWeightGoalQt::reset_pressed()
{
    if (m_ririz == nullptr) {
        return;
    }
    OmMessageBoxQt::start(OmId(-1, -1, -1), this, &OmDWeightGoalQt::complete_reset, "Reset Goal",
                          "Do you want to:\n- Reset everything, including weight/week\n- Just all "
                          "steps\n- Steps below the selected step",
                          "", C_Everything, C_Steps, C_Selected, OmMessageBox::C_Cancel,
                          style()->standardIcon(QStyle::SP_MessageBoxQuestion), this);
}

void OmDWeightGoalQt::complete_reset(string option)
{
    if (m_ririz == nullptr) {
        omhandle_error(update_display(), 2);
        return;
    }
    m_autoSteps = false;
    // The fields are read before any rebuild, so the new steps start from the values on screen.
    if (omhandle_error(read_display(false), 2) >= 2) {
        return;
    }
    if (option == OmMessageBox::C_Cancel) {
        return;
    }
    // The option is a std::string, so the captions are compared by content and not by address.
    // "Reset" has no test of its own and is handled by the last branch, the one that also resets
    // the weekly rate.
    if (option == C_Steps) {
        omhandle_error(m_goal.reset(*m_ririz, false, 0), 2);
    } else if (option == C_Selected) {
        omhandle_error(m_goal.reset(*m_ririz, false, goalList->m_selected.first_id()), 2);
    } else {
        omhandle_error(m_goal.reset(*m_ririz, true, 0), 2);
    }
    // The whole form is refreshed and not just the table, because a full reset can change the rate
    // fields too.
    omhandle_error(update_display(), 2);
}

std::ostream& operator<<(std::ostream& os, const OmDWeightGoalQt& form)
{
    return form.dump(os, 0);
}
