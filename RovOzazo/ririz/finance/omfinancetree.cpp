// The account and budget tree of the finance main window: four headers with
// the accounts and budgets by name, coloured by how close each is to its
// limit, optionally gathered into groups by common name prefixes.
#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omlocale.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omdaccount.h"
#include "omdbudget.h"
#include "omfinancedisplay.h"
#include "omfinancemgr.h"
#include "omfinancequery.h"

#include <memory>

namespace
{

// Builds the finance tree in two passes, open entries first and closed ones second, each adding an
// accounts header and then a budgets header. Every entry carries its amount, a colour and a score
// that ranks how urgent it is. The children are sorted by name before group_entries may run,
// because it only finds shared prefixes among neighbours. It then moves each run under a new entry
// and calls itself on that entry, so groups can nest.
const OmColour C_NoColour(100.0, 100.0, 100.0, 0.0);
const OmColour C_NegativeRed(100.0, 0.0, 0.0, 100.0);
const OmColour C_Yellow(100.0, 100.0, 0.0, 100.0);

std::string tree_amount(double value)
{
    return omlocale()->to_currency(value, "%.2f  ", std::string());
}

// Rounds half away from zero, as the toolkit's colour conversion does.
int round_half_up(double value)
{
    // The sign is split off because the cast cuts towards zero: -2.5 becomes 2.5, then 3, then -3.
    return value >= 0.0 ? static_cast<int>(value + 0.5) : -static_cast<int>(-value + 0.5);
}

// The toolkit's conversion of hue, saturation and value (0-359, 0-255,
// 0-255) to red, green and blue on 0-255, done here with the same
// sixteen-bit steps so the data layer needs no GUI library.
void hsv_to_rgb(int hue, int saturation, int value, int rgb[3])
{
    // The colour circle falls into six sectors of 60 degrees: i is the sector and f the position
    // within it. Hue 90 gives h = 1.5, so i = 1 and f = 0.5.
    const double h = (hue % 360) * 100 / 6000.0;
    // Multiplying by 0x101 stretches 0-255 over the full sixteen bits, as 255 x 257 = 65535, so
    // 255 becomes exactly 1.0.
    const double s = saturation * 0x101 / 65535.0;
    const double v = value * 0x101 / 65535.0;
    const int i = static_cast<int>(h);
    const double f = h - i;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    double channel[3];
    switch (i) {
    case 0:
        channel[0] = v, channel[1] = t, channel[2] = p;
        break;
    case 1:
        channel[0] = q, channel[1] = v, channel[2] = p;
        break;
    case 2:
        channel[0] = p, channel[1] = v, channel[2] = t;
        break;
    case 3:
        channel[0] = p, channel[1] = q, channel[2] = v;
        break;
    case 4:
        channel[0] = t, channel[1] = p, channel[2] = v;
        break;
    default:
        channel[0] = v, channel[1] = p, channel[2] = q;
        break;
    }
    for (int k = 0; k < 3; ++k) {
        // Dividing by 257 undoes the stretch. With saturation 130 and value 255 the weakest
        // channel is 32125 in sixteen bits, which gives 125.
        rgb[k] = round_half_up(round_half_up(channel[k] * 65535.0) / 257.0);
    }
}

// Green at state 0 through yellow to red at 100; no colour without a state.
OmColour budget_colour(int state)
{
    if (state < 0) {
        return C_NoColour;
    }
    int rgb[3];
    // State 0 gives hue 120, 50 gives 60 and 100 gives 0. The whole-number division drops
    // fractions, so state 33 takes off 39 and gives hue 81. For state 0 the channels are 125, 255,
    // 125, which the next line turns into 49, 100, 49 percent.
    hsv_to_rgb(120 - (state * 120) / 100, 130, 255, rgb);
    return OmColour(rgb[0] * 100 / 255, rgb[1] * 100 / 255, rgb[2] * 100 / 255, 100.0);
}

bool is_word_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool begins_with(const std::string& text, const std::string& start)
{
    // A text shorter than start compares unequal, so it needs no length check. Case matters.
    return text.compare(0, start.size(), start) == 0;
}

int sort_by_name(OmFinanceEntry& a, OmFinanceEntry& b)
{
    return OmFinanceEntry::compare_name(a, b) ? 1 : 0;
}

} // namespace

OmPtrArray<OmFinanceEntry> OmFinanceQuery::get_accounts(ZaZorad& ririz, bool group_accounts,
                                                        bool group_budgets)
{
    OmPtrArray<OmFinanceEntry> out(true);
    const OmFinanceMgr& fin = ririz.finC();
    const std::string breakdown = omparam()->get_system_value(OmFinanceDisplay::C_BudgetBreakdown);
    for (int pass = 0; pass < 2; ++pass) {
        const bool closed = pass == 1;
        auto* accounts =
            new OmFinanceEntry(OmId(closed ? -3 : -1, -1, -1), closed ? "X Accounts" : "Accounts ",
                               0.0, std::string(), C_NoColour, 0);
        out.push_back(accounts);
        double sum = 0.0;
        for (int i = 0; i < fin.get_naccounts(); ++i) {
            const OmDAccount* a = fin.get_account_by_index(i);
            if (a == nullptr || a->get_isclosed() != closed) {
                continue;
            }
            OmColour colour = C_NoColour;
            int score = 0;
            // The more serious condition is tested first, so an account below both its limit and
            // its warning level is red. The score follows the colour, since group_entries picks a
            // group's colour by the highest score.
            if (a->is_below_limit()) {
                colour = C_NegativeRed;
                score = 100;
            } else if (a->is_below_warning() || a->is_future_limit()) {
                colour = C_Yellow;
                score = 50;
            }
            const double balance = a->get_balance().to_double();
            sum += balance;
            accounts->m_child.push_back(new OmFinanceEntry(a->get_ids(-1), a->get_name(), balance,
                                                           tree_amount(balance), colour, score));
        }
        // Only the open accounts show their sum; the header of the closed ones keeps an empty
        // balance text.
        if (!closed) {
            accounts->m_balStr = tree_amount(sum);
        }

        auto* budgets =
            new OmFinanceEntry(OmId(closed ? -4 : -2, -1, -1), closed ? "X Budgets" : "Budgets",
                               0.0, breakdown, C_NoColour, 0);
        out.push_back(budgets);
        for (int i = 0; i < fin.get_nbudgets(); ++i) {
            const OmDBudget* b = fin.get_budget_by_index(i);
            if (b == nullptr || b->get_isclosed() != closed) {
                continue;
            }
            const double amount = b->get_breakdown().to_double();
            budgets->m_child.push_back(
                new OmFinanceEntry(b->get_ids(-1), b->get_name(), amount, tree_amount(amount),
                                   budget_colour(b->get_state()), b->get_state()));
        }
    }
    // The headers in the order "Accounts ", "Budgets", "X Accounts", "X Budgets".
    for (int h = 0; h < out.size(); ++h) {
        OmFinanceEntry& header = *out[h];
        // Sorting has to come before grouping: group_entries ends a run at the first neighbour
        // without the prefix, so scattered names would not be gathered.
        if (header.m_child.size() > 1) {
            header.m_child.sort(&sort_by_name);
        }
    }
    for (int h = 0; h < out.size(); ++h) {
        // Each pass adds accounts and then budgets, so even places hold accounts. A header added
        // elsewhere would break this test.
        const bool is_accounts = h % 2 == 0;
        if (!(is_accounts ? group_accounts : group_budgets)) {
            continue;
        }
        // Headers before this one may already be grouped, so a failure empties the whole tree and
        // the caller gets no half-grouped one.
        if (isomwarn(group_entries(*out[h], 1))) {
            omsysinfo_append(OMLOC);
            out.clear();
            return out;
        }
    }
    return out;
}

// Replaces each run of two or more neighbours that share a first word by one group. The prefix is
// never empty, so names shrink at every level and the recursion ends. An entry whose whole name
// was the prefix is left with an empty name and is passed over one level down.
int OmFinanceQuery::group_entries(OmFinanceEntry& parent, int level)
{
    for (int i = 0; i < parent.m_child.size(); ++i) {
        if (parent.m_child[i] == nullptr) {
            continue;
        }
        const OmFinanceEntry& e = *parent.m_child[i];
        const std::string& name = e.m_name;
        if (name.empty()) {
            continue;
        }
        std::size_t word = 0;
        while (word < name.size() && !is_word_char(name[word])) {
            ++word;
        }
        while (word < name.size() && is_word_char(name[word])) {
            ++word;
        }
        std::string prefix = name.substr(0, word);
        int end = i + 1;
        while (end < parent.m_child.size() && parent.m_child[end] != nullptr &&
               begins_with(parent.m_child[end]->m_name, prefix)) {
            ++end;
        }
        if (end == i + 1) {
            continue;
        }
        // Longer prefixes end at a separator and are shared by the whole run.
        for (std::size_t k = word; k < name.size(); ++k) {
            // For "Bank - Savings A" and "Bank - Savings B" the prefix grows from "Bank" through
            // "Bank - " to "Bank - Savings ", leaving "A" and "B". The first candidate not shared
            // ends the search, as anything longer would contain it.
            if (is_word_char(name[k])) {
                continue;
            }
            const std::string longer = name.substr(0, k + 1);
            bool shared = true;
            for (int j = i + 1; j < end && shared; ++j) {
                shared = begins_with(parent.m_child[j]->m_name, longer);
            }
            if (!shared) {
                break;
            }
            prefix = longer;
        }

        // The id comes from the first member and the level, so nested groups starting with the
        // same entry differ: id 12 gives -119 at level 1 and -118 at level 2. The unique_ptr frees
        // the group if a step below returns early.
        auto group = std::make_unique<OmFinanceEntry>(OmId((-10 * e.m_id.m_id) ^ level, level, -1),
                                                      prefix, 0.0, std::string(), C_NoColour, 0);
        int highest = -1;
        for (int moved = i; moved < end; ++moved) {
            // Always place i, because taking an entry moves the next one of the run into it.
            OmFinanceEntry* child = parent.m_child.take(i);
            // prefix is a copy for this reason: name refers to the first child's own string, which
            // is cut here.
            child->m_name.erase(0, prefix.size());
            group->m_balance += child->m_balance;
            // Starting from -1 lets a score of 0 set the colour, while a run of negative scores
            // leaves the group without one. Among equal scores the first child decides.
            if (child->m_score > highest) {
                highest = child->m_score;
                group->m_colour = child->m_colour;
            }
            OM_PROPAGATE(group->m_child.push_back(child));
        }
        group->m_balStr = tree_amount(group->m_balance);
        // The reference is taken before release() empties the pointer; the recursion needs the
        // entry once it sits in the parent. Inserted at i, the group stands where its run began,
        // and the loop goes on with the first entry after it.
        OmFinanceEntry& placed = *group;
        OM_PROPAGATE(parent.m_child.insert(i, group.release()));
        OM_PROPAGATE(group_entries(placed, level + 1));
    }
    return OmErrC_ok;
}
