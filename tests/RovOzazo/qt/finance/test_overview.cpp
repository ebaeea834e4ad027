// The finance overview page: one or two summary browsers by width, no
// button rows when embedded, and the graph of the running total.
#include "../ririzscreenfixture.h"

#include "LibCore/param/omparam.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "RovOzazo/qt/finance/omdfingraphqt.h"
#include "RovOzazo/qt/finance/omdfinoverviewqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"

#include <QGraphicsRectItem>

namespace
{

using ririztest::RirizScreenFixture;

// Checks the overview page against one account with three transactions, whose amounts give running
// totals of 10.00, 5.00 and 55.00. The fixture enters and recalculates them first. Each test then
// builds its own page, calls initialise and update_display in that order, and reads the texts of
// the browsers. The graph is checked through its scene: dot_tips collects the tooltips of the
// dots, so a change to the amounts in SetUp also changes the totals expected there.
class OverviewTest : public RirizScreenFixture
{
protected:
    void SetUp() override
    {
        RirizScreenFixture::SetUp();
        omparam()->set_system_value(OmDFinGraphQt::C_GraphParam, "");
        // Currency and separators are fixed here because the tests compare formatted text such as
        // "10.00 TOTAL".
        omlocale()->set_currency("$");
        omlocale()->set_groupsep(",");
        omlocale()->set_decimal(".");
        OmDAccount* a = nullptr;
        ASSERT_EQ(fin().create_account(a), OmErrC_ok);
        a->set_name("Cheque");
        // Amounts are in cents and days are in March 2027. In date order the total runs 10.00,
        // then 10.00 - 5.00 = 5.00, then 5.00 + 50.00 = 55.00.
        const struct {
            int type;
            long long cents;
            int day;
        } rows[] = {{OmDTransaction::C_Income, 1000, 13},
                    {OmDTransaction::C_Expense, 500, 14},
                    {OmDTransaction::C_Income, 5000, 15}};
        for (const auto& r : rows) {
            OmDTransaction* t = nullptr;
            ASSERT_EQ(fin().create_transaction(t, r.type), OmErrC_ok);
            t->set_summary("Item");
            t->set_amount(OmMoney::from_cents(r.cents));
            t->set_time(OmDateSlot(local(2027, 3, r.day, 9, 0, 0)));
            // The side that gets the account gives the sign: income adds to it, an expense takes
            // from it.
            if (r.type == OmDTransaction::C_Income) {
                t->set_toaccount(a->get_id());
            } else {
                t->set_fromaccount(a->get_id());
            }
        }
        ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_error();
    }
    OmFinanceMgr& fin() { return m_ririz->fin(); }
    // A dot is told from the other rectangles by a width of exactly 1 and a tooltip. Ascending
    // order is the stacking order, bottom item first, and the caller relies on it to match the
    // tips with the dates.
    static std::vector<std::string> dot_tips(const QGraphicsScene& scene)
    {
        std::vector<std::string> tips;
        for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
            auto* r = dynamic_cast<QGraphicsRectItem*>(item);
            if (r != nullptr && r->rect().width() == 1 && !r->toolTip().isEmpty()) {
                tips.push_back(r->toolTip().toStdString());
            }
        }
        return tips;
    }
};

TEST_F(OverviewTest, WidthChoosesOneOrTwoBrowsersAndTheGraphShowsTheRunningTotal)
{
    // The two widths sit on either side of the limit: at 800 there is still one browser, at 801
    // there are two.
    struct Case {
        int width;
        bool two;
    } cases[] = {{800, false}, {801, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        OmDFinOverviewQt page(nullptr);
        page.resize(c.width, 604);
        page.show();
        QApplication::processEvents();
        ASSERT_EQ(page.initialise(*m_ririz), OmErrC_ok);
        ASSERT_EQ(page.update_display(), OmErrC_ok) << last_error();
        QApplication::processEvents();
        EXPECT_EQ(page.browser2->isVisible(), c.two);
        EXPECT_FALSE(page.buttonBox->isVisible());
        const QString left = page.browser1->toPlainText();
        EXPECT_TRUE(left.contains("Monthly Summary"));
        EXPECT_EQ(left.contains("Yearly Summary"), !c.two);
        if (c.two) {
            EXPECT_TRUE(page.browser2->toPlainText().contains("Yearly Summary"));
            guitest::save_screenshot(page, "finance_overview");
        }
        const std::vector<std::string> tips = dot_tips(page.graph->get_scene());
        // Stops the test here if the count is wrong, as the loop below indexes three tips.
        ASSERT_EQ(tips.size(), 3u);
        const char* totals[] = {"10.00 TOTAL", "5.00 TOTAL", "55.00 TOTAL"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(tips[i].find(totals[i]), std::string::npos) << tips[i];
        }
    }
}

// Hosted in a window of its own the page has its Close button, which
// closes it through widget_closed; before it is on screen the second
// browser does not count as visible, so the first takes both summaries,
// the yearly one first, and the second keeps its old text.
TEST_F(OverviewTest, HostedItClosesAndOffScreenTheFirstBrowserTakesBoth)
{
    OmDFinOverviewQt page(nullptr);
    page.set_container(true, nullptr);
    page.resize(900, 604);
    ASSERT_EQ(page.initialise(*m_ririz), OmErrC_ok);
    // A marker: it would be gone if update_display wrote to this browser.
    page.browser2->setPlainText("old text");
    ASSERT_EQ(page.update_display(), OmErrC_ok) << last_error();
    // The page is never shown, so isVisible would be false in any case; isHidden tells whether the
    // box itself was hidden.
    EXPECT_FALSE(page.buttonBox->isHidden()) << "a Close button of its own";
    const QString left = page.browser1->toPlainText();
    const int yearly = left.indexOf("Yearly Summary");
    const int monthly = left.indexOf("Monthly Summary");
    ASSERT_GE(yearly, 0);
    EXPECT_GT(monthly, yearly);
    EXPECT_EQ(page.browser2->toPlainText().toStdString(), "old text");
    std::vector<int> closed;
    QObject::connect(&page, &OmWidgetQt::widget_closed, [&](int r) { closed.push_back(r); });
    page.close_pressed();
    EXPECT_EQ(closed, std::vector<int>{OmErrC_ok});
}

} // namespace
