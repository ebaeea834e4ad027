// The report helpers: the breakdown choices, the breakdown that suits the
// span of the book, and the yearly and monthly summary page.
#include "financetest.h"

#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"

namespace
{

class ReportTest : public FinanceFixture
{
protected:
    static int count(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }
};

TEST_F(ReportTest, BreakdownOptionsAndPreference)
{
    EXPECT_EQ(OmFinanceMgr::breakdown_options(false).size(), 6u);
    const std::vector<std::string> all = OmFinanceMgr::breakdown_options(true);
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all.front(), "All time");
    EXPECT_EQ(all.back(), "Daily");
    EXPECT_EQ(fin().preferred_breakdown(), "Daily") << "an empty book";

    transaction(OmDTransaction::C_Income, 100, at(2020, 1, 1));
    OmDTransaction* last = transaction(OmDTransaction::C_Income, 100, at(2020, 1, 1));
    const struct {
        int days;
        const char* breakdown;
    } cases[] = {{99, "Daily"}, {100, "Weekly"}, {999, "Weekly"}, {1000, "Monthly to today"}};
    for (const auto& c : cases) {
        last->set_time(OmDateSlot(at(2020, 1, 1) + OmDuration(c.days, 0, 0)));
        EXPECT_EQ(fin().preferred_breakdown(), c.breakdown) << c.days;
    }
}

TEST_F(ReportTest, SummaryPage)
{
    EXPECT_EQ(fin().get_summary_text(false, false), OmHtmlRenderer::to_string(OmMarkupPage(false)));
    const std::string empty = fin().get_summary_text(true, true);
    EXPECT_NE(empty.find("Yearly Summary"), std::string::npos) << empty;
    EXPECT_NE(empty.find("Monthly Summary"), std::string::npos) << empty;
    EXPECT_EQ(empty.find("Spent"), std::string::npos) << "no table without transactions";

    // The clock stands at 4 January 2027: seven expenses and four incomes
    // this year, and one of each last year; a transfer counts in neither.
    for (int i = 1; i <= 7; ++i) {
        transaction(OmDTransaction::C_Expense, 1000 * i, at(2027, 1, 2));
    }
    for (int i = 1; i <= 4; ++i) {
        transaction(OmDTransaction::C_Income, 10000 * i, at(2027, 1, 3));
    }
    transaction(OmDTransaction::C_Expense, 55500, at(2026, 6, 1));
    transaction(OmDTransaction::C_Income, 77700, at(2026, 6, 2));
    transaction(OmDTransaction::C_AccountTransfer, 99900, at(2027, 1, 2));
    const std::string yearly = fin().get_summary_text(true, false);
    EXPECT_NE(yearly.find("Largest expenses for 2027"), std::string::npos) << yearly;
    EXPECT_NE(yearly.find("Largest income for 2027"), std::string::npos) << yearly;
    // 28.00 spent and 100.00 in this year; last year's row too.
    EXPECT_NE(yearly.find(omlocale()->to_currency(280.0, "", "")), std::string::npos) << yearly;
    EXPECT_NE(yearly.find(omlocale()->to_currency(1000.0, "", "")), std::string::npos);
    EXPECT_NE(yearly.find(omlocale()->to_currency(720.0, "", "")), std::string::npos);
    EXPECT_NE(yearly.find(omlocale()->to_currency(555.0, "", "")), std::string::npos);
    EXPECT_EQ(yearly.find(omlocale()->to_currency(999.0, "", "")), std::string::npos);
    // Two rows in the period table, at most five expenses and three incomes.
    EXPECT_EQ(count(yearly, "<tr>"), (1 + 2) + (1 + 5) + (1 + 3)) << yearly;
    // The largest first.
    EXPECT_LT(yearly.find(omlocale()->to_currency(70.0, "", "")),
              yearly.find(omlocale()->to_currency(60.0, "", "")));
}

} // namespace
