// The set-up openers of the calorie window and its preferences dialog.
#include "omcalmainqt.h"
#include "omcalmainqtimpl.h"
#include "omdcaldailyqt.h"
#include "omdcalfastqt.h"
#include "omdcalsettingsqt.h"
#include "omdcaltargetlistqt.h"
#include "omdmeallistqt.h"
#include "omdtrackerqt.h"
#include "omdweightgoalqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/qt/omdbsettingsformqt.h"
#include "LibDate/qt/omlocaleqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omwidgetcontainerqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/zazorad.h"

#include <string>

namespace
{

// The food file named when the preferences dialog last opened.
std::string& last_external()
{
    // A static local keeps the path between the opening of the dialog, where preferences_selected
    // stores it, and its closing, where settings_changed compares it.
    static std::string path;
    return path;
}

// Runs an embedded set-up form as a dialog of its own.
template <class F> int run_form(ZaZorad& ririz, QWidget* parent, const char* title)
{
    // F must be constructible from a parent widget and offer initialise(ZaZorad&). Initialising
    // comes before the container starts, because a form such as the daily one shows nothing until
    // it has its ririz.
    auto* page = new F(parent);
    OM_PROPAGATE(page->initialise(ririz));
    return OmWidgetContainerQt::start(title, page, false, false, false);
}

} // namespace

void OmCalMainQt::clear_filter()
{
    // The filter field is null until the toolbar has been created, and then there is nothing to
    // clear.
    if (impl->m_filterEdit != nullptr) {
        impl->m_filterEdit->setText("");
    }
}

void OmCalMainQt::on_actionTargets_triggered()
{
    clear_filter();
    omhandle_error(OmDCalTargetListQt::start(m_ririz, this), 2);
    // Runs whatever the dialog returned, so the window also redraws after an error.
    do_update_display();
}

void OmCalMainQt::on_actionMeals_triggered()
{
    clear_filter();
    OmDMealListQt::start(m_ririz, this);
    do_update_display();
}

void OmCalMainQt::show_tracker()
{
    omhandle_error(run_form<OmDTrackerQt>(m_ririz, this, "Tracker"), 2);
}

void OmCalMainQt::show_daily()
{
    omhandle_error(run_form<OmDCalDailyQt>(m_ririz, this, "Daily Record"), 2);
}

void OmCalMainQt::show_fasting()
{
    // The window is told of changed data only when the form returned less than 2.
    if (omhandle_error(run_form<OmDCalFastQt>(m_ririz, this, "Fasting"), 2) < 2) {
        omhandle_error(on_db_changed(), 2);
    }
}

void OmCalMainQt::show_goal()
{
    if (omhandle_error(run_form<OmDWeightGoalQt>(m_ririz, this, "Weight Goal"), 2) < 2) {
        // The goal written back on OK becomes an undoable step of its own.
        omhandle_error(m_ririz.complete_operation("Weight Goal"), 2);
        // Comes after the operation is completed, so what on_db_changed refreshes already includes
        // the finished step.
        omhandle_error(on_db_changed(), 2);
    }
}

void OmCalMainQt::preferences_selected()
{
    // Must be read before the dialog can edit the parameter; otherwise settings_changed would
    // compare the new path with itself and never load the file.
    last_external() = omparam()->get_system_value(OmCalMgr::C_ParamExtDB);
    auto* dialog = new OmSettingsQt(this);
    omhandle_error(
        dialog->add_form(new OmDCalSettingsQt(m_ririz, this), ":/LibGui/images/32/Home.png"), 2);
    omhandle_error(dialog->add_form(new OmLocaleQt(dialog), ":/LibGui/images/32/Clock.png"), 2);
    // The second call is skipped if the first fails. Either failure abandons the dialog before it
    // has started, so it is deleted here instead of waiting for the window to go.
    if (omhandle_error(dialog->add_notify(edit_notify()), 2) > 1 ||
        omhandle_error(OmDBSettingsFormQt::add_settings(*dialog, m_ririz, *this, true), 2) > 1) {
        dialog->deleteLater();
        return;
    }
    omhandle_error(dialog->set_help("cal_settings.html"), 2);
    dialog->add_param(OmCalMgr::C_ParamEditTransferredFood,
                      "Edit foods when brought from food database", OmFormItemQt::E_Bool);
    dialog->add_param(OmCalMgr::C_ParamWebSearch, "Default URL for web search.",
                      OmFormItemQt::E_Text);
    dialog->add_param(OmCalMgr::C_ParamExtDB, "External Database (CSV file) instead of NUTTAB",
                      OmFormItemQt::E_Path);
    dialog->add_param(OmCalMgr::C_ParamDetails, "Show details after one off food/exercise",
                      OmFormItemQt::E_Bool);
    // The slot takes no result, so it runs after Cancel as well as after OK and has to find out
    // for itself what changed.
    connect(dialog, &OmDialogQt::finished_closing, this, &OmCalMainQt::settings_changed);
    omhandle_error(dialog->start(1), 2);
}

// Reads the food file only if its path is set and differs from the one noted at opening. Going
// from a.csv to b.csv loads b.csv; clearing the field or leaving a.csv loads nothing, and in both
// cases on_db_changed still runs.
void OmCalMainQt::settings_changed()
{
    const std::string path = omparam()->get_system_value(OmCalMgr::C_ParamExtDB);
    if (!path.empty() && path != last_external()) {
        // Noted before the read, so the same path does not count as a change again even if reading
        // it fails.
        last_external() = path;
        if (omhandle_error(OmCalMgr::get_altdb()->read_nuttab(m_ririz, path), 2) > 1) {
            return;
        }
    }
    omhandle_error(on_db_changed(), 2);
}
