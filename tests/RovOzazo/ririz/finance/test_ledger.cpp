// The figures of every account, budget and the whole book against a plain
// ledger kept beside them, over random histories of new transactions,
// transfers (also from an account or budget to itself), state changes,
// balancing, moves, changed amounts and dates, and deletions, recalculated
// after every few steps.
#include "financetest.h"

#include <random>
#include <vector>

namespace
{

// One transaction as the ledger sees it.
struct Entry {
    // Object ids of the from-account, to-account, from-budget and to-budget; -1 marks a side the
    // transaction does not have.
    int fa = -1, ta = -1, fb = -1, tb = -1;
    // One state per side, in the same order as the ids. The tests use 0, 5, 10 and 20; 10 and
    // above counts as cleared, and 20 changes only by force.
    int fs = 0, ts = 0, fbs = 0, tbs = 0;
    long long amount = 0;
    OmDate date;
    bool deleted = false;
    // Not owned: the database deletes it, so the pointer is set to null when the entry is deleted.
    OmDTransaction* object = nullptr;

    // What an id's side holds: the first side naming it; for the book (-1)
    // the highest state, the from-account's always counted.
    int state_for(int id) const
    {
        // For the book, a side other than the from-account counts only if it exists. With fs 0, a
        // to-account at 10 and no budgets the answer is 10.
        if (id < 0) {
            int highest = fs;
            for (auto [side, value] : {std::pair<int, int>{ta, ts}, {fb, fbs}, {tb, tbs}}) {
                if (side >= 0 && value > highest) {
                    highest = value;
                }
            }
            return highest;
        }
        // The order of these tests matters for a transfer to itself whose two sides differ in
        // state, as after a move: the from side answers.
        if (fa == id) {
            return fs;
        }
        if (ta == id) {
            return ts;
        }
        if (fb == id) {
            return fbs;
        }
        if (tb == id) {
            return tbs;
        }
        return 0;
    }
    // Money in for the id, less money out; a transfer to itself moves none.
    long long signed_for(int id) const
    {
        // This must come before the single-side tests, or a transfer of 5000 to itself would count
        // as 5000 in. The id >= 0 guard is for the book: an account transfer has -1 in both budget
        // sides and would otherwise match here.
        if (id >= 0 && ((fa == id && ta == id) || (fb == id && tb == id))) {
            return 0;
        }
        // With id -1 these tests match the absent sides: an expense has no to-account and gives
        // plus its amount, an income has no from-account and gives minus, and both kinds of
        // transfer give plus.
        if (ta == id) {
            return amount;
        }
        if (fa == id) {
            return -amount;
        }
        if (tb == id) {
            return amount;
        }
        if (fb == id) {
            return -amount;
        }
        return 0;
    }
    // Meant for real ids only; -1 would match any absent side, so model() asks this just for ids
    // from 0 up.
    bool names(int id) const { return fa == id || ta == id || fb == id || tb == id; }
    void set_state(int id, int state, bool force)
    {
        // The table holds pointers so that the loop writes to the entry itself. A transfer to
        // itself has two matching sides and both are set, but each one at 20 stays there unless
        // forced.
        for (auto [side, value] :
             {std::pair<int, int*>{fa, &fs}, {ta, &ts}, {fb, &fbs}, {tb, &tbs}}) {
            if (side == id && (force || *value != 20)) {
                *value = state;
            }
        }
        // A state above 9 on one side ends the 5 on all sides: with fs and fbs both 5, setting the
        // from-account to 10 leaves 10 and 0. This happens even if the named side was held at 20
        // and did not change.
        if (state > 9) {
            for (int* value : {&fs, &ts, &fbs, &tbs}) {
                if (*value == 5) {
                    *value = 0;
                }
            }
        }
    }
};

// Sums in cents, as whole numbers, so that adding them up is exact; cents() turns them into the
// type the sets return.
struct Figures {
    long long balance = 0, upcoming = 0, cleared = 0, total = 0, breakdown = 0;
    int listed = 0;
};

class LedgerTest : public FinanceFixture
{
protected:
    // Works every figure out from the entries alone on each call, so nothing carries over from an
    // earlier check.
    Figures model(int id, const OmDate& cutoff, const OmDateSlot& breakdown) const
    {
        Figures f;
        for (const Entry& e : m_entries) {
            if (e.deleted || (id >= 0 && !e.names(id))) {
                continue;
            }
            // An entry goes to exactly one of balance and upcoming; one dated at the cutoff itself
            // is upcoming. The breakdown and cleared sums overlap these two.
            const long long v = e.signed_for(id);
            (e.date < cutoff ? f.balance : f.upcoming) += v;
            if (breakdown.is_ok() && breakdown.within(e.date)) {
                f.breakdown += v;
            }
            if (e.state_for(id) >= 10) {
                f.cleared += v;
            }
            f.total += v;
            // Counts entries whose value is 0 too, since a transfer to itself moves nothing but
            // must still be listed.
            ++f.listed;
        }
        return f;
    }
    // A failed ASSERT leaves only this function, so callers test for failures themselves before
    // they go on.
    void check(const std::string& where)
    {
        SCOPED_TRACE(where);
        ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
        // The cutoff is the end of the current day, so what is dated later today already belongs
        // to the balance.
        const OmDate cutoff = OmDateUtils::end_day(OmDateUtils::now());
        // The breakdown of the setting "All time": the span of the book.
        OmDateSlot span;
        // Both ends start invalid, so the first live entry sets both and later ones only widen the
        // span. With no live entry it stays invalid and the breakdown is 0.
        span.set_invalid();
        for (const Entry& e : m_entries) {
            if (!e.deleted) {
                if (!span.m_start.is_ok() || e.date < span.m_start) {
                    span.m_start = e.date;
                }
                if (!span.m_end.is_ok() || e.date > span.m_end) {
                    span.m_end = e.date;
                }
            }
        }
        const OmDateSlot none(OmDate::E_InitBlank);
        // Accounts, budgets and the finance manager are all transaction sets, so one comparison
        // serves them all. It uses EXPECT so that one run shows every figure that is off.
        const auto compare = [&](const OmDTransactionSet& set, int id, const char* what) {
            const Figures f = model(id, cutoff, span);
            EXPECT_EQ(set.get_balance(), cents(f.balance)) << what << " " << id;
            EXPECT_EQ(set.get_upcoming(), cents(f.upcoming)) << what << " " << id;
            EXPECT_EQ(set.get_cleared(), cents(f.cleared)) << what << " " << id;
            EXPECT_EQ(set.get_breakdown(), cents(f.breakdown)) << what << " " << id;
            // States 0 to 20 and a blank slot filter nothing out; only the length of the list is
            // compared.
            EXPECT_EQ(
                static_cast<int>(
                    fin().query_trans(id, 0, 20, 0, 0, none, OmDTransactionSet::E_SortDate).size()),
                f.listed)
                << what << " " << id;
        };
        for (const OmDAccount* a : m_accounts) {
            compare(*a, a->get_id(), "account");
            EXPECT_EQ(fin().query_total(a->get_id(), -1, 0, 0, none),
                      cents(model(a->get_id(), cutoff, span).total))
                << "total of account " << a->get_id();
        }
        for (const OmDBudget* b : m_budgets) {
            compare(*b, b->get_id(), "budget");
            EXPECT_EQ(fin().query_total(-1, b->get_id(), 0, 0, none),
                      cents(model(b->get_id(), cutoff, span).total))
                << "total of budget " << b->get_id();
        }
        // No query_total here: with both ids negative it leaves transfers out, while
        // signed_for(-1) counts them.
        compare(fin(), -1, "book");
    }

    // Pointers into the current ririz, which owns the objects; they are cleared whenever it is
    // replaced.
    std::vector<OmDAccount*> m_accounts;
    std::vector<OmDBudget*> m_budgets;
    // Deleted entries stay in place with their flag set, and model() and live() pass over them.
    std::vector<Entry> m_entries;
};

TEST_F(LedgerTest, EveryBalanceMatchesAPlainLedger)
{
    // A fixed seed makes the same draws each run, so the history and step in a failure message can
    // be found again.
    std::mt19937 random(45);
    // Gives 0 to n - 1; n must be above 0, which is why live() tests for an empty list first.
    const auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    for (int history = 0; history < 12; ++history) {
        m_ririz.reset();
        m_ririz = open_ririz();
        m_accounts.clear();
        m_budgets.clear();
        m_entries.clear();
        for (int i = 0; i < 4; ++i) {
            m_accounts.push_back(account("Account " + std::to_string(i)));
        }
        for (int i = 0; i < 3; ++i) {
            m_budgets.push_back(budget("Budget " + std::to_string(i)));
        }
        const auto anAccount = [&]() { return m_accounts[pick(4)]->get_id(); };
        const auto aBudget = [&]() { return m_budgets[pick(3)]->get_id(); };
        // From 90 half days back to 29 ahead, that is 45 days ago to 14.5 days on, so balance and
        // upcoming both get entries. Multiplying before halving keeps the half days.
        const auto aDate = [&]() {
            return OmDateUtils::now() +
                   OmDuration(static_cast<std::int64_t>(pick(120) - 90) * OmDate::C_DaySecs / 2);
        };
        // The pointer leads into m_entries and would dangle after a push_back; entries are added
        // only in the branch where it is null.
        const auto live = [&]() -> Entry* {
            std::vector<Entry*> found;
            for (Entry& e : m_entries) {
                if (!e.deleted) {
                    found.push_back(&e);
                }
            }
            return found.empty() ? nullptr : found[pick(static_cast<int>(found.size()))];
        };
        for (int step = 0; step < 160; ++step) {
            // Out of 100: 45 new, 20 state changes, 7 balancings, 8 amounts, 8 dates, 5 moves and
            // 7 deletions. With no live entry any draw makes a new one.
            const int op = pick(100);
            Entry* e = op < 45 ? nullptr : live();
            if (e == nullptr) {
                Entry n;
                const int type = "IEAB"[pick(4)];
                switch (type) {
                case 'I':
                    n.ta = anAccount();
                    n.tb = pick(5) == 0 ? -1 : aBudget();
                    break;
                case 'E':
                    n.fa = anAccount();
                    n.fb = pick(5) == 0 ? -1 : aBudget();
                    break;
                case 'A':
                    n.fa = anAccount();
                    // A forced quarter plus chance hits make about 7 in 16 account transfers go to
                    // the same account.
                    n.ta = pick(4) == 0 ? n.fa : anAccount();
                    break;
                default:
                    n.fb = aBudget();
                    n.tb = pick(4) == 0 ? n.fb : aBudget();
                    break;
                }
                // From -20000 to 179999, so about one amount in ten is negative.
                n.amount = pick(200000) - 20000;
                n.date = aDate();
                n.object = transaction(type, n.amount, n.date, n.fa, n.ta, n.fb, n.tb);
                m_entries.push_back(n);
            } else if (op < 65) {
                const int sides[] = {e->fa, e->ta, e->fb, e->tb};
                // May pick an absent side, so set_state is also tried with id -1.
                const int id = sides[pick(4)];
                const int states[] = {0, 5, 10, 20};
                const int state = states[pick(4)];
                const bool force = pick(3) == 0;
                e->object->set_state(id, state, force);
                if (id >= 0) {
                    e->set_state(id, state, force);
                } else if (state == 5) {
                    // Without an id, state 5 goes to every side still at 0, absent ones too; sides
                    // at 10 or 20 keep theirs. Other states without an id leave the entry as it
                    // was.
                    for (int* value : {&e->fs, &e->ts, &e->fbs, &e->tbs}) {
                        if (*value == 0) {
                            *value = 5;
                        }
                    }
                }
            } else if (op < 72) {
                // Works on a random account, not on e. Only entries at exactly 10 for it go to 20,
                // and set_state then also ends any 5 on their other sides.
                const int id = anAccount();
                fin().balance_account(id);
                for (Entry& other : m_entries) {
                    if (!other.deleted && (other.fa == id || other.ta == id) &&
                        other.state_for(id) == 10) {
                        other.set_state(id, 20, false);
                    }
                }
            } else if (op < 80) {
                e->amount = pick(200000) - 20000;
                e->object->set_amount(cents(e->amount));
            } else if (op < 88) {
                e->date = aDate();
                e->object->set_time(OmDateSlot(e->date));
            } else if (op < 93) {
                // The state stays with the side when its id changes, so a move can give a transfer
                // to itself with two different states. An income without a budget is left alone.
                if (e->fa >= 0) {
                    e->fa = anAccount();
                    e->object->set_fromaccount(e->fa);
                } else if (e->tb >= 0) {
                    e->tb = aBudget();
                    e->object->set_tobudget(e->tb);
                }
            } else {
                ASSERT_EQ(m_ririz->delete_object(e->object->get_id(), "Delete"), OmErrC_ok)
                    << last_raised().text;
                e->deleted = true;
                e->object = nullptr;
            }
            // Several changes pile up between checks, so one recalculation has to take in a mix of
            // them. The last such check is at step 153; the one after the loop covers the rest.
            if (step % 7 == 6) {
                check("history " + std::to_string(history) + " step " + std::to_string(step));
                if (HasFatalFailure() || HasNonfatalFailure()) {
                    return;
                }
            }
        }
        check("history " + std::to_string(history) + " end");
    }
}

// Repeating transactions rolled over at the first recalculation: the
// ledger makes the copies as a person would (one per month passed, the
// first keeping the clearing done, the rest uncleared) and moves each
// template on; every figure must agree with it afterwards.
TEST_F(LedgerTest, StillMatchesAfterRollover)
{
    std::mt19937 random(46);
    const auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    // The clock stands at 4 January 2027; the first of a month counted from it.
    const auto first_of = [](int months_ago) {
        // Three months ago gives month -2, which becomes October 2026; -1 gives February 2027
        // without entering the loop.
        int month = 1 - months_ago;
        int year = 2027;
        while (month < 1) {
            month += 12;
            --year;
        }
        return at(year, month, 1);
    };
    for (int history = 0; history < 6; ++history) {
        m_ririz.reset();
        m_ririz = open_ririz();
        m_accounts.clear();
        m_budgets.clear();
        m_entries.clear();
        for (int i = 0; i < 3; ++i) {
            m_accounts.push_back(account("Account " + std::to_string(i)));
            m_budgets.push_back(budget("Budget " + std::to_string(i)));
        }
        // Each repeating entry with the number of months since its first date, kept apart until
        // the ledger has rolled it over.
        std::vector<std::pair<Entry, int>> templates;
        for (int n = 0; n < 8; ++n) {
            Entry e;
            const bool repeating = n < 4;
            const int type = "IEA"[pick(3)];
            if (type == 'I') {
                e.ta = m_accounts[pick(3)]->get_id();
                e.tb = m_budgets[pick(3)]->get_id();
            } else if (type == 'E') {
                e.fa = m_accounts[pick(3)]->get_id();
                e.fb = m_budgets[pick(3)]->get_id();
            } else {
                e.fa = m_accounts[pick(3)]->get_id();
                e.ta = pick(3) == 0 ? e.fa : m_accounts[pick(3)]->get_id();
            }
            e.amount = pick(100000) - 10000;
            const int monthsAgo = pick(6);
            e.date =
                repeating ? first_of(monthsAgo) : first_of(pick(6)) + OmDuration(pick(20) * 86400);
            e.object = transaction(type, e.amount, e.date, e.fa, e.ta, e.fb, e.tb);
            // A transfer to itself passes here twice and the later draw can replace the earlier
            // one. Object and entry get the same calls in the same order, so they stay alike.
            for (int side : {e.fa, e.ta, e.fb, e.tb}) {
                if (side >= 0 && pick(2) == 0) {
                    static const int states[] = {5, 10, 20};
                    const int state = states[pick(3)];
                    e.object->set_state(side, state, true);
                    e.set_state(side, state, true);
                }
            }
            if (repeating) {
                ASSERT_EQ(e.object->edit_repeat().from_string("T=4@N=1@D=0;"), OmErrC_ok);
                e.object->edit_repeat().initialise(e.object);
                templates.emplace_back(e, monthsAgo);
            } else {
                m_entries.push_back(e);
            }
        }
        for (auto& [t, monthsAgo] : templates) {
            // Both ends count: an entry from two months ago gives three copies, for 1 November, 1
            // December and 1 January. One from this month gives one, as 1 January has already
            // passed.
            for (int k = 0; k <= monthsAgo; ++k) {
                Entry copy = t;
                copy.date = first_of(monthsAgo - k);
                if (k > 0) {
                    // Only states above 9 fall back to 0; a 5 is carried into every copy.
                    for (int* value : {&copy.fs, &copy.ts, &copy.fbs, &copy.tbs}) {
                        if (*value > 9) {
                            *value = 0;
                        }
                    }
                }
                m_entries.push_back(copy);
            }
            // The template itself moves to 1 February, after the cutoff, and counts as one more
            // entry, in upcoming.
            t.date = first_of(-1);
            for (int* value : {&t.fs, &t.ts, &t.fbs, &t.tbs}) {
                if (*value > 9) {
                    *value = 0;
                }
            }
            m_entries.push_back(t);
        }
        ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
        // check() recalculates once more, so copies made a second time would show in the figures.
        check("history " + std::to_string(history));
        if (HasFatalFailure() || HasNonfatalFailure()) {
            return;
        }
        for (auto& [t, monthsAgo] : templates) {
            EXPECT_EQ(t.object->get_date(), first_of(-1));
        }
        // Each template stands for its months plus two entries: with all four from this month the
        // book holds 4 + 4 * 2 = 12.
        EXPECT_EQ(fin().get_ntransactions(), static_cast<int>(m_entries.size()));
    }
}

} // namespace
