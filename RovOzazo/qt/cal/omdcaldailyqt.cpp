/*
 * Lets the user tick which targets belong to the end-of-day input and which to the during-the-day
 * input, and stores the ticks as categories on the targets. A form does nothing until initialise
 * has given it a ririz. update_display then fills both checklists with the same targets and notes
 * their ids in m_listedTargets. A final read_display goes through those ids, turns the ticks back
 * into categories and lets the manager bring its targets and inputs up to date. Targets that were
 * not listed keep their categories.
 */
#include "omdcaldailyqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

namespace
{

// Values a fitness tracker records: listed even before they take part.
constexpr int C_TrackerValues[] = {180, 152, 151, 160, 170, 190, 200, 105, 107};

// Both checklists use this one test with a different category, and its result decides the initial
// tick as well as whether the target is listed.
bool applies(const OmDCalTarget& target, const std::string& category)
{
    return target.is_relevant(false, true, category);
}

} // namespace

// Each widget gets the form or the main frame as its parent, so Qt deletes them with the form and
// the pointers kept here own nothing.
void Ui_OmDCalDailyQt::setupUi(QWidget* form)
{
    form->setObjectName("OmDCalDailyQt");
    form->resize(421, 398);
    form->setWindowTitle("Form");
    auto* outer = new QVBoxLayout(form);
    outer->setObjectName("verticalLayout");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    mainFrame = new QFrame(form);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* body = new QVBoxLayout(mainFrame);
    body->setObjectName("verticalLayout_2");
    dailyLabel = new OmLabelQt(mainFrame);
    dailyLabel->setObjectName("dailyLabel");
    dailyLabel->setWordWrap(true);
    dailyLabel->setTextFormat(Qt::RichText);
    dailyLabel->setText(
        "<p><span style=\"font-size:14pt; font-weight:600;\">Daily Values</span></p>"
        "<p>You can record values that are recorded at the end of each day (i.e. for fitness "
        "trackers).   Tick the values that you want to record each day.</p>");
    body->addWidget(dailyLabel);
    dailyList = new OmSelectListQt(mainFrame);
    dailyList->setObjectName("dailyList");
    body->addWidget(dailyList);
    dayLabel =
        new QLabel("Tick these values if you want to update them during the day.", mainFrame);
    dayLabel->setObjectName("dayLabel");
    dayLabel->setWordWrap(true);
    body->addWidget(dayLabel);
    dayList = new OmSelectListQt(mainFrame);
    dayList->setObjectName("dayList");
    body->addWidget(dayList);
    // Both lists are flat, so the space for expand arrows is dropped; the columns hold the tick
    // and the target's name.
    for (OmSelectListQt* list : {dailyList, dayList}) {
        list->setRootIsDecorated(false);
        list->setColumnCount(2);
        list->setHeaderLabels({"Include", "Value"});
    }
    outer->addWidget(mainFrame);
}

OmDCalDailyQt::OmDCalDailyQt(QWidget* parent) : OmWidgetQt(parent)
{
    ui.setupUi(this);
    set_defaults(false);
}

OmDCalDailyQt::~OmDCalDailyQt() = default;

std::ostream& OmDCalDailyQt::dump(std::ostream& os, int indent) const
{
    OmDump d("DailyQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

// Forgets the listed targets, and resets the base class only when all is true. The ririz pointer
// stays, so the form need not be initialised again.
void OmDCalDailyQt::set_defaults(bool all)
{
    if (all) {
        OmWidgetQt::set_defaults(true);
    }
    m_listedTargets.clear();
}

int OmDCalDailyQt::initialise(ZaZorad& ririz)
{
    // Only the address is kept, so the ririz must outlive the form.
    m_ririz = &ririz;
    return OmErrC_ok;
}

// Rebuilds both lists from the targets' present categories, so ticks not yet stored by a final
// read are lost.
int OmDCalDailyQt::update_display()
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    m_listedTargets.clear();
    OM_PROPAGATE(ui.dailyList->start_refill());
    OM_PROPAGATE(ui.dayList->start_refill());
    // Old ticks are dropped between the start of the refill and the adding of rows, so a tick from
    // the previous display cannot survive for a target that no longer has it.
    ui.dailyList->m_ticked.clear();
    ui.dayList->m_ticked.clear();
    const OmCalMgr& cal = m_ririz->calC();
    for (int i = 0; i < cal.get_ntargets(); ++i) {
        const OmDCalTarget* target = cal.get_target_no(i);
        if (target == nullptr) {
            continue;
        }
        const bool daily = applies(*target, OmDInput::C_DailyInput);
        const bool day = applies(*target, OmDInput::C_DayInput);
        const bool tracked = std::find(std::begin(C_TrackerValues), std::end(C_TrackerValues),
                                       target->get_value()) != std::end(C_TrackerValues);
        // A target with value 180 and neither category is still listed, with both boxes empty; one
        // with value 100 and neither category is left out.
        if (!daily && !day && !tracked) {
            continue;
        }
        // The same three-part id goes into both lists, and read_display has to ask for the ticks
        // with the same -1, -1 to find them.
        const OmId id(target->get_id(), -1, -1);
        ui.dailyList->add(id, target->get_name(), daily);
        ui.dayList->add(id, target->get_name(), day);
        m_listedTargets.push_back(target->get_id());
    }
    OM_PROPAGATE(ui.dailyList->complete_refill());
    OM_PROPAGATE(ui.dayList->complete_refill());
    return OmErrC_ok;
}

// Writes nothing unless the read is final, so ticking boxes changes no target while the form is
// open.
int OmDCalDailyQt::read_display(bool final)
{
    if (!final || m_ririz == nullptr) {
        return OmErrC_ok;
    }
    OmCalMgr& cal = m_ririz->cal();
    const OmIdList daily = ui.dailyList->m_ticked;
    const OmIdList day = ui.dayList->m_ticked;
    for (int id : m_listedTargets) {
        // A target may have gone since the list was filled, so each id is looked up again.
        OmDCalTarget* target = cal.get_target_id(id);
        if (target == nullptr) {
            continue;
        }
        // Taken before the edits below, as the comparison at the end of the loop needs the earlier
        // state.
        const std::vector<std::string> categories = target->get_category();
        const bool exclude = target->get_exclude();
        // Both categories are removed first and put back only where ticked, so an unticked box
        // needs no branch of its own. A target in the daily category whose tick moves to the day
        // list loses the first and gains the second.
        target->exclude_category(OmDInput::C_DailyInput);
        target->exclude_category(OmDInput::C_DayInput);
        if (daily.is_marked(id, -1, -1)) {
            target->include_category(OmDInput::C_DailyInput);
        }
        if (day.is_marked(id, -1, -1)) {
            target->include_category(OmDInput::C_DayInput);
        }
        // The category edits do not mark the target themselves; the
        // user's choice must reach the journal and the undo step.
        if (target->get_category() != categories || target->get_exclude() != exclude) {
            target->mark_changed(OM_CHANGELOC, true);
        }
    }
    // Done once after the loop, when all listed targets have their final categories; the missing
    // inputs are filled after that, against the resolved targets.
    OM_PROPAGATE(cal.resolve_targets());
    OM_PROPAGATE(cal.fix_missing_inputs());
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmDCalDailyQt& form)
{
    return form.dump(os, 0);
}
