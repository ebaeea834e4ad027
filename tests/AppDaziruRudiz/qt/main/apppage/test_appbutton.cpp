// The planner window's application button opens the application page with
// the window's own entries beside the shared ones.
#include "AppDaziruRudiz/qt/main/commands/commandsfixture.h"
#include "common/omtestutil.h"

#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "LibDatabase/qt/setup/omapppageqt.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"

#include <QAction>
#include <QFrame>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace
{
// Reads the list's layout from top to bottom, so the result keeps the order on screen. A push
// button gives its label and a horizontal line gives "---": a button "About", a line and a button
// "Link" come out as {"About", "---", "Link"}. A list without a layout gives an empty vector.
std::vector<std::string> texts(QFrame* list)
{
    std::vector<std::string> out;
    for (int i = 0; list->layout() != nullptr && i < list->layout()->count(); ++i) {
        // A spacer or nested layout has no widget here; the cast of null is null again, so such
        // items are skipped and add nothing to the result.
        if (auto* b = qobject_cast<QPushButton*>(list->layout()->itemAt(i)->widget())) {
            out.push_back(b->text().toStdString());
        } else if (auto* f = qobject_cast<QFrame*>(list->layout()->itemAt(i)->widget());
                   f != nullptr && f->frameShape() == QFrame::HLine) {
            out.push_back("---");
        }
    }
    return out;
}
} // namespace

TEST_F(CommandsFixture, ApplicationButtonOpensThePageWithTheWindowsEntries)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    auto* button = w->findChild<QPushButton*>("appButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull());
    std::vector<std::string> left;
    std::vector<std::string> right;
    OmWidgetMgrQt::Answer look;
    // Runs while the page is open, which is the only time its lists can be read. It captures by
    // reference, so the two vectors are declared outside and still hold the labels after the page
    // has closed.
    look.act = [&](OmDialogQt& d) {
        auto& page = dynamic_cast<OmAppPageQt&>(d);
        left = texts(page.leftList);
        right = texts(page.rightList);
        shoot(page, "planner_apppage");
        for (auto* b : page.rightList->findChildren<QPushButton*>()) {
            if (b->text() == "Timesheet") {
                b->click();
            }
        }
    };
    // The answer has to be queued before the click, since the click is what opens the page that
    // takes it.
    OmWidgetMgrQt::script(look);
    button->click();
    // Labels are compared as the buttons store them, so a shortcut's ampersand counts: "&Query"
    // matches and "Query" would not.
    EXPECT_EQ(left, (std::vector<std::string>{"Settings", "---", "About", "New Features",
                                              "Feedback", "User Manual"}));
    EXPECT_EQ(right, (std::vector<std::string>{"Search", "Link", "&Sort Tree By", "Sort Day By",
                                               "Sort Summary By", "&Query", "---", "&Tools",
                                               "Timesheet"}));
    // Timesheet from the page opens the timesheet tab.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return w->get_main_tab()->currentWidget() == static_cast<QWidget*>(w->get_timesheet());
        },
        omtest::C_EventWaitMs));
}

// Without a stored query the page's Query entry says so, and how to make
// one, instead of opening an empty list.
TEST_F(CommandsFixture, QueryOnThePageWithoutQueriesSaysHowToMakeOne)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->edit_database()->get_nqueries(), 0);
    OmWidgetMgrQt::Answer look;
    look.act = [&](OmDialogQt& d) {
        auto& page = dynamic_cast<OmAppPageQt&>(d);
        for (auto* b : page.rightList->findChildren<QPushButton*>()) {
            if (b->text() == "&Query") {
                QTest::mouseClick(b, Qt::LeftButton);
                // Leaves at the first match, so the failure below is reached only when no button
                // has that label.
                return;
            }
        }
        ADD_FAILURE() << "no Query entry";
    };
    // Two answers are queued in the order they are needed: the page first, then the message that
    // its Query button brings up.
    OmWidgetMgrQt::script(look);
    OmWidgetMgrQt::Answer ok;
    ok.kind = OmWidgetMgrQt::E_ModalMessage;
    ok.result = 1;
    OmWidgetMgrQt::script(ok);
    // The count before the click shows that the last message read below came from this click and
    // not from an earlier step.
    const std::size_t before = om_messagebox_test_messages().size();
    QTest::mouseClick(w->findChild<QPushButton*>("appButton"), Qt::LeftButton);
    ASSERT_TRUE(omtest::wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; }))
        << asked();
    ASSERT_GT(om_messagebox_test_messages().size(), before) << asked();
    const std::string said = om_messagebox_test_messages().back();
    EXPECT_NE(said.find("no stored queries"), std::string::npos) << said;
    EXPECT_NE(said.find("DB Schema"), std::string::npos) << said;
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Query");
    // Each menu it sends the user to is in the window's menu bar.
    const QRegularExpression named("the (\\w+) menu");
    // From "the Tools menu" the capture is "Tools", which matches a visible menu whose text is
    // "&Tools" once the ampersand is removed. A hidden menu does not count.
    for (auto it = named.globalMatch(QString::fromStdString(said)); it.hasNext();) {
        const QString title = it.next().captured(1);
        bool there = false;
        for (QAction* menu : w->menuBar()->actions()) {
            there = there || (menu->isVisible() && QString(menu->text()).remove('&') == title);
        }
        EXPECT_TRUE(there) << title.toStdString() << " is not in the menu bar";
    }
}
