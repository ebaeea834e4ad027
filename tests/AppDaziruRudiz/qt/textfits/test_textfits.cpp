// Every dialog of the program opened at the size its form gives, with a
// 15 px application font (an ordinary 11 pt desktop font): no label, button,
// check box, radio button, group box or tab title may need more room than
// its layout gave it, and no widget may lie outside its window. Dialogs are
// opened the way the program opens them (their start functions, whose modal
// run the widget manager's test mode answers) or built directly where the
// program builds them with plain values.
#include "AppDaziruRudiz/qt/screensfixture.h"
#include "common/omtestutil.h"
#include "common/omtextfits.h"

#include "AppDaziruRudiz/qt/entry/adjustcompleteqt.h"
#include "AppDaziruRudiz/qt/entry/createentryqt.h"
#include "AppDaziruRudiz/qt/entry/itemsearchqt.h"
#include "AppDaziruRudiz/qt/entry/omdpostponeqt.h"
#include "AppDaziruRudiz/qt/entry/omitemsearchconstraints.h"
#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/main/loginqt.h"
#include "AppDaziruRudiz/qt/main/ririzjotqt.h"
#include "AppDaziruRudiz/qt/main/welcomeqt.h"
#include "AppDaziruRudiz/qt/pages/importlistqt.h"
#include "AppDaziruRudiz/qt/pages/importtasksqt.h"
#include "AppDaziruRudiz/qt/pages/omdexporttreeqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/resource/daytypeentryqt.h"
#include "AppDaziruRudiz/qt/resource/daytypeqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalentryqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalqt.h"
#include "AppDaziruRudiz/qt/resource/resourceqt.h"
#include "AppDaziruRudiz/qt/resource/resourcesqt.h"
#include "AppDaziruRudiz/qt/resource/timetypemgrqt.h"
#include "AppDaziruRudiz/qt/resource/timetypeqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerrdetails.h"
#include "LibCore/omgeopoint.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/qt/omdbclipboardqt.h"
#include "LibDatabase/qt/omnoteentryqt.h"
#include "LibDatabase/qt/schema/omglobalscriptqt.h"
#include "LibDatabase/qt/schema/omqueryformqt.h"
#include "LibDatabase/qt/schema/omspeclistqt.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/qt/omcalendarqt.h"
#include "LibDate/qt/omdaterepeatqt.h"
#include "LibDate/qt/omsloteditqt.h"
#include "LibDate/qt/omtimezoneqt.h"
#include "LibGui/qt/dialogs/omaboutboxqt.h"
#include "LibGui/qt/dialogs/omdetailseditqt.h"
#include "LibGui/qt/dialogs/omdetailsqt.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/dialogs/omfeedbackqt.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/omhelpviewerqt.h"
#include "LibGui/qt/dialogs/omlocationqt.h"
#include "LibGui/qt/dialogs/ommessageboxmqt.h"
#include "LibGui/qt/dialogs/omnotifydialogqt.h"
#include "LibGui/qt/dialogs/omnumbereditqt.h"
#include "LibGui/qt/dialogs/omreleasenoteqt.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/omcompleterboxqt.h"
#include "LibGui/qt/widgets/omcompleterqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/ommenulistqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/qt/cal/omcalmainqt.h"
#include "RovOzazo/qt/cal/omdcaltargeteditqt.h"
#include "RovOzazo/qt/cal/omdcaltargetlistqt.h"
#include "RovOzazo/qt/cal/omdcaluserqt.h"
#include "RovOzazo/qt/cal/omdinputeditqt.h"
#include "RovOzazo/qt/cal/omdinputhistoryqt.h"
#include "RovOzazo/qt/cal/omdinputselectqt.h"
#include "RovOzazo/qt/cal/omdmealeditqt.h"
#include "RovOzazo/qt/cal/omdmeallistqt.h"
#include "RovOzazo/qt/cal/omdmealselectqt.h"
#include "RovOzazo/qt/cal/omdservesizeqt.h"
#include "RovOzazo/qt/finance/omdaccounteditqt.h"
#include "RovOzazo/qt/finance/omdbudgeteditqt.h"
#include "RovOzazo/qt/finance/omdfinsearchqt.h"
#include "RovOzazo/qt/finance/omdfinsummaryqt.h"
#include "RovOzazo/qt/finance/omdstatementqt.h"
#include "RovOzazo/qt/finance/omfinancemainqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdpersonlistqt.h"
#include "RovOzazo/qt/prayer/omdprayeremailqt.h"
#include "RovOzazo/qt/prayer/omdprayerlistqt.h"
#include "RovOzazo/qt/prayer/omdprayerscheduleeditqt.h"
#include "RovOzazo/qt/prayer/omdprayershortcuteditqt.h"
#include "RovOzazo/qt/prayer/omdprayershortcutlistqt.h"
#include "RovOzazo/qt/prayer/omdprayertypeeditqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "RovOzazo/ririz/zazorad.h"
#include "common/omtestscreen.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Dialogs whose cut-off texts are known and mended elsewhere; each entry
// goes when its dialog fits.
const std::map<std::string, std::string> C_KnownUnfit = {};

// Each test lists its dialogs as cases. run() opens them one after another and has check() measure
// them, and expect_fits() turns the gathered texts into test results. The font is set for the
// whole application, so it has to be put back afterwards.
class TextFitsTest : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // Kept before the change so that TearDown can restore it; other tests in the same process
        // would otherwise run with the larger font.
        m_font = QApplication::font();
        QFont font = m_font;
        // A size in pixels does not depend on the screen's resolution, so the texts need about the
        // same room on different machines.
        font.setPixelSize(15);
        QApplication::setFont(font);
        // Built over the project, so it follows the base SetUp, which creates it.
        m_clipboard = std::make_unique<OmDBClipboardQt>(*m_project);
    }
    void TearDown() override
    {
        // The order runs backwards through SetUp: open dialogs first, as some use the clipboard,
        // then the clipboard, which was built over the project, then the font, and the project
        // last in the base class.
        guitest::close_dialogs();
        m_clipboard.reset();
        QApplication::setFont(m_font);
        ScreensFixture::TearDown();
    }

    // What the dialog shows cut off, after its layout ran at its own size.
    static std::vector<std::string> check(OmDialogQt& d)
    {
        // Shown as the program shows it: its display filled when it opens.
        if (!d.isVisible()) {
            // This function returns a value, so the fatal ASSERT macros cannot be used in it. A
            // dialog that fails to show is reported and the measuring goes on.
            EXPECT_EQ(d.show_dialog(), OmErrC_ok) << last_error();
        }
        // Sizes mean little before the window is exposed and its layouts have run, hence the wait
        // and the round of events before the first measurement.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, omtest::C_EventWaitMs));
        QApplication::processEvents();
        std::vector<std::string> found = omtest::unfit_texts(d);
        // Every page of a tab widget, as the user would turn to it.
        for (QTabWidget* tabs : d.findChildren<QTabWidget*>()) {
            // A tab widget that is hidden within the dialog is passed over.
            if (!tabs->isVisibleTo(&d)) {
                continue;
            }
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                // The page in front has been measured already, and a disabled one cannot be turned
                // to.
                if (i == current || !tabs->isTabEnabled(i)) {
                    continue;
                }
                tabs->setCurrentIndex(i);
                // The page gets its layout through events after the turn, so they must run before
                // it is measured.
                QApplication::processEvents();
                for (const std::string& line : omtest::unfit_texts(d)) {
                    // Each turn measures the whole dialog again, so a cut-off label outside the
                    // tabs turns up once per page. With three pages it would be found three times
                    // and is kept once.
                    if (std::find(found.begin(), found.end(), line) == found.end()) {
                        found.push_back(line);
                    }
                }
            }
            // The page first shown comes back before the picture is taken and before the next tab
            // widget is searched.
            tabs->setCurrentIndex(current);
        }
        omtest::shoot(d, d.objectName().toUtf8().constData());
        return found;
    }

    // The name is the key of the result and of the list of known texts. Two cases of the same name
    // in one run would overwrite each other, so names must differ.
    struct Case {
        const char* name;
        // Opens the dialog: returns it when built directly, nullptr when
        // its start function ran it (the scripted answer checks it then).
        std::function<OmDialogQt*()> open;
    };

    // Opens each case and gathers what does not fit, by case.
    std::map<std::string, std::vector<std::string>> run(const std::vector<Case>& cases)
    {
        std::map<std::string, std::vector<std::string>> out;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<std::string> found;
            // A dialog can be reached in three ways: through the scripted answer during a modal
            // run, as the pointer the case returns, or as a new window on the screen. The first to
            // reach one sets this flag and the others then do nothing.
            bool checked = false;
            OmWidgetMgrQt::Answer a;
            a.kind = OmWidgetMgrQt::E_ModalDialog;
            // The modal run ends as if the user had pressed Cancel, so measuring an editor does
            // not go on to store what it shows.
            a.result = OmErrC_okCancel;
            // Runs while the dialog is open in its modal run. It writes to locals of this pass of
            // the loop by reference, so it must not stay scripted once the pass is over.
            a.act = [&found, &checked](OmDialogQt& d) {
                if (!checked) {
                    checked = true;
                    found = check(d);
                }
            };
            OmWidgetMgrQt::script(a);
            // The windows that exist before the case opens its dialog, so that one left from
            // elsewhere is not taken for it.
            std::set<QWidget*> before;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                before.insert(w);
            }
            OmDialogQt* built = c.open();
            // A built dialog has not been shown yet; check() shows it.
            if (built != nullptr && !checked) {
                checked = true;
                found = check(*built);
            }
            // A dialog that its start function showed without a modal run.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<OmDialogQt*>(w);
                // Takes a window that is a dialog, is new since the case began and is visible.
                if (!checked && d != nullptr && before.count(w) == 0 && d->isVisible()) {
                    checked = true;
                    found = check(*d);
                }
            }
            // An unused scripted answer must not reach the next case.
            OmWidgetMgrQt::set_test_mode(false);
            OmWidgetMgrQt::set_test_mode(true);
            // Without this a dialog that refused to open would look like one that fits, since its
            // list of texts is empty too.
            EXPECT_TRUE(checked) << c.name << " did not open: " << last_error();
            guitest::close_dialogs();
            // An error left by this case would otherwise appear in the failure message of the
            // next.
            get_omerror()->clear_all();
            // Stored even when empty: expect_fits() needs the entry to notice a known dialog that
            // fits by now.
            out[c.name] = found;
        }
        return out;
    }

    static void expect_fits(const std::map<std::string, std::vector<std::string>>& found)
    {
        for (const auto& [name, lines] : found) {
            // The known list works in both directions. A dialog on it must still have cut-off
            // texts, which are printed without failing the test, and a dialog not on it must have
            // none.
            const auto known = C_KnownUnfit.find(name);
            if (known != C_KnownUnfit.end()) {
                EXPECT_FALSE(lines.empty())
                    << name << " fits now: take it off the list of known cut-off texts";
                for (const std::string& line : lines) {
                    std::printf("known, %s: %s\n", name.c_str(), line.c_str());
                }
                continue;
            }
            // The texts are joined so that a single failure names all that is cut off in the
            // dialog.
            std::string text;
            for (const std::string& line : lines) {
                text += "\n  " + line;
            }
            EXPECT_TRUE(lines.empty()) << name << ":" << text;
        }
    }

    std::unique_ptr<OmDBClipboardQt> m_clipboard;
    QFont m_font;
};

} // namespace

// The window framework's own dialogs and the small boxes every screen uses.
TEST_F(TextFitsTest, FrameworkDialogs)
{
    // The menu, the record and the completer are handed to dialogs by the cases below. They are
    // locals declared ahead of run(), which closes each dialog before it returns, so they outlive
    // the dialogs that use them.
    QMenu menu;
    menu.addAction("Replan the whole project");
    menu.addAction("Export the selected entries");
    // Holds a text for the user and one from the system, so the error box has both kinds to lay
    // out.
    OmErrDetails record;
    record.set_severity(3);
    record.set_details("The project file could not be opened.", OmErrAsp_User);
    record.set_details("open() failed: 2", OmErrAsp_System);
    OmCompleterQt completer;
    // Listing a case opens nothing. The functions are called by run(), one at a time, so a dialog
    // is closed before the next one is built.
    const std::vector<Case> cases = {
        {"about box", [] { return new OmAboutBoxQt(nullptr); }},
        {"details", [] { return new OmDetailsQt("Details", "Some details", true, true, nullptr); }},
        {"details edit",
         [] { return new OmDetailsEditQt("A text", "Type the details here", nullptr); }},
        {"feedback", [] { return new OmFeedbackQt(nullptr); }},
        {"file select",
         [] { return new OmFileSelectQt(true, "Save As", "", "plan.omp", "", false, nullptr); }},
        {"error", [&record] { return new OmErrorQt(record, 3, nullptr); }},
        {"location", [] { return new OmLocationQt(OmGeoPoint(51.5, -0.12, 0), nullptr); }},
        {"number edit", [] { return new OmNumberEditQt("Hours", "Hours per day", 8, nullptr); }},
        {"release note", [] { return new OmReleaseNoteQt(nullptr); }},
        {"select box",
         [] {
             // One choice is longer than the others, to try the width of the list.
             return new OmSelectBoxQt("Choose", "Choose a resource",
                                      {"Ann", "Bob", "A resource with a long name"}, true, nullptr);
         }},
        {"settings", [] { return new OmSettingsQt(nullptr); }},
        {"notification settings", [] { return new OmNotifyDialogQt(nullptr); }},
        {"manual", [] { return new OmHelpViewerQt(nullptr); }},
        {"menu list", [&menu] { return new OmMenuListQt(menu, nullptr); }},
        {"date and time",
         [] { return new OmDateTimeSelectQt(local(2027, 3, 15, 10, 30, 0), true, nullptr); }},
        {"completer box",
         [&completer] { return new OmCompleterBoxQt("Resource", "ann", completer, "", nullptr); }},
        {"note entry",
         [] { return new OmNoteEntryQt("A note", "Type a note for the project", nullptr); }},
    };
    expect_fits(run(cases));
}

// The date screens and the database's schema screens.
TEST_F(TextFitsTest, DateAndSchemaDialogs)
{
    // The repeat and the query are captured by reference and must live until run() has finished;
    // the date is captured by value.
    OmDateRepeat repeat;
    OmQuery query;
    const OmDate now = local(2027, 3, 15, 10, 30, 0);
    const std::vector<Case> cases = {
        {"repeat",
         [&repeat, now] { return new OmDateRepeatQt(repeat, nullptr, now, true, nullptr); }},
        {"slot edit",
         [now] {
             // A slot of one hour, 10:30 to 11:30, with a duration of 3600 seconds to match.
             return new OmSlotEditQt(OmDateSlot(now, now + OmDuration(3600)), OmDuration(3600),
                                     OmId(), nullptr);
         }},
        {"time zone", [now] { return new OmTimezoneQt(-1, -1, now, nullptr); }},
        {"query form", [&query] { return new OmQueryFormQt(query, nullptr); }},
        {"spec list", [this] { return new OmSpecListQt(*m_project, nullptr); }},
        {"global script", [] { return new OmGlobalScriptQt(nullptr); }},
    };
    expect_fits(run(cases));
}

// The planner's dialogs.
TEST_F(TextFitsTest, PlannerDialogs)
{
    RirizQtData& data = RirizQtData::instance();
    Zizev& p = *m_project;
    // An empty day type, used by the last case. It is declared here so that it outlives the slice
    // dialog.
    DayType day;
    OmDBNote* note = nullptr;
    const std::vector<Case> cases = {
        {"entry editor",
         [this, &data] {
             // The fixture's own task, so the editor opens on an entry that is in the project,
             // with its summary filled in.
             return new RirizEntryQt(*m_project, *m_task, 0, data, *m_display, nullptr);
         }},
        {"item search",
         [this, &data] {
             return new ItemSearchQt(*m_project, data, *m_display, OmItemSearchConstraints(),
                                     nullptr);
         }},
        {"create entry",
         [this, &data] {
             return new CreateEntryQt(*m_project, data, *m_display, *m_clipboard,
                                      CreateEntryQt::E_Create, 'T', nullptr);
         }},
        {"plan",
         [this] {
             return new PlanQt(*m_project, {m_task->get_id()}, m_ann->get_id(),
                               local(2027, 3, 15, 10, 30, 0), nullptr);
         }},
        {"postpone", [this] { return new OmDPostponeQt(*m_project, m_task, OmIdList(), nullptr); }},
        {"adjust complete", [this] { return new AdjustCompleteQt(*m_project, *m_task, nullptr); }},
        {"welcome", [&p] { return new WelcomeQt(p, nullptr); }},
        {"login", [this] { return new LoginQt(*m_project, m_ann->get_id(), nullptr); }},
        {"quick note",
         [this, &data, &note] {
             // The note is added when this case runs, so the dialogs opened before it see a
             // project without it. add_note() returns an error code and not the note, which is why
             // the note is then fetched as the last one: with one note the index is 1 - 1 = 0.
             EXPECT_EQ(m_project->add_note("Call the printer"), OmErrC_ok);
             note = m_project->get_note_no(m_project->get_nnotes() - 1);
             return new RirizJotQt(*m_project, data, *m_display, *m_clipboard, *note, nullptr);
         }},
        {"export tree",
         [&p] { return new OmDExportTreeQt(p, "plan.html", 2, OmIdList(), nullptr); }},
        {"timesheet", [&p, &data] { return new TimesheetQt(p, data, nullptr); }},
        {"import list", [this] { return new ImportListQt(*m_project, *m_display, nullptr); }},
        {"resource", [this] { return new ResourceQt(*m_project, *m_ann, nullptr); }},
        {"resources", [&p] { return new ResourcesQt(p, nullptr); }},
        {"time types", [&p] { return new TimeTypeMgrQt(p, nullptr); }},
        {"resource calendar",
         [this] { return new ResourceCalQt(*m_project, m_ann->get_id(), nullptr); }},
        {"calendar entry",
         [this] {
             return new ResourceCalEntryQt(*m_project, m_ann->edit_calendar(), -1, nullptr);
         }},
        {"day type",
         [this] { return new DayTypeQt(*m_project, m_ann->edit_calendar(), OmId(), nullptr); }},
        {"time type",
         [&p] {
             // The start function runs the dialog itself and the scripted answer measures it
             // there. The null pointer returned afterwards tells run() that there is no dialog
             // left to measure.
             TimeTypeQt::start_edit(p, -1, nullptr);
             return static_cast<OmDialogQt*>(nullptr);
         }},
        {"new resource",
         [&p] {
             // No resource is passed, unlike the "resource" case above, which opens ann. The
             // dialog is cancelled by the scripted answer.
             ResourceQt::start_edit(p, nullptr, nullptr);
             return static_cast<OmDialogQt*>(nullptr);
         }},
        {"day type slice", [&p, &day] { return new DayTypeEntryQt(p, day, -1, nullptr); }},
    };
    expect_fits(run(cases));
}

// The ririz modules: the calorie, finance and prayer screens and the entries.
TEST_F(TextFitsTest, ModuleDialogs)
{
    ZaZorad& z = *m_ririz;
    // The schedule and the list of ids are captured by reference, so they are declared before the
    // cases and last until the dialogs have closed.
    OmDPrayerSchedule schedule;
    std::vector<int> email;
    // Shared by the cases whose dialog is opened by a start function: each calls its function and
    // returns this null pointer, and run() relies on the scripted answer or looks for a new
    // window.
    const auto none = [] { return static_cast<OmDialogQt*>(nullptr); };
    const std::vector<Case> cases = {
        {"calorie user details",
         [&z, none] {
             OmDCalUserQt::start(z, nullptr);
             return none();
         }},
        {"calorie targets",
         [&z, none] {
             OmDCalTargetListQt::start(z, nullptr);
             return none();
         }},
        {"calorie target",
         [&z, none] {
             OmDCalTargetEditQt::start_edit(z, -1, nullptr);
             return none();
         }},
        {"meals",
         [&z, none] {
             OmDMealListQt::start(z, nullptr);
             return none();
         }},
        {"meal",
         [&z, none] {
             OmDMealEditQt::start_edit(z, -1, nullptr);
             return none();
         }},
        {"meal select",
         [&z] { return new OmDMealSelectQt(z, true, true, true, true, false, nullptr); }},
        {"input select",
         [&z] { return new OmDInputSelectQt(z, true, false, false, "", "", nullptr, nullptr); }},
        {"serving size", [] { return new OmDServeSizeQt(100, "Apple", 0, 1, nullptr); }},
        {"account",
         [&z, none] {
             // The empty slot means that nothing is called back when the dialog ends.
             OmDAccountEditQt::create_account(z, OmSlotQt(), nullptr);
             return none();
         }},
        {"budget",
         [&z, none] {
             OmDBudgetEditQt::create_budget(z, OmSlotQt(), nullptr);
             return none();
         }},
        {"people", [&z] { return new OmDPersonListQt(z, false, -1, "", "", "", nullptr); }},
        {"prayer list", [&z] { return new OmDPrayerListQt(z, {}, false, nullptr); }},
        {"prayer list, review", [&z] { return new OmDPrayerListQt(z, {}, true, nullptr); }},
        {"prayer shortcuts", [&z] { return new OmDPrayerShortcutListQt(z, "", nullptr); }},
        {"prayer type",
         [&z, none] {
             OmDPrayerTypeEditQt::start(z, -1, true, nullptr);
             return none();
         }},
        {"prayer schedule",
         [&schedule] {
             return new OmDPrayerScheduleEditQt(schedule, local(2027, 3, 15, 10, 30, 0), nullptr);
         }},
        {"prayer email",
         [&z, &email] {
             // The list of ids is empty, so the dialog shows its heading texts with nobody chosen.
             return new OmDPrayerEmailQt(z, "Prayer requests", "Please pray for", email, nullptr);
         }},
        {"journal entry",
         [&z, none] {
             OmDEntryEditQt::start_journal(z, -1, -1, false, OmSlotQt(), nullptr);
             return none();
         }},
        {"person entry",
         [&z, none] {
             OmDEntryEditQt::start_person(z, -1, "Sam Carter", "", false, OmSlotQt(), nullptr);
             return none();
         }},
        {"group entry",
         [&z, none] {
             // A variable and not a plain -1, in contrast to the other entry cases.
             int id = -1;
             OmDEntryEditQt::start_group(z, id, false, OmSlotQt(), nullptr);
             return none();
         }},
        {"prayer entry",
         [&z, none] {
             OmDEntryEditQt::start_prayer(z, -1, -1, -1, false, OmSlotQt(), nullptr);
             return none();
         }},
        {"income entry",
         [&z, none] {
             OmDEntryEditQt::start_transaction(z, -1, "I", -1, false, nullptr, OmSlotQt(), nullptr);
             return none();
         }},
        {"food",
         [&z, none] {
             // Differs from the exercise case below in the fourth argument alone; both are run
             // because the same dialog serves the two.
             OmDInputEditQt::start_edit(z, -1, true, true, false, false, false, nullptr, "",
                                        nullptr);
             return none();
         }},
        {"exercise",
         [&z, none] {
             OmDInputEditQt::start_edit(z, -1, true, false, false, false, false, nullptr, "",
                                        nullptr);
             return none();
         }},
        {"prayer shortcut",
         [&z, none] {
             OmDPrayerShortcutEditQt::start(z, -1, "", nullptr);
             return none();
         }},
        {"event entry",
         [&z, none] {
             OmDEntryEditQt::start_event(z, -1, -1, false, OmSlotQt(), nullptr);
             return none();
         }},
    };
    expect_fits(run(cases));
}

// Dialogs that open on an empty project or book as they are: the searches,
// summaries and histories with nothing to list yet, and
// the task import.
// The person's dates as the fields show them, in full with the day's name
// and in the long form of the new user's desktop ("Wed 29-Sep-2027
// 23:59:59"): the whole date in sight beside the field's button.
TEST_F(TextFitsTest, APersonsDatesShowWhole)
{
    // A full copy of the locale, which the whole program shares; it is put back at the end so that
    // later tests see their usual date format.
    const OmLocale saved = *omlocale();
    omlocale()->set_day_format(3);
    // Checks that index 3 still is the format the expected texts are written in, so that a changed
    // order of the options fails here and not in a puzzling way further down.
    ASSERT_EQ(OmLocale::get_options()[3].m_optionLabel, "dd-mmm-yyyy");
    // Month and day count from zero in this constructor: month 1, day 0 is 1 February, and month
    // 8, day 28 below is 29 September.
    m_ann->set_startdate(OmDate(2027, 1, 0, 15, 5, 47, 0, OmDate::C_DefaultTime));
    m_ann->set_enddate(OmDate(2027, 8, 28, 23, 59, 59, 0, OmDate::C_DefaultTime));
    {
        // The inner block ends the editor's life before the locale is put back, so it is never
        // open under two formats.
        ResourceQt editor(*m_project, *m_ann, nullptr);
        // Shown first, so that the fields are filled when their texts are compared. check() then
        // finds the dialog visible and does not show it a second time.
        ASSERT_EQ(editor.show_dialog(), OmErrC_ok) << last_error();
        // The texts are compared before the fit is judged: an empty or shortened date would fit
        // without proving anything.
        EXPECT_EQ(editor.startField->get_text(), "Mon 01-Feb-2027 15:05:47");
        EXPECT_EQ(editor.endField->get_text(), "Wed 29-Sep-2027 23:59:59");
        EXPECT_EQ(check(editor), std::vector<std::string>{});
    }
    *omlocale() = saved;
}

TEST_F(TextFitsTest, DialogsOverEmptyData)
{
    // The book has just been created by the fixture and holds no transactions or food, so these
    // dialogs are measured with empty lists.
    ZaZorad& z = *m_ririz;
    const std::vector<Case> cases = {
        {"finance search", [&z] { return new OmDFinSearchQt(z, "", -1, nullptr); }},
        {"finance summary", [&z] { return new OmDFinSummaryQt(z, -1, nullptr); }},
        {"food history", [&z] { return new OmDInputHistory(z, -1, nullptr); }},
        {"task import", [this] { return new ImportTasksQt(*m_project, *m_display, 0, nullptr); }},
    };
    expect_fits(run(cases));
}

// The statement of an account the user just made, and the calendar window
// at its form's size.
TEST_F(TextFitsTest, StatementAndCalendarWindow)
{
    ZaZorad& z = *m_ririz;
    OmDAccount* account = nullptr;
    // create_account() fills the pointer. The name is then set between edit_object() and
    // commit_object(), which bracket a change to an object of the book.
    ASSERT_EQ(z.fin().create_account(account), OmErrC_ok) << last_error();
    ASSERT_EQ(z.edit_object(account->get_id(), true, -1), OmErrC_ok) << last_error();
    account->set_name("Cheque");
    ASSERT_EQ(z.commit_object(account->get_id(), "Add"), OmErrC_ok) << last_error();
    // The case keeps the id and not the pointer, as the statement dialog asks for an id.
    const int id = account->get_id();
    expect_fits(run({{"statement", [&z, id] { return new OmDStatementQt(z, id, nullptr); }}}));

    // This window is measured directly, without run(). It is shown and exposed first, then filled,
    // and the events are processed so that the layout has settled on the filled display.
    OmCalendarQt window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    ASSERT_EQ(window.get_calendar_mgr().update_display(), OmErrC_ok) << last_error();
    QApplication::processEvents();
    std::map<std::string, std::vector<std::string>> found;
    // Put into a map of one entry so that the same rules apply as for the dialogs, the known list
    // included.
    found["calendar window"] = omtest::unfit_texts(window);
    omtest::shoot(window, "calendar_window");
    expect_fits(found);
}

// The layouts the forms name hold what their forms say.
TEST_F(TextFitsTest, NamedLayoutsHoldTheirWidgets)
{
    AdjustCompleteQt adjust(*m_project, *m_task, nullptr);
    // Layouts are found by object name, so a layout that lost its name gives a null pointer; the
    // check below stops the test before it is used.
    auto* grid = adjust.findChild<QGridLayout*>("formLayout");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget()->objectName(), "timeSpentField");

    // Three buttons get a text and the fourth an empty one, yet the layout must hold all four.
    OmMessageBoxMQt page(OmIdList(), "", "Save the changes?", "", "Save", "Discard", "Cancel", "",
                         QIcon(), nullptr);
    auto* buttons = page.findChild<QVBoxLayout*>("buttonLayout");
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->count(), 4);
    for (int i = 0; i < 4; ++i) {
        // Positions count from 0 and the names from 1, so the item at position 0 must be button1
        // and the one at position 3 button4.
        EXPECT_EQ(buttons->itemAt(i)->widget()->objectName(), QString("button%1").arg(i + 1));
    }
}

// The module windows at their forms' sizes, as the load sequence leaves them.
TEST_F(TextFitsTest, ModuleWindows)
{
    // Saving by timer is turned off both in the stored setting and on the open book, so no save
    // starts while the windows are measured.
    omparam()->set_system_value(OmDBManager::C_AutoSave, "0");
    m_ririz->set_autosave(false);
    // The food table is taken from the test data. The call wants a directory, so the file name is
    // cut from the path, and it is made before the calorie window opens.
    OmCalMgr::get_altdb()->set_resources_dir(
        QFileInfo(omtest::data_path("cal/nuttab/NUTTABFood.txt")).path().toStdString());
    const auto open = [](OmDBManagerQt* w) {
        // The lambda takes ownership of the window passed in and destroys it on return, so the two
        // windows are never open together.
        std::unique_ptr<OmDBManagerQt> window(w);
        // Called directly in place of a real load, with the book already open from the fixture.
        // The window must report the load as complete before its display is filled.
        w->db_loaded("");
        EXPECT_TRUE(w->is_load_complete()) << last_error();
        // Both timers stop before events are processed, so that no periodic work changes the
        // window between filling and measuring it.
        w->periodic_timer().stop();
        w->frequent_timer().stop();
        EXPECT_EQ(w->update_display(), OmErrC_ok) << last_error();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, omtest::C_EventWaitMs));
        QApplication::processEvents();
        std::vector<std::string> found = omtest::unfit_texts(*w);
        omtest::shoot(*w, w->objectName().toUtf8().constData());
        w->hide();
        return found;
    };
    std::map<std::string, std::vector<std::string>> found;
    found["finance window"] = open(new OmFinanceMainQt(*m_ririz, ".zz", nullptr));
    found["calorie window"] = open(new OmCalMainQt(*m_ririz, ".omd", nullptr));
    // The food table may still be loading after the calorie window has gone. The test waits for
    // that and then ends the load, so that none of it runs on into the fixture's teardown.
    EXPECT_TRUE(omtest::wait_until([] { return !OmCalMgr::get_altdb()->is_loading(); }));
    OmCalMgr::end_altdb_load();
    expect_fits(found);
}
