// Creating and editing a prayer in the entry editor's prayer page: the
// fields written on OK, the person found or made from the typed name, the
// type's schedule taken on a change of type, and the start without types.
#include "prayerscreenfixture.h"

#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/prayer/omdprayereditqt.h"
#include "RovOzazo/qt/prayer/omdprayertypeeditqt.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"

#include <QLabel>

namespace
{

using prayertest::PrayerScreenFixture;

class PrayerEditTest : public PrayerScreenFixture
{
protected:
    int start_new(int type, std::function<void(OmDPrayerEditQt&)> act, int result = OmErrC_ok)
    {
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
    const int people = m_ririz->personC().get_npeople();
    ASSERT_EQ(start_new(type->get_id(),
                        [&](OmDPrayerEditQt& page) {
                            page.window()->resize(351, 543);
                            grab(*page.window(), "prayer_edit");
                            page.summaryField->setText("New job");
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
    EXPECT_TRUE(p->get_autoselected() || p->needs_prayer(true, true))
        << "a new prayer is selected for today";
    EXPECT_EQ(m_ririz->personC().get_npeople(), people);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Prayer");
}

TEST_F(PrayerEditTest, EmptyPersonMakesNoBlankPersonAndANewNameMakesOne)
{
    OmDPrayerType* type = add_type("Friend");
    const int people = m_ririz->personC().get_npeople();
    ASSERT_EQ(start_new(type->get_id(),
                        [](OmDPrayerEditQt& page) { page.summaryField->setText("Rain"); }),
              OmErrC_ok);
    EXPECT_EQ(mgr().get_prayer_no(0)->get_person(), -1);
    EXPECT_EQ(m_ririz->personC().get_npeople(), people);

    const int id = mgr().get_prayer_no(0)->get_id();
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [](OmDEntryEditQt& editor) {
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
    ASSERT_EQ(m_ririz->edit_object(b->get_id(), false, -1), OmErrC_ok);
    b->edit_schedule().set_urgency(9);
    ASSERT_EQ(m_ririz->commit_object(b->get_id(), "B"), OmErrC_ok);
    OmDPrayer* p = add_prayer(*a, "Rain", 2.0);
    const int id = p->get_id();
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        OmDPrayerEditQt& page = *editor.get_prayer();
        page.on_typeCombo_idSelected(OmId(b->get_id(), -1, -1));
        EXPECT_EQ(page.scheduleField->text().toStdString(), p->get_schedule().get_text());
        EXPECT_DOUBLE_EQ(p->get_schedule().get_urgency(), 9);
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(), nullptr), OmErrC_ok);
    p = mgr().edit_prayer_id(id);
    EXPECT_EQ(p->get_type(), a->get_id());
    EXPECT_DOUBLE_EQ(p->get_schedule().get_urgency(), 2.0);
}

TEST_F(PrayerEditTest, WithoutAnyTypeTheTypeEditorOpensInstead)
{
    answer_message(OmMessageBox::C_Ok);
    answer_dialog<OmDPrayerTypeEditQt>(
        OmErrC_ok, [](OmDPrayerTypeEditQt& d) { d.nameField->setText("First"); });
    // With a type made, the prayer is edited after all; Cancel drops it.
    bool edited = false;
    answer_dialog<OmDEntryEditQt>(
        OmErrC_okCancel, [&](OmDEntryEditQt& editor) { edited = editor.get_prayer() != nullptr; });
    ASSERT_EQ(OmDEntryEditQt::start_prayer(*m_ririz, -1, -1, -1, false, OmSlotQt(), nullptr),
              OmErrC_ok);
    EXPECT_TRUE(edited);
    EXPECT_EQ(mgr().get_nprayers(), 0);
    ASSERT_EQ(mgr().get_ntypes(), 1);
    EXPECT_EQ(mgr().get_type_no(0)->get_name(), "First");
}

} // namespace
