/*
 * Edits one step of a weight goal together with the step after it. The constructor loads both into
 * members, and the edit slots keep weights and differences consistent as the user types, with a
 * positive difference meaning a loss. Both weights are measured from the weight before this step:
 * this weight is that minus the difference, and the next weight is that minus both differences.
 * The goal belongs to the caller and is changed for good only by ok_pressed and apply_steps; the
 * refresh buttons borrow it for a calculation and put it back.
 */
#include "omdweightgoalstepqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>
#include <ostream>

// The goal is edited in place, so it and ririz must outlive the dialog, and step must be the index
// of an existing step. The widgets are built first because the lines below already hide some of
// them.
OmDWeightGoalStepQt::OmDWeightGoalStepQt(ZaZorad& ririz, OmDWeightGoal& goal, int step,
                                         QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_goal(goal), m_step(step)
{
    build_form();
    set_defaults(false);
    m_date = m_goal.get_date(m_step);
    m_weight = m_goal.get_weight(m_step);
    m_difference = m_goal.get_difference(m_step);
    // The first step has no predecessor to differ from, so its difference is not offered.
    if (m_step == 0) {
        diffField->hide();
        diffLabel->hide();
    }
    // The last step has no follower. Its next-step fields still exist but are hidden, and
    // m_hasNext keeps their contents out of the goal.
    m_hasNext = m_step < m_goal.get_steps() - 1;
    if (m_hasNext) {
        m_nDate = m_goal.get_date(m_step + 1);
        m_nWeight = m_goal.get_weight(m_step + 1);
        m_nDifference = m_goal.get_difference(m_step + 1);
    } else {
        nextGroup->hide();
    }
}

void OmDWeightGoalStepQt::build_form()
{
    QVBoxLayout* layout = begin_bars("OmDWeightGoalStepQt", 361, 410, "Weight Goal Step");
    setModal(true);
    setStyleSheet("background: white");
    mainFrame = make_panel(this, "mainFrame");
    auto* body = new QVBoxLayout(mainFrame);
    body->setObjectName("verticalLayout_2");
    const auto group = [this, body](const char* name, const char* title) {
        auto* g = new QGroupBox(title, mainFrame);
        g->setObjectName(name);
        body->addWidget(g);
        // Constructing the layout on the group box makes the box its parent widget; the row helper
        // and the casts below get the box back from there.
        return new QGridLayout(g);
    };
    const auto row = [](QGridLayout* grid, int at, const char* label, const char* field,
                        const char* button, OmLineEditQt*& edit) {
        QWidget* owner = grid->parentWidget();
        auto* l = new QLabel(label, owner);
        // The label's name comes from the field's, so "diffField" gives "diffLabel". The findChild
        // call further down relies on this to find the label that step 0 hides.
        l->setObjectName(QString(field).replace("Field", "Label"));
        grid->addWidget(l, at, 0);
        edit = new OmLineEditQt(owner);
        edit->setObjectName(field);
        grid->addWidget(edit, at, 1);
        if (button == nullptr) {
            // The cast gives both return statements the same type, which a lambda with a deduced
            // return type requires.
            return static_cast<QPushButton*>(nullptr);
        }
        auto* b = new QPushButton(owner);
        b->setObjectName(button);
        b->setFlat(true);
        b->setMaximumWidth(30);
        b->setIcon(QIcon(":/LibGui/images/32/Refresh.png"));
        if (b->icon().availableSizes().isEmpty()) {
            b->setText(QString::fromUtf8("\u21bb"));
        }
        grid->addWidget(b, at, 2);
        return b;
    };
    QGridLayout* mine = group("thisGroup", "This Step");
    thisGroup = static_cast<QGroupBox*>(mine->parentWidget());
    dateButton = row(mine, 0, "Date", "dateField", "dateButton", dateField);
    weightButton = row(mine, 1, "Weight", "weightField", "weightButton", weightField);
    row(mine, 2, "Difference", "diffField", nullptr, diffField);
    diffLabel = thisGroup->findChild<QLabel*>("diffLabel");
    QGridLayout* next = group("nextGroup", "Next Step");
    nextGroup = static_cast<QGroupBox*>(next->parentWidget());
    nDateButton = row(next, 0, "Date", "nDateField", "nDateButton", nDateField);
    nWeightButton = row(next, 1, "Weight", "nWeightField", "nWeightButton", nWeightField);
    nDifButton = row(next, 2, "Difference", "nDifField", "nDifButton", nDifField);
    // The expanding spacer takes up spare height, so the groups stay together at the top, also
    // when the second one is hidden.
    body->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
    setTabOrder(dateField, weightField);
    setTabOrder(weightField, diffField);
    setTabOrder(diffField, dateButton);
    setTabOrder(dateButton, weightButton);
}

// Runs the dialog and returns once it is closed. Cancelling is an ordinary outcome and comes back
// as OmErrC_ok, so a caller cannot tell it from OK; other warnings are passed on as errors.
int OmDWeightGoalStepQt::start_edit(ZaZorad& ririz, OmDWeightGoal& goal, int step, QWidget* parent)
{
    auto* dialog = new OmDWeightGoalStepQt(ririz, goal, step, parent);
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    if (isomwarn(r) && r != OmErrC_okCancel) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

std::ostream& OmDWeightGoalStepQt::dump(std::ostream& os, int indent) const
{
    OmDump d("WeightGoalStepQt", os, indent);
    d.add("m_date", m_date.to_string("%D"));
    d.add("m_weight", m_weight);
    d.add("m_step", m_step);
    d.add("m_nDate", m_nDate.to_string("%D"));
    d.add("m_nWeight", m_nWeight);
    d.add("m_nDifference", m_nDifference);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// Wires up the controls, so build_form must have run before it.
void OmDWeightGoalStepQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_button("Apply Steps", "Apply this to all steps from here.", true, true, this,
                          &OmDWeightGoalStepQt::apply_steps, "");
    buttonBox->add_okcancel(this, &OmDWeightGoalStepQt::ok_pressed, this,
                            &OmDWeightGoalStepQt::cancel_pressed);
    buttonBox->add_help(this, "cal_weightgoal.html",
                        "This lets you edit a step for your weight goals.");
    connect(dateButton, &QPushButton::clicked, this, &OmDWeightGoalStepQt::refresh_date);
    connect(weightButton, &QPushButton::clicked, this, &OmDWeightGoalStepQt::refresh_weight);
    connect(nDateButton, &QPushButton::clicked, this, &OmDWeightGoalStepQt::refresh_ndate);
    connect(nWeightButton, &QPushButton::clicked, this, &OmDWeightGoalStepQt::refresh_nweight);
    connect(nDifButton, &QPushButton::clicked, this, &OmDWeightGoalStepQt::refresh_ndiff);
    connect(weightField, &QLineEdit::textChanged, this, &OmDWeightGoalStepQt::weight_edited);
    connect(diffField, &QLineEdit::textChanged, this, &OmDWeightGoalStepQt::difference_edited);
    connect(nWeightField, &QLineEdit::textChanged, this, &OmDWeightGoalStepQt::nweight_edited);
    connect(nDifField, &QLineEdit::textChanged, this, &OmDWeightGoalStepQt::ndifference_edited);
    dateField->add_expand_button(this, &OmDWeightGoalStepQt::browse_date);
    nDateField->add_expand_button(this, &OmDWeightGoalStepQt::browse_ndate);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDWeightGoalStepQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDWeightGoalStepQt::ok_pressed,
            Qt::UniqueConnection);
}

// Writes the members to the fields, not the goal's values, so edits that have not been applied yet
// stay visible.
int OmDWeightGoalStepQt::update_display()
{
    const int unit = m_goal.get_unit();
    const auto weight = [unit](double value) {
        return OmUnits::to_text(value, unit, -1, false, false);
    };
    dateField->set_text(m_date.to_string("%D"), true);
    weightField->set_text(weight(m_weight), true);
    diffField->set_text(weight(m_difference), true);
    nDateField->set_text(m_nDate.to_string("%D"), true);
    nWeightField->set_text(weight(m_nWeight), true);
    nDifField->set_text(weight(m_nDifference), true);
    return OmErrC_ok;
}

double OmDWeightGoalStepQt::read_weight(const OmLineEditQt& field) const
{
    return OmUnits::from_text(field.get_text(), m_goal.get_unit(), false);
}

// Reads the dates and weights into the members, and with apply also into the goal. The differences
// are not read, because the edit slots update them on each change.
int OmDWeightGoalStepQt::read_display(bool apply)
{
    m_date = OmDateUtils::read_date(dateField->get_text(), nullptr, nullptr);
    m_weight = read_weight(*weightField);
    m_nDate = OmDateUtils::read_date(nDateField->get_text(), nullptr, nullptr);
    m_nWeight = read_weight(*nWeightField);
    // A text the date reader refuses is never stored as no date.
    if (apply && (m_date.is_invalid() || (m_hasNext && m_nDate.is_invalid()))) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.",
                          (m_date.is_invalid() ? dateField : nDateField)->get_text().c_str());
    }
    // Both dates have been checked by now, so a refused one leaves the goal entirely unchanged and
    // not half written.
    if (apply) {
        m_goal.set_date(m_step, m_date);
        m_goal.set_weight(m_step, m_weight);
        // Without a next step, index m_step + 1 would lie past the end of the goal.
        if (m_hasNext) {
            m_goal.set_date(m_step + 1, m_nDate);
            m_goal.set_weight(m_step + 1, m_nWeight);
        }
    }
    return OmErrC_ok;
}

// The base for all differences in this dialog, taken from the goal and not from a field, so typing
// does not shift it. Step 3 uses the weight of step 2; step 0 has nothing before it and uses its
// own stored weight.
double OmDWeightGoalStepQt::prev() const
{
    return m_goal.get_weight(m_step > 0 ? m_step - 1 : 0);
}

// Keeps the next difference and moves the next weight along. With 80 before this step and a next
// difference of 0.5, typing 79 gives a difference of 1 and a next weight of 80 - 1.5 = 78.5.
void OmDWeightGoalStepQt::weight_edited()
{
    m_weight = read_weight(*weightField);
    m_difference = prev() - m_weight;
    m_nWeight = prev() - (m_difference + m_nDifference);
    const int unit = m_goal.get_unit();
    diffField->set_text(OmUnits::to_text(m_difference, unit, -1, false, false), true);
    nWeightField->set_text(OmUnits::to_text(m_nWeight, unit, -1, false, false), true);
}

void OmDWeightGoalStepQt::difference_edited()
{
    m_difference = read_weight(*diffField);
    const int unit = m_goal.get_unit();
    // While linked, the next step repeats this difference. With 80 before it, typing 1 gives
    // weights of 79 and 78.
    if (m_nDiffLinked) {
        m_nDifference = m_difference;
        nDifField->set_text(OmUnits::to_text(m_nDifference, unit, -1, false, false), true);
    }
    m_weight = prev() - m_difference;
    m_nWeight = prev() - (m_difference + m_nDifference);
    weightField->set_text(OmUnits::to_text(m_weight, unit, -1, false, false), true);
    nWeightField->set_text(OmUnits::to_text(m_nWeight, unit, -1, false, false), true);
}

// Here the next difference gives way and this step stays as it is. With 80 before, a difference of
// 1 and a next weight of 78.5, it becomes (80 - 78.5) - 1 = 0.5.
void OmDWeightGoalStepQt::nweight_edited()
{
    m_nWeight = read_weight(*nWeightField);
    m_nDifference = (prev() - m_nWeight) - m_difference;
    nDifField->set_text(OmUnits::to_text(m_nDifference, m_goal.get_unit(), -1, false, false), true);
}

void OmDWeightGoalStepQt::ndifference_edited()
{
    m_nDifference = read_weight(*nDifField);
    m_nWeight = prev() - (m_difference + m_nDifference);
    // A next difference typed by the user is kept from now on; difference_edited stops overwriting
    // it until refresh_ndiff links the two again.
    m_nDiffLinked = false;
    nWeightField->set_text(OmUnits::to_text(m_nWeight, m_goal.get_unit(), -1, false, false), true);
}

// Lets the goal calculate with the values now on screen without keeping them. The typed values are
// written to the goal, recompute copies its results into the members, and the goal is then
// restored, so a later cancel has nothing to undo. Whatever recompute leaves only in m_goal is
// lost.
template <class F> void OmDWeightGoalStepQt::on_copy(F recompute)
{
    const OmDWeightGoal kept(m_goal);
    read_display(true);
    recompute();
    update_display();
    m_goal = kept;
}

void OmDWeightGoalStepQt::refresh_date()
{
    on_copy([this] {
        m_goal.refresh_date(m_ririz, m_step);
        m_date = m_goal.get_date(m_step);
    });
}

void OmDWeightGoalStepQt::refresh_ndate()
{
    on_copy([this] {
        // The button sits in the next-step group, which is hidden on the last step, so index
        // m_step + 1 exists here.
        m_goal.refresh_date(m_ririz, m_step + 1);
        m_nDate = m_goal.get_date(m_step + 1);
    });
}

void OmDWeightGoalStepQt::refresh_weight()
{
    on_copy([this] {
        m_goal.refresh_weight(m_ririz, m_step, m_goal.is_gain());
        m_weight = m_goal.get_weight(m_step);
        m_difference = m_goal.get_difference(m_step);
        // Both differences count from the weight before this step, so the next step keeps its own
        // difference and moves with the new weight.
        m_nWeight = m_goal.get_weight_for_diff(m_step, m_difference + m_nDifference);
    });
}

// Only the next step changes; its difference is taken again from the goal so that it agrees with
// the recalculated weight.
void OmDWeightGoalStepQt::refresh_nweight()
{
    on_copy([this] {
        m_goal.refresh_weight(m_ririz, m_step + 1, m_goal.is_gain());
        m_nWeight = m_goal.get_weight(m_step + 1);
        m_nDifference = m_goal.get_difference(m_step + 1);
    });
}

// Makes the next step repeat this step's difference and links the two. With 80 before and a
// difference of 1, the next weight is 80 - 2 * 1 = 78. Since this needs no help from the goal, it
// does not go through on_copy.
void OmDWeightGoalStepQt::refresh_ndiff()
{
    m_nDifference = m_difference;
    m_nWeight = prev() - 2 * m_difference;
    m_nDiffLinked = true;
    update_display();
}

// Opens the date picker on the date now in the field; the chosen date comes back through
// date_browsed.
void OmDWeightGoalStepQt::browse_date()
{
    omhandle_error(OmDateTimeSelectQt::find_date(
                       this, &OmDWeightGoalStepQt::date_browsed, false,
                       OmDateUtils::read_date(dateField->get_text(), nullptr, nullptr), this),
                   2);
}

void OmDWeightGoalStepQt::date_browsed(OmDate date)
{
    m_date = date;
    update_display();
}

void OmDWeightGoalStepQt::browse_ndate()
{
    omhandle_error(OmDateTimeSelectQt::find_date(
                       this, &OmDWeightGoalStepQt::ndate_browsed, false,
                       OmDateUtils::read_date(nDateField->get_text(), nullptr, nullptr), this),
                   2);
}

void OmDWeightGoalStepQt::ndate_browsed(OmDate date)
{
    m_nDate = date;
    update_display();
}

// Writes the fields to the goal and closes. A press that arrives while the dialog is already
// closing is ignored, so the goal is not written again and dialog_done is not called twice.
void OmDWeightGoalStepQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    // A refused date is said and the dialog stays for it to be mended.
    const int r = read_display(true);
    // The second test also catches a warning that omhandle_error rates below 2, so no kind of
    // refusal closes the dialog.
    if (omhandle_error(r, 2) >= 2 || isomwarn(r)) {
        return;
    }
    if (omhandle_error(update_all_display(), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

// Leaves the goal alone; start_edit turns the cancel code into a normal return.
void OmDWeightGoalStepQt::cancel_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}

// Saves this step and the next as ok_pressed does, then rebuilds the steps from here so that they
// continue with the difference shown in the dialog.
void OmDWeightGoalStepQt::apply_steps()
{
    if (is_closing()) {
        return;
    }
    // A refused date is said and the dialog stays for it to be mended.
    const int r = read_display(true);
    if (omhandle_error(r, 2) >= 2 || isomwarn(r)) {
        return;
    }
    double change = 0.0;
    bool rebuild = true;
    if (m_step == 0) {
        // For the first step, equal differences or no next step mean there is no separate pace to
        // apply, so everything is rebuilt at the goal's own rate. The exact comparison holds after
        // refresh_ndiff, which copies one value to the other.
        if (!m_hasNext || m_nDifference == m_difference) {
            omhandle_error(m_goal.reset(m_ririz, false, 0), 2);
            rebuild = false;
        } else {
            change = m_nDifference;
        }
    } else {
        // The next difference sets the pace for the steps that follow; the last step has none and
        // uses its own.
        change = m_hasNext ? m_nDifference : m_difference;
    }
    // A change of practically zero gives no pace to rebuild with, so only the two edited steps are
    // saved. The absolute value is tested because differences are negative when gaining.
    if (rebuild && std::fabs(change) > 0.0001) {
        // The reset works from the goal's target rate, so that is replaced for this one call and
        // put back afterwards, leaving the user's weekly setting unchanged. The difference counts
        // as a weekly amount: 700 becomes 100 per day.
        const double kept = m_goal.get_targetrate();
        m_goal.set_targetrate(change / 7.0);
        omhandle_error(m_goal.reset(m_ririz, false, m_step), 2);
        m_goal.set_targetrate(kept);
    }
    if (omhandle_error(update_all_display(), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDWeightGoalStepQt& dialog)
{
    return dialog.dump(os, 0);
}
