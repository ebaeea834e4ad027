// The entry editor's actions beyond its pages' own lists: the object spec
// change, removing redundant variables, the dependency trace, a new entry
// to tag this one with, the quick note and the scripts list.
#include "ririzentryqt.h"

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "createentryqt.h"

#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDatabase/qt/schema/omscriptlistqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omdetailsqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

int RirizEntryQt::create_scripts_page()
{
    return fill_scripts_page();
}

int RirizEntryQt::fill_scripts_page()
{
    return scriptForm->update_display();
}

void RirizEntryQt::change_spec_pressed()
{
    const OmObjectSpec* base = m_ririz.get_child_base_spec(m_entry);
    if (base == nullptr) {
        return;
    }
    std::vector<std::string> names = m_ririz.get_derived_specs(*base, false, false);
    std::sort(names.begin(), names.end());
    if (names.size() < 2) {
        OmMessageBoxQt::information("Change Spec", "Cannot change spec - Only one choice.", this);
        return;
    }
    omhandle_error(OmSelectBoxQt::choose("Spec", "Select the new spec", names, this,
                                         [this](const std::string& name) { spec_selected(name); }),
                   2);
}

void RirizEntryQt::spec_selected(const std::string& name)
{
    const OmObjectSpec* spec = name.empty() ? nullptr : m_ririz.get_objectspec_by_name(name);
    if (spec == nullptr) {
        return;
    }
    if (omhandle_error(m_ririz.apply_objectspec_to_db(m_entry, spec->get_id(), true), 2) >= 2 ||
        omhandle_error(m_ririz.update_vars(-1, false), 2) >= 2) {
        return;
    }
    m_modified = true;
    omhandle_error(initialise(), 2);
}

void RirizEntryQt::remove_variables_pressed()
{
    OmMessageBoxQt::question(this, &RirizEntryQt::confirm_remove_variables, "Remove Variables",
                             "Are you sure you want to remove these variables.",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void RirizEntryQt::confirm_remove_variables(std::string option, OmId)
{
    if (option == OmMessageBox::C_Yes) {
        OmDBChecker& checker = m_ririz.edit_checker();
        if (omhandle_error(checker.remove_extra_vars(m_entry.get_id()), 2) < 2) {
            m_entry.mark_changed(OM_CHANGELOC, true);
            checker.force_full_check();
            if (omhandle_error(checker.periodic_check(0, true), 2) < 2) {
                // The fields that still exist come back with the next fill.
                baselineForm->remove_items();
                m_modified = true;
            }
        }
    }
    omhandle_error(update_display(), 2);
}

void RirizEntryQt::dependency_details_pressed()
{
    m_entry.edit_depend().mark_debug();
    m_ririz.force_recalculate(true, true, true, true);
    if (omhandle_error(m_ririz.recalculate_through_edits(), 2) >= 2) {
        return;
    }
    if (!m_ririz.pass_in_parts()) {
        show_dependency_details();
        return;
    }
    // The pass runs in the turns after the click: the details follow it.
    QObject::disconnect(m_detailsWait);
    m_detailsWait = connect(&m_ririz.get_recalcmgr(), &RecalculateMgr::parts_done, this, [this] {
        QObject::disconnect(m_detailsWait);
        show_dependency_details();
    });
}

void RirizEntryQt::show_dependency_details()
{
    omhandle_error(OmDetailsQt::start("Dependency Details", m_entry.get_depend().get_debug(), false,
                                      false, OmSlotQt(), this),
                   2);
}

QWidget* RirizEntryQt::planner_window() const
{
    // The manager's look-up gives back the editor itself when it has no
    // manager (a dialog of its own on the desktop): then the window that
    // opened it is the parent.
    QWidget* window = get_widgetmgr() != nullptr
                          ? OmWindowQt::get_widgetmgr(const_cast<RirizEntryQt*>(this))
                          : parentWidget();
    return dynamic_cast<RirizMainQt*>(window);
}

void RirizEntryQt::add_entry_pressed()
{
    auto* window = dynamic_cast<RirizMainQt*>(planner_window());
    if (window == nullptr) {
        return;
    }
    omhandle_error(CreateEntryQt::create(m_ririz, m_qtData, window->get_display(),
                                         window->get_clipboard(), -1, -1,
                                         OmSlotQt(this, "1new_entry_added()"), this),
                   2);
}

void RirizEntryQt::new_entry_added()
{
    // The new entry's editor made itself the last edited; a cancelled one
    // left -1, and no new entry at all leaves this entry's own id.
    if (m_lastEdited >= 0 && m_lastEdited != m_entry.get_id()) {
        m_entry.add_tag(m_ririz, m_lastEdited);
    }
    if (omhandle_error(fill_tags_page(), 2) >= 2) {
        return;
    }
    tagFilterField->clear();
    addEntryButton->setFocus();
    QApplication::processEvents();
    addEntryButton->setFocus();
}

void RirizEntryQt::quick_note()
{
    if (!has_omapplicationqt()) {
        return;
    }
    auto* window = dynamic_cast<OmDBManagerQt*>(omapplicationqt()->get_window_db(m_ririz));
    if (window != nullptr && window->get_notes_toolbar() != nullptr) {
        window->get_notes_toolbar()->add_note(OmWindowQt::parent_window(this));
    }
}
