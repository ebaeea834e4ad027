// The person list: its search, browse and select modes, adding a person named
// after the search, and deleting (refused while the person has prayers).
#include "prayerscreenfixture.h"

#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryviewdlgqt.h"
#include "RovOzazo/qt/omdpersoneditqt.h"
#include "RovOzazo/qt/omdpersonlistqt.h"

#include <QFrame>
#include <QTest>
#include <QTreeWidgetItem>

namespace
{

using prayertest::PrayerScreenFixture;
using ririztest::ResultRecorder;

// The tests script the list through answer_dialog: the answer has to be queued before the call
// that opens the dialog, and its lambda runs while that dialog is up. Ids that select mode reports
// are collected in m_recorder, and questions and refusals are read from the message box log.
class PersonListTest : public PrayerScreenFixture
{
protected:
    void SetUp() override
    {
        PrayerScreenFixture::SetUp();
        // Starts each test with an empty log, since the delete test checks both that it is empty
        // and that it holds exactly one message.
        om_messagebox_test_messages().clear();
    }
    // Reads column 0 of the top-level rows in display order, so comparing the result checks the
    // sorting as well as the content.
    static std::vector<std::string> names(const OmDPersonListQt& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.personList->topLevelItemCount(); ++i) {
            out.push_back(list.personList->topLevelItem(i)->text(0).toStdString());
        }
        return out;
    }
    // Finds the field by type among the button box's children; the result is null if there is
    // none.
    static OmLineEditQt* search_field(const OmDPersonListQt& list)
    {
        return list.buttonBox->findChild<OmLineEditQt*>();
    }
    // A click on the person's row, as the user picks one.
    static void choose(OmDPersonListQt& list, int id)
    {
        OmTreeWidgetQt* tree = list.personList;
        QTreeWidgetItem* row = nullptr;
        // Compares just the m_id part of the row's id and keeps the first match.
        for (QTreeWidgetItem* r : tree->get_all_items()) {
            if (row == nullptr && tree->get_item_id(r).m_id == id) {
                row = r;
            }
        }
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's
        // later checks still run.
        ASSERT_NE(row, nullptr) << id;
        // The row has to be scrolled into view first, because the click goes to the row's position
        // within the viewport and would miss a row lying outside it.
        tree->scrollToItem(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    }
    // The leading 1 is what Qt's SLOT() macro puts before a signature; string-based connections
    // need it to recognise a slot.
    OmSlotQt chosen_slot() { return OmSlotQt(&m_recorder, "1chosen(OmId)"); }
    // Opens the list in select mode and acts on it while it runs.
    int run_select(int id, const std::string& search,
                   const std::function<void(OmDPersonListQt&)>& act)
    {
        // Queued first because select() runs the list before it returns. Its result is passed back
        // so that the caller can assert on it.
        answer_dialog<OmDPersonListQt>(OmErrC_ok, act);
        return OmDPersonListQt::select(*m_ririz, id, search, chosen_slot(),
                                       "Select a person to add to the group,\nor '+' to add a "
                                       "new person.",
                                       "Enter the name to add to the group.", nullptr);
    }

    // Ids add up here over several runs of the list, so a test that counts them per run must clear
    // m_ids in between.
    ResultRecorder m_recorder;
};

TEST_F(PersonListTest, EmptyRirizShowsTheGuideAndNoRows)
{
    // The flag proves that the lambda ran; otherwise its checks could be skipped and the test
    // would still pass.
    bool ran = false;
    answer_dialog<OmDPersonListQt>(OmErrC_ok, [&](OmDPersonListQt& list) {
        ran = true;
        EXPECT_EQ(list.windowTitle().toStdString(), "Person List");
        EXPECT_FALSE(list.guideForm->isHidden());
        EXPECT_EQ(list.personList->topLevelItemCount(), 0);
        EXPECT_TRUE(list.selectLabelFrame->isHidden()) << "no prompt given";
        grab(list, "person_list_empty");
    });
    ASSERT_EQ(OmDPersonListQt::start(*m_ririz, "", "", "", nullptr), OmErrC_ok) << last_error();
    EXPECT_TRUE(ran);
}

TEST_F(PersonListTest, SearchIgnoresCaseSpansTheBlankAndKeepsNameOrder)
{
    // The names go in out of order and in mixed case, so the expected rows cannot come from the
    // order of adding.
    add_person("Zoe Hall");
    add_person("ANN SMITH");
    add_person("Bob Jones");
    add_person("Annie Hall");
    answer_dialog<OmDPersonListQt>(OmErrC_ok, [&](OmDPersonListQt& list) {
        EXPECT_TRUE(list.guideForm->isHidden());
        EXPECT_EQ(list.selectLabel->text().toStdString(), "Pick one.");
        EXPECT_EQ(names(list),
                  (std::vector<std::string>{"ANN SMITH", "Annie Hall", "Bob Jones", "Zoe Hall"}));
        grab(list, "person_list");
        OmLineEditQt* field = search_field(list);
        ASSERT_NE(field, nullptr);
        struct Case {
            const char* search;
            std::vector<std::string> rows;
        };
        // "n sm" matches "ANN SMITH" across the blank between the names, whereas "ann" finds both
        // "ANN SMITH" and "Annie Hall". The empty search comes after "nobody" and must bring all
        // four rows back.
        for (const Case& c : {Case{"ann", {"ANN SMITH", "Annie Hall"}}, Case{"n sm", {"ANN SMITH"}},
                              Case{"HALL", {"Annie Hall", "Zoe Hall"}}, Case{"nobody", {}},
                              Case{"", {"ANN SMITH", "Annie Hall", "Bob Jones", "Zoe Hall"}}}) {
            // Setting the text is enough to refilter: the rows are read straight afterwards,
            // without waiting for events.
            field->setText(c.search);
            EXPECT_EQ(list.get_search(), c.search);
            EXPECT_EQ(names(list), c.rows) << c.search;
        }
    });
    ASSERT_EQ(OmDPersonListQt::start(*m_ririz, "", "Pick one.", "", nullptr), OmErrC_ok);
}

TEST_F(PersonListTest, SelectModeReportsTheChoiceOrTheCallersIdOnClose)
{
    OmDPerson* ann = add_person("Ann Smith");
    add_person("Bob Jones");
    // The id passed in by the caller, whether a row is clicked or the list is closed, and the id
    // that must be reported.
    struct Case {
        int caller;
        bool pick;
        int reported;
    };
    // Closing hands back the caller's own id, so Ann's id returns Ann's id and -1 returns -1.
    // Picking Ann with -1 as the caller's id reports Ann.
    for (const Case c : {Case{ann->get_id(), false, ann->get_id()}, Case{-1, false, -1},
                         Case{-1, true, ann->get_id()}}) {
        // Without this the ids of earlier cases would remain and the comparison with a single id
        // would fail.
        m_recorder.m_ids.clear();
        ASSERT_EQ(run_select(c.caller, "",
                             [&](OmDPersonListQt& list) {
                                 EXPECT_FALSE(list.selectLabelFrame->isHidden());
                                 if (c.pick) {
                                     choose(list, ann->get_id());
                                 } else {
                                     list.close_pressed();
                                 }
                                 // Both ways out end the list; a click is enough in select mode,
                                 // with no further button to press.
                                 EXPECT_TRUE(list.is_closing());
                             }),
                  OmErrC_ok)
            << last_error();
        // Comparing the whole vector also proves that the slot was called exactly once, on closing
        // as well as on picking.
        EXPECT_EQ(m_recorder.m_ids, std::vector<int>{c.reported});
    }
}

TEST_F(PersonListTest, SelectSkipsTheListWhenNobodyIsLeftToChoose)
{
    // No people: the editor opens on a new person and nothing is reported.
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [](OmDEntryEditQt& editor) {
        // The null check comes before the pointer is used, and a failure leaves the lambda.
        ASSERT_NE(editor.get_person(), nullptr);
        EXPECT_EQ(editor.get_person()->firstNameField->get_text(), "Carol");
    });
    ASSERT_EQ(OmDPersonListQt::select(*m_ririz, -1, "Carol", chosen_slot(), "", "", nullptr),
              OmErrC_ok)
        << last_error();
    // Zero pending answers shows that the editor did open and use up its answer. The checks inside
    // the lambda would otherwise never have run.
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    EXPECT_TRUE(m_recorder.m_ids.empty());

    // Everybody already in the current group: the same.
    OmDGroup* choir = add_group("Choir");
    OmDPerson* ann = add_person("Ann Smith");
    // The change to the person is made between edit_object() and commit_object(), which brackets
    // it as one "Edit".
    ASSERT_EQ(m_ririz->edit_object(ann->get_id(), false, -1), OmErrC_ok);
    ann->add_group(choir->get_id());
    ASSERT_EQ(m_ririz->commit_object(ann->get_id(), "Edit"), OmErrC_ok);
    // Ann is the only person and already belongs to Choir, so once Choir is the current group
    // there is nobody left to offer.
    OmDPrayer::set_currentgroup(choir->get_id());
    answer_dialog<OmDEntryEditQt>(
        OmErrC_okCancel, [](OmDEntryEditQt& editor) { EXPECT_NE(editor.get_person(), nullptr); });
    ASSERT_EQ(OmDPersonListQt::select(*m_ririz, -1, "", chosen_slot(), "", "", nullptr), OmErrC_ok);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    EXPECT_TRUE(m_recorder.m_ids.empty());

    // Somebody outside the group: the list opens.
    add_person("Bob Jones");
    bool listed = false;
    // Bob is not in Choir, which leaves one candidate and makes the list worth opening again.
    ASSERT_EQ(run_select(-1, "",
                         [&](OmDPersonListQt& list) {
                             listed = true;
                             list.close_pressed();
                         }),
              OmErrC_ok);
    EXPECT_TRUE(listed);
}

TEST_F(PersonListTest, AddNamesThePersonAfterTheSearchAndCancelReportsNothing)
{
    add_person("Ann Smith");
    // Stays -1 unless the OK lambda further down runs, which the ASSERT_GE after the list relies
    // on.
    int added = -1;
    ASSERT_EQ(run_select(-1, "",
                         [&](OmDPersonListQt& list) {
                             search_field(list)->setText("Carol");
                             // Cancel: nothing reported, the list stays open.
                             answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [](OmDEntryEditQt& e) {
                                 EXPECT_EQ(e.get_person()->firstNameField->get_text(), "Carol");
                             });
                             // Opens the editor from within the running list, so the editor's
                             // answer must already be queued at this point.
                             list.add_pressed();
                             EXPECT_FALSE(list.is_closing());
                             EXPECT_TRUE(m_recorder.m_ids.empty());
                             // The search still reads "Carol", which hides Ann. An empty list
                             // therefore means that the cancelled person was not kept.
                             EXPECT_EQ(names(list), std::vector<std::string>{});
                             // OK: the new person is reported and the list ends.
                             answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& e) {
                                 // The id is noted while the editor is open, then used after the
                                 // list has ended to look the person up and to compare with what
                                 // was reported.
                                 added = OmDEntryEditQt::get_last_entry();
                                 // The last text given to select() reaches the person editor as
                                 // its label, which ties this check to the wording in
                                 // run_select().
                                 EXPECT_EQ(e.get_person()->addLabel->text().toStdString(),
                                           "Enter the name to add to the group.");
                             });
                             list.add_pressed();
                             EXPECT_TRUE(list.is_closing());
                         }),
              OmErrC_ok);
    ASSERT_GE(added, 0);
    // One id in all: the cancelled attempt added nothing and the accepted one reported once.
    EXPECT_EQ(m_recorder.m_ids, std::vector<int>{added});
    const OmDPerson* carol = m_ririz->personC().get_person_id(added);
    ASSERT_NE(carol, nullptr);
    EXPECT_EQ(carol->get_name(), "Carol");
}

TEST_F(PersonListTest, DeleteAsksWithTheNameQuotedAndRefusesPeopleWithPrayers)
{
    OmDPrayerType* type = add_type("Daily");
    OmDPerson* ann = add_person("Ann Smith");
    OmDPerson* bob = add_person("Bob Jones");
    // Copied because the person is deleted below, after which the pointer must not be used to get
    // the id.
    const int bob_id = bob->get_id();
    add_prayer(*type, "Health", 5.0, ann->get_id());
    answer_dialog<OmDPersonListQt>(OmErrC_ok, [&](OmDPersonListQt& list) {
        // The selection is set directly instead of by a click, since a click in browse mode opens
        // the person's view dialog.
        list.personList->m_selected.clear();
        list.delete_pressed();
        EXPECT_TRUE(om_messagebox_test_messages().empty()) << "no row, no question";

        list.personList->m_selected.add(OmId(ann->get_id()));
        // Ann has a prayer, so this gives a plain refusal and not a question; no answer is queued
        // for it.
        list.delete_pressed();
        // Stops here if the log is empty, as back() on an empty vector is undefined.
        ASSERT_EQ(om_messagebox_test_messages().size(), 1u);
        EXPECT_EQ(om_messagebox_test_messages().back(),
                  "Ann Smith still has some prayers listed.   You will need to delete those "
                  "first.");
        EXPECT_NE(m_ririz->personC().get_person_id(ann->get_id()), nullptr);

        // No has to come before Yes: Bob must survive the first round for the second to have
        // someone to delete.
        for (const char* answer : {OmMessageBox::C_No, OmMessageBox::C_Yes}) {
            list.personList->m_selected.clear();
            list.personList->m_selected.add(OmId(bob_id));
            answer_message(answer);
            list.delete_pressed();
            EXPECT_EQ(om_messagebox_test_messages().back(),
                      "Are you sure you want to delete \"Bob Jones\"?");
            // The answer is given from the event loop after delete_pressed() has returned. Waiting
            // for the queue to empty and then processing events lets the first round finish before
            // the next one starts.
            ASSERT_TRUE(wait_until([&] { return OmWidgetMgrQt::pending_answers() == 0; }));
            QApplication::processEvents();
        }
        EXPECT_EQ(m_ririz->personC().get_person_id(bob_id), nullptr);
        EXPECT_EQ(names(list), std::vector<std::string>{"Ann Smith"});
    });
    ASSERT_EQ(OmDPersonListQt::start(*m_ririz, "", "", "", nullptr), OmErrC_ok);
}

TEST_F(PersonListTest, BrowseOpensThePersonInTheViewDialog)
{
    OmDPerson* ann = add_person("Ann Smith");
    bool viewed = false;
    answer_dialog<OmDPersonListQt>(OmErrC_ok, [&](OmDPersonListQt& list) {
        // Queued inside the list's own lambda, because the click on the next line is what opens
        // the view dialog.
        answer_dialog<OmDEntryViewDlgQt>(OmErrC_ok, [&](OmDEntryViewDlgQt&) { viewed = true; });
        choose(list, ann->get_id());
        // In browse mode the same click that ends select mode leaves the list open and just
        // remembers the person.
        EXPECT_FALSE(list.is_closing());
        EXPECT_EQ(list.get_person_id(), ann->get_id());
    });
    ASSERT_EQ(OmDPersonListQt::start(*m_ririz, "", "", "", nullptr), OmErrC_ok);
    EXPECT_TRUE(viewed);
}

} // namespace
