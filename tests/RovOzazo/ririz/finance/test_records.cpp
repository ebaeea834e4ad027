// Stored forms of transactions, accounts and budgets: the exact lines, the
// amounts binary floating point would change, the same bytes under a
// decimal-comma locale, the records of older files, and round trips.
#include "LibObject/object/omobjectindex.h"
#include "financetest.h"

#include <clocale>
#include <locale>
#include <random>
#include <sstream>

namespace
{

class FinanceRecordTest : public FinanceFixture
{
protected:
    // The part of a record before its stored-object or entry part (which
    // writes nothing for a default object) and its closing brace.
    static std::string own_lines(const std::string& text, const std::string& base_start)
    {
        std::size_t end = text.find(base_start);
        if (end == std::string::npos) {
            end = text.rfind("}\n");
        }
        return end == std::string::npos ? text : text.substr(0, end);
    }
};

TEST_F(FinanceRecordTest, ANewExpenseWritesOnlyWhatIsSet)
{
    OmDTransaction t(OmDTransaction::C_Expense);
    t.set_organisation("Corner Shop");
    t.set_amount(12.5);
    t.set_fromaccount(57);
    t.set_frombudget(61);
    const std::string text = text_of(t);
    EXPECT_EQ(
        text.rfind("{OmDTransaction\n!or!Corner Shop\n!am!12.50\n!fa!57\n!fb!61\n!ty!69\n", 0), 0u)
        << text;
    for (const char* key : {"!ta!", "!tb!", "!fs!", "!ts!", "!fc!", "!tc!", "!fromTime!",
                            "!toTime!", "!fromBTime!", "!toBTime!", "!pd!", "!rp!", "!lr!"}) {
        EXPECT_EQ(text.find(key), std::string::npos) << key;
    }
    // The entry part follows under "D".
    OmDTransaction plain;
    plain.set_summary("Milk");
    EXPECT_NE(text_of(plain).find("\n!D+s!Milk\n"), std::string::npos) << text_of(plain);
}

TEST_F(FinanceRecordTest, EveryFieldRoundTrips)
{
    OmDTransaction t(OmDTransaction::C_AccountTransfer);
    t.set_summary("Savings");
    t.set_text("Monthly\nplan");
    t.set_organisation("Bank");
    t.set_amount(cents(-123456750));
    t.set_fromaccount(3);
    t.set_toaccount(4);
    t.set_frombudget(5);
    t.set_tobudget(6);
    t.set_state(3, OmDTransaction::E_Cleared, false);
    t.set_state(4, OmDTransaction::E_Locked, false);
    t.set_state(5, OmDTransaction::E_Planned, false);
    t.set_state(6, OmDTransaction::E_Cleared, false);
    t.set_paid(false);
    t.set_time(OmDateSlot(at(2027, 2, 1, 12)));
    ASSERT_EQ(t.edit_repeat().from_string("T=4@N=1@D=0;"), OmErrC_ok);
    t.edit_repeat().initialise(&t);
    const std::string text = text_of(t);
    for (const char* line : {"!am!-1234567.50\n", "!fs!10\n", "!ts!20\n", "!tc!10\n", "!pd!0\n",
                             "!ty!65\n", "!rp!", "!fromTime!", "!toBTime!"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    auto back = read_as<OmDTransaction>(text);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == t);
    EXPECT_EQ(text_of(*back), text);
    EXPECT_TRUE(back->get_repeat().is_repeating());
}

// The amounts a double would change on its way through the file.
TEST_F(FinanceRecordTest, AmountsAndLimitsAreWrittenExactly)
{
    OmDTransaction t;
    t.set_amount(0.1 + 0.2);
    EXPECT_NE(text_of(t).find("\n!am!0.30\n"), std::string::npos);
    t.set_amount(12345.67);
    EXPECT_NE(text_of(t).find("\n!am!12345.67\n"), std::string::npos);
    t.set_amount(1234567.50);
    EXPECT_NE(text_of(t).find("\n!am!1234567.50\n"), std::string::npos);
    t.set_amount(1.005);
    EXPECT_NE(text_of(t).find("\n!am!1.01\n"), std::string::npos) << "rounded as written";

    OmDAccount a;
    a.set_limit(OmMoney::from_double(12345.67));
    a.set_warning(OmMoney::from_double(1234567.50));
    const std::string account = text_of(a);
    EXPECT_NE(account.find("\n!limit!12345.67\n!warning!1234567.5\n"), std::string::npos)
        << account;
    auto backAccount = read_as<OmDAccount>(account);
    ASSERT_NE(backAccount, nullptr);
    EXPECT_EQ(backAccount->get_limit(), cents(1234567));
    EXPECT_EQ(backAccount->get_warning(), cents(123456750));

    OmDBudget b;
    b.set_limit(OmMoney::from_double(0.1 + 0.2));
    const std::string budget = text_of(b);
    EXPECT_NE(budget.find("\n!limit!0.3\n"), std::string::npos) << budget;
    EXPECT_EQ(read_as<OmDBudget>(budget)->get_limit(), cents(30));
}

TEST_F(FinanceRecordTest, DefaultAccountAndBudgetWriteEveryField)
{
    OmDAccount a;
    EXPECT_EQ(own_lines(text_of(a), "!D+"),
              "{OmDAccount\n!Name!\n!isClosed!0\n!limit!0\n!warning!0\n!order!1\n"
              "!lockRange!\n!futureRange!\n");
    OmDBudget b;
    const std::string budget = text_of(b);
    std::ostringstream blank;
    blank << OmDate::C_Blank;
    EXPECT_EQ(own_lines(budget, "!D+"), "{OmDBudget\n!Name!\n!isClosed!0\n!interval!0\n!start!" +
                                            blank.str() +
                                            "\n!limit!0\n!order!1\n!lockRange!\n!futureRange!\n");
    // The computed fields are never stored.
    for (const char* key : {"m_state", "!state!", "thisInterval", "thisBalance"}) {
        EXPECT_EQ(budget.find(key), std::string::npos) << key;
    }
}

// The whole file of a ririz with finance records, made in the C locale and
// again with the process switched to a decimal-comma locale: the same bytes,
// and the comma-locale file reads back to the same amounts.
TEST_F(FinanceRecordTest, SameBytesUnderADecimalCommaLocale)
{
    const auto make = [this]() {
        m_ririz.reset();
        m_ririz = open_ririz();
        OmDAccount* bank = account("Bank");
        bank->set_limit(OmMoney::from_double(-250.5));
        bank->set_warning(OmMoney::from_double(12345.67));
        OmDBudget* food = budget("Food");
        food->set_limit(OmMoney::from_double(1234567.50));
        OmDTransaction* t = transaction(OmDTransaction::C_Expense, 0, at(2027, 1, 2),
                                        bank->get_id(), -1, food->get_id());
        t->set_amount(0.1 + 0.2);
        OmDTransaction* u = transaction(OmDTransaction::C_Income, 0, at(2027, 1, 3), -1,
                                        bank->get_id(), -1, food->get_id());
        u->set_amount(std::string("1234567.50"));
        std::ostringstream out;
        m_ririz->write(out, 0, true, "", -1);
        return out.str();
    };
    const std::string plain = make();
    for (const char* line : {"\n!am!0.30\n", "\n!am!1234567.50\n", "\n!limit!-250.5\n",
                             "\n!warning!12345.67\n", "\n!limit!1234567.5\n"}) {
        EXPECT_NE(plain.find(line), std::string::npos) << line;
    }
    std::string comma;
    {
        omtest::ScopedCommaLocale scoped(LC_ALL);
        if (!scoped.ok()) {
            GTEST_SKIP() << "no decimal-comma locale";
        }
        // The C++ streams' global locale too, where the named locale can be
        // made (a locale built for the test may not be); put back however
        // the test ends.
        struct GlobalLocale {
            std::locale saved = std::locale();
            ~GlobalLocale() { std::locale::global(saved); }
        } global;
        try {
            std::locale::global(std::locale(setlocale(LC_ALL, nullptr)));
        } catch (const std::exception&) {
        }
        ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
        comma = make();
        // Read back while the comma locale is still in force.
        ZaZorad again("Zizev");
        std::istringstream in(comma);
        ASSERT_EQ(again.read(in, false, false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(again.finC().get_ntransactions(), 2);
        EXPECT_EQ(again.finC().get_transaction_by_index(0)->get_amount(), cents(30));
        EXPECT_EQ(again.finC().get_transaction_by_index(1)->get_amount(), cents(123456750));
        EXPECT_EQ(again.finC().get_account_by_index(0)->get_warning(), cents(1234567));
        EXPECT_EQ(again.finC().get_budget_by_index(0)->get_limit(), cents(123456750));
    }
    EXPECT_EQ(comma, plain);
}

// Files written by the earlier program: six-digit limits, two-decimal
// amounts written under a decimal-comma locale, and records of version 9.
TEST_F(FinanceRecordTest, ReadsWhatEarlierVersionsWrote)
{
    auto account = read_as<OmDAccount>("{Account\n!Name!Visa\n!isClosed!1\n!limit!1.23457e+06\n"
                                       "!warning!-250,5\n!order!0\n!lockRange!1st\n"
                                       "!futureRange!@NoFuture\n}\n");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->get_class_name(), "OmDAccount");
    EXPECT_EQ(account->get_name(), "Visa");
    EXPECT_TRUE(account->get_isclosed());
    EXPECT_EQ(account->get_limit(), cents(123457000));
    EXPECT_EQ(account->get_warning(), cents(-25050));
    EXPECT_FALSE(account->get_order());
    EXPECT_EQ(account->get_lockrange(), "1st");
    EXPECT_EQ(text_of(*account).rfind("{OmDAccount\n!Name!Visa\n!isClosed!1\n!limit!1234570\n"
                                      "!warning!-250.5\n",
                                      0),
              0u);

    auto t = read_as<OmDTransaction>("{Transaction\n!am!12,50\n!ty!69\n}\n");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->get_amount(), cents(1250));
    EXPECT_TRUE(t->get_paid()) << "no pd: paid";
    EXPECT_EQ(text_of(*t).rfind("{OmDTransaction\n!am!12.50\n!ty!69\n", 0), 0u) << text_of(*t);

    auto budget = read_as<OmDBudget>("{Budget\n!Name!Food\n!limit!1500\n}\n");
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->get_class_name(), "OmDBudget");
    EXPECT_EQ(budget->get_limit(), cents(150000));
}

TEST_F(FinanceRecordTest, MissingFieldsAndUnknownLines)
{
    auto t = read_as<OmDTransaction>("{OmDTransaction\n!pd!0\n!zz!kept line\n}\n");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->get_amount(), cents(0));
    EXPECT_FALSE(t->get_paid());
    EXPECT_EQ(t->get_transtype(), 'I') << "no ty: the type the object had";
    EXPECT_NE(text_of(*t).find("\n!zz!kept line\n"), std::string::npos) << text_of(*t);
}

TEST_F(FinanceRecordTest, RecordsOfVersion9MoveToTheCurrentContainers)
{
    // A version-9 transaction, with the date, description and notes it kept.
    OmDTransaction old(OmDTransaction::C_Expense);
    old.set_summary("Rent");
    old.set_text("Paid late");
    old.set_time(OmDateSlot(at(2009, 6, 1, 8)));
    old.set_amount(cents(45000));
    std::string v9 = text_of(old, 9);
    for (const char* line : {"\n!de!Rent\n", "\n!note!Paid late\n", "\n!tm!"}) {
        EXPECT_NE(v9.find(line), std::string::npos) << line << " in\n" << v9;
    }
    // Filed in the container of those files, where the record keeps it.
    const std::size_t entry = v9.find("\n!D+");
    ASSERT_NE(entry, std::string::npos) << v9;
    v9.insert(entry + 1, "!D+C!T\n");
    auto t = read_as<OmDTransaction>(v9, 9);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->get_summary(), "Rent");
    EXPECT_EQ(t->get_text(), "Paid late");
    EXPECT_EQ(t->get_time(), OmDateSlot(at(2009, 6, 1, 8)));
    EXPECT_EQ(t->get_container_tag(), "n");
    // The same keys in a version-10 record are not the transaction's: kept.
    // The stored-object part of such a record sits under "d", and its
    // container tag stays as it is.
    std::string v10text = v9;
    v10text.replace(v10text.find("!D+C!T"), 6, "!d+C!T");
    auto v10 = read_as<OmDTransaction>(v10text, 10);
    ASSERT_NE(v10, nullptr);
    EXPECT_EQ(v10->get_summary(), "");
    EXPECT_EQ(v10->get_container_tag(), "T") << v10text;
    EXPECT_NE(text_of(*v10, 10).find("\n!de!Rent\n"), std::string::npos);

    for (const auto& [record, tag] :
         {std::pair<std::string, std::string>{"{Account\n!D+C!A\n}\n", "c"},
          {"{Budget\n!D+C!B\n}\n", "b"}}) {
        OmObject* made = nullptr;
        ASSERT_EQ(OmObject::object_from_string(record, made, 9), OmErrC_ok);
        std::unique_ptr<OmObject> owner(made);
        EXPECT_EQ(dynamic_cast<OmDBObject*>(made)->get_container_tag(), tag) << record;
    }
}

// Any transaction, account or budget the program can hold reads back from
// its record to an equal object and the same text.
TEST_F(FinanceRecordTest, RandomRecordsRoundTrip)
{
    std::mt19937 random(103);
    const auto any = [&random](int n) { return static_cast<int>(random() % n); };
    for (int i = 0; i < 300; ++i) {
        OmDTransaction t("IEAB"[any(4)]);
        t.set_amount(cents(static_cast<long long>(random()) - 2000000000LL));
        t.set_organisation(any(2) ? "" : "Org " + std::to_string(any(100)));
        t.set_fromaccount(any(3) - 1);
        t.set_toaccount(any(3) - 1);
        t.set_frombudget(any(3) - 1);
        t.set_tobudget(any(3) - 1);
        const int states[] = {0, 5, 10, 20};
        t.set_state(t.get_fromaccount(), states[any(4)], true);
        t.set_state(t.get_tobudget(), states[any(4)], true);
        if (any(4) == 0) {
            t.set_paid(false);
        }
        t.set_time(OmDateSlot(at(2000 + any(40), 1 + any(12), 1 + any(28), any(24))));
        const std::string text = text_of(t);
        auto back = read_as<OmDTransaction>(text);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(*back == t) << text;
        EXPECT_EQ(text_of(*back), text);

        OmDAccount a;
        a.set_name("Acc " + std::to_string(i));
        a.set_limit(cents(static_cast<long long>(random()) - 2000000000LL));
        a.set_warning(OmMoney::from_double(any(1000000) / 100.0));
        auto backAccount = read_as<OmDAccount>(text_of(a));
        ASSERT_NE(backAccount, nullptr);
        EXPECT_TRUE(*backAccount == a) << text_of(a);
    }
}

} // namespace
