// The viewer's prayer page, the steps its other tests leave out: the
// command buttons, the shortcut buttons' tips and keys, the contact link,
// the contact flag, the recipients an e-mail keeps, the editors it opens,
// the moves to related entries, a whole shortcut chain, the creation line,
// and which history rows count as today on the days the clocks change.
#include "../prayerscreenfixture.h"

#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDatabase/qt/omnoteentryqt.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/qt/prayer/omdprayeremailqt.h"
#include "RovOzazo/qt/prayer/omdprayerviewqt.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omjournalmgr.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QPushButton>
#include <QUrlQuery>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using prayertest::PrayerScreenFixture;

class PrayerPageTest : public PrayerScreenFixture
{
protected:
    OmDPrayerViewQt* show(const OmDPrayer& prayer)
    {
        EXPECT_EQ(m_viewer.initialise(*m_ririz, OmId(prayer.get_id()), false), OmErrC_ok)
            << last_error();
        auto* page = dynamic_cast<OmDPrayerViewQt*>(m_viewer.get_page());
        EXPECT_NE(page, nullptr);
        return page;
    }
    static QAbstractButton* button_with_tip(QWidget& w, const std::string& tip)
    {
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
            if (b->toolTip().contains(QString::fromStdString(tip))) {
                return b;
            }
        }
        return nullptr;
    }
    static QPushButton* button_named(QWidget& w, const std::string& text)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>()) {
            if (b->text().toStdString() == text) {
                return b;
            }
        }
        return nullptr;
    }
    static int log_count(const std::string& part)
    {
        const auto& log = OmWidgetMgrQt::test_log();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }

    OmDEntryViewQt m_viewer;
};

// The tips of the page's own fields and buttons.
TEST_F(PrayerPageTest, FieldsAndButtonsExplainThemselvesInTheirTips)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPrayerViewQt* page = show(*add_prayer(*type, "Health"));
    ASSERT_NE(page, nullptr);
    const struct {
        const char* name;
        const char* tip;
    } cases[] = {
        {"prayCheckbox",
         "<html><head/><body><p>Lets you select whether to pray this prayer today.</p><p>If it is "
         "ticked, then this will be prayed.</p><p>If it is not ticked, then this will NOT be "
         "prayed (or has already been prayed).</p></body></html>"},
        {"detailsField", "<html><head/><body><p>Shows the full details of the "
                         "prayer.</p></body></html>"},
        {"addJournalButton", "<html><head/><body><p>Lets you see all updates ever logged for this "
                             "prayer.</p></body></html>"},
        {"emailButton", "Send this prayer as an email.\n(Ctrl+Shift+E)"},
        {"subtractButton", "Drops the urgency of the prayer by 1.\n(-)"},
        {"addButton", "Increases the urgency of the prayer by 1.\n(+)"},
    };
    for (const auto& c : cases) {
        auto* w = page->findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->toolTip().toStdString(), c.tip) << c.name;
    }
}

// The commands, the shortcut buttons with their tips and keys, and the
// creation line.
TEST_F(PrayerPageTest, CommandsShortcutKeysAndCreationLine)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* prayer = add_prayer(*type, "Health");
    OmDPrayerShortcut* boost = add_shortcut("Boost", type);
    ASSERT_EQ(m_ririz->edit_object(boost->get_id(), false, -1), OmErrC_ok);
    boost->set_description("Raises the urgency");
    ASSERT_EQ(m_ririz->commit_object(boost->get_id(), "Set"), OmErrC_ok);
    add_shortcut("\xc3\x9c"
                 "berall",
                 type);
    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);

    OmButtonBoxQt& commands = *page->get_command_box();
    EXPECT_NE(button_with_tip(commands, "Edit this prayer."), nullptr);
    EXPECT_NE(button_with_tip(commands, "Delete this prayer."), nullptr);
    QAbstractButton* jot = button_with_tip(commands, "Add a quick note.");
    ASSERT_NE(jot, nullptr);
    EXPECT_EQ(jot->shortcut().toString().toStdString(), "J");

    QPushButton* b = button_named(*page->get_shortcut_box(), "Boost");
    ASSERT_NE(b, nullptr);
    // The row adds the key on a line of its own.
    EXPECT_EQ(b->toolTip().section('\n', 0, 0).toStdString(), "Raises the urgency");
    EXPECT_EQ(b->shortcut(), QKeySequence("Shift+M, B"));
    // The key is the name's first character, not its first byte.
    QPushButton* u = button_named(*page->get_shortcut_box(), "\xc3\x9c"
                                                             "berall");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->shortcut(), QKeySequence(QString::fromUtf8("Shift+M, \xc3\x9c")));

    const std::string created = "1/1  Created: " + prayer->get_create_time().to_string("%c");
    EXPECT_EQ(page->creationLabel->text().toStdString(), created);
}

// Two presses of the focus button open the date chooser with its time on,
// at "Now +6Hours 23:59"; the date chosen ends the focus. The quick-note
// button asks the database window's notes strip for a note, and does
// nothing while no window holds the ririz.
TEST_F(PrayerPageTest, FocusChooserStartAndQuickNoteThroughTheWindow)
{
    // 10:30 on the user's clock, whatever zone the suite runs in.
    freeze(omdatetest::local_clock(2027, 3, 15, 10, 30) / 1000000);
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* prayer = add_prayer(*type, "Health");
    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(prayer->is_focus());
    page->focusButton->click();
    ASSERT_TRUE(prayer->is_focus());
    ASSERT_TRUE(page->get_focus_timer().isActive());
    OmDate opened;
    bool withTime = false;
    answer_dialog<OmDateTimeSelectQt>(OmErrC_ok, [&](OmDateTimeSelectQt& d) {
        opened = d.get_date();
        withTime = d.timeGroup != nullptr && !d.timeGroup->isHidden();
        d.calendarWidget->setSelectedDate(QDate(2027, 3, 20));
    });
    page->focusButton->click();
    // The clock stands on 15 March 2027, 10:30: six hours on is the same day.
    EXPECT_EQ(
        opened.to_string("%Y-%m-%d %H:%M"),
        OmDateUtils::read_date("Now +6Hours 23:59", nullptr, nullptr).to_string("%Y-%m-%d %H:%M"));
    EXPECT_EQ(opened, local(2027, 3, 15, 23, 59, 0));
    EXPECT_TRUE(withTime);
    EXPECT_TRUE(page->focusButton->isChecked());
    EXPECT_TRUE(wait_until([&] {
        return prayer->get_focus().to_string("%Y-%m-%d") == "2027-03-20";
    })) << prayer->get_focus().to_string("%E %T");

    QAbstractButton* jot = button_with_tip(*page->get_command_box(), "Add a quick note.");
    ASSERT_NE(jot, nullptr);
    const std::size_t before = OmWidgetMgrQt::test_log().size();
    jot->click();
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), before) << "no window, no note";
    OmDBManagerQt window(*m_ririz, nullptr);
    auto* strip = new OmNotesToolbarQt(&window);
    ASSERT_EQ(window.initialise_notes(*strip), OmErrC_ok);
    std::string asked;
    answer_dialog<OmNoteEntryQt>(OmErrC_okCancel,
                                 [&](OmNoteEntryQt& d) { asked = d.objectName().toStdString(); });
    jot->click();
    EXPECT_EQ(asked, "OmNoteEntryQt");
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

// The contact link is filled with the prayer's summary, its values
// encoded; the contact button sets and clears the flag; the moves go to
// the person and to a history entry.
TEST_F(PrayerPageTest, ContactLinkFlagAndMoves)
{
    ASSERT_EQ(
        m_ririz->person().set_contacturl("https://chat.example/send?to=$<Email>&text=$<Details>"),
        OmErrC_ok)
        << last_error();
    OmDPerson* ann = add_person_with_email("Ann Lee", "ann@example.com");
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* prayer = add_prayer(*type, "Exams & more #1", 5.0, ann->get_id());
    OmDJournal* update = add_update(*prayer, "Passed", OmDateUtils::now(), OmDuration(600));
    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->urlButton->isHidden());
    page->urlButton->click();
    ASSERT_EQ(m_urls.size(), 1u);
    const QUrlQuery query(m_urls.back());
    EXPECT_EQ(m_urls.back().host().toStdString(), "chat.example");
    EXPECT_EQ(query.queryItemValue("text", QUrl::FullyDecoded).toStdString(), "Exams & more #1");
    EXPECT_EQ(query.queryItemValue("to", QUrl::FullyDecoded).toStdString(), "ann@example.com");
    EXPECT_EQ(query.queryItems().size(), 2) << "the summary adds no field";

    page->contactButton->click();
    EXPECT_TRUE(prayer->get_contact());
    page->contactButton->click();
    EXPECT_FALSE(prayer->get_contact());

    std::vector<std::pair<int, bool>> moves;
    QObject::connect(page, &OmDEntryViewBaseQt::go_id,
                     [&](OmId id, bool edit) { moves.emplace_back(id.m_id, edit); });
    page->goPersonButton->click();
    page->historyList->m_selected.clear();
    page->historyList->m_selected.add(OmId(update->get_id(), -1, -1));
    page->history_selected();
    EXPECT_EQ(moves, (std::vector<std::pair<int, bool>>{{ann->get_id(), false},
                                                        {update->get_id(), false}}));
}

// The e-mail dialog's OK keeps the recipients it ended with; the editors
// opened from the page mark the e-mail as pending, and a new update or
// event marks the prayer to be prayed.
TEST_F(PrayerPageTest, RecipientsKeptAndEditorsOpened)
{
    OmDPerson* ann = add_person_with_email("Ann Lee", "ann@example.com");
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* prayer = add_prayer(*type, "Health");
    prayer->set_email({ann->get_id()});
    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);
    answer_dialog<OmDPrayerEmailQt>(OmErrC_ok, [](OmDPrayerEmailQt& d) {
        d.emailList->set_selected({});
        d.ok_pressed();
    });
    page->emailButton->click();
    EXPECT_TRUE(prayer->get_email().empty()) << "OK keeps the recipients the dialog ended with";

    for (const int which : {0, 1, 2}) {
        SCOPED_TRACE(which);
        page = show(*prayer);
        ASSERT_NE(page, nullptr);
        mgr().set_manualselected(2, *prayer);
        prayer->set_email({ann->get_id()});
        answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [](OmDEntryEditQt&) {});
        const int before = log_count("OmDEntryEditQt");
        if (which == 0) {
            page->edit_pressed();
        } else if (which == 1) {
            page->addJournalButton->click();
        } else {
            page->addEventButton->click();
        }
        EXPECT_EQ(log_count("OmDEntryEditQt"), before + 1);
        EXPECT_TRUE(page->is_email_pending());
        EXPECT_EQ(prayer->get_manualselected(), which == 0 ? 2 : 1);
    }
}

// A shortcut that edits the details, adds an update and goes on: the
// editor of the prayer, then the editor of a new update, then the prayers
// of its type due for review join the viewer's list and the viewer moves
// to the next prayer.
TEST_F(PrayerPageTest, AWholeShortcutChain)
{
    OmDPrayerType* type = add_type("Friends");
    ASSERT_EQ(m_ririz->edit_object(type->get_id(), false, -1), OmErrC_ok);
    type->set_reviewcount(3);
    ASSERT_EQ(m_ririz->commit_object(type->get_id(), "Set"), OmErrC_ok);
    OmDPrayer* first = add_prayer(*type, "First");
    OmDPrayer* second = add_prayer(*type, "Second");
    OmDPrayerShortcut* full = add_shortcut("Full", type);
    ASSERT_EQ(m_ririz->edit_object(full->get_id(), false, -1), OmErrC_ok);
    full->set_editdetails(true);
    full->set_addupdate(true);
    full->set_gonext(true);
    ASSERT_EQ(m_ririz->commit_object(full->get_id(), "Set"), OmErrC_ok);
    second->mark_needs_review();
    OmDPrayerViewQt* page = show(*first);
    ASSERT_NE(page, nullptr);
    std::vector<int> added;
    QObject::connect(page, &OmDEntryViewBaseQt::do_add_entry,
                     [&](OmId id) { added.push_back(id.m_id); });
    int next = 0;
    QObject::connect(page, &OmDEntryViewBaseQt::do_go_next, [&] { ++next; });
    std::vector<std::string> editors;
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& e) {
        editors.push_back(e.get_prayer() != nullptr ? "prayer" : "other");
    });
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& e) {
        editors.push_back(e.get_prayer() != nullptr ? "prayer" : "other");
    });
    QPushButton* button = button_named(*page->get_shortcut_box(), "Full");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(wait_until([&] { return editors.size() == 2u; })) << omtest::asked();
    EXPECT_EQ(editors, (std::vector<std::string>{"prayer", "other"}));
    EXPECT_TRUE(wait_until([&] { return next + m_viewer.get_index() > 0; }))
        << "the viewer goes on to the next prayer";
    EXPECT_NE(std::find(added.begin(), added.end(), second->get_id()), added.end())
        << "the prayer due for review joins the list";
}

// Rows of today show their time, other rows their date, with today taken
// from local midnight to midnight on the days the clocks change.
TEST_F(PrayerPageTest, TodaysHistoryRowsOnClockChangeDays)
{
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        const omdatetest::TzScope tz(zone);
        omlocale()->set_timezone(OmDate::C_LocalTime);
        for (const int month : {3, 10}) {
            const int day = month == 3 ? 28 : 31;
            freeze(local(2027, month, day, 12, 0, 0).get_time_t());
            OmDPrayerType* type = add_type("Friends");
            OmDPrayer* prayer = add_prayer(*type, "Travel");
            const OmDate early = local(2027, month, day, 0, 30, 0);
            const OmDate late = local(2027, month, day, 23, 30, 0);
            const OmDate next_day =
                month == 3 ? local(2027, 3, 29, 0, 30, 0) : local(2027, 11, 1, 0, 30, 0);
            add_update(*prayer, "Early", early, OmDuration(600));
            add_update(*prayer, "Late", late, OmDuration(600));
            add_update(*prayer, "Tomorrow", next_day, OmDuration(600));
            OmDPrayerViewQt* page = show(*prayer);
            ASSERT_NE(page, nullptr);
            std::vector<std::string> shown;
            for (int i = 0; i < page->historyList->topLevelItemCount(); ++i) {
                shown.push_back(page->historyList->topLevelItem(i)->text(0).toStdString());
            }
            // The updates come in the prayer's order, newest first.
            EXPECT_EQ(shown,
                      (std::vector<std::string>{next_day.to_string("%F"), late.to_string("%T"),
                                                early.to_string("%T")}))
                << month;
        }
    }
}

} // namespace
