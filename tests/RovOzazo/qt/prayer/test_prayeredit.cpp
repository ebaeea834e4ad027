// Creating and editing a prayer in the entry editor's prayer page: the
// fields written on OK, the person found or made from the typed name, the
// type's schedule taken on a change of type, and the start without types.
#include "prayerscreenfixture.h"

#include "LibCore/param/omparam.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/prayer/omdprayereditqt.h"
#include "RovOzazo/qt/prayer/omdprayerscheduleeditqt.h"
#include "RovOzazo/qt/prayer/omdprayertypeeditqt.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"

#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using prayertest::PrayerScreenFixture;

// Adds a single helper to the shared fixture. In these tests a handler for a dialog is registered
// first and the call that opens the dialog comes after it. The start call returns only once the
// dialog has been answered, so whatever the handler did or recorded can be checked on the next
// line.
class PrayerEditTest : public PrayerScreenFixture
{
protected:
    // Runs act on the prayer page of a new prayer and then ends the editor with result. The return
    // value is that of start_prayer and does not tell how the editor was closed: a cancelled
    // editor can give OmErrC_ok as well, so tests look at the number of prayers to see whether one
    // was kept.
    int start_new(int type, std::function<void(OmDPrayerEditQt&)> act, int result = OmErrC_ok)
    {
        // act is captured by value, so the handler holds its own copy. A failed ASSERT inside the
        // lambda leaves only the lambda: act is then skipped, yet the test itself goes on with its
        // later checks.
        answer_dialog<OmDEntryEditQt>(result, [act](OmDEntryEditQt& editor) {
            ASSERT_NE(editor.get_prayer(), nullptr);
            act(*editor.get_prayer());
        });
        return OmDEntryEditQt::start_prayer(*m_ririz, -1, type, -1, false, OmSlotQt(), nullptr);
    }
};

TEST_F(PrayerEditTest, NewPrayerTakesTheFormAndAnExistingPersonByCleanedName)
{
    OmDPrayerType* type = add_type("Friend");
    OmDPerson* ann = add_person("Ann Lee");
    // Counted after Ann is added, so an equal count at the end shows that the typed name led to
    // her and no second person was made.
    const int people = m_ririz->personC().get_npeople();
    ASSERT_EQ(start_new(type->get_id(),
                        [&](OmDPrayerEditQt& page) {
                            // window() is the top-level widget, so the whole editor is resized and
                            // not just the page. The picture is taken before any field is filled
                            // in.
                            page.window()->resize(351, 543);
                            grab(*page.window(), "prayer_edit");
                            page.summaryField->setText("New job");
                            // Leading and trailing blanks, a tab between the names and a line end:
                            // the text must come down to "Ann Lee" before the lookup, or the
                            // prayer would not get Ann's id.
                            page.personField->setText("  Ann\tLee \n");
                            page.detailsField->setPlainText("Starts Monday");
                        }),
              OmErrC_ok)
        << last_error();
    ASSERT_EQ(mgr().get_nprayers(), 1);
    const OmDPrayer* p = mgr().get_prayer_no(0);
    EXPECT_EQ(p->get_summary(), "New job");
    EXPECT_EQ(p->get_text(), "Starts Monday");
    EXPECT_EQ(p->get_person(), ann->get_id());
    EXPECT_EQ(p->get_type(), type->get_id());
    // Either condition is enough, so the test does not depend on which of the two ways makes the
    // new prayer due.
    EXPECT_TRUE(p->get_autoselected() || p->needs_prayer(true, true))
        << "a new prayer is selected for today";
    EXPECT_EQ(m_ririz->personC().get_npeople(), people);
    // A newly created prayer carries the same undo label as an edited one.
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Prayer");
}

// The form's tips, as the fields show them.
TEST_F(PrayerEditTest, FieldsExplainThemselvesInTheirTips)
{
    OmDPrayerType* type = add_type("Friend");
    // The tips are copied out as strings while the page exists and compared after the editor has
    // closed, when its widgets can no longer be relied on.
    std::vector<std::pair<std::string, std::string>> shown;
    const char* const names[] = {"summaryField", "typeCombo", "scheduleField", "scheduleButton",
                                 "detailsField"};
    // Cancelled: the editor adds no prayer.
    start_new(
        type->get_id(),
        [&](OmDPrayerEditQt& page) {
            for (const char* name : names) {
                // Finds the widget by its Qt object name, so renaming a field in the form breaks
                // this test. The ASSERT ends the handler at the first missing name, which leaves
                // the list short and makes the final comparison fail too.
                auto* w = page.findChild<QWidget*>(name);
                ASSERT_NE(w, nullptr) << name;
                shown.emplace_back(name, w->toolTip().toStdString());
            }
        },
        OmErrC_okCancel);
    EXPECT_EQ(mgr().get_nprayers(), 0);
    // Compared as a whole: the entries must stand in the order of the names array, and each text
    // must match exactly, with its tags and repeated spaces.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"summaryField", "<html><head/><body><p>The summary of the prayer.   This will be shown "
                         "in any lists of prayers.</p></body></html>"},
        {"typeCombo", "<html><head/><body><p>What type of prayer is this...  Select from the list "
                      "of types set in the app.</p></body></html>"},
        {"scheduleField",
         "<html><head/><body><p>Schedule is either:</p><p>- Urgency: A higher urgency will be "
         "prayed more often.</p><p>- Schedule: Always pray this pray on particular "
         "days.</p></body></html>"},
        {"scheduleButton", "<html><head/><body><p>Lets you edit either the urgency of the prayer, "
                           "or when it will be prayed.</p></body></html>"},
        {"detailsField", "<html><head/><body><p>The details of the prayer.</p></body></html>"},
    };
    EXPECT_EQ(shown, want);
}

TEST_F(PrayerEditTest, EmptyPersonMakesNoBlankPersonAndANewNameMakesOne)
{
    OmDPrayerType* type = add_type("Friend");
    const int people = m_ririz->personC().get_npeople();
    ASSERT_EQ(start_new(type->get_id(),
                        [](OmDPrayerEditQt& page) { page.summaryField->setText("Rain"); }),
              OmErrC_ok);
    // -1 is the stored value for a prayer without a person.
    EXPECT_EQ(mgr().get_prayer_no(0)->get_person(), -1);
    EXPECT_EQ(m_ririz->personC().get_npeople(), people);

    const int id = mgr().get_prayer_no(0)->get_id();
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [](OmDEntryEditQt& editor) {
        // Nobody has this name yet, so OK has to create the person and link the prayer to the new
        // id.
        editor.get_prayer()->personField->setText("Tom Hill");
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(), nullptr), OmErrC_ok);
    const OmDPerson* tom = m_ririz->personC().get_person_name("Tom Hill");
    ASSERT_NE(tom, nullptr);
    EXPECT_EQ(mgr().get_prayer_id(id)->get_person(), tom->get_id());
}

TEST_F(PrayerEditTest, ChangingTheTypeTakesItsScheduleAndCancelRevertsTheEdit)
{
    OmDPrayerType* a = add_type("A");
    OmDPrayerType* b = add_type("B");
    // The urgency of 9 is committed before the editor opens, so it is not part of the edit that
    // Cancel takes back.
    ASSERT_EQ(m_ririz->edit_object(b->get_id(), false, -1), OmErrC_ok);
    b->edit_schedule().set_urgency(9);
    ASSERT_EQ(m_ririz->commit_object(b->get_id(), "B"), OmErrC_ok);
    OmDPrayer* p = add_prayer(*a, "Rain", 2.0);
    const int id = p->get_id();
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        OmDPrayerEditQt& page = *editor.get_prayer();
        // Calls the slot directly, as a pick in the combo would. The type's schedule goes into the
        // prayer at once, not on OK: the urgency turns from 2 to 9 here and must be back at 2
        // after Cancel.
        page.on_typeCombo_idSelected(OmId(b->get_id(), -1, -1));
        EXPECT_EQ(page.scheduleField->text().toStdString(), p->get_schedule().get_text());
        EXPECT_DOUBLE_EQ(p->get_schedule().get_urgency(), 9);
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(), nullptr), OmErrC_ok);
    // Fetched again by id, so the checks read the prayer the manager holds after the edit was
    // reverted.
    p = mgr().edit_prayer_id(id);
    EXPECT_EQ(p->get_type(), a->get_id());
    EXPECT_DOUBLE_EQ(p->get_schedule().get_urgency(), 2.0);
}

TEST_F(PrayerEditTest, WithoutAnyTypeTheTypeEditorOpensInstead)
{
    // One start call leads through three steps: the message, the type editor and then the prayer
    // editor. All the answers must therefore be registered before it.
    answer_message(OmMessageBox::C_Ok);
    answer_dialog<OmDPrayerTypeEditQt>(
        OmErrC_ok, [](OmDPrayerTypeEditQt& d) { d.nameField->setText("First"); });
    // With a type made, the prayer is edited after all; Cancel drops it.
    bool edited = false;
    // The flag stays false if the prayer editor never opens, so it also proves that this handler
    // ran.
    answer_dialog<OmDEntryEditQt>(
        OmErrC_okCancel, [&](OmDEntryEditQt& editor) { edited = editor.get_prayer() != nullptr; });
    ASSERT_EQ(OmDEntryEditQt::start_prayer(*m_ririz, -1, -1, -1, false, OmSlotQt(), nullptr),
              OmErrC_ok);
    EXPECT_TRUE(edited);
    // Cancel drops only the prayer. The type was accepted in its own editor and stays: no prayers,
    // one type.
    EXPECT_EQ(mgr().get_nprayers(), 0);
    ASSERT_EQ(mgr().get_ntypes(), 1);
    EXPECT_EQ(mgr().get_type_no(0)->get_name(), "First");
}

// The buttons of the toolbar: replacing the details is offered only for a
// prayer that has details, asks first and keeps the old details as an
// update; the update and event buttons save what is typed before they
// open their editor.
TEST_F(PrayerEditTest, ToolbarReplacesDetailsAndOpensUpdatesAfterSaving)
{
    OmDPrayerType* type = add_type("Friend");
    OmDPrayer* p = add_prayer(*type, "Rain");
    // Matches the whole first line of the tooltip, so further lines may follow it. Visibility is
    // not looked at: nullptr means that the toolbar holds no such button at all.
    const auto tool = [](OmDPrayerEditQt& page, const char* tip) -> QAbstractButton* {
        for (QAbstractButton* b : page.get_toolbar()->findChildren<QAbstractButton*>()) {
            if (b->toolTip().section('\n', 0, 0).toStdString() == tip) {
                return b;
            }
        }
        return nullptr;
    };
    const int id = p->get_id();
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        OmDPrayerEditQt& page = *editor.get_prayer();
        // The prayer was added with a summary but no details, so there is nothing to replace.
        EXPECT_EQ(tool(page, "Save the old details and clear the field"), nullptr);
        QAbstractButton* update = tool(page, "Add an update to the prayer.");
        ASSERT_NE(update, nullptr);
        // A sequence of two strokes: Shift+I, then J.
        EXPECT_EQ(update->shortcut(), QKeySequence("Shift+I,J"));
        QAbstractButton* event = tool(page, "Add an event to the prayer.");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->shortcut(), QKeySequence("Shift+I,E"));
        page.detailsField->setPlainText("Typed later");
        EXPECT_EQ(tool(page, "Save the old details and clear the field"), nullptr)
            << "not added once the edit has begun";
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(), nullptr), OmErrC_ok);

    ASSERT_EQ(m_ririz->edit_object(id, false, -1), OmErrC_ok);
    p->set_text("Old details");
    ASSERT_EQ(m_ririz->commit_object(id, "Set"), OmErrC_ok);
    // Taken before the editor opens, as the base for the count at the end.
    const std::size_t updates = p->get_updates().size();
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        OmDPrayerEditQt& page = *editor.get_prayer();
        QAbstractButton* replace = tool(page, "Save the old details and clear the field");
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->shortcut(), QKeySequence("Ctrl+Shift+S"));
        answer_message(OmMessageBox::C_Cancel);
        page.replace_details();
        // Lets queued events run first, so that a clearing done late would still be caught by the
        // next check.
        QApplication::processEvents();
        EXPECT_EQ(page.detailsField->toPlainText().toStdString(), "Old details");
        page.summaryField->setText("Rain soon");
        answer_message(OmMessageBox::C_Ok);
        page.replace_details();
        // Waits for the field to become empty instead of expecting it right after the call.
        EXPECT_TRUE(wait_until([&] { return page.detailsField->toPlainText().isEmpty(); }));
        EXPECT_EQ(p->get_summary(), "Rain soon") << "what is typed is saved first";

        // The update editor opens after the form is saved into the prayer.
        page.summaryField->setText("Rain at last");
        // Registered before the button is pressed, as the update editor is answered during that
        // call. It is cancelled and so adds no update of its own.
        answer_dialog<OmDEntryEditQt>(
            OmErrC_okCancel, [&](OmDEntryEditQt&) { EXPECT_EQ(p->get_summary(), "Rain at last"); });
        page.update_pressed();
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(), nullptr), OmErrC_ok);
    // The one extra update comes from replacing the details.
    ASSERT_EQ(p->get_updates().size(), updates + 1);
    EXPECT_EQ(p->get_updates().back()->get_text(), "Old details");
    EXPECT_TRUE(p->get_text().empty());
    EXPECT_EQ(p->get_summary(), "Rain at last");
}

// The schedule button opens the schedule editor on the prayer's own
// schedule; its end redraws the schedule. Choosing the current type
// changes nothing; an existing prayer's choice for today stays as it was;
// the person field offers every person's name; an active note for an
// update starts the update editor when the page opens.
TEST_F(PrayerEditTest, ScheduleTypeSelectionCompleterAndActiveNote)
{
    OmDPrayerType* type = add_type("Friend");
    add_person("Ann Lee");
    add_person("Bob Ray");
    OmDPrayer* p = add_prayer(*type, "Rain", 2.0);
    // This choice is set before the edit and must still be 2 after OK.
    mgr().set_manualselected(2, *p);
    // A guide the user has not closed yet.
    omparam()->set_system_value(OmGuideFormQt::param_name("prayer_guide_urgency.html"), "");
    const int id = p->get_id();
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        OmDPrayerEditQt& page = *editor.get_prayer();
        // isVisibleTo asks whether the guide would show if the page did, so the window need not be
        // on screen.
        EXPECT_TRUE(page.urgencyGuide->isVisibleTo(&page)) << "the guide until it is closed";
        EXPECT_GE(page.urgencyGuide->minimumHeight(), 250);
        const std::vector<std::string> names = page.personField->get_completer()->get_choices("");
        // Searches for each name, so neither the order of the choices nor further names matter.
        EXPECT_NE(std::find(names.begin(), names.end(), "Ann Lee"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "Bob Ray"), names.end());
        // Picking another type would bring in that type's schedule. This is the type the prayer
        // already has, so its own urgency of 2 must stay.
        page.on_typeCombo_idSelected(OmId(type->get_id(), -1, -1));
        EXPECT_DOUBLE_EQ(p->get_schedule().get_urgency(), 2.0) << "the current type: nothing";
        answer_dialog<OmDPrayerScheduleEditQt>(
            OmErrC_ok, [](OmDPrayerScheduleEditQt& s) { s.urgencyField->setText("7"); });
        page.on_scheduleButton_pressed();
        // The prayer has the new urgency as soon as the schedule editor is accepted, while its own
        // editor is still open.
        EXPECT_DOUBLE_EQ(p->get_schedule().get_urgency(), 7.0);
        page.schedule_complete();
        EXPECT_EQ(page.scheduleField->text().toStdString(), p->get_schedule().get_text());
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(), nullptr), OmErrC_ok);
    EXPECT_DOUBLE_EQ(mgr().get_prayer_id(id)->get_schedule().get_urgency(), 7.0);
    EXPECT_EQ(mgr().get_prayer_id(id)->get_manualselected(), 2)
        << "OK leaves an existing prayer's choice alone";

    ASSERT_FALSE(isomwarn(m_ririz->add_note("Sunny at last")));
    // Takes the last note in the list to be the one just added.
    const int note = m_ririz->get_note_no(m_ririz->get_nnotes() - 1)->get_id();
    ASSERT_EQ(m_ririz->set_active_note(note, false, 'J'), OmErrC_ok);
    std::vector<std::string> opened;
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt&) {
        opened.push_back("prayer");
        // Both editors are of the same class, so the second answer is registered only once the
        // first editor is being handled. get_prayer() tells them apart: it is null when the editor
        // does not show a prayer page.
        answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& e) {
            opened.push_back(e.get_prayer() == nullptr ? "update" : "prayer");
        });
        // The handler has to stay here until the second editor has come and gone, because
        // returning would close the prayer editor.
        EXPECT_TRUE(wait_until([&] { return opened.size() == 2u; }));
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(), nullptr), OmErrC_ok);
    EXPECT_EQ(opened, (std::vector<std::string>{"prayer", "update"}));

    // An active note for an event starts the event editor; so does the
    // event button, after saving what is typed.
    ASSERT_FALSE(isomwarn(m_ririz->add_note("Lunch with Ann")));
    const int lunch = m_ririz->get_note_no(m_ririz->get_nnotes() - 1)->get_id();
    ASSERT_EQ(m_ririz->set_active_note(lunch, false, 'A'), OmErrC_ok);
    // Counts the editors opened without a prayer page: one from the active note, then one from the
    // button, which makes 2.
    int events = 0;
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& e) {
            events += e.get_prayer() == nullptr ? 1 : 0;
        });
        // The note's editor must be done before the next answer is registered, so that the next
        // handler meets the editor opened by the button.
        EXPECT_TRUE(wait_until([&] { return events == 1; }));
        editor.get_prayer()->summaryField->setText("Rain tomorrow");
        answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& e) {
            // Checked while the event editor is open, which shows that the typed summary was saved
            // before it opened.
            EXPECT_EQ(p->get_summary(), "Rain tomorrow");
            events += e.get_prayer() == nullptr ? 1 : 0;
        });
        editor.get_prayer()->event_pressed();
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(), nullptr), OmErrC_ok);
    EXPECT_EQ(events, 2) << omtest::asked();
}

} // namespace
