// The entry editor's further pieces: redundant variables listed and removed
// on Yes only, the baseline fields, the time-spent dates shown whole, the
// dependency trace, the spec change with too few choices, a new tagged
// entry by the last edited id, the scripts list and the button row.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/qt/schema/omscriptlistqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omdetailsqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <algorithm>

namespace
{

using entrydlgtest::EntryDlgFixture;

// Opens the entry editor on entries made for each test and works on the live dialog from inside an
// answer_dialog callback. The callback is registered first, then edit opens the editor; what the
// callback saw is kept in locals that are checked after edit returns. The editor is answered with
// OmErrC_okCancel throughout, so changes made in it are meant to end with the dialog. SetUp adds
// one spec to the project, used only by the tests that call set_specid. Messages and recorder
// results pile up over several editor runs, so a loop that looks at them has to clear them.
class EntryExtrasTest : public EntryDlgFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use m_project.
        EntryDlgFixture::SetUp();
        auto* spec = new OmObjectSpec;
        spec->set_name("Work");
        // The text mentions neither Colour nor Size, so variables of those names on a "Work" entry
        // are outside its spec.
        spec->set_text("$[Step] = ${Work}[];\n");
        int line = 0;
        // A fatal failure here or in the next check ends SetUp, and googletest then skips the test
        // body, so no test runs with m_spec still null.
        ASSERT_EQ(spec->parse(&line), OmErrC_ok) << last_error();
        ASSERT_EQ(m_project->add_objectspec(spec), OmErrC_ok) << last_error();
        m_spec = spec;
    }
    // Opens the editor by the entry's id. The leading 1 in "1finished(int)" is what Qt's SLOT
    // macro puts before a signature, so the string names the recorder's finished slot.
    int edit(const RirizEntry* entry)
    {
        return RirizEntryQt::start_edit(*m_project, RirizQtData::instance(), *m_display,
                                        entry->get_id(), -1, false,
                                        OmSlotQt(&m_recorder, "1finished(int)"), nullptr);
    }
    // Set last in SetUp, once the project has accepted the spec; this class never deletes it.
    OmObjectSpec* m_spec = nullptr;
};

TEST_F(EntryExtrasTest, RedundantVariablesAreListedAndGoOnlyOnYes)
{
    struct Case {
        const char* answer;
        bool removed;
    };
    // Each round gets its own entry, so the removal in the Yes round does not depend on what the
    // No round left behind.
    for (const Case c : {Case{OmMessageBox::C_No, false}, Case{OmMessageBox::C_Yes, true}}) {
        SCOPED_TRACE(c.answer);
        RirizEntry* task = add_entry(nullptr, 'T', "Spare");
        task->set_specid(m_spec->get_id());
        task->set_var_value("Colour", "red", false);
        task->set_var_value("Size", "big", false);
        m_project->complete_operation("Add");
        // Starts as the opposite of the expected value: if the callback never ran, the comparison
        // after edit would fail.
        bool modified = !c.removed;
        answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            EXPECT_EQ(ed.removeLabel->text().toStdString(),
                      "Redundant Fields: \n- Colour\n- Size\n");
            EXPECT_TRUE(ed.removeButton->isEnabled());
            EXPECT_FALSE(ed.warningLabel->isHidden());
            EXPECT_EQ(ed.warningLabel->text().toStdString(),
                      "This entry has extra fields (see properties).");
            if (c.removed) {
                ed.tabWidget->setCurrentWidget(ed.propertiesTab);
                shoot(ed, "entry_editor_redundant");
            }
            // Answers are queued before the question comes up and in the order they are needed.
            // Yes needs two, one for the removal and one for the discard question that follows
            // from the change; No leaves nothing to discard, and a second answer would be left
            // over.
            answer_message(c.answer);
            if (c.removed) {
                // Cancel then asks whether to discard the removal.
                answer_message(OmMessageBox::C_Yes);
            }
            ed.remove_variables_pressed();
            // The removal is not taken as done when remove_variables_pressed returns. On Yes the
            // label's new text marks the end; on No the dialog stays as it was, so the recorded
            // question is the only sign to wait for.
            ASSERT_TRUE(wait_until([&] {
                return c.removed ? ed.removeLabel->text() == "No redundant fields."
                                 : !messages().empty();
            }));
            // Lets events still queued after the question run, so that a removal arriving late on
            // No would show in the checks below.
            QApplication::processEvents();
            modified = ed.is_modified();
            EXPECT_EQ(ed.removeButton->isEnabled(), !c.removed);
            EXPECT_EQ(ed.warningLabel->isHidden(), c.removed);
        });
        edit(task);
        EXPECT_EQ(modified, c.removed);
        // The removal question is the first message of the round; on Yes the discard question may
        // come after it, hence front() and not back().
        EXPECT_EQ(messages().front(), "Are you sure you want to remove these variables.");
        // Without this, front() in the Yes round would still find the question from the No round.
        om_messagebox_test_messages().clear();
        m_recorder.m_results.clear();
    }
}

TEST_F(EntryExtrasTest, BaselineFieldsAreTheEntrysBaselineVariables)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Measured");
    task->set_var_value(OmDEntry::C_SysBaselineDuration, "2:00:00", false);
    // Set but empty, and still expected to count: the duration and this one make the 2 items
    // checked below, so a field depends on the variable being there and not on its value.
    task->set_var_value(OmDEntry::C_SysBaselineStart, "", false);
    RirizEntry* bare = add_entry(nullptr, 'T', "Bare");
    m_project->complete_operation("Add");
    int items = -1;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        items = ed.baselineForm->get_nitems();
        EXPECT_EQ(ed.baselineForm->get_columns(), 2);
        ed.tabWidget->setCurrentWidget(ed.spentTab);
        shoot(ed, "entry_editor_baseline");
    });
    edit(task);
    EXPECT_EQ(items, 2);
    // items still holds 2 from the first run, so the 0 expected below can only come from this
    // callback.
    answer_dialog<RirizEntryQt>(OmErrC_okCancel,
                                [&](RirizEntryQt& ed) { items = ed.baselineForm->get_nitems(); });
    edit(bare);
    EXPECT_EQ(items, 0);
}

TEST_F(EntryExtrasTest, TimeSpentDatesAreShownWhole)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Worked");
    const OmDate start(2027, 0, 4, 9, 0, 0, 0, 0);
    // 5400 seconds are an hour and a half. The callback uses topLevelItem(0) without checking it
    // for null, so the entry needs at least this one session.
    task->edit_spent().add_session(start, OmDuration(5400), m_ann->get_id());
    m_project->complete_operation("Add");
    int needed = 0;
    int width = 0;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        ed.tabWidget->setCurrentWidget(ed.spentTab);
        const QFontMetrics fm(ed.spentList->font());
        // Measured in the list's own font and for the bare text, so this is the least width at
        // which the date is not cut off.
        needed = fm.horizontalAdvance(ed.spentList->topLevelItem(0)->text(0));
        width = ed.spentList->columnWidth(0);
        shoot(ed, "entry_editor_spent_dates");
    });
    edit(task);
    // Rules out an empty cell, for which the next check would pass with a needed width of 0.
    EXPECT_GT(needed, 0);
    EXPECT_GE(width, needed);
}

TEST_F(EntryExtrasTest, DependencyDetailsShowTheTraceOfARecalculation)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Traced");
    m_project->complete_operation("Add");
    std::string title;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        // Registered from within the editor's callback, because the details box opens over the
        // editor; it has to be in place before the button's pressed() below. The title stays empty
        // if no box comes up.
        answer_dialog<OmDetailsQt>(
            OmErrC_ok, [&](OmDetailsQt& box) { title = box.windowTitle().toStdString(); });
        ed.dependencyDetailsButton->pressed();
        EXPECT_EQ(ed.dependencyDetailsButton->toolTip().toStdString(),
                  "Show the details of all dependencies for this task.");
    });
    edit(task);
    EXPECT_EQ(title, "Dependency Details");
}

TEST_F(EntryExtrasTest, SpecChangeNeedsTwoChoices)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Specced");
    task->set_specid(m_spec->get_id());
    m_project->complete_operation("Add");
    // Taken after complete_operation, so a difference at the end could only come from the editor.
    const std::string before = project_text();
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        EXPECT_EQ(ed.changeButton->text().toStdString(), "&Change");
        ed.change_spec_pressed();
        // An empty name and an unknown one are handed straight to the slot, as if chosen; neither
        // may mark the entry as modified.
        ed.spec_selected("");
        ed.spec_selected("No such spec");
        EXPECT_FALSE(ed.is_modified());
    });
    edit(task);
    // Either no base spec (nothing at all) or a single choice (the message).
    for (const std::string& m : messages()) {
        EXPECT_EQ(m, "Cannot change spec - Only one choice.");
    }
    EXPECT_EQ(project_text(), before);
}

TEST_F(EntryExtrasTest, NewTaggedEntryTagsOnlyWithAnotherEntryJustEdited)
{
    RirizEntry* task = add_entry(nullptr, 'T', "Host");
    RirizEntry* made = add_entry(nullptr, 'P', "Newcomer");
    m_project->complete_operation("Add");
    // A tag is expected only for an id that is neither -1 nor the host's own: with -1 there is no
    // entry to tag with, and with -2 the host would be tagged with itself.
    struct Case {
        const char* name;
        int lastEdited; // -2: the host itself
        bool tagged;
    };
    const Case cases[] = {
        {"cancelled", -1, false}, {"none made", -2, false}, {"made", made->get_id(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool tagged = false;
        // This and visible start at the values the checks reject, so a callback that never ran
        // cannot pass.
        bool emptied = false;
        bool visible = true;
        answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            // isVisibleTo asks whether the button would show if the editor did, so the result does
            // not depend on the window being on screen.
            visible = ed.addEntryButton->isVisibleTo(&ed);
            ed.tagFilterField->setText("New");
            // The id is static, shared by all editors and kept from round to round, so it is set
            // right before new_entry_added is called.
            RirizEntryQt::set_last_edited(c.lastEdited == -2 ? task->get_id() : c.lastEdited);
            ed.new_entry_added();
            // The filter text goes in all three cases, also when no tag is added.
            emptied = ed.tagFilterField->text().isEmpty();
            // Read from the editor's entry while the dialog is open, since Cancel ends each round.
            const std::vector<int>& tags = ed.get_entry().get_tags();
            tagged = std::find(tags.begin(), tags.end(), made->get_id()) != tags.end();
            // With no planner window to create through, the button does nothing.
            ed.add_entry_pressed();
        });
        edit(task);
        EXPECT_FALSE(visible);
        EXPECT_TRUE(emptied);
        EXPECT_EQ(tagged, c.tagged);
    }
}

TEST_F(EntryExtrasTest, ScriptsListAndButtonRow)
{
    RirizEntry* note = add_entry(nullptr, 'J', "Jotted");
    m_project->complete_operation("Add");
    QStringList tips;
    bool listed = false;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        // Checks where the list sits, not whether it is visible, so it holds whichever tab is in
        // front.
        listed = ed.scriptTab->isAncestorOf(ed.scriptForm);
        for (QPushButton* b : ed.buttonBox->findChildren<QPushButton*>()) {
            // The tips are copied as text here, because the buttons belong to the dialog and are
            // not to be touched after edit.
            tips << b->toolTip();
        }
        ed.tabWidget->setCurrentWidget(ed.scriptTab);
        shoot(ed, "entry_editor_scripts");
    });
    edit(note);
    EXPECT_TRUE(listed);
    // Each tip ends with its shortcut on a line of its own.
    EXPECT_EQ(tips.filter(QRegularExpression("^Add a quick note\\.\n\\(J\\)$")).size(), 1)
        << tips.join("|").toStdString();
    EXPECT_EQ(tips.filter(QRegularExpression("^Clone this entry\\.\n")).size(), 1)
        << tips.join("|").toStdString();
}

} // namespace
