// The planner window's selection slots for the other views, and the
// commands that schedule work: postpone, start a session, plan time and
// move a plan down.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "ririzdialogsqt.h"

#include <QTabWidget>

int RirizMainQt::dispatch_param(const string& action, const RirizActionParam& param)
{
    QAction* form = action_for(action);
    m_lastResult =
        form != nullptr ? start_action(form, true, &param) : run_named(action, true, &param);
    omhandle_error(m_lastResult, 2);
    return m_lastResult;
}

void RirizMainQt::cleanup_selected()
{
    // Only the tree's selection stands for whole entries; the other views
    // keep their occurrences.
    if (m_mainTab->currentWidget() != m_treeTab) {
        return;
    }
    // Each entry once: a command run twice on one entry would meet it gone
    // or changed the second time.
    OmIdList whole;
    for (int i = 0; i < m_selected.size(); ++i) {
        const OmId id(m_selected[i].m_id, -1, -1);
        if (whole.index_of(id) < 0) {
            whole.add(id);
        }
    }
    m_selected = whole;
}

void RirizMainQt::do_recalc()
{
    // Called when a calendar or working week was changed: planned again at
    // once, as after an edit of an entry.
    m_ririz.force_recalculate(true, true, false, true);
    omhandle_error(on_db_changed(), 2);
}

int RirizMainQt::speed_test(bool redisplay, bool recalculate, bool full)
{
    auto pass = [this](int times, bool avail, bool recalc) {
        for (int i = 0; i < times; ++i) {
            if (recalc) {
                m_ririz.force_recalculate(avail, true, true, true);
            }
            const int r = on_db_changed();
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
        }
        return static_cast<int>(OmErrC_ok);
    };
    if (redisplay) {
        OM_PROPAGATE(pass(50, false, false));
    }
    if (recalculate) {
        OM_PROPAGATE(pass(10, false, true));
    }
    if (full) {
        OM_PROPAGATE(pass(1, true, true));
    }
    return OmErrC_ok;
}

void RirizMainQt::selected_ids(const OmIdList& ids)
{
    OmDate none;
    none.set_blank();
    selected_ids_date(ids, none);
}

void RirizMainQt::selected_id(const OmId& id)
{
    OmIdList ids;
    if (id.m_id >= 0) {
        ids.add(id);
    }
    selected_ids(ids);
    // The focus page keeps its own details.
    if (m_mainTab->currentWidget() == m_focusTab) {
        handle_selection(true, false);
    }
}

void RirizMainQt::do_search()
{
    dispatch(C_ActFind);
}

void RirizMainQt::postpone_selected()
{
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    if (omhandle_error(RirizDialogsQt::postpone(*this, m_selected), 2) < 2) {
        omhandle_error(on_db_changed(), 2);
        omhandle_error(update_display(), 2);
    }
}

void RirizMainQt::start_session_selected()
{
    if (m_selected.size() == 0) {
        return;
    }
    selected_id(m_selected[0]);
    dispatch(C_ActStartSession);
}

void RirizMainQt::fill_plan_down_parameters(RirizActionParam& param)
{
    // Last selected first: a block moved down never jumps one that is to
    // follow it.
    fill_parameters(param);
    OmIdList reversed;
    for (int i = m_selected.size() - 1; i >= 0; --i) {
        reversed.add(OmId(m_selected[i].m_id, m_selected[i].m_seq, -1));
    }
    param.m_selectedId = reversed;
}

void RirizMainQt::move_plan_down_selected()
{
    RirizActionParam param;
    fill_plan_down_parameters(param);
    dispatch_param(C_ActMovePlanDown, param);
}

void RirizMainQt::do_plan()
{
    bool slot = false;
    for (int i = 0; i < m_selected.size(); ++i) {
        const OmId& id = m_selected[i];
        if (m_ririz.get_entry_id(id.m_id) != nullptr && id.m_seq > 0 &&
            RirizEntry::get_type_seq(id.m_seq) == 'p') {
            slot = true;
        }
    }
    if (!slot) {
        confirm_plan(OmMessageBox::C_Yes);
        return;
    }
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    confirm_plan(OmMessageBoxQt::question("Clear Plans",
                                          "Do you want to clear out the existing plans?",
                                          OmMessageBox::C_Yes, OmMessageBox::C_No, this));
}

void RirizMainQt::confirm_plan(string answer)
{
    RirizActionParam param;
    fill_parameters(param);
    param.m_clear = answer == OmMessageBox::C_Yes;
    dispatch_param(C_ActPlan, param);
}
