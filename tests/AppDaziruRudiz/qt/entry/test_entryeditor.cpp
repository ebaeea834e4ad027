// The entry editor: its tabs by entry type, OK as one "Edit Entry" step,
// Cancel leaving the project exactly as it was (also after the discard
// question, which only a change brings), created entries deleted by Cancel,
// the pages' edits, a merge that survives Cancel, and part codes that do not
// name a plan or session.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entrytitled.h"

#include "AppDaziruRudiz/qt/entry/itemsearchqt.h"
#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibDate/qt/omsloteditqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omdetailseditqt.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "RovOzazo/qt/omdentrysequenceqt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <ctime>

namespace
{

using entrydlgtest::EntryDlgFixture;

class EntryEditorTest : public EntryDlgFixture
{
protected:
    int edit(const RirizEntry* entry, int seq = -1, bool created = false)
    {
        return RirizEntryQt::start_edit(*m_project, RirizQtData::instance(), *m_display,
                                        entry->get_id(), seq, created,
                                        OmSlotQt(&m_recorder, "1finished(int)"), nullptr);
    }
    bool finished()
    {
        return wait_until([this] { return !m_recorder.m_results.empty(); });
    }
    // A line field of the details page, by its variable's tag.
    static QLineEdit* field(RirizEntryQt& ed, const char* tag)
    {
        OmFormItemQt* item = ed.get_details()->ui.variableForm->get_item_by_tag(tag);
        return item != nullptr ? qobject_cast<QLineEdit*>(item->get_widget()) : nullptr;
    }
    // The sample's first task, wherever the sample put it.
    RirizEntry* first_task() const { return entry_titled(*m_project, ProjectSample::C_FirstTask); }
};

TEST_F(EntryEditorTest, TabsFollowTheEntryType)
{
    struct Case {
        char type;
        int tabs;
    };
    for (const Case c : {Case{'T', 8}, Case{'A', 8}, Case{'J', 4}, Case{'P', 4}, Case{'O', 4}}) {
        SCOPED_TRACE(c.type);
        RirizEntry* e = add_entry(nullptr, c.type, "Item");
        int count = -1;
        answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            count = ed.tabWidget->count();
            EXPECT_EQ(ed.tabWidget->indexOf(ed.propertiesTab), count - 1);
            if (c.type == 'T') {
                shoot(ed, "entry_editor_task");
                ed.tabWidget->setCurrentWidget(ed.propertiesTab);
                shoot(ed, "entry_editor_task_properties");
                ed.tabWidget->setCurrentWidget(ed.spentTab);
                shoot(ed, "entry_editor_task_spent");
                ed.tabWidget->setCurrentWidget(ed.dependTab);
                shoot(ed, "entry_editor_task_depend");
                ed.tabWidget->setCurrentWidget(ed.tagsTab);
                shoot(ed, "entry_editor_task_tags");
            }
        });
        EXPECT_EQ(edit(e), OmErrC_okCancel);
        EXPECT_EQ(count, c.tabs);
        EXPECT_FALSE(e->is_edited());
    }
}

TEST_F(EntryEditorTest, TitleNamesTypeSummaryAndId)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Write report");
    std::string title;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel,
                                [&](RirizEntryQt& ed) { title = ed.windowTitle().toStdString(); });
    edit(task);
    EXPECT_EQ(title, "Task: Write report, ID " + std::to_string(task->get_id()));
}

// The title field completes from the project's titles, each once in the
// order of the entries, the spaces around them left out. The project's own
// object has a Title too, a system value only entries know: it reads as its
// reference "$<Title>", which is no title and is not offered.
TEST_F(EntryEditorTest, TitleCompletesFromTheProjectsTitles)
{
    for (const char* title : {"Paint wall", "Paint door", " Gym ", "Sand door ", "Paint door"}) {
        add_entry(nullptr, 'T', title);
    }
    // Read back as a user opens it: each entry's variables follow its fields.
    const std::string file = m_project->get_filename();
    ASSERT_EQ(m_project->save(true, false, false), OmErrC_ok) << last_error();
    ASSERT_EQ(m_project->unload(), OmErrC_ok);
    ASSERT_EQ(m_project->load(file, false, "", false, false, true), OmErrC_ok) << last_error();
    ASSERT_EQ(m_project->get_var_value("Title", false), "$<Title>");
    const RirizEntry* task = m_project->get_entry_index(m_project->get_nentries() - 1);
    struct Case {
        const char* typed;
        std::vector<std::string> offered;
    };
    const Case cases[] = {{"door", {"Paint door", "Sand door"}}, {"$<", {}}, {"Title", {}}};
    for (const Case& c : cases) {
        std::vector<std::string> offered;
        answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            auto* form = ed.get_details()->findChild<OmFormQt*>("variableForm");
            ASSERT_NE(form, nullptr);
            OmFormItemQt* item = form->get_item_by_tag("Title");
            auto* field =
                item != nullptr ? qobject_cast<OmLineEditQt*>(item->get_widget()) : nullptr;
            ASSERT_NE(field, nullptr);
            QApplication::setActiveWindow(&ed);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, c.typed);
            QCompleter* completer = field->get_completer();
            if (!completer->popup()->isVisible()) {
                return;
            }
            for (int row = 0; completer->setCurrentRow(row); ++row) {
                offered.push_back(completer->currentCompletion().toStdString());
            }
            QTest::keyClick(completer->popup(), Qt::Key_Escape);
        });
        // The typed title is a change: Cancel asks, and goes.
        answer_message(OmMessageBox::C_Yes);
        edit(task);
        ASSERT_TRUE(finished());
        m_recorder.m_results.clear();
        EXPECT_EQ(offered, c.offered) << c.typed;
    }
}

// The properties page shows the entry's whole dump once the user opens it.
TEST_F(EntryEditorTest, PropertiesPageShowsTheEntryWhenOpened)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Survey the garden");
    std::string before;
    std::string shown;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        before = ed.debugField->toPlainText().toStdString();
        QTabBar* tabs = ed.tabWidget->tabBar();
        const int at = ed.tabWidget->indexOf(ed.propertiesTab);
        ASSERT_GE(at, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(at).center());
        ASSERT_EQ(ed.tabWidget->currentWidget(), ed.propertiesTab);
        shown = ed.debugField->toPlainText().toStdString();
    });
    edit(task);
    EXPECT_EQ(before, "") << "laid out before the page was opened";
    EXPECT_NE(shown.find("Survey the garden"), std::string::npos) << shown;
}

TEST_F(EntryEditorTest, OkCommitsOneEditEntryStep)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    m_project->complete_operation("Add");
    const std::string before = project_text();
    answer_dialog<RirizEntryQt>(OmErrC_ok, [&](RirizEntryQt& ed) {
        ed.get_entry().set_summary("Alpha two");
        ed.entry_modified();
        ed.reportCheckBox->setChecked(true);
        EXPECT_TRUE(ed.is_modified());
    });
    EXPECT_EQ(edit(task), OmErrC_ok);
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    EXPECT_FALSE(task->is_edited());
    EXPECT_EQ(task->get_summary(), "Alpha two");
    EXPECT_TRUE(task->get_props().get_report());
    EXPECT_EQ(m_project->get_undo_operation(), "Edit Entry");
    EXPECT_NE(project_text(), before);
}

// The resources as written, each with its calendar.
std::string resources_in(const std::string& text)
{
    std::string out;
    for (std::size_t at = text.find("{Resource\n"); at != std::string::npos;
         at = text.find("{Resource\n", at + 1)) {
        out += text.substr(at, text.find("!d+CT!", at) - at);
    }
    return out;
}

// Undo of an edit gives back the resources as written before it: the
// Default resource made with a new project keeps its calendar.
TEST_F(EntryEditorTest, UndoOfAnEditKeepsTheResourcesCalendars)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    ASSERT_EQ(m_project->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_error();
    m_project->complete_operation("Add");
    const std::string before = resources_in(project_text());
    ASSERT_NE(before.find("!U+Name!Default"), std::string::npos);
    ASSERT_NE(before.find("!defaultCreated!1"), std::string::npos);
    answer_dialog<RirizEntryQt>(OmErrC_ok, [&](RirizEntryQt& ed) {
        ed.get_entry().set_summary("Alpha two");
        ed.entry_modified();
    });
    EXPECT_EQ(edit(task), OmErrC_ok);
    ASSERT_TRUE(finished());
    ASSERT_EQ(m_project->get_undo_operation(), "Edit Entry");
    ASSERT_EQ(m_project->undo(), OmErrC_ok) << last_error();
    EXPECT_EQ(resources_in(project_text()), before);
}

// A dependency name picked in its list and the edit button clicked: the
// text editor opens on it, and its answer takes the old name's place at the
// end of the list; a cancelled edit only moves the name to the end, and an
// editor closed without an answer changes nothing, also for the names added
// after it.
TEST_F(EntryEditorTest, ANamedDependencyIsEditedThroughItsButton)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    task->edit_depend().add_title("Setup");
    task->edit_depend().add_title("Review");
    m_project->complete_operation("Add");
    const auto titles = [](const RirizEntry& e) {
        std::vector<std::string> out;
        for (int i = 0; i < e.get_depend().get_ntitles(); ++i) {
            out.push_back(e.get_depend().get_title_no(i));
        }
        return out;
    };
    const auto rows = [](OmTreeWidgetQt& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            out.push_back(list.topLevelItem(i)->text(0).toStdString());
        }
        return out;
    };
    std::string opened;
    answer_dialog<RirizEntryQt>(OmErrC_ok, [&](RirizEntryQt& ed) {
        ed.tabWidget->setCurrentWidget(ed.dependTab);
        auto* editName = ed.findChild<QPushButton*>("nameEditButton");
        ASSERT_NE(editName, nullptr);
        EXPECT_TRUE(editName->isVisible());
        OmTreeWidgetQt& list = *ed.nameDependList;
        ASSERT_EQ(rows(list), (std::vector<std::string>{"Setup", "Review"}));
        // Nothing picked: nothing to edit.
        QTest::mouseClick(editName, Qt::LeftButton);
        EXPECT_EQ(rows(list), (std::vector<std::string>{"Setup", "Review"}));
        const auto pick_first = [&list] {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                              list.visualItemRect(list.topLevelItem(0)).center());
        };
        pick_first();
        QTest::mouseClick(editName, Qt::LeftButton);
        EXPECT_EQ(rows(list), (std::vector<std::string>{"Review", "Set up"}));
        pick_first();
        QTest::mouseClick(editName, Qt::LeftButton);
        EXPECT_EQ(rows(list), (std::vector<std::string>{"Set up", "Review"}));
        // An editor closed without an answer leaves the name where it was,
        // and a name added next is only added.
        pick_first();
        QTest::mouseClick(editName, Qt::LeftButton);
        EXPECT_EQ(rows(list), (std::vector<std::string>{"Set up", "Review"}));
        QTest::mouseClick(ed.findChild<QPushButton*>("addDependNameButton"), Qt::LeftButton);
        EXPECT_EQ(rows(list), (std::vector<std::string>{"Set up", "Review", "Testing"}));
        shoot(ed, "entry_editor_depend_name_edit");
    });
    answer_dialog<OmDetailsEditQt>(OmErrC_ok, [&](OmDetailsEditQt& d) {
        opened = d.detailsField->toPlainText().toStdString();
        d.detailsField->setPlainText("Set up");
    });
    answer_dialog<OmDetailsEditQt>(OmErrC_okCancel, [](OmDetailsEditQt& d) {
        d.detailsField->setPlainText("Thrown away");
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            if (b->isVisible() && b->text() == "Cancel") {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no Cancel";
    });
    answer_dialog<OmDetailsEditQt>(OmErrC_okCancel, [](OmDetailsEditQt& d) { d.close(); });
    answer_dialog<OmDetailsEditQt>(OmErrC_ok, [](OmDetailsEditQt& d) {
        QTest::keyClicks(d.detailsField, "Testing");
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            if (b->isVisible() && b->text() == "Ok") {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no Ok";
    });
    edit(task);
    ASSERT_TRUE(finished());
    EXPECT_EQ(opened, "Setup") << "the editor opens on the picked name";
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    EXPECT_EQ(titles(*task), (std::vector<std::string>{"Set up", "Review", "Testing"}));
}

TEST_F(EntryEditorTest, CancelLeavesTheProjectAsItWas)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    RirizEntry* other = add_entry(nullptr, 'P', "Bob");
    m_project->complete_operation("Add");
    const std::string before = project_text();
    // Unchanged: no question. Changed: the discard question, answered Yes.
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [](RirizEntryQt&) {});
    EXPECT_EQ(edit(task), OmErrC_okCancel);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(project_text(), before);

    m_recorder.m_results.clear();
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        ed.get_entry().set_summary("Changed");
        ed.entry_modified();
        ed.bookmarkCheckBox->setChecked(true);
        ed.preventOthersCheckbox->setChecked(true);
        ed.add_depend("Setup");
        ed.urlField->setPlainText("http://example.org");
        ed.tagAddList->m_selected.clear();
        ed.tagAddList->m_selected.add(other->get_id(), -1, -1);
        ed.add_tag(0);
    });
    answer_message(OmMessageBox::C_Yes);
    edit(task);
    ASSERT_TRUE(finished());
    EXPECT_EQ(messages().back(), "Are you sure you want to discard your changes?");
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_okCancel});
    EXPECT_FALSE(task->is_edited());
    EXPECT_EQ(project_text(), before);
}

// Tags go into the entry at once, but a tag change alone is no change for
// Cancel: it asks nothing and drops the tags with the rest of the edit.
// The editor as a user meets it: opened, drawn, its title field focused,
// then Cancel clicked. Leaving a field that was not changed is no change, so
// only a typed change makes Cancel ask; each open shows the entry's values,
// also for an entry made in this session (the sample) and one read back.
TEST_F(EntryEditorTest, CancelAsksOnlyAfterAChange)
{
    ASSERT_EQ(ProjectSample::fill(*m_project), OmErrC_ok) << last_error();
    struct Case {
        const char* note;
        // Done in the drawn editor before Cancel is clicked.
        std::function<void(RirizEntryQt&, QLineEdit&)> act;
        bool asks;
    };
    const Case cases[] = {
        {"untouched", [](RirizEntryQt&, QLineEdit&) {}, false},
        // A number field shows its value in its own format ("0.0"), which
        // leaving it writes back: no change.
        {"clicked through the fields",
         [](RirizEntryQt& ed, QLineEdit& title) {
             for (const char* tag : {"Duration", "Priority", "Due_Date", "Complete"}) {
                 SCOPED_TRACE(tag);
                 QLineEdit* f = field(ed, tag);
                 ASSERT_NE(f, nullptr);
                 QTest::mouseClick(f, Qt::LeftButton);
                 QTest::mouseClick(&title, Qt::LeftButton);
             }
         },
         false},
        {"title typed", [](RirizEntryQt&, QLineEdit& title) { QTest::keyClicks(&title, "!"); },
         true},
        {"priority typed",
         [](RirizEntryQt& ed, QLineEdit& title) {
             QLineEdit* priority = field(ed, "Priority");
             ASSERT_NE(priority, nullptr);
             QTest::mouseClick(priority, Qt::LeftButton);
             QTest::keyClicks(priority, "7");
             QTest::mouseClick(&title, Qt::LeftButton);
         },
         true},
    };
    for (const bool readBack : {false, true}) {
        SCOPED_TRACE(readBack ? "read back" : "made now");
        if (readBack) {
            ASSERT_EQ(m_project->save(true, true, false), OmErrC_ok) << last_error();
            const std::string file = m_project->get_filename();
            ASSERT_EQ(m_project->unload(), OmErrC_ok) << last_error();
            ASSERT_EQ(m_project->load(file, false, "", true, false, false), OmErrC_ok)
                << last_error();
        }
        RirizEntry* sample = first_task();
        ASSERT_NE(sample, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.note);
            const std::string before = project_text();
            const std::size_t asked = messages().size();
            std::string shown;
            std::string duration;
            answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
                QLineEdit* title = field(ed, "Title");
                ASSERT_NE(title, nullptr);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
                ASSERT_TRUE(wait_until([&] { return title->hasFocus(); }));
                shown = title->text().toStdString();
                duration = field(ed, "Duration")->text().toStdString();
                c.act(ed, *title);
                if (c.asks) {
                    answer_message(OmMessageBox::C_Yes);
                }
                QTest::mouseClick(ed.buttonBox->get_cancel(), Qt::LeftButton);
                EXPECT_TRUE(wait_until([&] { return ed.is_closing(); }));
            });
            edit(sample);
            EXPECT_EQ(shown, ProjectSample::C_FirstTask);
            EXPECT_EQ(duration, "01:00");
            EXPECT_EQ(messages().size() > asked, c.asks);
            if (c.asks && messages().size() > asked) {
                EXPECT_EQ(messages().back(), "Are you sure you want to discard your changes?");
            }
            EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
            EXPECT_FALSE(sample->is_edited());
            EXPECT_EQ(sample->get_summary(), ProjectSample::C_FirstTask);
            EXPECT_EQ(project_text(), before);
        }
    }
}

// A date typed key by key does not read until it is whole: nothing is said
// while it is typed, and the whole date goes into the entry. A date left
// half typed is told once, in the user's words, when the field is left; OK
// pressed while it is still being typed tells it and keeps the editor open.
TEST_F(EntryEditorTest, ADateIsToldOnlyOnceItIsLeftHalfTyped)
{
    // A task of a spec, as the program makes them: its system values are
    // fields of the page.
    ASSERT_EQ(ProjectSample::fill(*m_project), OmErrC_ok) << last_error();
    RirizEntry* task = first_task();
    ASSERT_NE(task, nullptr);
    OmErrorQt::clear_reports();
    std::vector<std::size_t> told;
    std::string due;
    bool stays = false;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
        QLineEdit* title = field(ed, "Title");
        QLineEdit* date = field(ed, "Due_Date");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(date, nullptr);
        const auto type_into = [&](const char* text) {
            QTest::mouseClick(date, Qt::LeftButton);
            date->selectAll();
            QTest::keyClicks(date, text);
            told.push_back(OmErrorQt::reports().size());
        };
        type_into("29-Dec-2026 17:00");
        QTest::mouseClick(title, Qt::LeftButton);
        told.push_back(OmErrorQt::reports().size());
        due = task->get_due().get_due_orig().to_string("%Y-%m-%d %H:%M");
        type_into("31-Fe");
        QTest::mouseClick(title, Qt::LeftButton);
        told.push_back(OmErrorQt::reports().size());
        // OK by its key while the date is still being typed.
        type_into("31-Fe");
        QTest::keyClick(date, Qt::Key_Return, Qt::ControlModifier);
        told.push_back(OmErrorQt::reports().size());
        stays = !ed.is_closing();
        // Cancel asks (the date was changed), and goes.
        answer_message(OmMessageBox::C_Yes);
        QTest::mouseClick(ed.buttonBox->get_cancel(), Qt::LeftButton);
        EXPECT_TRUE(wait_until([&] { return ed.is_closing(); }));
    });
    edit(task);
    EXPECT_EQ(due, "2026-12-29 17:00");
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 0, 0, 1, 1, 2}));
    EXPECT_TRUE(stays);
    for (const std::string& report : OmErrorQt::reports()) {
        EXPECT_EQ(report.find("Internal program error"), std::string::npos) << report;
        EXPECT_NE(report.find("31-Fe"), std::string::npos) << report;
    }
    EXPECT_FALSE(task->is_edited());
    EXPECT_TRUE(task->get_due().get_due_orig().is_blank()) << "Cancel took the date back";
}

// A date typed over a whole date field that reads as another day than the
// field held, and does not name that day (a time, a bare number), is not
// taken until the user has seen the date it reads as: the question comes
// when the field is left, or at OK. No keeps the date, and nothing was
// changed; Yes takes it. A date that names its day, or a click on the hour
// and a new hour, is taken without a question. In UTC and in Berlin, with
// the clock on both days the clocks change there; the oracle is the C
// library's reading of the stored instant.
TEST_F(EntryEditorTest, ADateReadAsAnotherDayIsTakenOnlyOnceTheUserSawIt)
{
    ASSERT_EQ(ProjectSample::fill(*m_project), OmErrC_ok) << last_error();
    RirizEntry* task = entry_titled(*m_project, ProjectSample::C_DueTask);
    RirizEntry* meeting = entry_titled(*m_project, ProjectSample::C_Appointment);
    ASSERT_NE(task, nullptr);
    ASSERT_NE(meeting, nullptr);
    const auto wall = [](const OmDate& date) {
        const std::time_t t = static_cast<std::time_t>(date.get_time_t());
        std::tm tm{};
        localtime_r(&t, &tm);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
        return std::string(text);
    };
    enum Way { E_Whole, E_Hour };
    struct Case {
        const char* note;
        RirizEntry* entry;
        const char* tag;
        Way way;
        const char* keys;
        bool ok_key;        // Ctrl+Return instead of leaving the field
        const char* answer; // to the question; none when none is asked
        bool today;         // the date kept is today at the text's time
        const char* time;   // the time of day kept
        // The keys name the day after the one held ("30 Mar 2027 09:00"),
        // which is the day kept.
        bool names_day = false;
    };
    const Case cases[] = {
        {"a time over the whole due, No", task, "Due_Date", E_Whole, "17", false,
         OmMessageBox::C_No, false, "10:00:00"},
        {"a time over the whole due, Yes", task, "Due_Date", E_Whole, "17", false,
         OmMessageBox::C_Yes, true, "23:59:59"},
        {"a time over the whole due, OK by its key, Yes", task, "Due_Date", E_Whole, "17:30", true,
         OmMessageBox::C_Yes, true, "17:30:00"},
        {"the hour clicked and typed", task, "Due_Date", E_Hour, "17", false, nullptr, false,
         "17:00:00"},
        {"a time over a meeting's whole start, No", meeting, "Start_Time", E_Whole, "14", false,
         OmMessageBox::C_No, false, "10:00:00"},
        {"a date that names its day over the whole due", task, "Due_Date", E_Whole, nullptr, false,
         nullptr, false, "09:00:00", true},
    };
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        const omdatetest::TzScope tz(zone);
        for (const int month : {3, 10}) {
            const int day = month == 3 ? 28 : 31;
            freeze(local(2027, month, day, 12, 0, 0).get_time_t());
            // Held: the next day at 10:00, which the text shows with its day.
            const OmDate held = local(2027, month, day + 1, 10, 0, 0);
            const std::string today = wall(local(2027, month, day, 12, 0, 0)).substr(0, 11);
            const OmDate next = local(2027, month, day + 2, 9, 0, 0);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(zone) + ", " + today + ", " + c.note);
                const std::string keys =
                    c.names_day ? next.to_string("%d %b %Y") + " 09:00" : std::string(c.keys);
                const bool appointment = c.entry->get_entrytype() == 'A';
                if (appointment) {
                    c.entry->edit_etime().set_orig_date(OmDateSlot(held, held + OmDuration(3600)));
                } else {
                    c.entry->edit_due().set_due_orig(held);
                }
                const std::size_t asked = messages().size();
                // The date Yes stored: the question named that date.
                std::string taken;
                answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
                    QLineEdit* date = field(ed, c.tag);
                    QLineEdit* title = field(ed, "Title");
                    ASSERT_NE(date, nullptr);
                    ASSERT_NE(title, nullptr);
                    const QString shown = date->text();
                    if (c.way == E_Whole) {
                        // The keys bring the user to the field: all of it
                        // selected.
                        QTest::mouseClick(title, Qt::LeftButton);
                        while (QApplication::focusWidget() != date) {
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                            ASSERT_NE(QApplication::focusWidget(), title) << "no way to the field";
                        }
                        ASSERT_EQ(date->selectedText(), shown);
                    } else {
                        const int at = shown.indexOf(" 10:") + 1;
                        ASSERT_GT(at, 0) << shown.toStdString();
                        const QFontMetrics metrics(date->font());
                        const QPoint hour(date->contentsRect().left() + 4 +
                                              metrics.horizontalAdvance(shown.left(at)) +
                                              metrics.horizontalAdvance("10") / 2,
                                          date->height() / 2);
                        QTest::mouseClick(date, Qt::LeftButton, Qt::NoModifier, hour);
                        ASSERT_EQ(date->selectedText().toStdString(), "10");
                    }
                    QTest::keyClicks(date, QString::fromStdString(keys));
                    if (c.answer != nullptr) {
                        answer_message(c.answer);
                    }
                    if (c.ok_key) {
                        QTest::keyClick(date, Qt::Key_Return, Qt::ControlModifier);
                    } else {
                        QTest::mouseClick(title, Qt::LeftButton);
                    }
                    EXPECT_TRUE(wait_until([&] { return OmWidgetMgrQt::pending_answers() == 0; }));
                    if (c.ok_key) {
                        // Yes goes on with the OK, which ends the editor.
                        EXPECT_TRUE(wait_until([&] { return ed.is_closing(); }));
                    } else {
                        // The answer arrives after the question has gone.
                        EXPECT_TRUE(wait_until(
                            [&] { return date->text() != QString::fromStdString(keys); }));
                        // Cancel asks only when something was taken.
                        if (c.answer == nullptr || std::string(c.answer) == OmMessageBox::C_Yes) {
                            answer_message(OmMessageBox::C_No);
                        }
                        // What the entry and the field hold now.
                        const OmDate kept = appointment
                                                ? c.entry->get_etime().get_orig_date().m_start
                                                : c.entry->get_due().get_due_orig();
                        EXPECT_EQ(wall(kept).substr(0, 11), c.today ? today
                                                            : c.names_day
                                                                ? wall(next).substr(0, 11)
                                                                : wall(held).substr(0, 11));
                        EXPECT_EQ(wall(kept).substr(11), c.time);
                        EXPECT_EQ(date->text().toStdString(), kept.to_string(""));
                        taken = kept.to_string("");
                        const std::size_t before = messages().size();
                        QTest::mouseClick(ed.buttonBox->get_cancel(), Qt::LeftButton);
                        const bool changed =
                            c.answer == nullptr || std::string(c.answer) == OmMessageBox::C_Yes;
                        EXPECT_EQ(messages().size() > before, changed) << "Cancel's question";
                        if (changed) {
                            // Kept open by No; the test closes it without the edit.
                            answer_message(OmMessageBox::C_Yes);
                            ed.reject();
                        }
                        EXPECT_TRUE(wait_until([&] { return ed.is_closing(); }));
                    }
                });
                edit(c.entry);
                if (c.answer != nullptr) {
                    ASSERT_GT(messages().size(), asked);
                    const std::string& q = messages()[asked];
                    EXPECT_NE(q.find("\"" + keys + "\" reads as"), std::string::npos) << q;
                    EXPECT_NE(q.find("it held"), std::string::npos) << q;
                    if (std::string(c.answer) == OmMessageBox::C_Yes) {
                        const std::string stored =
                            c.ok_key ? c.entry->get_due().get_due_orig().to_string("") : taken;
                        EXPECT_NE(q.find("reads as " + stored + ","), std::string::npos) << q;
                    }
                } else {
                    for (std::size_t i = asked; i < messages().size(); ++i) {
                        EXPECT_EQ(messages()[i].find("reads as"), std::string::npos)
                            << messages()[i];
                    }
                }
                if (c.ok_key) {
                    // Yes went on with OK: the entry keeps the new date.
                    EXPECT_FALSE(c.entry->is_edited());
                    const OmDate kept = c.entry->get_due().get_due_orig();
                    EXPECT_EQ(wall(kept), today + c.time);
                }
                EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
                get_omerror()->clear_all();
            }
        }
    }
}

TEST_F(EntryEditorTest, TagChangesDoNotMakeCancelAsk)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    RirizEntry* other = add_entry(nullptr, 'P', "Bob");
    m_project->complete_operation("Add");
    const std::string before = project_text();
    std::vector<bool> modified;
    std::vector<std::size_t> tags;
    std::string tips[3];
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        const auto pick = [&](OmTreeWidgetQt& list) {
            list.m_selected.clear();
            list.m_selected.add(other->get_id(), -1, -1);
        };
        pick(*ed.tagAddList);
        ed.add_tag(1); // the summary column: nothing added
        tags.push_back(ed.get_entry().get_tags().size());
        pick(*ed.tagAddList);
        ed.add_tag(0);
        tags.push_back(ed.get_entry().get_tags().size());
        modified.push_back(ed.is_modified());
        pick(*ed.tagList);
        ed.remove_tag(0);
        tags.push_back(ed.get_entry().get_tags().size());
        modified.push_back(ed.is_modified());
        pick(*ed.tagAddList);
        ed.add_tag(0);
        modified.push_back(ed.is_modified());
        tips[0] = ed.bookmarkCheckBox->toolTip().toStdString();
        tips[1] = ed.bookmarkCheckBox->statusTip().toStdString();
        tips[2] = ed.bookmarkCheckBox->whatsThis().toStdString();
    });
    const std::size_t asked = messages().size();
    EXPECT_EQ(edit(task), OmErrC_okCancel);
    EXPECT_EQ(messages().size(), asked) << "Cancel asked";
    EXPECT_EQ(tags, (std::vector<std::size_t>{0, 1, 0}));
    EXPECT_EQ(modified, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(project_text(), before) << "Cancel keeps the added tag";
    for (const std::string& tip : tips) {
        EXPECT_EQ(tip, "Should we use this entry as a bookmark for Brisklet etc.");
    }
}

TEST_F(EntryEditorTest, DiscardAnsweredNoKeepsTheEditorOpen)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    QPointer<RirizEntryQt> editor;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        editor = &ed;
        ed.get_entry().set_summary("Kept");
        ed.entry_modified();
    });
    answer_message(OmMessageBox::C_No);
    edit(task);
    // The question asked and answered: the editor stays.
    ASSERT_TRUE(wait_until([&] {
        return !editor.isNull() && !messages().empty() && OmWidgetMgrQt::pending_answers() == 0;
    }));
    QApplication::processEvents();
    EXPECT_EQ(messages().back(), "Are you sure you want to discard your changes?");
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(task->is_edited());
    EXPECT_EQ(task->get_summary(), "Kept");
    EXPECT_EQ(RirizEntryQt::get_last_edited(), -1);
    editor->complete_ok();
    ASSERT_TRUE(finished());
    EXPECT_EQ(task->get_summary(), "Kept");
}

// Every way out of a changed editor, run in its own modal loop as the
// program runs it and left with real keys and clicks: Cancel, Escape and the
// window's close ask first; Yes leaves the project as it was and ends the
// edit, No keeps the editor open with the change, which Ok then keeps. Ok
// keeps it at once. Each time the edit ends and the caller hears of it.
TEST_F(EntryEditorTest, EveryWayOutLeavesTheDataAsTheUserChose)
{
    ASSERT_EQ(ProjectSample::fill(*m_project), OmErrC_ok) << last_error();
    RirizEntry* sample = first_task();
    ASSERT_NE(sample, nullptr);
    enum Way { E_Ok, E_Cancel, E_Escape, E_Close };
    struct Change {
        const char* tag;
        const char* typed;
        // The entry's value that the change moves, as text.
        std::function<std::string(const RirizEntry&)> value;
        bool append;
    };
    const Change changes[] = {
        {"Title", " W", [](const RirizEntry& e) { return e.get_summary(); }, true},
        {"Duration", "5 Hours",
         [](const RirizEntry& e) {
             return std::to_string(e.get_due().get_duration_orig().get_as_seconds());
         },
         false},
    };
    struct Case {
        const char* note;
        Way way;
        // The answer to "Discard Changes"; none for Ok.
        const char* answer;
    };
    const Case cases[] = {
        {"Ok", E_Ok, nullptr},
        {"Cancel, Yes", E_Cancel, OmMessageBox::C_Yes},
        {"Escape, Yes", E_Escape, OmMessageBox::C_Yes},
        {"close, Yes", E_Close, OmMessageBox::C_Yes},
        {"Cancel, No, Ok", E_Cancel, OmMessageBox::C_No},
        {"Escape, No, Ok", E_Escape, OmMessageBox::C_No},
        {"close, No, Ok", E_Close, OmMessageBox::C_No},
    };
    for (const Change& change : changes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(change.tag) + ": " + c.note);
            const bool no = c.answer != nullptr && std::string(c.answer) == OmMessageBox::C_No;
            const bool keeps = c.answer == nullptr || no;
            const std::string before = project_text();
            const std::string was = change.value(*sample);
            const std::size_t asked = messages().size();
            bool stayed = false;
            m_recorder.m_results.clear();
            answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
                QTimer::singleShot(0, &ed, [&] {
                    QLineEdit* title = field(ed, "Title");
                    QLineEdit* typed = field(ed, change.tag);
                    ASSERT_TRUE(title != nullptr && typed != nullptr);
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
                    ASSERT_TRUE(wait_until([&] { return title->hasFocus(); }));
                    QTest::mouseClick(typed, Qt::LeftButton);
                    if (!change.append) {
                        typed->selectAll();
                    }
                    QTest::keyClicks(typed, change.typed);
                    if (c.answer != nullptr) {
                        answer_message(c.answer);
                    }
                    switch (c.way) {
                    case E_Ok:
                        QTest::mouseClick(ed.buttonBox->get_ok(), Qt::LeftButton);
                        return;
                    case E_Cancel:
                        QTest::mouseClick(ed.buttonBox->get_cancel(), Qt::LeftButton);
                        break;
                    case E_Escape:
                        QTest::keyClick(typed, Qt::Key_Escape);
                        break;
                    case E_Close:
                        ed.close();
                        break;
                    }
                    ASSERT_TRUE(wait_until([&] { return messages().size() > asked; }));
                    if (no) {
                        QApplication::processEvents();
                        stayed = ed.isVisible() && !ed.is_closing();
                        if (stayed) {
                            QTest::mouseClick(ed.buttonBox->get_ok(), Qt::LeftButton);
                        }
                    }
                });
                // A step that failed leaves no loop behind.
                QTimer::singleShot(omtest::C_EventWaitMs, &ed, [&ed] {
                    ADD_FAILURE() << "the editor was left open";
                    ed.done(0);
                });
                // The program's own run of the editor: modal, deleted once
                // its loop ends.
                ed.exec();
            });
            edit(sample);
            if (!finished()) {
                // Ended for the next case, which must begin as this one did.
                ADD_FAILURE() << "the edit never ended";
                if (sample->is_edited()) {
                    m_project->revert_object(sample->get_id());
                }
                continue;
            }
            EXPECT_EQ(m_recorder.m_results.back(), keeps ? OmErrC_ok : OmErrC_okCancel);
            EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
            if (c.answer != nullptr) {
                EXPECT_EQ(messages().back(), "Are you sure you want to discard your changes?");
            }
            if (no) {
                EXPECT_TRUE(stayed) << "the editor went although the user kept it";
            }
            EXPECT_FALSE(sample->is_edited());
            if (keeps) {
                const std::string wanted =
                    change.append ? was + change.typed : std::to_string(5 * 3600);
                EXPECT_EQ(change.value(*sample), wanted);
            } else {
                EXPECT_EQ(change.value(*sample), was);
                EXPECT_EQ(project_text(), before);
            }
        }
    }
}

TEST_F(EntryEditorTest, CancelDeletesAnEntryCreatedForTheEdit)
{
    RirizEntry* task = add_entry(nullptr, 'T', "New");
    const int id = task->get_id();
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [](RirizEntryQt&) {});
    edit(task, -1, true);
    EXPECT_TRUE(gone(m_project->get_entry_id(id)));
}

TEST_F(EntryEditorTest, SecondEditOfAnEditedEntryDoesNothing)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    int second = 0;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt&) { second = edit(task); });
    edit(task);
    EXPECT_EQ(second, OmErrC_okCancel);
    EXPECT_TRUE(isomwarn(RirizEntryQt::start_edit(*m_project, RirizQtData::instance(), *m_display,
                                                  987654, -1, false, OmSlotQt(), nullptr)));
    EXPECT_EQ(last_error(), "Could not find entry 987654");
}

TEST_F(EntryEditorTest, TypeChangePutsTheTimedTabsBackWithTextTitles)
{
    RirizEntry* note = add_entry(nullptr, 'J', "Note");
    std::vector<std::string> titles;
    bool modified = false;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        ed.typeCombo->setCurrentIndex(5);
        ed.type_selected(5);
        for (int i = 0; i < ed.tabWidget->count(); ++i) {
            titles.push_back(ed.tabWidget->tabText(i).toStdString());
        }
        modified = ed.is_modified();
        ed.typeCombo->setCurrentIndex(1);
        ed.type_selected(1);
        EXPECT_EQ(ed.tabWidget->count(), 4);
    });
    answer_message(OmMessageBox::C_Yes);
    edit(note);
    ASSERT_TRUE(finished());
    ASSERT_EQ(titles.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(titles.begin() + 1, titles.begin() + 5),
              (std::vector<std::string>{"&Plan", "&Spent", "&Depend", "&Repeating"}));
    EXPECT_TRUE(modified);
    EXPECT_EQ(note->get_entrytype(), 'J');
}

// A merge deletes the other entry for good: a Cancel afterwards asks, drops
// only the user's own changes (here a type change to Journal) and keeps what
// the merge took over, in memory and in what the session journal replays.
TEST_F(EntryEditorTest, MergeThenCancelKeepsWhatWasMergedAndDropsTheEarlierEdits)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Keep");
    RirizEntry* other = add_entry(nullptr, 'T', "Fold in");
    other->set_text("Other notes");
    const int taskId = task->get_id();
    const int otherId = other->get_id();
    m_project->complete_operation("Add");
    bool asked = false;
    answer_dialog<RirizEntryQt>(OmErrC_ok, [&](RirizEntryQt& ed) {
        ed.tabWidget->setCurrentWidget(ed.propertiesTab);
        ed.typeCombo->setFocus();
        QTest::keyClicks(ed.typeCombo, "J");
        ASSERT_EQ(ed.typeCombo->currentText().toStdString(), "Journal");
        EXPECT_EQ(task->get_entrytype(), 'J');
        answer_dialog<ItemSearchQt>(OmErrC_ok, [&](ItemSearchQt& pick) {
            pick.itemList->m_selected.clear();
            pick.itemList->m_selected.add(otherId, -1, -1);
        });
        QTest::mouseClick(ed.mergeButton, Qt::LeftButton);
        EXPECT_TRUE(gone(m_project->get_entry_id(otherId)));
        EXPECT_TRUE(task->is_edited()) << "the user's edit goes on";
        EXPECT_EQ(task->get_entrytype(), 'J');
        const std::size_t before = messages().size();
        answer_message(OmMessageBox::C_Yes);
        QTest::mouseClick(ed.buttonBox->get_cancel(), Qt::LeftButton);
        EXPECT_TRUE(wait_until([&] { return ed.is_closing(); })) << "the Yes discards";
        asked = messages().size() == before + 1 &&
                messages().back() == "Are you sure you want to discard your changes?";
    });
    edit(task);
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_okCancel});
    EXPECT_TRUE(asked) << "the type change was a change of the user's";
    EXPECT_FALSE(task->is_edited());
    EXPECT_EQ(task->get_entrytype(), 'T') << "Cancel drops the type change";
    EXPECT_NE(task->get_text().find("Other notes"), std::string::npos) << "the merge stays";
    EXPECT_TRUE(gone(m_project->get_entry_id(otherId)));

    // What the session journal replays over the saved file is the same.
    ASSERT_EQ(m_project->complete_operation("After"), OmErrC_ok);
    const std::string file = m_project->get_filename();
    ASSERT_FALSE(file.empty());
    Zizev again;
    ASSERT_EQ(again.load(file, true, false, "", true, true, false, true), OmErrC_ok)
        << last_error();
    const RirizEntry* back = again.get_entry_id(taskId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_entrytype(), 'T');
    EXPECT_NE(back->get_text().find("Other notes"), std::string::npos);
    EXPECT_TRUE(gone(again.get_entry_id(otherId)));
}

// Clone: a copy beside the entry, under the same parent and spec, opened
// in an editor of its own over the first; cancelling that editor deletes
// the copy and leaves the first editor open, OK keeps it.
TEST_F(EntryEditorTest, CloneOpensASecondEditorOnACopyBesideTheEntry)
{
    RirizEntry* group = add_entry(nullptr, 'O', "Group");
    RirizEntry* task = add_entry(group, 'T', "Original");
    add_entry(task, 'T', "Child");
    m_project->complete_operation("Add");
    for (const int second : std::vector<int>{OmErrC_okCancel, OmErrC_ok}) {
        SCOPED_TRACE(second == OmErrC_ok ? "copy kept" : "copy cancelled");
        m_recorder.m_results.clear();
        const int before = group->get_nchildren();
        int copyId = -1;
        bool firstStillOpen = false;
        answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            answer_dialog<RirizEntryQt>(second, [&](RirizEntryQt& copy) {
                copyId = copy.get_entry().get_id();
                EXPECT_NE(copyId, task->get_id());
                EXPECT_EQ(copy.get_entry().get_summary(), "Original");
                EXPECT_EQ(copy.get_entry().get_parent(), group);
                EXPECT_EQ(copy.get_entry().get_specid(), task->get_specid());
                EXPECT_EQ(copy.get_entry().get_nchildren(), 1) << "a deep copy";
            });
            ed.clone_pressed();
            firstStillOpen = ed.isVisible() && task->is_edited();
        });
        edit(task);
        ASSERT_TRUE(finished());
        EXPECT_TRUE(firstStillOpen);
        ASSERT_GE(copyId, 0);
        const RirizEntry* copy = m_project->get_entry_id(copyId);
        if (second == OmErrC_ok) {
            ASSERT_FALSE(gone(copy));
            EXPECT_EQ(group->get_nchildren(), before + 1);
        } else {
            EXPECT_TRUE(gone(copy));
            EXPECT_EQ(group->get_nchildren(), before);
        }
        EXPECT_FALSE(gone(task));
    }
}

TEST_F(EntryEditorTest, PartCodesOtherThanPlanOrSessionEditTheWholeEntry)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    int partIndex = 0;
    bool shown = false;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        partIndex = ed.get_part_index();
        shown = ed.isVisible();
    });
    edit(task, RirizEntry::get_sequence(2, 'r'));
    EXPECT_TRUE(shown);
    EXPECT_EQ(partIndex, -1);
    // A session edit for a session that does not exist ends quietly.
    EXPECT_EQ(edit(task, RirizEntry::get_sequence(0, 's')), OmErrC_ok);
    EXPECT_FALSE(task->is_edited());
}

TEST_F(EntryEditorTest, SessionsOfOtherUsersAreRefused)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    Resource* bob = add_resource("bob");
    task->edit_spent().edit_session().add(
        OmDateSlot(local(2027, 3, 10, 9, 0, 0), local(2027, 3, 10, 11, 0, 0)), bob->get_id());
    m_project->complete_operation("Add");
    answer_dialog<RirizEntryQt>(OmErrC_ok, [&](RirizEntryQt& ed) {
        ed.spentList->m_selected.clear();
        ed.spentList->m_selected.add(0, -1, -1);
        ed.delete_spent_pressed();
        ed.add_spent_complete(
            OmDateSlot(local(2027, 3, 11, 9, 0, 0), local(2027, 3, 11, 10, 0, 0)));
        ed.add_spent_complete(OmDateSlot(OmDate::E_InitBlank));
        // The total row: nothing.
        ed.spentList->m_selected.clear();
        ed.spentList->m_selected.add(-1, -1, -1);
        ed.delete_spent_pressed();
        EXPECT_EQ(ed.spentList->topLevelItemCount(), 3);
        EXPECT_EQ(ed.spentList->topLevelItem(2)->text(1).toStdString(), "Total");
    });
    edit(task);
    ASSERT_TRUE(finished());
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(),
              "You cannot delete that session because it belongs to another user.");
    const OmDateSet& sessions = task->get_spent().get_session();
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions[0].m_id, bob->get_id());
    EXPECT_EQ(sessions[1].m_id, m_ann->get_id());
    EXPECT_EQ(m_project->get_undo_operation(), "Edit Entry");
}

TEST_F(EntryEditorTest, DependencyPickGoesByTheSelectedHeading)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    RirizEntry* first = add_entry(nullptr, 'T', "First");
    RirizEntry* later = add_entry(nullptr, 'T', "Later");
    answer_dialog<RirizEntryQt>(OmErrC_ok, [&](RirizEntryQt& ed) {
        ed.specificDependList->m_selected.clear();
        ed.depend_selected(first->get_id());
        ed.specificDependList->m_selected.add(-2, -1, -1);
        ed.depend_selected(later->get_id());
        ed.depend_selected(-1);
    });
    edit(task);
    ASSERT_TRUE(finished());
    EXPECT_EQ(task->get_depend().get_depend_ids(), std::vector<int>{first->get_id()});
    EXPECT_EQ(later->get_depend().get_depend_ids(), std::vector<int>{task->get_id()});
}

// The editor commits before it opens the sequence dialog: a dialog that
// fails on the way ends the editor too, with the edit kept, rather than
// leave one that can neither save nor cancel.
TEST_F(EntryEditorTest, ASequenceDialogThatFailsEndsTheEditor)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Weekly report");
    m_project->complete_operation("Add");
    const int entries = m_project->get_nentries();
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        ed.get_entry().set_summary("Weekly report, checked");
        ed.entry_modified();
        ed.create_sequence(3);
        EXPECT_TRUE(ed.is_closing());
    });
    // The sequence dialog goes with an error and never answers.
    const int failure = omwarnuser(OmErrC_InvalidValue, OMLOC, "The sequence cannot start.");
    get_omerror()->clear_all();
    answer_dialog<OmDEntrySequenceQt>(failure, [](OmDEntrySequenceQt& d) {
        omwarnuser(OmErrC_InvalidValue, OMLOC, "The sequence cannot start.");
        delete &d;
    });
    EXPECT_EQ(edit(task), OmErrC_ok);
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    EXPECT_FALSE(task->is_edited());
    EXPECT_EQ(task->get_summary(), "Weekly report, checked");
    EXPECT_EQ(m_project->get_undo_operation(), "Edit Entry");
    EXPECT_EQ(m_project->get_nentries(), entries) << "no sequence made";
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

// The plan page's time type choices by entry type, sorted with the bracketed
// ones first; the session list's durations and total, by the clock, for a
// session across the spring change (28 March 2027 in Berlin: 01:00 to 04:00
// local is two hours there, three in UTC).
TEST_F(EntryEditorTest, TimeTypeChoicesAndSessionTotals)
{
    auto* admin = new TimeType;
    admin->set_name("admin");
    ASSERT_EQ(m_project->add_object(admin, m_project.get(), ZaZorad::C_TimeTypeTag, "", -1, "", -1),
              OmErrC_ok);
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    RirizEntry* meet = add_entry(nullptr, 'A', "Meeting");
    const OmDate from = local(2027, 3, 28, 1, 0, 0);
    const OmDate to = local(2027, 3, 28, 4, 0, 0);
    task->edit_spent().edit_session().add(OmDateSlot(from, to), m_ann->get_id());
    m_project->complete_operation("Add");
    const std::string span = (to - from).to_string(true);
    struct Case {
        RirizEntry* entry;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {task, {"<Parent>: Unassigned", "<Unassigned>", "Work", "admin"}},
        {meet, {"<Blocking>", "<Free>", "Work", "admin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry->get_summary());
        std::vector<std::string> items;
        std::vector<std::string> total;
        bool modified = true;
        answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            for (int i = 0; i < ed.timeTypeCombo->count(); ++i) {
                items.push_back(ed.timeTypeCombo->itemText(i).toStdString());
            }
            modified = ed.is_modified();
            QTreeWidgetItem* last =
                ed.spentList->topLevelItem(ed.spentList->topLevelItemCount() - 1);
            for (int col = 0; col < 3; ++col) {
                total.push_back(last->text(col).toStdString());
            }
            if (c.entry == task) {
                EXPECT_EQ(ed.spentList->topLevelItem(0)->text(2).toStdString(), span);
            }
        });
        edit(c.entry);
        ASSERT_TRUE(finished());
        m_recorder.m_results.clear();
        EXPECT_EQ(items, c.items);
        EXPECT_FALSE(modified);
        EXPECT_EQ(total[0], "");
        EXPECT_EQ(total[1], "Total");
        EXPECT_EQ(total[2], c.entry == task ? span : OmDuration::C_Zero.to_string(true));
    }
    // Worked by the clock: two hours where the clock goes forward.
    const char* zone = getenv("TZ");
    if (zone != nullptr && std::string(zone) == "Europe/Berlin") {
        EXPECT_EQ((to - from).get_seconds() + (to - from).get_days() * 86400, 2 * 3600);
    }
}

// The plan page's Add opens the manual plan dialog for this entry alone and
// marks the editor changed; the progress choice lists its three modes and
// writes the one picked at once; a single session or plan edited on its
// own is committed as "Edit Journal Entry".
TEST_F(EntryEditorTest, AddingAPlanTheProgressChoiceAndTheOnePartCommit)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Alpha");
    task->edit_due().set_autoprogress(1);
    task->edit_spent().edit_session().add(
        OmDateSlot(local(2027, 3, 10, 9, 0, 0), local(2027, 3, 10, 11, 0, 0)), m_ann->get_id());
    task->edit_plan().edit_planned().add(
        OmDateSlot(local(2027, 3, 12, 9, 0, 0), local(2027, 3, 12, 10, 0, 0)), -1);
    m_project->complete_operation("Add");

    std::vector<std::pair<std::string, int>> modes;
    int current = -1;
    int written = -1;
    bool modifiedByMode = false;
    const RirizEntry* planned = nullptr;
    bool modifiedByPlan = false;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        for (int i = 0; i < ed.autoProgressCombo->count(); ++i) {
            modes.emplace_back(ed.autoProgressCombo->itemText(i).toStdString(),
                               ed.autoProgressCombo->itemData(i).toInt());
        }
        current = ed.autoProgressCombo->currentData().toInt();
        ed.autoProgressCombo->setCurrentIndex(2);
        written = ed.get_entry().get_due().get_autoprogress();
        modifiedByMode = ed.is_modified();
        answer_dialog<PlanQt>(OmErrC_okCancel, [&](PlanQt& plan) { planned = plan.get_entry(); });
        ed.addPlanButton->click();
        modifiedByPlan = ed.is_modified();
    });
    answer_message(OmMessageBox::C_Yes);
    edit(task);
    ASSERT_TRUE(finished());
    EXPECT_EQ(modes, (std::vector<std::pair<std::string, int>>{{"Manual Progress", 0},
                                                               {"Progress Match Time Spent", 1},
                                                               {"Progress Match Time Range", 2}}));
    EXPECT_EQ(current, 1);
    EXPECT_EQ(written, 2);
    EXPECT_TRUE(modifiedByMode);
    EXPECT_EQ(planned, task) << "the plan dialog for this entry";
    EXPECT_TRUE(modifiedByPlan);
    EXPECT_EQ(task->get_due().get_autoprogress(), 1) << "Cancel put it back";

    // One session, then one plan, edited on their own.
    for (const char part : {'s', 'p'}) {
        SCOPED_TRACE(part);
        m_recorder.m_results.clear();
        if (part == 'p') {
            // The plan added above may have been planned afresh meanwhile.
            ASSERT_EQ(m_project->edit_object(task->get_id(), false, -1), OmErrC_ok);
            task->edit_plan().edit_planned().add(
                OmDateSlot(local(2027, 3, 12, 9, 0, 0), local(2027, 3, 12, 10, 0, 0)), -1);
            ASSERT_EQ(m_project->commit_object(task->get_id(), "Plan"), OmErrC_ok);
        }
        ASSERT_GT(part == 'p' ? task->get_plan().get_planned().size()
                              : task->get_spent().get_session().size(),
                  0)
            << "the part to edit is there";
        bool shown = true;
        answer_dialog<OmSlotEditQt>(OmErrC_ok, [&](OmSlotEditQt& d) {
            shown = d.parentWidget() != nullptr && d.parentWidget()->isVisible();
        });
        EXPECT_EQ(edit(task, RirizEntry::get_sequence(0, part)), OmErrC_ok) << last_error();
        ASSERT_TRUE(finished());
        EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
        EXPECT_FALSE(shown) << "the editor itself is never shown";
        EXPECT_FALSE(task->is_edited());
        EXPECT_EQ(m_project->get_undo_operation(), "Edit Journal Entry");
    }
}

} // namespace
