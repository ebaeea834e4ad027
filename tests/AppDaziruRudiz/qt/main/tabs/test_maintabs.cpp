/*
 * Drives the whole main window on a real project, switching tabs by object name and reading back
 * what the widgets, the selection and the calendar manager then hold. The fixture builds and
 * recalculates the project, marks it as set up and then opens the window, an order the start of
 * the window relies on. A test calls show_tab() first, because the page contents and the side pane
 * are examined for the tab that is current. Window and project are made afresh for each test, so a
 * tab or selection left behind by one cannot reach the next.
 */
#include "AppDaziruRudiz/qt/viewsfixture.h"

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/pages/omdplanningpageqt.h"
#include "AppDaziruRudiz/qt/pages/summarypageqt.h"
#include "AppDaziruRudiz/qt/pages/tasklistqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibDate/qt/omdayviewqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>

#include <string>
#include <vector>

namespace
{

class MainTabsTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below dereference m_project. A failed
        // ASSERT here ends SetUp() and googletest then skips the test body, so the tests may use
        // m_window without checking it.
        ViewsFixture::SetUp();
        build_project();
        ASSERT_EQ(m_project->full_recalculate(), OmErrC_ok);
        // A project in use: no welcome dialog at start.
        m_project->edit_settings().set_issetup(true);
        m_window = std::make_unique<RirizMainQt>(*m_project, 1);
        // The offscreen screen restores a window 800 pixels wide.
        m_window->resize(800, 600);
        ASSERT_EQ(m_window->show_dialog(), OmErrC_ok) << last_raised().text;
        shoot(*m_window, "window_start");
        m_window->resize(1431, 743);
        // The first pass delivers the resize and whatever is already queued; the second picks up
        // work which that pass may have queued, before a test measures columns.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window was built on *m_project, so it goes before the base fixture is torn down. If
        // SetUp() stopped early the pointer is null and reset() does nothing.
        m_window.reset();
        ViewsFixture::TearDown();
    }
    QTabWidget& tabs() { return *m_window->get_main_tab(); }
    // Collects object names instead of visible titles; they are the same strings that show_tab()
    // takes.
    std::vector<std::string> tab_names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < tabs().count(); ++i) {
            out.push_back(tabs().widget(i)->objectName().toStdString());
        }
        return out;
    }
    std::unique_ptr<RirizMainQt> m_window;
};

TEST_F(MainTabsTest, TabsComeInTheirOrderWithIcons)
{
    // Comparing the complete list makes a missing, additional or swapped tab fail.
    EXPECT_EQ(tab_names(),
              (std::vector<std::string>{"summaryTab", "planningTab", "treeTab", "dayListTab",
                                        "focusTab", "journalTab", "weekTab", "monthTab"}));
    for (int i = 0; i < tabs().count(); ++i) {
        EXPECT_FALSE(tabs().tabIcon(i).isNull()) << i;
        EXPECT_FALSE(tabs().tabToolTip(i).isEmpty()) << i;
    }
    EXPECT_FALSE(m_window->show_tab("noSuchTab"));
}

TEST_F(MainTabsTest, TreeTitlesAreReadableAtStart)
{
    ASSERT_TRUE(m_window->show_tab("treeTab"));
    auto* tree = m_window->findChild<QTreeWidget*>("treeView");
    ASSERT_NE(tree, nullptr);
    shoot(*m_window, "window_tree");
    // horizontalAdvance() measures the plain characters, tags included. With a text of 90 pixels
    // and an indentation of 20, the first column would have to be wider than 130.
    const int title = tree->fontMetrics().horizontalAdvance("A1 <b>draft</b>");
    EXPECT_GT(tree->columnWidth(0), title + tree->indentation() * 2)
        << tree->columnWidth(0) << " w " << tree->width() << " vp " << tree->viewport()->width()
        << " max " << tree->maximumWidth() << " c1 " << tree->columnWidth(1);
    // The columns fit the view: no sideways scrolling on a wide window.
    std::string widths;
    for (int c = 0; c < tree->columnCount(); ++c) {
        widths += std::to_string(tree->columnWidth(c)) + " ";
    }
    // A scroll bar maximum of 0 means there is nothing to scroll to. The collected widths serve
    // the failure message alone.
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0)
        << widths << tree->header()->length() << " vp " << tree->viewport()->width();
}

TEST_F(MainTabsTest, EachTabIsFilledWhenItBecomesCurrent)
{
    ASSERT_TRUE(m_window->show_tab("summaryTab"));
    auto* percent = m_window->get_summary_page()->findChild<QLabel*>("percentLabel");
    ASSERT_NE(percent, nullptr);
    // The figure depends on the project, so just the sign is checked; the page's "Loading..." text
    // would fail here.
    EXPECT_TRUE(percent->text().endsWith('%')) << percent->text().toStdString();
    shoot(*m_window, "window_summary");

    ASSERT_TRUE(m_window->show_tab("planningTab"));
    // The list's first header cell must name the day on which the page's period starts, in the
    // same format, such as "Mon 04-Jan-2027".
    EXPECT_EQ(m_window->get_planning_page()->get_period().m_start.to_string("%a %D"),
              m_window->get_planning_page()
                  ->get_tasklist()
                  ->get_tree()
                  ->headerItem()
                  ->text(0)
                  .toStdString());
    shoot(*m_window, "window_planning");

    for (const char* name : {"journalTab", "weekTab", "monthTab"}) {
        ASSERT_TRUE(m_window->show_tab(name));
        EXPECT_TRUE(tabs().currentWidget()->isVisible()) << name;
        shoot(*m_window, name);
    }
}

// The day, week and month tabs draw every entry with the planner's own icon
// for it, never the placeholder the layout draws for a name it cannot find.
TEST_F(MainTabsTest, CalendarTabsShowTheEntriesOwnIcons)
{
    // Images of different formats compare as unequal, so both sides are converted to ARGB32.
    // Otherwise the comparison below could pass on the format alone.
    const QImage missing = QImage(":/qt-project.org/styles/commonstyle/images/file-16.png")
                               .convertToFormat(QImage::Format_ARGB32);
    const OmDateSlot meeting(pdate(2027, 1, 4, 11, 30), pdate(2027, 1, 4, 12, 30));
    m_meeting->edit_etime().set_orig_date(meeting);
    m_meeting->edit_etime().set_calc_date(meeting);
    m_meeting->edit_props().set_resource_orig(m_ann->get_id());
    m_beta->edit_due().set_due_orig(pdate(2027, 1, 5, 17));
    m_a1->edit_due().set_due_orig(pdate(2027, 1, 4, 17));
    ASSERT_EQ(m_project->full_recalculate(), OmErrC_ok);
    for (const char* name : {"journalTab", "weekTab", "monthTab"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_window->show_tab(name));
        QApplication::processEvents();
        // Counted over all cells of the tab, because one day may well be empty. Without the final
        // check, a tab with no images would pass with nothing examined.
        int images = 0;
        for (OmDayViewQt* cell : tabs().currentWidget()->findChildren<OmDayViewQt*>()) {
            QTextDocument* doc = cell->document();
            for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat f = it.fragment().charFormat();
                    if (!f.isImageFormat()) {
                        continue;
                    }
                    QString image = f.toImageFormat().name();
                    // QUrl needs a scheme to reach a Qt resource: ":/icons/x.png" becomes
                    // "qrc:/icons/x.png".
                    if (image.startsWith(":/")) {
                        image.prepend("qrc");
                    }
                    const QImage shown = doc->resource(QTextDocument::ImageResource, QUrl(image))
                                             .value<QImage>()
                                             .convertToFormat(QImage::Format_ARGB32);
                    // A null image also differs from the placeholder, so it needs this check of
                    // its own.
                    EXPECT_FALSE(shown.isNull()) << image.toStdString();
                    EXPECT_NE(shown, missing) << image.toStdString();
                    ++images;
                }
            }
        }
        EXPECT_GT(images, 0);
        shoot(*m_window, (std::string(name) + "_icons").c_str());
    }
}

TEST_F(MainTabsTest, FocusTabOpensOnTheFirstTaskWithoutTheSidePane)
{
    ASSERT_TRUE(m_window->show_tab("treeTab"));
    ASSERT_TRUE(m_window->show_tab("focusTab"));
    EXPECT_FALSE(m_window->details_shown());
    ASSERT_GT(m_window->get_selected().size(), 0);
    OmDate due;
    // The window's own display supplies the expected task. The call needs due as an argument, but
    // its value is not used here.
    const int first =
        m_window->get_display().get_first_task(RirizQtData::instance().get_user(), due, true);
    EXPECT_EQ(m_window->get_selected().first().m_id, first);
    EXPECT_EQ(m_window->get_entry_display(), m_window->get_focus_widget());
    EXPECT_EQ(m_window->get_focus_widget()->get_entry(), first);
    shoot(*m_window, "window_focus");

    // Leaving the focus tab must undo both effects: the side pane returns and the entry display is
    // no longer the focus widget.
    ASSERT_TRUE(m_window->show_tab("treeTab"));
    EXPECT_TRUE(m_window->details_shown());
    EXPECT_NE(m_window->get_entry_display(), m_window->get_focus_widget());
}

TEST_F(MainTabsTest, PlanningNeverOpensOnDaysWhollyPast)
{
    // Starts ten days back, so opening the tab has to move the range. Only its end is compared
    // with now; a range that began earlier but is still running is accepted.
    m_window->get_calendar_mgr().set_date(OmDateUtils::now() - OmDuration(10, 0, 0));
    ASSERT_TRUE(m_window->show_tab("planningTab"));
    const OmDateSlot& days = m_window->get_calendar_mgr().get_day_range();
    EXPECT_FALSE(days.m_end < OmDateUtils::now());
}

TEST_F(MainTabsTest, SelectingInTheSummaryListSelectsInTheWindow)
{
    ASSERT_TRUE(m_window->show_tab("summaryTab"));
    OmIdList ids;
    ids.add(m_beta->get_id(), -1, -1);
    // Emitting the page's signal directly tests its connection to the window without depending on
    // mouse positions or rows.
    Q_EMIT m_window->get_summary_page()->selected(ids);
    ASSERT_EQ(m_window->get_selected().size(), 1);
    EXPECT_EQ(m_window->get_selected().first().m_id, m_beta->get_id());
}

} // namespace
