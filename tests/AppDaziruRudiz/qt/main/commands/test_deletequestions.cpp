// Delete asks by what is selected: recorded time, plain entries, one day of
// a repeating entry, parts only, or an id that names nothing; the answer
// decides what goes.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"

#include <QAction>

namespace
{

class DeleteQuestionsTest : public CommandsFixture
{
protected:
    // Delete pressed with ids selected (and a date, or none); the answer
    // scripted. Returns the question's text, empty when none was asked.
    std::string press_delete(RirizMainQt& w, const OmIdList& ids, const OmDate& date,
                             const char* answer)
    {
        w.selected_ids(ids);
        if (date.is_ok()) {
            // A calendar's choice carries its day.
            w.selected_ids_date(ids, date);
        }
        om_messagebox_test_messages().clear();
        if (answer != nullptr) {
            script(OmWidgetMgrQt::E_ModalMessage, 0, answer);
        }
        w.findChild<QAction*>("actionDelete")->trigger();
        QApplication::processEvents();
        const std::vector<std::string>& said = om_messagebox_test_messages();
        return said.empty() ? std::string() : said.back();
    }
    static OmIdList ids_of(std::initializer_list<OmId> list)
    {
        OmIdList out;
        for (const OmId& id : list) {
            out.add(id);
        }
        return out;
    }
    static OmDate no_date()
    {
        OmDate d;
        d.set_blank();
        return d;
    }
};

TEST_F(DeleteQuestionsTest, TheQuestionFollowsTheSelection)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->show_tab("summaryTab"));
    RirizEntry* alpha = entry(*w, "Alpha");
    RirizEntry* beta = entry(*w, "Beta");
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(beta, nullptr);
    const OmId a(alpha->get_id(), -1, -1);
    const OmId b(beta->get_id(), -1, -1);

    // Two plain entries: the count names them.
    EXPECT_EQ(press_delete(*w, ids_of({a, b}), no_date(), OmMessageBox::C_No),
              "Are you sure you want to delete 2 entries?");
    // One: its title in double quotes.
    EXPECT_EQ(press_delete(*w, ids_of({b}), no_date(), OmMessageBox::C_No),
              "Are you sure you want to delete \"Beta\"?");

    // Recorded time on Alpha: that entry's title, whatever else is selected.
    alpha->edit_spent().edit_session().add(
        OmDateSlot(OmDate(2027, 0, 2, 9, 0, 0, 0, 0), OmDate(2027, 0, 2, 10, 0, 0, 0, 0)), -1);
    EXPECT_EQ(press_delete(*w, ids_of({b, a}), no_date(), OmMessageBox::C_No),
              "\"Alpha\" contains recorded time. Are you sure you want to delete?");
    EXPECT_NE(entry(*w, "Alpha"), nullptr) << "No deletes nothing";
    EXPECT_NE(entry(*w, "Beta"), nullptr);

    // Only parts of an entry (a plan slot): nothing is asked, nothing goes.
    const int entries = project(*w).get_nentries();
    EXPECT_EQ(press_delete(*w, ids_of({OmId(beta->get_id(), 200000, -1)}), no_date(), nullptr), "");
    EXPECT_EQ(project(*w).get_nentries(), entries);

    // An id that names no entry: told to select one.
    EXPECT_EQ(press_delete(*w, ids_of({OmId(987654, -1, -1)}), no_date(), nullptr),
              "Please select an entry to delete.");
    EXPECT_NE(asked().find(":Delete\n"), std::string::npos) << asked();
}

TEST_F(DeleteQuestionsTest, ARepeatingEntryChosenOnADayAsksOneOrAll)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->show_tab("summaryTab"));
    RirizEntry* beta = entry(*w, "Beta");
    ASSERT_NE(beta, nullptr);
    beta->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    beta->edit_repeat().set_interval(1);
    ASSERT_TRUE(beta->get_repeat().is_repeating());
    const OmId b(beta->get_id(), -1, -1);
    const OmDate day(2027, 0, 5, 0, 0, 0, 0, 0);

    EXPECT_EQ(press_delete(*w, ids_of({b}), day, OmMessageBox::C_Cancel),
              "Do you want to delete this one instance (One) or the whole series (All)?");
    EXPECT_NE(entry(*w, "Beta"), nullptr);
    // With a plain entry beside it, the plain question.
    const OmId a(entry(*w, "Alpha")->get_id(), -1, -1);
    EXPECT_EQ(press_delete(*w, ids_of({b, a}), day, OmMessageBox::C_No),
              "Are you sure you want to delete 2 entries?");
    // Chosen without a day (the tree), the plain question; Yes deletes the
    // whole series and the details pane shows no entry after.
    EXPECT_EQ(press_delete(*w, ids_of({b}), no_date(), OmMessageBox::C_Yes),
              "Are you sure you want to delete \"Beta\"?");
    ASSERT_TRUE(omtest::wait_until([&] { return entry(*w, "Beta") == nullptr; })) << asked();
    EXPECT_EQ(w->get_entry_display()->get_entry(), -1);
}

} // namespace
