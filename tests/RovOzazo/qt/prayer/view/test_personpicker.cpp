// Picking the person of a prayer from the person list in the prayer edit
// page: the search starts from the typed name unless the prayer has its
// person already, and the chosen person is taken at once.
#include "../prayerscreenfixture.h"
#include "common/omuserevents.h"

#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdpersonlistqt.h"
#include "RovOzazo/qt/prayer/omdprayereditqt.h"
#include "RovOzazo/ririz/ompersonmgr.h"

#include <QPushButton>

namespace
{

using prayertest::PrayerScreenFixture;

// Opens the prayer editor, types a name, opens the person list from it and checks which person the
// prayer ends up with. The helper nests two dialog answers: the outer one works the editor, and
// the inner one, registered before the person button is clicked, works the list. What the list
// showed comes back through the two string references, while the link itself is read from the
// prayer after the editor has ended with OK.
class PersonPickerTest : public PrayerScreenFixture
{
protected:
    // Opens the editor on the prayer, presses the person button and, in the
    // list, picks the person (or nobody for -1), then ends with OK.
    void pick(int prayer, int person, std::string& search, std::string& prompt)
    {
        answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
            OmDPrayerEditQt* page = editor.get_prayer();
            ASSERT_NE(page, nullptr);
            ASSERT_NE(page->personButton, nullptr);
            answer_dialog<OmDPersonListQt>(OmErrC_ok, [&](OmDPersonListQt& list) {
                search = list.get_search();
                prompt = list.selectLabel->text().toStdString();
                if (person >= 0) {
                    EXPECT_TRUE(omtest::click_item(
                        list.personList, list.personList->get_item(OmId(person, -1, -1))));
                }
            });
            // The name goes in before the click, since the list takes its starting search from
            // this field when it opens.
            page->personField->setText("Ann");
            page->personButton->click();
            if (person >= 0) {
                // The click returns once the list has ended, so the field must hold the full name
                // now, before the editor's own OK.
                EXPECT_EQ(page->personField->get_text(),
                          m_ririz->personC().person_name_for_id(person));
            }
        });
        // A failed ASSERT in this helper returns only from the helper; the calling test carries on
        // with its own checks.
        ASSERT_EQ(
            OmDEntryEditQt::start_prayer(*m_ririz, prayer, -1, -1, false, OmSlotQt(), nullptr),
            OmErrC_ok)
            << last_error();
    }
};

TEST_F(PersonPickerTest, TypedNameSearchesAndThePickedPersonIsKept)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPerson* ann = add_person("Ann Lee");
    add_person("Bob Jones");
    OmDPrayer* prayer = add_prayer(*type, "New job");
    std::string search;
    std::string prompt;
    pick(prayer->get_id(), ann->get_id(), search, prompt);
    EXPECT_EQ(search, "Ann");
    EXPECT_EQ(prompt, "Select the person to pray for,\nor '+' to add a new person.");
    EXPECT_EQ(prayer->get_person(), ann->get_id());
}

TEST_F(PersonPickerTest, APrayerWithItsPersonSearchesEveryone)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPerson* ann = add_person("Ann Lee");
    OmDPerson* bob = add_person("Bob Jones");
    OmDPrayer* prayer = add_prayer(*type, "New job", 5.0, bob->get_id());
    // Starts with a value the test does not expect, so a callback that never ran would show up.
    std::string search = "unset";
    std::string prompt;
    // The helper still types "Ann", but Bob is linked already, so the typed name is not used as
    // the search. Picking Ann then replaces Bob.
    pick(prayer->get_id(), ann->get_id(), search, prompt);
    EXPECT_EQ(search, "");
    EXPECT_EQ(prayer->get_person(), ann->get_id());
}

TEST_F(PersonPickerTest, AnEmptiedFieldUnlinksThePersonAndMakesNobody)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPerson* bob = add_person("Bob Jones");
    OmDPrayer* prayer = add_prayer(*type, "New job", 5.0, bob->get_id());
    // Counted after Bob is added, so any person made from the blank field would raise it.
    const int people = m_ririz->personC().get_npeople();
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        ASSERT_NE(editor.get_prayer(), nullptr);
        // Only spaces and a tab: a field of blanks counts as emptied, not as a name.
        editor.get_prayer()->personField->setText(" \t ");
    });
    ASSERT_EQ(OmDEntryEditQt::start_prayer(*m_ririz, prayer->get_id(), -1, -1, false, OmSlotQt(),
                                           nullptr),
              OmErrC_ok)
        << last_error();
    // An id of -1 stands for no person; Bob himself stays in the list, as the unchanged count
    // shows.
    EXPECT_EQ(prayer->get_person(), -1);
    EXPECT_EQ(m_ririz->personC().get_npeople(), people);
    EXPECT_EQ(m_ririz->personC().get_person_name(""), nullptr);
}

} // namespace
