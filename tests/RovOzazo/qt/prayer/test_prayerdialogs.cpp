// The prayer type and shortcut editors, the shortcut list and viewer, the
// group prayer dialog and the quick note, step by step: what each shows,
// the buttons it offers, what each action writes and what it opens.
#include "common/omuserevents.h"
#include "prayerscreenfixture.h"

#include "LibDatabase/db/engine/omdbnote.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "LibGui/qt/widgets/omtimeselectqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdpersonlistqt.h"
#include "RovOzazo/qt/prayer/omdgroupprayerqt.h"
#include "RovOzazo/qt/prayer/omdprayeremailqt.h"
#include "RovOzazo/qt/prayer/omdprayernoteqt.h"
#include "RovOzazo/qt/prayer/omdprayerprayqt.h"
#include "RovOzazo/qt/prayer/omdprayerscheduleeditqt.h"
#include "RovOzazo/qt/prayer/omdprayershortcuteditqt.h"
#include "RovOzazo/qt/prayer/omdprayershortcutlistqt.h"
#include "RovOzazo/qt/prayer/omdprayershortcutviewqt.h"
#include "RovOzazo/qt/prayer/omdprayertypeeditqt.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using prayertest::PrayerScreenFixture;

class PrayerDialogsTest : public PrayerScreenFixture
{
protected:
    // The shown buttons of a dialog whose tooltip holds the text.
    static std::vector<QAbstractButton*> buttons_with_tip(QWidget& w, const std::string& tip)
    {
        std::vector<QAbstractButton*> out;
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
            if (b->toolTip().contains(QString::fromStdString(tip)) && !b->isHidden()) {
                out.push_back(b);
            }
        }
        return out;
    }
    static std::vector<std::string> rows(const OmTreeWidgetQt& list, int column)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            out.push_back(list.topLevelItem(i)->text(column).toStdString());
        }
        return out;
    }
    static int log_count(const std::string& part)
    {
        const auto& log = OmWidgetMgrQt::test_log();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
};

// The type editor shows every value of the type, offers Close, Edit and
// Delete in view mode, switches to edit mode in place and writes back the
// counts, focus and reminder on OK.
TEST_F(PrayerDialogsTest, TypeEditorShowsEveryValueAndEditsInPlace)
{
    OmDPrayerType* type = add_type("Family", 3, 12.5);
    OmDPrayerShortcut* later = add_shortcut("Later", type);
    OmDPrayerShortcut* call = add_shortcut("Call", type);
    ASSERT_EQ(m_ririz->edit_object(type->get_id(), false, -1), OmErrC_ok);
    type->set_reviewcount(2);
    type->set_prayperday(-2);
    type->set_focus(true);
    type->set_reminder(OmDuration(std::int64_t(28800)));
    ASSERT_EQ(m_ririz->commit_object(type->get_id(), "Set"), OmErrC_ok);
    const int id = type->get_id();

    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_okCancel, [&](OmDPrayerTypeEditQt& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Prayer Type Edit");
        EXPECT_EQ(d.nameField->text().toStdString(), "Family");
        EXPECT_EQ(d.scheduleField->text().toStdString(), type->get_schedule().get_text());
        EXPECT_EQ(d.reviewField->text().toStdString(), "2");
        EXPECT_EQ(d.prayField->text().toStdString(), "3");
        EXPECT_EQ(d.maxScoreField->text().toStdString(), "12.5");
        EXPECT_EQ(d.countField->text().toStdString(), "-2");
        EXPECT_TRUE(d.focusCheckbox->isChecked());
        EXPECT_EQ(d.reminderField->get_duration(), OmDuration(std::int64_t(28800)));
        EXPECT_EQ(rows(*d.shortcutList, 0), (std::vector<std::string>{"Later", "Call"}));
        EXPECT_TRUE(d.reviewField->isReadOnly() && d.countField->isReadOnly());
        EXPECT_EQ(buttons_with_tip(d, "Close this dialog.").size(), 1u);
        const auto edit = buttons_with_tip(d, "Edit this prayer type.");
        ASSERT_EQ(edit.size(), 1u);
        EXPECT_EQ(edit[0]->shortcut().toString().toStdString(), "Ctrl+E");
        const auto del = buttons_with_tip(d, "Delete this prayer type.");
        ASSERT_EQ(del.size(), 1u);
        EXPECT_EQ(del[0]->shortcut().toString().toStdString(), "Del");
        grab(d, "prayer_type_view");

        // Edit: OK and Cancel in place of the three, the title shown.
        d.edit_pressed();
        EXPECT_TRUE(d.is_edit_mode());
        EXPECT_TRUE(d.titleLabel->isVisibleTo(&d));
        EXPECT_EQ(d.titleLabel->text().toStdString(), "Editing Prayer Type: Family");
        EXPECT_TRUE(buttons_with_tip(d, "Edit this prayer type.").empty());
        EXPECT_TRUE(buttons_with_tip(d, "Close this dialog.").empty());
        EXPECT_FALSE(d.countField->isReadOnly());
        EXPECT_TRUE(d.focusCheckbox->isEnabled());
        EXPECT_TRUE(d.scheduleButton->isVisibleTo(&d) && d.addButton->isVisibleTo(&d));
        grab(d, "prayer_type_edit_mode");
        d.countField->setText("4");
        d.focusCheckbox->setChecked(false);
        d.reminderField->set_duration(OmDuration(std::int64_t(30600)));
        d.ok_pressed();
        EXPECT_TRUE(d.is_closing());
    });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, id, false, nullptr), OmErrC_ok) << last_error();
    type = mgr().edit_type_id(id);
    EXPECT_EQ(type->get_prayperday(), 4);
    EXPECT_FALSE(type->get_focus());
    EXPECT_EQ(type->get_reminder(), OmDuration(std::int64_t(30600)));
    EXPECT_EQ(type->get_reviewcount(), 2);
    EXPECT_EQ(type->get_shortcuts(), (std::vector<int>{later->get_id(), call->get_id()}));
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Type");

    // The delete question names the type between double quotes.
    OmDPrayerType* spare = add_type("Spare");
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_okCancel, [this](OmDPrayerTypeEditQt& d) {
        answer_message(OmMessageBox::C_Cancel);
        d.delete_pressed();
        EXPECT_FALSE(d.is_closing()) << "any answer but Delete does nothing";
    });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, spare->get_id(), false, nullptr), OmErrC_ok);
    ASSERT_FALSE(om_messagebox_test_messages().empty());
    EXPECT_EQ(om_messagebox_test_messages().back(), "Are you sure you want to delete \"Spare\"?");
    EXPECT_NE(mgr().get_type_id(spare->get_id()), nullptr);
}

// The fields follow in the order the display sets: name, schedule, review,
// pray, score, count, focus, add; when the dialog has opened the name field
// has the keyboard focus.
TEST_F(PrayerDialogsTest, TypeEditorTabOrderAndFocusOnOpening)
{
    OmDPrayerType* type = add_type("Family", 3, 12.5);
    bool chained = false;
    bool focused = false;
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_okCancel, [&](OmDPrayerTypeEditQt& d) {
        ASSERT_EQ(d.update_display(), OmErrC_ok);
        const std::vector<QWidget*> order = {d.nameField,     d.scheduleButton, d.reviewField,
                                             d.prayField,     d.maxScoreField,  d.countField,
                                             d.focusCheckbox, d.addButton};
        chained = true;
        for (std::size_t i = 0; i + 1 < order.size(); ++i) {
            // The next widget in the chain that is not part of this one.
            QWidget* next = order[i]->nextInFocusChain();
            // Labels and frames between them take no keyboard focus.
            while (next != nullptr &&
                   (order[i]->isAncestorOf(next) || (next->focusPolicy() & Qt::TabFocus) == 0)) {
                next = next->nextInFocusChain();
            }
            if (next != order[i + 1] && (next == nullptr || !order[i + 1]->isAncestorOf(next))) {
                ADD_FAILURE() << order[i]->objectName().toStdString() << " is followed by "
                              << (next != nullptr ? next->objectName().toStdString() : "nothing");
                chained = false;
            }
        }
        d.activateWindow();
        d.dialog_opened();
        focused = wait_until([&] { return d.nameField->hasFocus(); });
    });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, type->get_id(), true, nullptr), OmErrC_ok)
        << last_error();
    EXPECT_TRUE(chained);
    EXPECT_TRUE(focused);
}

// In edit mode the shortcut list opens the viewer for a row, a shortcut
// already attached is not added twice, the schedule button opens the
// schedule editor on the type's schedule, and Cancel undoes all of it.
TEST_F(PrayerDialogsTest, TypeEditorShortcutsScheduleAndCancel)
{
    OmDPrayerType* type = add_type("Family");
    OmDPrayerShortcut* later = add_shortcut("Later", type);
    OmDPrayerShortcut* spare = add_shortcut("Spare");
    const int id = type->get_id();
    const double urgency = type->get_schedule().get_urgency();
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_okCancel, [&](OmDPrayerTypeEditQt& d) {
        d.shortcut_selected(later->get_id());
        EXPECT_EQ(rows(*d.shortcutList, 0), (std::vector<std::string>{"Later"}));
        d.shortcut_selected(-1);
        EXPECT_EQ(rows(*d.shortcutList, 0), (std::vector<std::string>{"Later"}));
        d.shortcut_selected(spare->get_id());
        EXPECT_EQ(rows(*d.shortcutList, 0), (std::vector<std::string>{"Later", "Spare"}));

        answer_dialog<OmDPrayerShortcutViewQt>(OmErrC_ok, [&](OmDPrayerShortcutViewQt& v) {
            EXPECT_EQ(v.nameField->text().toStdString(), "Later");
        });
        d.window()->show();
        ASSERT_TRUE(omtest::click_item(d.shortcutList,
                                       d.shortcutList->get_item(OmId(later->get_id(), -1, -1))));
        EXPECT_EQ(log_count("OmDPrayerShortcutViewQt"), 1);

        answer_dialog<OmDPrayerScheduleEditQt>(
            OmErrC_ok, [](OmDPrayerScheduleEditQt& s) { s.urgencyField->setText("9"); });
        d.nameField->setText("Typed");
        QTest::mouseClick(d.scheduleButton, Qt::LeftButton);
        EXPECT_EQ(type->get_name(), "Typed") << "the fields go into the type first";
        EXPECT_DOUBLE_EQ(type->get_schedule().get_urgency(), 9);
        d.cancel_pressed();
    });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, id, true, nullptr), OmErrC_ok) << last_error();
    type = mgr().edit_type_id(id);
    EXPECT_EQ(type->get_name(), "Family");
    EXPECT_DOUBLE_EQ(type->get_schedule().get_urgency(), urgency);
    EXPECT_EQ(type->get_shortcuts(), (std::vector<int>{later->get_id()}));
}

// Each urgency function shows its own fields; "Set urgency" shows the
// schedule beside ">" and does not read the amount; the type choice lists
// every type, then "<None>"; focus days show as typed, 0 included.
TEST_F(PrayerDialogsTest, ShortcutEditorFunctionsTypesAndDays)
{
    OmDPrayerType* a = add_type("Alpha");
    OmDPrayerType* b = add_type("Beta");
    OmDPrayerShortcut* s = add_shortcut("Boost");
    ASSERT_EQ(m_ririz->edit_object(s->get_id(), false, -1), OmErrC_ok);
    s->set_focusdays(0);
    s->set_newtype(b->get_id());
    s->edit_schedule().set_urgency(2.5);
    ASSERT_EQ(m_ririz->commit_object(s->get_id(), "Set"), OmErrC_ok);
    const int id = s->get_id();
    answer_dialog<OmDPrayerShortcutEditQt>(OmErrC_okCancel, [&](OmDPrayerShortcutEditQt& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Shortcut Edit");
        std::vector<std::string> types;
        for (int i = 0; i < d.typeCombo->count(); ++i) {
            types.push_back(d.typeCombo->itemText(i).toStdString());
        }
        EXPECT_EQ(types, (std::vector<std::string>{"Alpha", "Beta", "<None>"}));
        EXPECT_EQ(d.typeCombo->currentText().toStdString(), "Beta");
        EXPECT_EQ(d.daysField->text().toStdString(), "0");
        EXPECT_EQ(d.addField->text().toStdString(), "2.5");
        const struct {
            int function;
            const char* label;
            bool add, urgency;
        } cases[] = {
            {10, "Add   ", true, false},
            {20, "Subtract   ", true, false},
            {30, nullptr, false, true},
            {0, nullptr, false, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.function);
            d.modifyCombo->setCurrentIndex(d.modifyCombo->findData(c.function));
            EXPECT_EQ(d.addField->isVisibleTo(&d), c.add);
            EXPECT_EQ(d.addLabel->isVisibleTo(&d), c.add);
            if (c.label != nullptr) {
                EXPECT_EQ(d.addLabel->text().toStdString(), c.label);
            }
            EXPECT_EQ(d.urgencyField->isVisibleTo(&d), c.urgency);
            EXPECT_EQ(d.urgencyButton->isVisibleTo(&d), c.urgency);
            if (c.urgency) {
                EXPECT_EQ(d.urgencyField->text().toStdString(), s->get_schedule().get_text());
                grab(d, "prayer_shortcut_set_urgency");
            }
        }
        d.modifyCombo->setCurrentIndex(d.modifyCombo->findData(30));
        d.addField->setText("7");
        d.typeCombo->setCurrentIndex(d.typeCombo->findData(-1));
        d.daysField->setText("12");
        d.focusCheck->setChecked(true);
        d.contactOnceCheck->setChecked(true);
        d.descriptionField->set_text("Raises it");

        // The ">" button writes the form into the shortcut, then edits its
        // schedule.
        answer_dialog<OmDPrayerScheduleEditQt>(
            OmErrC_ok, [](OmDPrayerScheduleEditQt& e) { e.urgencyField->setText("6"); });
        d.schedule_pressed();
        EXPECT_EQ(s->get_focusdays(), 12);
        EXPECT_DOUBLE_EQ(s->get_schedule().get_urgency(), 6);
        d.ok_pressed();
        EXPECT_TRUE(d.is_closing());
    });
    ASSERT_EQ(OmDPrayerShortcutEditQt::start(*m_ririz, id, "", nullptr), OmErrC_ok) << last_error();
    s = mgr().edit_shortcut_id(id);
    EXPECT_EQ(s->get_modfunction(), 30);
    EXPECT_DOUBLE_EQ(s->get_schedule().get_urgency(), 6) << "the amount is not read for Set";
    EXPECT_EQ(s->get_newtype(), -1);
    EXPECT_EQ(s->get_focusdays(), 12);
    EXPECT_TRUE(s->get_focus());
    EXPECT_TRUE(s->get_contactonce());
    EXPECT_EQ(s->get_description(), "Raises it");
    // The undo step names what was edited: the label written for this
    // commit, "Edit Type", would name the wrong thing in the Undo menu.
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Shortcut");
    EXPECT_TRUE(isomwarn(OmDPrayerShortcutEditQt::start(*m_ririz, 98765, "", nullptr)));
    EXPECT_EQ(last_error(), "Assertion Failed: shortcut != nullptr");
    (void)a;
}

// The list offers every shortcut of the ririz; a pick sends its id and
// closes; Close sends nothing; a shortcut added through the list but
// cancelled is neither attached nor kept. The viewer describes what the
// shortcut does, edits it without a caller slot and asks before deleting.
TEST_F(PrayerDialogsTest, ShortcutListPicksAndViewerDescribesEditsAndAsks)
{
    OmDPrayerType* type = add_type("Family");
    OmDPrayerShortcut* later = add_shortcut("Later");
    add_shortcut("Call");
    std::vector<int> picked;
    answer_dialog<OmDPrayerShortcutListQt>(OmErrC_okCancel, [&](OmDPrayerShortcutListQt& list) {
        EXPECT_EQ(list.windowTitle().toStdString(), "Shortcut List");
        EXPECT_EQ(list.shortcutLabel->text().toStdString(),
                  "Select a shortcut to add, or + to create a new one.");
        EXPECT_EQ(rows(*list.shortcutList, 0), (std::vector<std::string>{"Later", "Call"}));
        EXPECT_EQ(buttons_with_tip(list, "Add a new shortcut to this prayer type.").size(), 1u);
        QObject::connect(&list, &OmDPrayerShortcutListQt::shortcut_selected,
                         [&](int id) { picked.push_back(id); });
        list.window()->show();
        ASSERT_TRUE(omtest::click_item(list.shortcutList,
                                       list.shortcutList->get_item(OmId(later->get_id(), -1, -1))));
        EXPECT_TRUE(list.is_closing());
    });
    ASSERT_EQ(OmDPrayerShortcutListQt::select(*m_ririz, "", nullptr), OmErrC_ok);
    EXPECT_EQ(picked, std::vector<int>{later->get_id()});

    answer_dialog<OmDPrayerShortcutListQt>(OmErrC_okCancel, [&](OmDPrayerShortcutListQt& list) {
        QObject::connect(&list, &OmDPrayerShortcutListQt::shortcut_selected,
                         [&](int id) { picked.push_back(id); });
        list.close_pressed();
    });
    ASSERT_EQ(OmDPrayerShortcutListQt::select(*m_ririz, "", nullptr), OmErrC_ok);
    EXPECT_EQ(picked.size(), 1u) << "Close sends nothing";

    const int shortcuts = mgr().get_nshortcuts();
    const int type_id = type->get_id();
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_ok, [&](OmDPrayerTypeEditQt& d) {
        answer_dialog<OmDPrayerShortcutListQt>(OmErrC_ok, [](OmDPrayerShortcutListQt& list) {
            answer_dialog<OmDPrayerShortcutEditQt>(OmErrC_okCancel,
                                                   [](OmDPrayerShortcutEditQt&) {});
            list.add_pressed();
        });
        d.on_addButton_pressed();
    });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, type_id, true, nullptr), OmErrC_ok);
    EXPECT_EQ(mgr().get_nshortcuts(), shortcuts) << "the cancelled shortcut is gone";
    EXPECT_TRUE(mgr().get_type_id(type_id)->get_shortcuts().empty());

    // The viewer.
    ASSERT_EQ(m_ririz->edit_object(later->get_id(), false, -1), OmErrC_ok);
    later->set_gonext(true);
    ASSERT_EQ(m_ririz->commit_object(later->get_id(), "Set"), OmErrC_ok);
    type = mgr().edit_type_id(type_id);
    type->add_shortcut(later->get_id());
    answer_dialog<OmDPrayerShortcutViewQt>(OmErrC_okCancel, [&](OmDPrayerShortcutViewQt& v) {
        EXPECT_EQ(v.windowTitle().toStdString(), "Shortcut Details");
        EXPECT_EQ(v.nameField->text().toStdString(), "Later");
        EXPECT_EQ(v.detailsField->toPlainText().toStdString(), mgr().describe_shortcut(*later));
        EXPECT_NE(v.detailsField->toPlainText().indexOf("- Go to the next prayer."), -1);
        EXPECT_EQ(buttons_with_tip(v, "Edit this shortcut.").size(), 1u);
        EXPECT_EQ(buttons_with_tip(v, "Delete this shortcut.").size(), 1u);
        answer_message(OmMessageBox::C_Cancel);
        v.delete_pressed();
        EXPECT_FALSE(v.is_closing());
        answer_dialog<OmDPrayerShortcutEditQt>(
            OmErrC_ok, [](OmDPrayerShortcutEditQt& e) { e.nameField->setText("Later on"); });
        v.edit_pressed();
    });
    ASSERT_EQ(OmDPrayerShortcutViewQt::start(*m_ririz, later->get_id(), type_id, nullptr),
              OmErrC_ok);
    ASSERT_FALSE(om_messagebox_test_messages().empty());
    EXPECT_EQ(om_messagebox_test_messages().back(), "Are you sure you want to delete \" Later\"?");
    EXPECT_EQ(mgr().get_shortcut_id(later->get_id())->get_name(), "Later on");
    EXPECT_EQ(mgr().get_type_id(type_id)->get_shortcuts(), std::vector<int>{later->get_id()})
        << "editing attaches nothing new";
}

// The group prayer dialog: prayers of a person who is gone sort first under
// ": "; a click in the tick column opens nothing, a click on the text opens
// the pray-through session at that row; Close reports whether all were
// prayed; closing the dialog forgets the current group.
// A prayer whose type has gone cannot be scored: ticking it changes
// nothing and the dialog goes on with the others.
TEST_F(PrayerDialogsTest, GroupPrayerTickOfAPrayerWithoutItsTypeChangesNothing)
{
    OmDGroup* group = add_group("Home");
    OmDPrayerType* type = add_type("Friends");
    OmDPrayerType* gone = add_type("Gone");
    OmDPrayer* kept = add_prayer(*type, "Health", 5.0, -1);
    OmDPrayer* orphan = add_prayer(*gone, "Exams", 5.0, -1);
    for (OmDPrayer* p : {kept, orphan}) {
        mgr().set_manualselected(1, *p);
        p->set_prayergroup(group->get_id());
    }
    // Gone from the ririz under the prayer (as a merge of another copy can
    // leave it): the manager itself refuses to delete a type in use.
    ASSERT_EQ(m_ririz->delete_object(gone->get_id(), "Gone"), OmErrC_ok) << last_error();
    ASSERT_EQ(mgr().get_type_id(orphan->get_type()), nullptr);
    OmDGroupPrayerQt dialog(*m_ririz, group->get_id(), nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    const std::string before = rows(*dialog.prayerList, 1).empty() ? "" : "listed";
    EXPECT_EQ(before, "listed");
    const OmDate lastPrayed = orphan->get_lastprayer();
    const bool prayedBefore = orphan->prayed_today();
    const std::size_t messages = om_messagebox_test_messages().size();
    dialog.checkbox_checked(orphan->get_id(), true);
    EXPECT_EQ(orphan->prayed_today(), prayedBefore);
    EXPECT_EQ(orphan->get_lastprayer(), lastPrayed);
    EXPECT_EQ(om_messagebox_test_messages().size(), messages) << "and says nothing";
    dialog.checkbox_checked(kept->get_id(), true);
    EXPECT_TRUE(kept->prayed_today());
    EXPECT_FALSE(dialog.all_prayed());
}

TEST_F(PrayerDialogsTest, GroupPrayerOrderClicksAndClose)
{
    OmDGroup* group = add_group("Home");
    OmDPrayerType* type = add_type("Friends");
    OmDPerson* ann = add_person("Ann Lee");
    OmDPrayer* health = add_prayer(*type, "Health", 5.0, ann->get_id());
    OmDPrayer* exams = add_prayer(*type, "Exams", 5.0, ann->get_id());
    OmDPrayer* rain = add_prayer(*type, "Rain", 5.0, 99999);
    for (OmDPrayer* p : {health, exams, rain}) {
        mgr().set_manualselected(1, *p);
        p->set_prayergroup(group->get_id());
    }
    {
        OmDGroupPrayerQt dialog(*m_ririz, group->get_id(), nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Group Prayer");
        EXPECT_EQ(OmDPrayer::get_currentgroup(), group->get_id());
        ASSERT_EQ(dialog.update_display(), OmErrC_ok);
        EXPECT_EQ(rows(*dialog.prayerList, 1),
                  (std::vector<std::string>{": Rain", "Ann Lee: Exams", "Ann Lee: Health"}));
        EXPECT_EQ(buttons_with_tip(dialog, "Finished praying.").size(), 1u);
        grab(dialog, "prayer_group_order");

        // A click on the prayer's text opens it to pray at its place; one in
        // the tick column opens nothing.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, omtest::C_EventWaitMs));
        OmTreeWidgetQt& list = *dialog.prayerList;
        QTreeWidgetItem* row = list.get_item(OmId(health->get_id(), -1, -1));
        ASSERT_NE(row, nullptr);
        list.scrollToItem(row);
        const auto at = [&](int column) {
            return QPoint(list.header()->sectionViewportPosition(column) + 8,
                          list.visualItemRect(row).center().y());
        };
        answer_dialog<OmDPrayerPrayQt>(
            OmErrC_okCancel, [&](OmDPrayerPrayQt& pray) { EXPECT_EQ(pray.get_index(), 2); });
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at(1));
        EXPECT_EQ(log_count("OmDPrayerPrayQt"), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at(0));
        EXPECT_EQ(log_count("OmDPrayerPrayQt"), 1) << "the tick column opens nothing";

        // Ticking records the prayer with its type's maximum score.
        dialog.checkbox_checked(rain->get_id(), true);
        EXPECT_TRUE(rain->prayed_today());
        dialog.checkbox_checked(98765, true); // no prayer: nothing
        dialog.checkbox_checked(health->get_id(), true);
        dialog.checkbox_checked(exams->get_id(), true);
        EXPECT_TRUE(dialog.all_prayed());
        dialog.close_pressed();
        EXPECT_EQ(dialog.get_result(), OmErrC_okFinished) << "all of them prayed";
    }
    {
        // A list with one prayer still to pray closes with a plain OK.
        OmDPrayer* more = add_prayer(*type, "More");
        mgr().set_manualselected(1, *more);
        more->set_prayergroup(group->get_id());
        OmDGroupPrayerQt dialog(*m_ririz, group->get_id(), nullptr);
        ASSERT_EQ(dialog.update_display(), OmErrC_ok);
        EXPECT_FALSE(dialog.all_prayed());
        dialog.close_pressed();
        EXPECT_EQ(dialog.get_result(), OmErrC_ok);
    }
    {
        OmDGroup* empty = add_group("Nobody");
        OmDGroupPrayerQt dialog(*m_ririz, empty->get_id(), nullptr);
        ASSERT_EQ(dialog.update_display(), OmErrC_ok);
        EXPECT_EQ(dialog.prayerList->topLevelItemCount(), 0);
        dialog.close_pressed();
        EXPECT_EQ(dialog.get_result(), OmErrC_ok) << "an empty list is not all prayed";
    }
    EXPECT_EQ(OmDPrayer::get_currentgroup(), -1) << "the dialog's end forgets the group";
}

// "Create New Prayer" hands the note over for a prayer: with the keep box
// clear the note is active to be deleted and the new prayer takes it;
// with it ticked the note stays. "Create New Prayer with Update" marks it
// for an update; "Update Existing Prayer" opens the person list.
TEST_F(PrayerDialogsTest, NoteHandOversOpenWhatTheyName)
{
    add_type("Friends");
    ASSERT_FALSE(isomwarn(m_ririz->add_note("Pray for Sam\nand his family")));
    const int id = m_ririz->get_note_no(m_ririz->get_nnotes() - 1)->get_id();
    answer_dialog<OmDPrayerNoteQt>(OmErrC_okCancel, [&](OmDPrayerNoteQt& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Note...");
        EXPECT_EQ(d.pasteLabel->text().toStdString(), "This text is now available to paste...");
        EXPECT_EQ(buttons_with_tip(d, "Delete this note.").size(), 1u);
        answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
            EXPECT_NE(editor.get_prayer(), nullptr) << "the editor of a new prayer";
            const OmDBNote* note = m_ririz->get_note_id(id);
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->get_active(), OmDBNote::E_ActiveDelete);
            EXPECT_EQ(note->get_type(), 'Y');
        });
        d.add_prayer();
    });
    ASSERT_EQ(OmDPrayerNoteQt::start(*m_ririz, id, nullptr), OmErrC_ok) << last_error();
    ASSERT_EQ(mgr().get_nprayers(), 1);
    EXPECT_NE(mgr().get_prayer_no(0)->get_text().find("Pray for Sam\nand his family"),
              std::string::npos)
        << "the prayer took the note";
    const OmDBNote* used = m_ririz->get_note_id(id);
    EXPECT_TRUE(used == nullptr || used->get_obj_state() == OmDBObject::E_StateDeleted);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Pray for Sam\nand his family");

    ASSERT_FALSE(isomwarn(m_ririz->add_note("Kept note")));
    const int kept = m_ririz->get_note_no(m_ririz->get_nnotes() - 1)->get_id();
    answer_dialog<OmDPrayerNoteQt>(OmErrC_okCancel, [&](OmDPrayerNoteQt& d) {
        d.keepCheck->setChecked(true);
        answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt&) {
            EXPECT_EQ(m_ririz->get_note_id(kept)->get_active(), OmDBNote::E_ActiveKeep);
            EXPECT_EQ(m_ririz->get_note_id(kept)->get_type(), 'J');
        });
        d.add_prayer_update();
        EXPECT_FALSE(d.is_closing()) << "a kept note leaves the dialog open";
        answer_dialog<OmDPersonListQt>(OmErrC_okCancel, [](OmDPersonListQt&) {});
        d.add_update();
        EXPECT_EQ(m_ririz->get_note_id(kept)->get_type(), -1);
    });
    ASSERT_EQ(OmDPrayerNoteQt::start(*m_ririz, kept, nullptr), OmErrC_ok);
    EXPECT_EQ(log_count("OmDPersonListQt"), 1) << "the person for the update is asked for";
    ASSERT_NE(m_ririz->get_note_id(kept), nullptr);
}

// The e-mail dialog's buttons: OK and Cancel with their tips and keys.
TEST_F(PrayerDialogsTest, EmailDialogOffersOkAndCancel)
{
    std::vector<int> email;
    answer_dialog<OmDPrayerEmailQt>(OmErrC_okCancel, [](OmDPrayerEmailQt& d) {
        const auto ok = buttons_with_tip(d, "Save your changes and close this screen.");
        ASSERT_EQ(ok.size(), 1u);
        EXPECT_EQ(ok[0]->shortcut(), QKeySequence("Ctrl+Return"));
        const auto cancel = buttons_with_tip(d, "Throw away the changes and close this screen.");
        ASSERT_EQ(cancel.size(), 1u);
        EXPECT_EQ(cancel[0]->shortcut(), QKeySequence("Esc"));
    });
    ASSERT_EQ(OmDPrayerEmailQt::start(*m_ririz, "Prayer Point", "Body", email, OmSlotQt(), nullptr),
              OmErrC_ok)
        << last_error();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

} // namespace
