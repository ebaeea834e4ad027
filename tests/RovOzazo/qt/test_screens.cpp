// Every page, dialog and viewer of the ririz screens laid out at its size on a
// small ririz: each lays out and, with OM_SCREENSHOT_DIR set, is grabbed for
// a look by eye.
#include "ririzscreenfixture.h"

#include "LibGui/qt/framework/omslotqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentrysequenceqt.h"
#include "RovOzazo/qt/omdentryviewbaseqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/qt/omdeventviewqt.h"

#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTabWidget>

namespace
{

using ririztest::RirizScreenFixture;

class ScreensTest : public RirizScreenFixture
{
protected:
    // Shows the widget and lets pending events run before the picture is taken, so that layout and
    // first paint are done. A width of zero fails the test, since there would be nothing to look
    // at.
    static void grab(QWidget& w, const char* name)
    {
        w.show();
        QApplication::processEvents();
        EXPECT_GT(w.width(), 0);
        guitest::save_screenshot(w, name);
    }
};

TEST_F(ScreensTest, EditorsOfEachKind)
{
    OmDEvent* event = add_event("Dentist", local(2027, 3, 16, 9, 0, 0));
    OmDPerson* person = add_person("Ann Smith");
    OmDGroup* group = add_group("Choir");
    OmDJournal* journal = add_journal("Walk", local(2027, 3, 14, 8, 0, 0), "By the river");
    struct Case {
        int id;
        const char* name;
    };
    // One static start opens the editor for all four kinds, with the entry picked by id. The
    // answer is registered before start is called, so it is in place when the editor appears.
    for (const Case c :
         {Case{event->get_id(), "entry_edit_event"}, Case{journal->get_id(), "entry_edit_journal"},
          Case{person->get_id(), "entry_edit_person"}, Case{group->get_id(), "entry_edit_group"}}) {
        // Cancel ends each editor, so nothing is committed and the same event can be opened again
        // below for its repeat page.
        answer_dialog<OmDEntryEditQt>(OmErrC_okCancel,
                                      [&](OmDEntryEditQt& editor) { grab(editor, c.name); });
        ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, c.id, false, OmSlotQt(), nullptr), OmErrC_ok)
            << last_error();
    }
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        // The editor comes up on its own choice of tab, so the repeat page has to be brought to
        // the front before the grab.
        editor.tabWidget->setCurrentIndex(1);
        grab(editor, "entry_edit_event_repeat");
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, event->get_id(), false, OmSlotQt(), nullptr),
              OmErrC_ok);
    OmDEntrySequenceQt sequence(*m_ririz, *event, 0, nullptr);
    sequence.update_display();
    grab(sequence, "entry_sequence");
}

TEST_F(ScreensTest, ViewerPages)
{
    OmDPerson* ann = add_person("Ann Smith");
    OmDEvent* event = add_event("Train to Leeds", local(2027, 3, 16, 12, 5, 0));
    // The setters below run between edit_object and commit_object, so person and text are part of
    // the stored event before the viewer is given its id.
    ASSERT_EQ(m_ririz->edit_object(event->get_id(), false, -1), OmErrC_ok);
    event->set_person(ann->get_id());
    event->set_text("Platform 4, coach C.");
    ASSERT_EQ(m_ririz->commit_object(event->get_id(), "Edit"), OmErrC_ok);
    OmDJournal* journal = add_journal("Walk", local(2027, 3, 14, 8, 0, 0), "By the river.");
    OmIdList ids;
    ids.add(OmId(event->get_id()));
    ids.add(OmId(journal->get_id()));
    OmDEntryViewQt viewer;
    ASSERT_EQ(viewer.initialise(*m_ririz, ids, 0, false), OmErrC_ok);
    grab(viewer, "entry_view_event");
    // The list holds the event and then the journal, and the viewer starts at index 0, so one step
    // forward reaches the journal.
    viewer.next_pressed();
    // The page slides in; it is grabbed where it comes to rest.
    QPropertyAnimation* slide = viewer.get_page()->get_animation();
    ASSERT_NE(slide, nullptr);
    ASSERT_TRUE(wait_until([&] { return slide->state() == QAbstractAnimation::Stopped; }));
    // At rest the page fills the stack exactly. A grab taken during the slide would show it
    // displaced.
    EXPECT_EQ(viewer.get_page()->geometry(), viewer.stack->rect());
    grab(viewer, "entry_view_journal");
}

} // namespace
