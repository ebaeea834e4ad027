// The planner window's side of the background recalculation: the project's
// thread starts once a file has loaded, its results come back through the
// periodic update on this thread, and it stops before the window goes.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/ririz/project/lookahead.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "LibComms/thread/omthread.h"
#include "LibCore/application/omappstatussetter.h"
#include "LibCore/error/omerror.h"

#include <QAbstractButton>
#include <QAction>
#include <QTimer>

const char* const RirizMainQt::C_FullRecalcStatus = "Full Recalculate...";

namespace
{
// The longest turn the window gives to writing the copy for the
// recalculation thread; the rest follows in later turns.
constexpr int C_HandOverSliceMicros = 8000;
} // namespace
const char* const RirizMainQt::C_PlanningOffTip =
    "Automatic planning is off: this project has no look-ahead period.\n"
    "Enter one (for example \"3 months\") in Tools, Preferences, Project to plan the tasks.";

void RirizMainQt::setup_recalc()
{
    m_calcIcon = QIcon(":/images/32/Calculate.png");
    m_calcDoneIcon = QIcon(":/images/32/CalculateDone.png");
    m_calcPendingIcon = QIcon(":/images/32/CalculatePending.png");
    // The button row was made before the state icons were there.
    show_calc_state();
    // Queued: a refresh never runs inside the pass that asked for it.
    connect(&m_ririz.get_recalcmgr(), &RecalculateMgr::refresh_signal, this, &RirizMainQt::refresh,
            Qt::QueuedConnection);
    // An edit in a dialog over the window (a calendar entry) draws nothing
    // here: the button says at once that the plan shown is stale.
    connect(&m_ririz.get_recalcmgr(), &RecalculateMgr::pass_asked, this,
            &RirizMainQt::show_calc_state);
    // A pass in parts (an edit's, the detailed one) or a plan loaded in a
    // turn of its own: the window takes the results in as after any
    // change, in a later turn of the loop (a timer's: a posted event would
    // run before the loop looks at the user's input again).
    m_ririz.set_parts_driven(true);
    // A timer of its own: QTimer::singleShot(0) posts an event, which the
    // loop runs before the timers already due and the user's input, so the
    // update came in the same gap as the turn before it.
    auto* partsEnd = new QTimer(this);
    partsEnd->setObjectName("partsEndTurn");
    partsEnd->setSingleShot(true);
    partsEnd->setInterval(RecalculateMgr::C_TurnGapMs);
    connect(partsEnd, &QTimer::timeout, this, [this] { omhandle_error(on_db_changed(), 2); });
    connect(&m_ririz.get_recalcmgr(), &RecalculateMgr::parts_done, partsEnd,
            [partsEnd] { partsEnd->start(); });
    // An edit made outside an editor (a link, a calendar) asks for a pass
    // at once, but no update of the window may follow it for a while: the
    // pass starts within a second all the same.
    auto* poll = new QTimer(this);
    poll->setObjectName("planRequestPoll");
    connect(poll, &QTimer::timeout, this, [this] {
        // Parts under way end with the pass asked for.
        if (m_ririz.is_loaded() && !is_update_paused() && !m_ririz.pass_in_parts() &&
            m_ririz.get_recalcmgr().pass_requested() && plans_ahead(m_ririz.get_settings())) {
            omhandle_error(on_db_changed(), 2);
        }
    });
    poll->start(1000);
}

void RirizMainQt::start_background()
{
    // Without the thread the same pass runs here between events, so a
    // thread that does not start is no error for the user. Where the two
    // share a processor the window's turns come first: the pass takes what
    // they leave, which is most of it.
    const int r = m_ririz.start_recalc_thread(OmThread::E_PriorityGiveWay);
    if (isomwarn(r)) {
        get_omerror()->clear_last_error();
    }
    m_ririz.get_recalcmgr().set_hand_over_slice(C_HandOverSliceMicros);
    m_ririz.force_recalculate(true, true, false, true);
}

void RirizMainQt::stop_background()
{
    // The pass checks for the stop between its steps; what it had computed
    // is dropped, and the live project never held any of it.
    m_ririz.stop_recalc_thread();
}

void RirizMainQt::set_calc_button(QAbstractButton* button)
{
    m_calcButton = button;
    m_calcTip = button != nullptr ? button->toolTip() : QString();
    show_calc_state();
}

bool RirizMainQt::planning_on() const
{
    return !m_ririz.get_settings().get_lookahead().empty();
}

int RirizMainQt::shown_calc_state() const
{
    const int state = m_ririz.get_recalc_state();
    // The manager keeps a full recalculation due until one starts, and none
    // starts without a look-ahead period; a project without entries ends
    // its pass before it would start one.
    if (state == 1 && (!planning_on() || m_ririz.get_nentries() == 0)) {
        return 0;
    }
    // A copy being written or handed over but not yet taken (the thread
    // waits while an editor is open), or a result not yet loaded: the plan shown is not
    // the one coming, so the button does not say there is nothing to do.
    const RecalculateMgr& mgr = m_ririz.get_recalcmgr();
    if (state == 0 && (m_ririz.pass_in_parts() || mgr.hand_over_in_progress() ||
                       mgr.has_waiting_text() || mgr.has_background())) {
        return 1;
    }
    return state;
}

void RirizMainQt::show_calc_state()
{
    if (m_calcButton.isNull()) {
        return;
    }
    const QIcon* icon = nullptr;
    switch (shown_calc_state()) {
    case 0:
        icon = &m_calcDoneIcon;
        break;
    case 1:
        icon = &m_calcPendingIcon;
        break;
    case 2:
        icon = &m_calcIcon;
        break;
    default:
        return;
    }
    // Before the window has its state icons the button keeps the action's:
    // a button without an icon would show the action's text instead.
    if (icon->isNull()) {
        return;
    }
    m_calcButton->setIcon(*icon);
    // Nothing on the button would say why a new project never gets a plan.
    m_calcButton->setToolTip(planning_on() ? m_calcTip : QString(C_PlanningOffTip));
    if (auto* action = findChild<QAction*>("actionRecalculate")) {
        action->setIcon(*icon);
    }
}

int RirizMainQt::run_full_recalculate()
{
    const OmAppStatusSetter status(C_FullRecalcStatus, true, 0);
    m_ririz.force_recalculate(true, true, true, true);
    if (!m_calcButton.isNull()) {
        m_calcButton->setIcon(m_calcIcon);
    }
    trigger_detail_calculate();
    OM_PROPAGATE(on_db_changed());
    // The periodic update passes over a window in use; this pass the user
    // asked for, so it runs whatever the update decided.
    if (m_ririz.is_loaded() && m_ririz.recalculation_due()) {
        OM_PROPAGATE(m_ririz.recalculate(OmDatabase::E_RecalcAll));
        OM_PROPAGATE(update_calcs());
        // A pass in parts runs in the turns after the key, the full one
        // at its end; the window takes the results in then.
        if (!m_ririz.pass_in_parts()) {
            OM_PROPAGATE(update_display());
        }
    }
    // What the pass left: up to date, or still running in the background.
    show_calc_state();
    return OmErrC_ok;
}

void RirizMainQt::recalculate()
{
    omhandle_error(run_full_recalculate(), 2);
}
