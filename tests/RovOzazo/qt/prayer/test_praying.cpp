// Praying through prayers: the pray-through session records each prayer
// after the delay and walks the list, the group prayer dialog ticks prayers
// as prayed by others, and the list window shows the day's state.
#include "prayerscreenfixture.h"

#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/prayer/omdgroupprayerqt.h"
#include "RovOzazo/qt/prayer/omdprayerlistqt.h"
#include "RovOzazo/qt/prayer/omdprayerprayqt.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"

#include "tests/common/omtestscreen.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidgetItem>

namespace
{

using prayertest::PrayerScreenFixture;

// Drives the pray-through window, the group prayer dialog and the prayer list against three
// prayers, Ann, Bob and Cat, created in that order under one type. Modal windows are answered by
// callbacks handed to answer_dialog before the call that opens them, so the checks inside a
// callback run while that call is still in progress. Other tests build a window on the stack and
// call its slots directly. The results are read back from the same OmDPrayer objects that the
// windows change. The clock is frozen, which lets recorded times be compared for equality.
class PrayingTest : public PrayerScreenFixture
{
protected:
    void SetUp() override
    {
        PrayerScreenFixture::SetUp();
        // Made five days before the fixed now, so none is prayed today.
        freeze(OmDate(2027, 2, 9, 10, 30, 0, 0, 0).get_time_t());
        m_type = add_type("Friend", 5, 20.0);
        for (const char* title : {"Ann", "Bob", "Cat"}) {
            m_prayers.push_back(add_prayer(*m_type, title, 5.0));
        }
        // The clock moves on only once the prayers exist; moved sooner, they would be created on
        // the very day the tests treat as today.
        freeze(OmDate(2027, 2, 14, 10, 30, 0, 0, 0).get_time_t());
    }
    // Keeps the order of m_prayers, so index 0, 1 and 2 of a walk are Ann, Bob and Cat.
    OmIdList ids() const
    {
        OmIdList list;
        for (const OmDPrayer* p : m_prayers) {
            list.add(OmId(p->get_id(), -1, -1));
        }
        return list;
    }
    OmDPrayerType* m_type = nullptr;
    std::vector<OmDPrayer*> m_prayers;
};

TEST_F(PrayingTest, WalkRecordsEachPrayerOnceAndCloseFinishesTheWalk)
{
    const OmDate now = OmDateUtils::now();
    OmIdList list = ids();
    answer_dialog<OmDPrayerPrayQt>(OmErrC_ok, [&](OmDPrayerPrayQt& first) {
        EXPECT_FALSE(first.is_allowed()) << "waiting for the delay";
        // isVisibleTo tells whether the box would show if its window did, so the check does not
        // depend on the window being on screen.
        EXPECT_FALSE(first.xButtonBox->isVisibleTo(&first));
        // Pressed before the delay has passed, this must not move the walk: no answer for a second
        // window is registered yet, and the label below still reads position 1.
        first.next_pressed();
        ASSERT_TRUE(wait_until([&] { return first.is_allowed(); }));
        EXPECT_EQ(m_prayers[0]->get_lastprayer(), now);
        EXPECT_TRUE(m_prayers[0]->prayed_today());
        EXPECT_FALSE(m_prayers[0]->needs_prayer(true, true));
        EXPECT_EQ(m_ririz->get_undo_operation(), "Prayed");
        // The total is the count of 2 given to start, not the three prayers in the list. The five
        // characters compared are "1/2" and two spaces.
        EXPECT_EQ(first.createdLabel->text().left(5).toStdString(), "1/2  ");
        first.resize(426, 572);
        grab(first, "prayer_pray");
        // The second window opens inside first.next_pressed() below, so its answer has to be
        // registered before that press.
        answer_dialog<OmDPrayerPrayQt>(OmErrC_ok, [&](OmDPrayerPrayQt& second) {
            ASSERT_TRUE(wait_until([&] { return second.is_allowed(); }));
            EXPECT_EQ(second.get_index(), 1);
            EXPECT_TRUE(m_prayers[1]->prayed_today());
            EXPECT_TRUE(second.createdLabel->text().startsWith("2/2"));
            second.next_pressed(); // the last of the walk: finishes it
        });
        // By the time this returns, the second window has come and gone, and its finish has
        // already been passed down to the first.
        first.next_pressed();
        EXPECT_TRUE(first.is_closing()) << "the finish reaches the first window";
    });
    // The walk starts at index 0 with recording delayed, and the count of 2 ends it after Bob,
    // leaving Cat at index 2 untouched.
    ASSERT_EQ(OmDPrayerPrayQt::start(*m_ririz, list, 0, false, 2, nullptr), OmErrC_ok);
    EXPECT_FALSE(m_prayers[2]->prayed_today()) << "the walk stops at its count";
}

TEST_F(PrayingTest, ImmediateRecordsWhileBuildingAndPreviousShowsTheWindowBelow)
{
    OmIdList list = ids();
    // Read before the window is built, because in immediate mode the constructor itself records
    // the prayer and lowers the score.
    const double before = m_prayers[0]->get_score();
    OmDPrayerPrayQt first(*m_ririz, list, 0, true, 20, nullptr);
    EXPECT_TRUE(first.is_allowed());
    EXPECT_TRUE(m_prayers[0]->prayed_today());
    EXPECT_LT(m_prayers[0]->get_score(), before) << "praying lowers the score";
    EXPECT_EQ(first.get_max_count(), 3) << "a count above the list is cut to it";
    ASSERT_EQ(first.update_display(), OmErrC_ok);
    EXPECT_TRUE(first.createdLabel->text().startsWith("1/3"));

    // Previous ends the top window; the one below stays and is not recorded again.
    answer_dialog<OmDPrayerPrayQt>(OmErrC_ok,
                                   [](OmDPrayerPrayQt& second) { second.prev_pressed(); });
    const OmDate prayed = m_prayers[0]->get_lastprayer();
    first.next_pressed();
    // Going back from the second window returns here without closing the first, unlike finishing
    // the walk, which closes both.
    EXPECT_FALSE(first.is_closing());
    EXPECT_EQ(m_prayers[0]->get_lastprayer(), prayed);
    EXPECT_TRUE(m_prayers[1]->prayed_today());
}

TEST_F(PrayingTest, FailedRecordingIsReportedAndNavigationWaits)
{
    OmIdList list = ids();
    // An edit already open on the prayer makes the recording's edit fail.
    ASSERT_EQ(m_ririz->edit_object(m_prayers[0]->get_id(), false, -1), OmErrC_ok);
    // Immediate mode tries to record in the constructor, which here runs into the open edit. The
    // prayer stays unprayed and the window stays not allowed, so the press below has nothing to
    // move on from.
    OmDPrayerPrayQt window(*m_ririz, list, 0, true, -1, nullptr);
    EXPECT_FALSE(window.is_allowed());
    EXPECT_FALSE(m_prayers[0]->prayed_today());
    window.next_pressed();
    // The window built directly above leaves no line in this log, so a line with its class name
    // could only come from a next window.
    for (const std::string& line : OmWidgetMgrQt::test_log()) {
        EXPECT_EQ(line.find("OmDPrayerPrayQt"), std::string::npos) << "no next window opens";
    }
    // Ends the edit opened at the top of the test, which the window could not take over.
    m_ririz->revert_object(m_prayers[0]->get_id());
}

TEST_F(PrayingTest, StartsWithNothingToPrayOpenNothing)
{
    OmIdList none;
    // An empty list counts as success, not as an error; the log check at the end shows that no
    // window came up.
    EXPECT_EQ(OmDPrayerPrayQt::start(*m_ririz, none, 0, false, -1, nullptr), OmErrC_ok);
    OmDPrayerType* empty = add_type("Empty", 0);
    EXPECT_EQ(OmDPrayerPrayQt::start_type(*m_ririz, empty->get_id(), false, -1, nullptr),
              OmErrC_ok);
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty());
}

TEST_F(PrayingTest, GroupTicksMovePrayersDownAndFinishWhenAllArePrayed)
{
    OmDGroup* group = add_group("Home group");
    OmDPerson* zed = add_person("Zed Alpha");
    for (OmDPrayer* p : m_prayers) {
        ASSERT_EQ(m_ririz->edit_object(p->get_id(), false, -1), OmErrC_ok);
        p->set_person(zed->get_id());
        ASSERT_EQ(m_ririz->commit_object(p->get_id(), "Group"), OmErrC_ok);
    }
    // The group is the one praying them now, as selection records it.
    for (OmDPrayer* p : m_prayers) {
        // Set directly, outside an edit, and only after the commits above are done.
        p->set_prayergroup(group->get_id());
    }
    OmDGroupPrayerQt dialog(*m_ririz, group->get_id(), nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    // Reads the rows in the order shown, and is called afresh after each tick because ticking
    // moves rows.
    auto texts = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < dialog.prayerList->topLevelItemCount(); ++i) {
            out.push_back(dialog.prayerList->topLevelItem(i)->text(1).toStdString());
        }
        return out;
    };
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Zed Alpha: Ann", "Zed Alpha: Bob", "Zed Alpha: Cat"}));
    grab(dialog, "prayer_group");
    // Ticking Ann turns the order Ann, Bob, Cat into one that ends with Ann. Unticking her later,
    // with Bob and Cat still ticked, brings her to the front as the one prayer left to pray.
    dialog.checkbox_checked(m_prayers[0]->get_id(), true);
    EXPECT_EQ(texts().back(), "Zed Alpha: Ann") << "the prayed one moves to the bottom";
    EXPECT_TRUE(dialog.prayerList->m_ticked.is_marked(OmId(m_prayers[0]->get_id(), -1, -1)));
    EXPECT_TRUE(m_prayers[0]->prayed_today());
    dialog.checkbox_checked(m_prayers[1]->get_id(), true);
    dialog.checkbox_checked(m_prayers[2]->get_id(), true);
    EXPECT_TRUE(dialog.all_prayed());
    dialog.checkbox_checked(m_prayers[0]->get_id(), false);
    EXPECT_FALSE(dialog.all_prayed()) << "unticking puts it back on the list";
    EXPECT_EQ(texts().front(), "Zed Alpha: Ann");
}

TEST_F(PrayingTest, ListShowsTheDayStateBehindIconsAndTheDailyCount)
{
    ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok);
    // Marked before the window is built, so Cat's row carries the prayed flag from the first
    // display.
    m_ririz->prayer().mark_prayed(20.0, *m_prayers[2]);
    OmDPrayerListQt window(*m_ririz, {m_type->get_id()}, false, nullptr);
    window.resize(279, 367);
    ASSERT_EQ(window.update_display(), OmErrC_ok);
    QTreeWidget* tree = window.prayerList;
    ASSERT_EQ(tree->columnCount(), 5);
    EXPECT_EQ(tree->headerItem()->text(1).toStdString(), "Base");
    EXPECT_EQ(tree->headerItem()->text(4).toStdString(), "Friend");
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        const std::string title = row->text(4).toStdString();
        // A row reads as person, colon, title. With no person the part before the colon is empty,
        // so Ann shows as ": Ann".
        EXPECT_EQ(title.substr(0, 2), ": ") << "a prayer without a person";
        EXPECT_EQ(row->text(1).trimmed().toStdString(), "5");
        const std::string flag = row->text(3).toStdString();
        if (title == ": Cat") {
            EXPECT_EQ(flag, "A") << "prayed today";
            EXPECT_FALSE(row->icon(3).isNull());
        }
        // Full transparency hides the letter behind the icon while leaving it in the cell as text
        // to sort by.
        EXPECT_EQ(row->foreground(3).color().alpha(), 0) << "the flag is only a sort key";
    }
    const int n = mgr().number_to_pray(m_type->get_id());
    // The expected sentence uses the plural "Friends", so it needs a count above one.
    ASSERT_GT(n, 1);
    EXPECT_EQ(window.reviewLabel->text().toStdString(),
              "Will pray " + std::to_string(n) + " Friends each day.");
    EXPECT_FALSE(window.m_startReviewButton->isVisibleTo(&window));
    grab(window, "prayer_list");
    // At the starting width the titles are in sight beside the state columns.
    EXPECT_FALSE(tree->isColumnHidden(4));
    EXPECT_GE(tree->columnWidth(4), 60);
    // The title column has to start at least 60 pixels before the right edge of the viewport, so
    // that much of it shows without scrolling sideways.
    EXPECT_LE(tree->header()->sectionViewportPosition(4) + 60, tree->viewport()->width());
    // With the guide up, the list still shows a screenful of rows.
    ASSERT_FALSE(window.guideForm->isHidden());
    // The window is never shown here, so the pending layout is carried out by hand before heights
    // are measured.
    window.layout()->activate();
    EXPECT_GE(window.guideForm->height(), 260);
    EXPECT_GE(tree->height(), 8 * tree->sizeHintForRow(0)) << "the guide crowds out the list";

    OmDPrayerType* none = add_type("Quiet", 0);
    OmDPrayerListQt quiet(*m_ririz, {none->get_id()}, false, nullptr);
    ASSERT_EQ(quiet.update_display(), OmErrC_ok);
    EXPECT_EQ(quiet.reviewLabel->text().toStdString(),
              "The Quiet prayers are not prayed each day.");
    EXPECT_EQ(quiet.prayerList->topLevelItemCount(), 0);
    EXPECT_EQ(OmDPrayerListQt::start(*m_ririz, std::vector<int>{}, false, nullptr), OmErrC_ok);
}

// In review mode at the window's own size, "Start Review" reads whole at
// the default font and at a desktop one, inside the window.
TEST_F(PrayingTest, StartReviewReadsWholeAtAnyFont)
{
    const QFont before = QApplication::font();
    // The application font is shared by the whole process. The destructor puts it back even when a
    // failed ASSERT leaves the test early.
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{before};
    for (const int pixels : {0, 15, 19}) {
        SCOPED_TRACE(pixels);
        // Each pass starts from the saved font, not the last pass's one. The 0 pass keeps the
        // default size, as a pixel size must be above zero.
        QFont font = before;
        if (pixels > 0) {
            font.setPixelSize(pixels);
        }
        QApplication::setFont(font);
        OmDPrayerListQt window(*m_ririz, {m_type->get_id()}, true, nullptr);
        ASSERT_EQ(window.update_display(), OmErrC_ok);
        window.resize(279, 367);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        OmButtonQt* start = window.m_startReviewButton;
        ASSERT_TRUE(start->isVisible());
        const int needs = start->fontMetrics().horizontalAdvance(start->text());
        EXPECT_GE(start->contentsRect().width(), needs + 4) << start->width();
        // Maps the button's corner into window coordinates, so that its rectangle can be compared
        // with the window's own.
        const QRect at(start->mapTo(&window, QPoint(0, 0)), start->size());
        EXPECT_TRUE(window.rect().contains(at))
            << at.x() << "+" << at.width() << " of " << window.width();
        if (pixels == 15) {
            omtest::shoot(window, "prayer_review_15px");
        }
    }
}

TEST_F(PrayingTest, ReviewQueueRecordsEachTypeAndEndsAfterTheLast)
{
    OmDPrayerType* other = add_type("Other");
    OmDPrayerListQt window(*m_ririz, {m_type->get_id(), other->get_id()}, true, nullptr);
    // The constructor already stands on the first type of the queue and records its review, before
    // update_display is called.
    EXPECT_EQ(window.get_type(), m_type->get_id());
    EXPECT_FALSE(m_type->needs_review()) << "the type's review is recorded when shown";
    ASSERT_EQ(window.update_display(), OmErrC_ok);
    EXPECT_EQ(window.reviewLabel->text().toStdString(), "Reviewing Friend");
    // In review mode "Base" heads column 0, whereas the plain list has it in column 1.
    EXPECT_EQ(window.prayerList->headerItem()->text(0).toStdString(), "Base");
    window.review_finished();
    EXPECT_EQ(window.get_type(), other->get_id());
    EXPECT_FALSE(window.is_closing());
    // Other was the last type in the queue, so this call closes the window instead of moving on.
    window.review_finished();
    EXPECT_TRUE(window.is_closing());
}

} // namespace
