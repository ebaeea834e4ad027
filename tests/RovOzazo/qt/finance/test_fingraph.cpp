// The finance graph panel: drawn from a query result, folded and opened by
// its button, and the shared setting that makes later panels start folded.
#include "../ririzscreenfixture.h"

#include "LibCore/param/omparam.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibGui/base/omtableentry.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/qt/finance/omdfingraphqt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace
{

using ririztest::RirizScreenFixture;

class FinGraphTest : public RirizScreenFixture
{
protected:
    void SetUp() override
    {
        RirizScreenFixture::SetUp();
        omparam()->set_system_value(OmDFinGraphQt::C_GraphParam, "");
        m_result.set_size(3, 1);
        const char* values[] = {"10", "5", "55"};
        for (int c = 0; c < 3; ++c) {
            m_result.edit_column_header(c).set_text("M" + std::to_string(c + 1));
            m_result.edit_entry(c, 0).set_text(values[c]);
        }
        m_result.edit_row_header(0).set_text("Cheque");
        m_ids.add(OmId(0, -1, -1));
    }
    static std::string stored() { return omparam()->get_system_value(OmDFinGraphQt::C_GraphParam); }

    OmQueryResult m_result;
    OmIdList m_ids;
};

TEST_F(FinGraphTest, TheSettingDecidesWhetherANewPanelStartsOpen)
{
    struct Case {
        const char* value;
        bool open;
    } cases[] = {{"", true}, {"1", true}, {"7", true}, {"0", false}, {"x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        omparam()->set_system_value(OmDFinGraphQt::C_GraphParam, c.value);
        OmDFinGraphQt panel(nullptr);
        ASSERT_EQ(panel.initialise(m_result, m_ids), OmErrC_ok) << last_error();
        EXPECT_EQ(panel.is_open(), c.open);
        EXPECT_EQ(panel.maximumHeight(), c.open ? QWIDGETSIZE_MAX : 25);
        // Drawn even when folded, so opening shows the data at once.
        EXPECT_FALSE(panel.get_scene().items().isEmpty());
    }
}

TEST_F(FinGraphTest, FoldingOnePanelFoldsTheNextAndTwoPressesReopen)
{
    OmDFinGraphQt first(nullptr);
    first.resize(400, 200);
    first.show();
    QApplication::processEvents();
    ASSERT_EQ(first.initialise(m_result, m_ids), OmErrC_ok);
    QApplication::processEvents();
    guitest::save_screenshot(first, "finance_graph_panel");
    EXPECT_TRUE(first.is_open());
    first.graphButton->click();
    EXPECT_FALSE(first.is_open());
    EXPECT_EQ(first.maximumHeight(), 25);
    EXPECT_EQ(stored(), "0");

    OmDFinGraphQt second(nullptr);
    ASSERT_EQ(second.initialise(m_result, m_ids), OmErrC_ok);
    EXPECT_FALSE(second.is_open());
    second.graphButton->click();
    EXPECT_TRUE(second.is_open());
    EXPECT_EQ(second.maximumHeight(), 10000);
    EXPECT_EQ(stored(), "1");
    second.graphButton->click();
    second.graphButton->click();
    EXPECT_TRUE(second.is_open());
    EXPECT_EQ(stored(), "1");
}

// A graph drawn before its panel is on screen (as the panes draw theirs
// while the window builds) is drawn again for the size the panel gets when
// it shows and whenever it is resized: its texts keep their own size on
// screen instead of shrinking with the first, tiny view.
TEST_F(FinGraphTest, TheGraphIsDrawnForTheSizeItShowsAt)
{
    // How tall the tallest text of the scene is drawn on screen.
    const auto text_height = [](const OmDFinGraphQt& panel) {
        qreal tallest = 0;
        for (QGraphicsItem* item : panel.get_scene().items()) {
            if (item->type() == QGraphicsSimpleTextItem::Type) {
                tallest = std::max<qreal>(
                    tallest,
                    panel.graph->mapFromScene(item->sceneBoundingRect()).boundingRect().height());
            }
        }
        return tallest;
    };
    const int font = QFontMetrics(QApplication::font()).height();
    OmDFinGraphQt panel(nullptr);
    ASSERT_EQ(panel.initialise(m_result, m_ids), OmErrC_ok) << last_error();
    for (const QSize& size : {QSize(600, 300), QSize(900, 420), QSize(420, 260)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        panel.resize(size);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        ASSERT_TRUE(omtest::wait_until([&] { return panel.graph->width() > size.width() / 2; }));
        QApplication::processEvents();
        EXPECT_GT(text_height(panel), font * 0.6) << "the texts shrank with the view";
        EXPECT_LT(text_height(panel), font * 1.6);
    }
    guitest::save_screenshot(panel, "finance_graph_drawn_before_shown");
}

// The button shows the close image while the graph is open and the graph
// image while it is folded; redisplaying changes nothing.
TEST_F(FinGraphTest, TheButtonsImageFollowsTheStateAndRedisplayChangesNothing)
{
    const auto looks = [](const QPushButton& b, const char* path) {
        return b.icon().pixmap(16, 16).toImage() == QIcon(path).pixmap(16, 16).toImage();
    };
    OmDFinGraphQt panel(nullptr);
    EXPECT_TRUE(looks(*panel.graphButton, ":/LibGui/images/16/Close.png"));
    ASSERT_EQ(panel.initialise(m_result, m_ids), OmErrC_ok);
    panel.graphButton->click();
    EXPECT_TRUE(looks(*panel.graphButton, ":/LibGui/images/16/Graph.png"));
    EXPECT_EQ(panel.update_display(), OmErrC_ok);
    EXPECT_FALSE(panel.is_open());
    EXPECT_EQ(panel.maximumHeight(), 25);
    panel.graphButton->click();
    EXPECT_TRUE(looks(*panel.graphButton, ":/LibGui/images/16/Close.png"));
    EXPECT_EQ(stored(), "1");
}

} // namespace
