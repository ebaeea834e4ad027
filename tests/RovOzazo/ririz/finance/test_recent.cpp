// Completion lists, prefill and search: how earlier descriptions and
// organisations are ranked, what a new transaction takes from the latest
// similar one, and what the text search finds, in which order.
#include "financetest.h"

#include "LibCore/maths/omrecentset.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omlocale.h"

#include <ctime>
#include <sstream>
#include <vector>

namespace
{

class RecentTest : public FinanceFixture
{
protected:
    // The clock stands at 4 January 2027 09:00.
    OmDTransaction* used(const std::string& description, const std::string& organisation,
                         const OmDate& date, int type = OmDTransaction::C_Expense)
    {
        OmDTransaction* t = transaction(type, 100, date);
        t->set_summary(description);
        t->set_organisation(organisation);
        return t;
    }
};

TEST_F(RecentTest, DescriptionsRankByUseAndRecency)
{
    for (int i = 0; i < 10; ++i) {
        used("Bulk", "", at(2026, 12, 1, 9));
    }
    used("Alpha", "", at(2026, 12, 2, 9));
    used("Rent", "", at(2027, 1, 3, 9));
    used("Beta", "", at(2026, 12, 2, 9));
    used("Once", "", at(2027, 1, 4, 8));
    used("Future", "", at(2027, 1, 4, 9)); // now: never offered
    used("Later", "", at(2027, 1, 5));
    std::vector<std::string> out{"stale"};
    fin().get_descriptions(out, "");
    // Ten uses at the range start (1 each) outrank one an hour ago (about 9.3);
    // a day ago scores about 3.2; equal scores keep the order first met.
    EXPECT_EQ(out, (std::vector<std::string>{"Bulk", "Once", "Rent", "Alpha", "Beta"}));
    fin().get_descriptions(out, "EN");
    EXPECT_EQ(out, (std::vector<std::string>{"Rent"}));
}

TEST_F(RecentTest, OrganisationsOfTheDescriptionComeFirst)
{
    used("Rent", "Agent", at(2026, 12, 2, 9));
    used("Rent", "Landlord", at(2027, 1, 3, 9));
    used("Shopping", "Shop", at(2027, 1, 4, 8));
    used("Deposit", "Landlord", at(2026, 12, 1, 9));
    std::vector<std::string> out;
    std::string best = "stale";
    fin().get_organisations(out, &best, "Rent");
    EXPECT_EQ(out, (std::vector<std::string>{"Landlord", "Agent", "Shop", "Landlord"}));
    EXPECT_EQ(best, "Landlord");
    fin().get_organisations(out, &best, "Nothing like it");
    EXPECT_EQ(out.front(), "Shop");
    EXPECT_EQ(best, "Shop");
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(RecentTest, PrefillTakesFromTheLatestSimilarTransaction)
{
    OmDAccount* bank = account("Bank");
    OmDAccount* card = account("Card");
    OmDBudget* food = budget("Housing");
    OmDTransaction* older = used("Rent", "Landlord", at(2026, 12, 1));
    older->set_amount(cents(50000));
    older->set_fromaccount(bank->get_id());
    older->set_frombudget(food->get_id());
    OmDTransaction* newer = used("Rent", "Landlord", at(2027, 1, 2));
    newer->set_amount(cents(60000));
    newer->set_fromaccount(card->get_id());
    newer->set_frombudget(food->get_id());
    card->set_isclosed(true);

    OmDTransaction* t = used("Rent", "Landlord", at(2027, 1, 4));
    t->set_amount(cents(0));
    ASSERT_EQ(fin().prefill_transaction(*t), OmErrC_ok);
    EXPECT_EQ(t->get_amount(), cents(60000)) << "from the newest";
    EXPECT_EQ(t->get_fromaccount(), -1) << "a closed account is not passed on";
    EXPECT_EQ(t->get_frombudget(), food->get_id());
    EXPECT_EQ(t->get_summary(), "Rent");
    EXPECT_EQ(t->get_date(), at(2027, 1, 4));

    // Only organisation and type alike: sides, but no amount.
    OmDTransaction* other = used("Deposit", "Landlord", at(2027, 1, 4));
    other->set_amount(cents(0));
    ASSERT_EQ(fin().prefill_transaction(*other), OmErrC_ok);
    EXPECT_EQ(other->get_amount(), cents(0));
    EXPECT_EQ(other->get_frombudget(), food->get_id());

    // Nothing similar, or nothing missing: unchanged.
    OmDTransaction* lone = used("Rent", "Nobody", at(2027, 1, 4));
    ASSERT_EQ(fin().prefill_transaction(*lone), OmErrC_ok);
    EXPECT_EQ(lone->get_frombudget(), -1);
    EXPECT_EQ(lone->get_amount(), cents(100));
    OmDTransaction* full = used("Rent", "Landlord", at(2027, 1, 4));
    full->set_fromaccount(bank->get_id());
    full->set_frombudget(food->get_id());
    ASSERT_FALSE(full->missing_info());
    ASSERT_EQ(fin().prefill_transaction(*full), OmErrC_ok);
    EXPECT_EQ(full->get_fromaccount(), bank->get_id());
    EXPECT_EQ(full->get_amount(), cents(100));
}

TEST_F(RecentTest, FindMatchesTextsAndAmounts)
{
    OmDAccount* bank = account("Bank");
    OmDTransaction* due = used("rent due", "Agent", at(2027, 1, 2));
    due->set_fromaccount(bank->get_id());
    OmDTransaction* rent = used("Rent", "", at(2027, 1, 2));
    rent->set_fromaccount(bank->get_id());
    OmDTransaction* bread = used("Bread", "Information desk", at(2027, 1, 3));
    bread->set_amount(cents(1250));
    OmDTransaction* locked = used("Rent", "", at(2026, 12, 2));
    locked->set_fromaccount(bank->get_id());
    locked->set_state(bank->get_id(), OmDTransaction::E_Locked, true);
    struct Case {
        std::string text;
        int id;
        bool withLocked, matchCase, wholeText;
        std::vector<OmDTransaction*> expected;
    } const cases[] = {
        {"", -1, true, false, false, {}},
        // Equal dates come out in the reverse of container order.
        {"Rent", -1, true, false, false, {rent, due, locked}},
        {"Rent", -1, true, true, false, {rent, locked}},
        {"rent", -1, true, false, true, {rent, locked}},
        {"rent", bank->get_id(), false, false, true, {rent}},
        {"12.50", -1, true, false, false, {bread}},
        {"12.5 dollars", -1, true, false, false, {bread}},
        {"0", -1, true, false, false, {}},
        {"information", -1, true, false, false, {bread}},
        {"nan", -1, true, false, false, {}},
        {"agent", bank->get_id(), true, false, false, {due}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> expected;
        for (const OmDTransaction* t : c.expected) {
            expected.push_back(t->get_id());
        }
        EXPECT_EQ(fin().find(c.text, c.id, c.withLocked, c.matchCase, c.wholeText), expected);
    }
}

// A typed amount is read as the screens read money: with the locale's
// currency symbol, group and decimal marks.
TEST_F(RecentTest, FindReadsTypedAmountsThroughTheLocale)
{
    OmDTransaction* bread = used("Bread", "", at(2027, 1, 3));
    bread->set_amount(cents(1250));
    OmDTransaction* rent = used("Rent", "", at(2027, 1, 2));
    rent->set_amount(cents(123456));
    OmLocale& locale = *omlocale();
    const std::string saved[] = {locale.get_currency(), locale.get_groupsep(),
                                 locale.get_decimal()};
    struct Case {
        const char* currency;
        const char* group;
        const char* decimal;
        const char* text;
        std::vector<OmDTransaction*> expected;
    } const cases[] = {
        {"$", ",", ".", "$12.50", {bread}},
        {"$", ",", ".", "12.5", {bread}},
        {"$", ",", ".", "$1,234.56", {rent}},
        {"$", ",", ".", "1234.56", {rent}},
        {"$", ",", ".", "$-12.50", {}},
        {"\xe2\x82\xac", ".", ",", "12,50", {bread}},
        {"\xe2\x82\xac",
         ".",
         ",",
         "\xe2\x82\xac"
         "12,50",
         {bread}},
        {"\xe2\x82\xac", ".", ",", "1.234,56", {rent}},
        // The full stop groups thousands there: this is 1250.
        {"\xe2\x82\xac", ".", ",", "12.50", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        locale.set_currency(c.currency);
        locale.set_groupsep(c.group);
        locale.set_decimal(c.decimal);
        std::vector<int> expected;
        for (const OmDTransaction* t : c.expected) {
            expected.push_back(t->get_id());
        }
        EXPECT_EQ(fin().find(c.text, -1, true, false, false), expected);
    }
    locale.set_currency(saved[0]);
    locale.set_groupsep(saved[1]);
    locale.set_decimal(saved[2]);
}

class RecentZoneTest : public RecentTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // A wall-clock time of the zone in force, as the screens make them.
    static OmDate wall(int year, int month, int day, int hour)
    {
        return OmDate(year, month - 1, day - 1, hour, 0, 0, 0, OmDate::C_LocalTime);
    }
};

// The ranking over three days that hold the spring clock change in Berlin:
// by hand, floor 1/16; ten uses at the start score 10, one an hour ago
// about 8.7, one a day ago about 2.7, two days ago about 1.4 each; a use
// at the same instant as now is never offered.
TEST_P(RecentZoneTest, RankingAcrossAClockChange)
{
    const omdatetest::TzScope tz(GetParam());
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(OmDate::C_LocalTime);
    set_now(omdatetest::local_clock(2027, 3, 29, 9, 0));
    for (int i = 0; i < 10; ++i) {
        used("Bulk", "Shop", wall(2027, 3, 26, 9));
    }
    used("Alpha", "Shop", wall(2027, 3, 27, 9));
    used("Rent", "Landlord", wall(2027, 3, 28, 9));
    used("Beta", "Agent", wall(2027, 3, 27, 9));
    used("Once", "Agent", wall(2027, 3, 29, 8));
    used("Future", "Later", wall(2027, 3, 29, 9));
    used("Later", "Later", wall(2027, 3, 30, 1));
    std::vector<std::string> out;
    fin().get_descriptions(out, "");
    EXPECT_EQ(out, (std::vector<std::string>{"Bulk", "Once", "Rent", "Alpha", "Beta"}));
    std::string best;
    fin().get_organisations(out, &best, "Rent");
    EXPECT_EQ(out, (std::vector<std::string>{"Landlord", "Shop", "Agent"}));
    EXPECT_EQ(best, "Landlord");
    omlocale()->set_timezone(zone);
}

INSTANTIATE_TEST_SUITE_P(Zones, RecentZoneTest, ::testing::Values("UTC", "Europe/Berlin"));

// Two uses at one moment outrank one; a use without a date, if offered at
// all, comes after every dated one and leaves the scores as they were.
TEST_F(RecentTest, UndatedUsesComeLast)
{
    used("Same", "", at(2027, 1, 4, 8));
    used("Same", "", at(2027, 1, 4, 8));
    used("Other", "", at(2027, 1, 4, 8));
    OmDTransaction* undated = used("Undated", "", at(2027, 1, 1));
    undated->set_time(OmDateSlot(OmDate::E_InitBlank));
    std::vector<std::string> out;
    fin().get_descriptions(out, "");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "Same");
    EXPECT_EQ(out[1], "Other");
    if (out.size() == 3u) {
        EXPECT_EQ(out[2], "Undated");
    }
}

// The recent-value set's listing: its entries, each with its value, dates
// and score, then its range.
TEST_F(RecentTest, RecentSetListsItsEntriesThenItsRange)
{
    OmRecentSet<std::string> set(false);
    set.add_value_date("Rent", at(2027, 1, 2));
    set.add_value_date("Rent", at(2027, 1, 3));
    set.add_value_date("Bread", at(2027, 1, 1));
    EXPECT_EQ(set.m_range.m_start, at(2027, 1, 1));
    EXPECT_EQ(set.m_range.m_end, at(2027, 1, 3));
    std::ostringstream listing;
    listing << set;
    const std::string text = listing.str();
    const std::size_t heading = text.find("OmRecentSet");
    const std::size_t rent = text.find("Rent");
    const std::size_t bread = text.find("Bread");
    const std::size_t range = text.find(" range");
    ASSERT_NE(heading, std::string::npos) << text;
    ASSERT_NE(range, std::string::npos) << text;
    EXPECT_LT(heading, rent) << text;
    EXPECT_LT(rent, bread) << text;
    EXPECT_LT(bread, range) << "entries first, then the range:\n" << text;
}

} // namespace
