// The periodic update of a database window, its timers and its
// notifications.
#include "omdbmanagerqt.h"
#include "omnotestoolbarqt.h"

#include "LibCore/application/omappstatussetter.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/engine/omdbcheckitem.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omlockable.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/framework/ompageintroqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "schema/omscripteditqt.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
constexpr int C_MaxCheckNotifications = 100;
constexpr double C_SystemPriority = 300.0;
constexpr double C_NotePriority = 199.0;
// The places of the findings' and the notes' items among those a whole pass
// offers: before every object's (whose places a window may give from its
// own range on), so that a partial pass can give either part anew.
constexpr std::uint64_t C_FindingOrders = 1;
constexpr std::uint64_t C_NoteOrders = C_FindingOrders + C_MaxCheckNotifications;
constexpr std::uint64_t C_NoteOrdersEnd = std::uint64_t(1) << 32;
// The time an autosave's slice of the text may take in one turn, in ms.
constexpr double C_AutosaveSlice = 15.0;

// The items of the findings the list shows, and of the notes.
std::vector<OmNotifyItem> finding_items(const OmDBChecker& checker)
{
    std::vector<OmNotifyItem> items;
    const int findings = std::min(checker.get_nitems(), C_MaxCheckNotifications);
    for (int i = 0; i < findings; ++i) {
        const OmDBCheckItem* item = checker.get_item_by_index(i);
        if (item != nullptr) {
            items.emplace_back(item->get_short_message(), OmId(item->get_id(), -1, -1),
                               OmDBManager::C_NotifySystem, C_SystemPriority, OmDate());
            items.back().set_order(C_FindingOrders + static_cast<std::uint64_t>(i));
        }
    }
    return items;
}

std::vector<OmNotifyItem> note_items(const OmDatabase& db)
{
    std::vector<OmNotifyItem> items;
    for (int i = 0; i < db.get_nnotes(); ++i) {
        const OmDBNote* note = db.get_note_no(i);
        if (note != nullptr) {
            items.emplace_back("Note: " + note->get_note_line(),
                               OmId(-OmDBManager::C_NotifyNotes, i, -1), OmDBManager::C_NotifyNotes,
                               C_NotePriority, OmDate());
            items.back().set_order(C_NoteOrders + static_cast<std::uint64_t>(i));
        }
    }
    return items;
}

std::vector<const OmNotifyItem*> pointers(const std::vector<OmNotifyItem>& items)
{
    std::vector<const OmNotifyItem*> out;
    for (const OmNotifyItem& item : items) {
        out.push_back(&item);
    }
    return out;
}

// Clears a flag on every way out of the pass.
class FlagGuard
{
public:
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
    ~FlagGuard() { m_flag = false; }

private:
    bool& m_flag;
};
} // namespace

void OmDBManagerQt::pause_periodic_update(bool pause)
{
    m_periodicPaused = pause;
    OmDBManager::pause_periodic_update(pause);
}

int OmDBManagerQt::do_periodic_update()
{
    // While an undo's rebuild is read, the project shown is about to go: the
    // update follows once the project read is in its place.
    if (m_periodicPaused || m_inPeriodicUpdate || m_db.rebuild_under_way()) {
        return OmErrC_ok;
    }
    FlagGuard guard(m_inPeriodicUpdate);
    if (!m_db.is_loaded()) {
        return OmErrC_ok;
    }
    const OmDate now = OmDateUtils::now();
    const bool overdue = m_lastPeriodicUpdate.is_blank() ||
                         (now - m_lastPeriodicUpdate).get_as_seconds() > C_MaxRecalcWait;
    const bool idle = user_idle();
    if (idle) {
        m_uiPause = false;
    } else if (m_uiPause) {
        return OmErrC_ok;
    }
    // No lock held anywhere: nothing of this database is in an editor.
    if (OmLockable::held_locks() > 0 && m_db.object_edited() && !overdue) {
        return OmErrC_ok;
    }
    if (isMinimized() && !overdue) {
        return OmErrC_ok;
    }
    OmAppStatusSetter status("Recalculating...", true, 1000000);

    const int pending = omusererror_handle(true);
    if (isomerr(pending)) {
        OmWindowQt::on_error(pending);
    } else if (pending == OmErrC_okHandled) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_db.pull_all(!m_db.needs_save()));
    const int state = m_db.sync_state();
    const bool cloud_data = state == 2 || state == 3;
    OmDatabase::E_RecalcLevel level = OmDatabase::E_RecalcChanges;
    if (!cloud_data) {
        if ((idle && !m_detailTimer.isActive()) || m_detailRequested) {
            m_detailTimer.start(m_detailPeriod);
            m_detailRequested = false;
            level = OmDatabase::E_RecalcAll;
        }
    } else if (idle && !m_detailTimer.isActive()) {
        m_detailRequested = true;
    }
    OM_PROPAGATE(m_db.recalculate(level));
    OM_PROPAGATE(update_calcs());
    NotifyInputs inputs;
    m_notifyWhole = false;
    const bool known = m_notifyKnown && notify_inputs(inputs);
    if (known && inputs == m_notifyInputs) {
        // Nothing the notifications come from has moved since the last
        // pass: the same ones, without a look at every object.
        m_notify.repeat_pass();
    } else if (known && refresh_notifications(inputs)) {
        m_notifyKnown = notify_inputs(m_notifyInputs);
    } else {
        m_notifyKnown = false;
        m_notifyWhole = true;
        m_notify.reset();
        OM_PROPAGATE(add_notifications());
        m_notifyKnown = notify_inputs(m_notifyInputs);
    }
    if (idle) {
        OM_PROPAGATE(start_autosave(level == OmDatabase::E_RecalcAll));
    }
    OM_PROPAGATE(update_display());
    OmPageIntroQt::set_database(&m_db);
    emit push_state_changed();
    m_lastPeriodicUpdate = OmDateUtils::now();
    m_updateDue = false;
    if (cloud_data) {
        QTimer::singleShot(1000, this, &OmDBManagerQt::periodic_timer_expired);
    } else if (m_periodicPeriod > 0) {
        m_periodicTimer.start(m_periodicPeriod);
    }
    return OmErrC_ok;
}

bool OmDBManagerQt::NotifyInputs::operator==(const NotifyInputs& other) const
{
    return display == other.display && stamps == other.stamps && locks == other.locks &&
           notices == other.notices && checker == other.checker && notes == other.notes &&
           same_sources(other);
}

bool OmDBManagerQt::NotifyInputs::same_sources(const NotifyInputs& other) const
{
    return structure == other.structure && scripts == other.scripts && list == other.list &&
           specErrors == other.specErrors && queryErrors == other.queryErrors;
}

long OmDBManagerQt::shown_findings() const
{
    // The findings the list shows, by what it shows of them: a load that
    // takes the same findings from a copy changes none.
    const OmDBChecker& checker = m_db.get_checker();
    std::size_t key = static_cast<std::size_t>(checker.get_nitems());
    const int shown = std::min(checker.get_nitems(), C_MaxCheckNotifications);
    for (int i = 0; i < shown; ++i) {
        if (const OmDBCheckItem* item = checker.get_item_by_index(i)) {
            key = key * 1000003u + std::hash<std::string>()(item->get_short_message());
            key = key * 1000003u + static_cast<std::size_t>(item->get_id());
        }
    }
    return static_cast<long>(key);
}

bool OmDBManagerQt::refresh_notifications(const NotifyInputs& now)
{
    // A window that lists its objects' own notifications, and a change of
    // the tree (the objects' places) or of anything else the list shows
    // takes a whole pass.
    if (now.notices < 0 || m_notifyInputs.notices < 0 || !now.same_sources(m_notifyInputs)) {
        return false;
    }
    // The findings follow the objects changed since the checker last looked.
    if (isomwarn(m_db.edit_checker().periodic_check(1, true))) {
        return false;
    }
    // The objects' part first: it may refuse, before anything changed, and
    // the whole pass then finds every change.
    m_notify.begin_partial();
    if (!refresh_notify(m_notify, m_notifyInputs.notices)) {
        return false;
    }
    if (shown_findings() != m_notifyInputs.checker) {
        const std::vector<OmNotifyItem> findings = finding_items(m_db.get_checker());
        m_notify.refresh_range(C_FindingOrders, C_NoteOrders, pointers(findings));
    }
    if (now.notes != m_notifyInputs.notes) {
        const std::vector<OmNotifyItem> notes = note_items(m_db);
        m_notify.refresh_range(C_NoteOrders, C_NoteOrdersEnd, pointers(notes));
    }
    return true;
}

bool OmDBManagerQt::notify_inputs(NotifyInputs& out) const
{
    // A pending validation runs with the next pass; a list that waits for
    // a time may deliver later what it holds back now.
    if (m_validateSpecs || m_validateQueries || !m_notify.timeless() ||
        OmLockable::held_locks() > 0) {
        return false;
    }
    out.display = m_db.get_display_stamp();
    if (out.display < 0) {
        return false;
    }
    // This database's own stamps: the autosave after the notifications
    // draws a stamp of the process's, and changes nothing they show.
    out.stamps = m_db.get_last_db_update();
    out.structure = m_db.get_last_structure_change();
    out.locks = OmLockable::lock_events();
    out.checker = shown_findings();
    out.scripts = OmDBScript::get_errors_generation();
    out.list = m_notify.get_generation();
    out.specErrors = m_specErrors;
    out.queryErrors = m_queryErrors;
    out.notices = get_notices_stamp();
    // The notes' lines, which their notifications show.
    std::size_t notes = static_cast<std::size_t>(m_db.get_nnotes());
    for (int i = 0; i < m_db.get_nnotes(); ++i) {
        if (const OmDBNote* note = m_db.get_note_no(i)) {
            notes = notes * 1000003u + std::hash<std::string>()(note->get_note_line());
        }
    }
    out.notes = notes;
    return true;
}

int OmDBManagerQt::add_notifications()
{
    OmDBChecker& checker = m_db.edit_checker();
    OM_PROPAGATE(checker.periodic_check(1, true));
    for (const OmNotifyItem& item : finding_items(checker)) {
        m_notify.add(item);
    }
    for (const OmNotifyItem& item : note_items(m_db)) {
        m_notify.add(item);
    }
    OM_PROPAGATE(generate_notify(m_notify));
    if (m_validateSpecs) {
        OM_PROPAGATE(validate_specs());
    }
    if (m_validateQueries) {
        OM_PROPAGATE(validate_queries());
    }
    const OmId parse_error(C_SpecParseError, -1, -1);
    if (m_specErrors) {
        m_notify.add(OmNotifyItem("Object spec errors", parse_error, C_NotifySystem,
                                  C_SystemPriority, OmDate()));
    }
    if (m_queryErrors) {
        m_notify.add(
            OmNotifyItem("Query errors", parse_error, C_NotifySystem, C_SystemPriority, OmDate()));
    }
    int object_id = -1;
    int spec_id = -1;
    const OmDBScript* script = m_db.get_error_script(nullptr, object_id, spec_id);
    if (script != nullptr) {
        m_notify.add(OmNotifyItem(
            "Script errors in " + script->get_name() + ":" +
                std::to_string(script->get_error_line()) + ": " + script->get_error_text(),
            OmId(C_ScriptError, -1, -1), C_NotifySystem, C_SystemPriority, OmDate()));
    }
    return OmErrC_ok;
}

bool OmDBManagerQt::autosave_waits() const
{
    return !m_autosaveFailed.is_blank() &&
           (OmDateUtils::now() - m_autosaveFailed).get_as_seconds() < C_AutosaveRetry;
}

int OmDBManagerQt::start_autosave(bool detailed)
{
    if (!m_db.is_loaded() || !m_db.get_autosave() || !m_db.needs_save() || m_db.save_under_way()) {
        return OmErrC_ok;
    }
    if (autosave_waits()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_db.begin_save(!detailed, false, detailed));
    if (m_db.save_under_way()) {
        QTimer::singleShot(0, this, &OmDBManagerQt::autosave_step);
    }
    return OmErrC_ok;
}

void OmDBManagerQt::autosave_step()
{
    try {
        bool done = false;
        const int r = m_db.save_step(C_AutosaveSlice, done);
        if (!done) {
            // A millisecond between the steps lets the loop sleep while the
            // worker writes the file, rather than spin.
            QTimer::singleShot(1, this, &OmDBManagerQt::autosave_step);
        } else if (r == OmErrC_ok) {
            m_autosaveFailed = OmDate(OmDate::E_InitBlank);
            show_save_note();
        } else if (isomwarn(r)) {
            m_autosaveFailed = OmDateUtils::now();
        }
        handle_save_error(r);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        handle_save_error(omerrorvalue());
    }
}

void OmDBManagerQt::periodic_timer_expired()
{
    m_updateDue = true;
}

void OmDBManagerQt::interact_timer_expired()
{
    m_updateDue = true;
    if (m_periodicPeriod > 0) {
        m_periodicTimer.start(m_periodicPeriod);
    }
}

void OmDBManagerQt::frequent_timer_expired()
{
    try {
        const bool completed = m_db.recalc_complete();
        const bool waiting = m_db.has_ext_data();
        if (completed || m_updateDue || waiting) {
            const int r = do_periodic_update();
            if (isomwarn(r)) {
                // A failed pass is not retried at once: the next one comes
                // with the next period, so a lasting fault shows once a
                // period, not every second, and a passing one heals itself.
                m_updateDue = false;
                if (m_periodicPeriod > 0) {
                    m_periodicTimer.start(m_periodicPeriod);
                }
            }
            omhandle_error(r, 2);
        }
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
    // The poll always goes on: timed recalculation, notifications and
    // autosave must not end for the session after one failed pass.
    if (m_periodicPeriod > 0) {
        m_frequentTimer.start(1000);
    }
}

void OmDBManagerQt::app_state_changed(Qt::ApplicationState state)
{
    try {
        switch (state) {
        case Qt::ApplicationActive:
            m_interactTimer.start(C_UserInteractionTimeout * 1000);
            pause_periodic_update(false);
            break;
        case Qt::ApplicationHidden:
        case Qt::ApplicationInactive: {
            // A failed autosave is not tried again at every switch to
            // another program (to free room, say) before the wait is over.
            int saved = OmErrC_ok;
            if (!autosave_waits()) {
                try {
                    saved = do_autosave(false);
                } catch (const OmErrDetails&) {
                    saved = omerrorvalue();
                }
                m_autosaveFailed =
                    isomwarn(saved) ? OmDateUtils::now() : OmDate(OmDate::E_InitBlank);
            }
            if (handle_save_error(saved, 3) <= 2) {
                pause_periodic_update(false);
            }
            break;
        }
        case Qt::ApplicationSuspended:
            pause_periodic_update(true);
            if (m_db.is_loaded() && m_db.needs_save() &&
                handle_save_error(m_db.save(false, false, false), 3) > 2) {
                return;
            }
            if (m_db.is_loaded()) {
                omhandle_error(m_db.clean_intermediate(false, true), 3);
            }
            break;
        }
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        handle_save_error(omerrorvalue(), 3);
    }
}

int OmDBManagerQt::on_db_changed()
{
    if (m_db.is_loaded()) {
        OM_PROPAGATE(do_periodic_update());
        return OmErrC_ok;
    }
    m_notify.reset();
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

int OmDBManagerQt::update_display()
{
    OM_PROPAGATE(m_notify.update());
    return OmErrC_ok;
}

int OmDBManagerQt::update_all_display()
{
    OM_PROPAGATE(on_db_changed());
    return OmErrC_ok;
}

void OmDBManagerQt::do_update()
{
    omhandle_error(on_db_changed(), 2);
}

void OmDBManagerQt::object_specs_applied()
{
    omhandle_error(do_periodic_update(), 2);
}

// --- Notifications ------------------------------------------------------------

int OmDBManagerQt::initialise_notify(OmTreeWidgetQt* tree, const string& trayIcon,
                                     const string& schemeIcon)
{
    OM_PROPAGATE(m_notify.initialise(tree, this, trayIcon));
    connect(&m_notify, &OmNotifyListQt::select_list, this, &OmDBManagerQt::notify_selected);
    connect(&m_notify, &OmNotifyListQt::activate_item, this, &OmDBManagerQt::notify_triggered);
    connect(&m_notify, &OmNotifyListQt::context_required, this, &OmDBManagerQt::notify_context);
    m_notify.add_scheme(new OmNotifyScheme(C_NotifySystem, "Database error",
                                           OmNotifyScheme::C_Prompt, schemeIcon, true,
                                           OmColour(100, 50, 50, 100)));
    m_notify.add_scheme(new OmNotifyScheme(C_NotifyNotes, "Notes", OmNotifyScheme::C_Badge,
                                           schemeIcon, true, OmColour(0, 100, 0, 100)));
    return OmErrC_ok;
}

int OmDBManagerQt::initialise_notify(OmNotifyBarQt& bar, const string& trayIcon,
                                     const string& schemeIcon)
{
    OM_PROPAGATE(initialise_notify(bar.get_tree(), trayIcon, schemeIcon));
    connect(&m_notify, &OmNotifyListQt::updated, &bar, &OmNotifyBarQt::update_display);
    return OmErrC_ok;
}

void OmDBManagerQt::notify_selected(OmIdList selected)
{
    try {
        OmIdList ids;
        bool script_error = false;
        for (int i = 0; i < selected.size(); ++i) {
            const OmId& id = selected[i];
            if (id.m_id == C_DBCheckFailed || id.m_id == C_SpecParseError) {
                continue;
            }
            if (id.m_id == C_ScriptError) {
                script_error = true;
                continue;
            }
            ids.add(id);
        }
        if (!script_error && m_notesToolbar != nullptr) {
            // A note's notification carries the note's place in the list.
            for (int i = 0; i < ids.size(); ++i) {
                if (ids[i].m_id == -C_NotifyNotes) {
                    omhandle_error(m_notesToolbar->go_note(ids[i].m_seq), 2);
                }
            }
        }
        if (script_error) {
            int object_id = -1;
            int spec_id = -1;
            if (m_db.get_error_script(nullptr, object_id, spec_id) != nullptr) {
                if (object_id >= 0) {
                    ids.add(OmId(object_id, -1, -1));
                } else if (spec_id >= 0) {
                    omhandle_error(open_schema(spec_id), 2);
                }
            }
        }
        omhandle_error(select_notify(ids), 2);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

void OmDBManagerQt::notify_triggered(OmId id)
{
    try {
        if (id.m_id == C_SpecParseError) {
            omhandle_error(start_speclist(), 2);
            return;
        }
        if (id.m_id == C_ScriptError) {
            int object_id = -1;
            int spec_id = -1;
            OmDBScript* script = m_db.get_error_script(nullptr, object_id, spec_id);
            if (script == nullptr) {
                return;
            }
            if (object_id < 0 && spec_id >= 0) {
                m_validateSpecs = true;
                m_validateQueries = true;
                omhandle_error(open_schema(spec_id), 2);
            } else if (object_id >= 0) {
                OmIdList ids;
                ids.add(OmId(object_id, -1, -1));
                OmDBObject* object = m_db.get_object_by_id(object_id);
                if (omhandle_error(select_notify(ids), 2) < 2 && object != nullptr) {
                    // The failing script opens for mending.
                    auto* editor = new OmScriptEditQt(m_db, *object, script, true, this);
                    omhandle_error(OmWidgetMgrQt::exec_dialog(*editor), 2);
                }
            }
            return;
        }
        if (id.m_id == -C_NotifyNotes) {
            if (m_notesToolbar != nullptr) {
                omhandle_error(m_notesToolbar->go_note(id.m_seq), 2);
            }
            return;
        }
        omhandle_error(activate_notify(id.m_id), 2);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

void OmDBManagerQt::notify_context(QPoint point, OmId id)
{
    omhandle_error(context_notify(point, id), 2);
}
