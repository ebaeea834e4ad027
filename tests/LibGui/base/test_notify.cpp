// Notification schemes (response ladder through the tray seam), the pass
// protocol of the list, snoozes and the held future item on the settable
// clock, and the stored settings.
#include "LibCore/omidstring.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/omnotifylist.h"
#include "common/omerrorfixture.h"
#include "common/omtestsettings.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Base time of the tests' clock: 2027-03-01 12:00:00 UTC.
constexpr std::int64_t C_Base = 1803902400;

// Takes over two things that notifications read from outside, the current time and whether the
// desktop shows tray messages, so that every result is repeatable.
class NotifyTest : public OmErrorFixture
{
protected:
    // The hook reads m_tray at each call, so a test can switch tray messages off halfway through
    // and see the effect at once.
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        set_now(C_Base);
        OmNotifyScheme::set_tray_messages_hook([this] { return m_tray; });
    }
    // Both hooks outlive a single test. The tray one holds a pointer to this fixture and must go
    // before the fixture does.
    void TearDown() override
    {
        OmNotifyScheme::set_tray_messages_hook(nullptr);
        OmDateUtils::set_clock(nullptr);
        OmErrorFixture::TearDown();
    }

    // The clock counts in microseconds, hence the factor of a million. The second is copied into
    // the function, so time stands still until the next call.
    void set_now(std::int64_t seconds)
    {
        OmDateUtils::set_clock([seconds] { return seconds * 1000000; });
    }
    static OmDate at(std::int64_t seconds) { return OmDate::from_time_t(seconds, 0); }

    // True unless a test changes it; gtest builds a new fixture for each test, so a change does
    // not carry over.
    bool m_tray = true;
};

// The response stored for a requested level, with and without tray messages
// and a list.
TEST_F(NotifyTest, ResponseLadder)
{
    struct Case {
        int requested;
        bool tray, list;
        int stored;
    };
    // A level that cannot be shown falls to the next one that can. 80 without tray messages
    // becomes 40 if the scheme has a list and 20 if not; 60 takes the same way down even with a
    // tray. Levels outside the ladder, such as 50, 120 or -5, are stored untouched.
    const Case cases[] = {
        {100, false, false, 100}, {100, true, true, 100}, {80, true, false, 80},
        {80, false, true, 40},    {80, false, false, 20}, {60, true, true, 40},
        {60, true, false, 20},    {40, true, true, 40},   {40, true, false, 20},
        {20, true, true, 20},     {50, false, true, 50},  {120, true, true, 120},
        {0, true, true, 0},       {-5, true, true, -5},
    };
    for (const auto& c : cases) {
        m_tray = c.tray;
        const OmNotifyScheme scheme(1, "Item overdue", c.requested, "", c.list, OmColour());
        EXPECT_EQ(scheme.get_response(), c.stored)
            << c.requested << " tray " << c.tray << " list " << c.list;
    }
}

TEST_F(NotifyTest, ResponsePredicates)
{
    struct Case {
        int level;
        bool list;
        bool prompt, popup, badge, shows_in_list;
    };
    // Prompt and pop-up need exactly 100 and 80, so 120 gives neither. Showing in the list needs a
    // scheme with a list and a level above 20, which is why 50 counts with a list and not without
    // one. No level here sets the badge.
    const Case cases[] = {
        {100, true, true, false, false, true},  {80, true, false, true, false, true},
        {50, true, false, false, false, true},  {50, false, false, false, false, false},
        {120, true, false, false, false, true}, {20, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        OmNotifyScheme scheme(1, "s", 20, "", c.list, OmColour());
        // The scheme is built at 20 and raised afterwards, so the predicates are tested on a level
        // that came through the setter.
        scheme.set_response(c.level);
        EXPECT_EQ(scheme.get_prompt(), c.prompt) << c.level;
        EXPECT_EQ(scheme.get_popup(), c.popup) << c.level;
        EXPECT_EQ(scheme.get_badge(), c.badge) << c.level;
        EXPECT_EQ(scheme.get_list(), c.shows_in_list) << c.level;
    }
    // The tray is asked afresh at every call.
    OmNotifyScheme popup(1, "s", 80, "", true, OmColour());
    // Tray messages are still on when the scheme is built, so 80 is stored as it is and the later
    // false comes from the new tray answer.
    m_tray = false;
    EXPECT_FALSE(popup.get_popup());
}

TEST_F(NotifyTest, OfferedResponsesAndSettingName)
{
    struct Case {
        bool tray, list;
        std::vector<int> levels;
    };
    // The dialog (100) and no warning (20) are offered in every case. 80 depends on the tray and
    // 40 on the scheme's list, each without regard to the other.
    const Case cases[] = {
        {true, true, {100, 80, 40, 20}},
        {false, true, {100, 40, 20}},
        {false, false, {100, 20}},
        {true, false, {100, 80, 20}},
    };
    for (const auto& c : cases) {
        m_tray = c.tray;
        const OmIdString rows = OmNotifyScheme(1, "s", 20, "", c.list, OmColour()).get_responses();
        std::vector<int> levels;
        for (int r = 0; r < rows.size(); ++r) {
            levels.push_back(rows.get_row_id(r).m_id);
            // The level is the first part of the row id and the other two parts stay at -1, so a
            // chosen row converts straight back to a level.
            EXPECT_EQ(rows.get_row_id(r), OmId(levels.back(), -1, -1));
        }
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(rows.get_row_name(0), "Show an alert dialog");
        EXPECT_EQ(rows.get_row_name(rows.size() - 1), "Don't show a warning");
    }
    m_tray = true;
    const OmIdString all = OmNotifyScheme(1, "s", 20, "", true, OmColour()).get_responses();
    EXPECT_EQ(all.get_row_name(1), "Pop up a warning message");
    EXPECT_EQ(all.get_row_name(2), "Show in the notification list");

    // The name is built from the number, negative ones included, and the same form is the key
    // under which a scheme's level is stored.
    EXPECT_EQ(OmNotifyScheme(900, "", 20, "", false, OmColour()).scheme_name(), "NotifyScheme900");
    EXPECT_EQ(OmNotifyScheme(-1, "", 20, "", false, OmColour()).scheme_name(), "NotifyScheme-1");
}

TEST_F(NotifyTest, ItemEqualityAndComparators)
{
    // b differs from a only in its priority, and c only in the second part of its id.
    const OmNotifyItem a("Late", OmId(5, 1, 0), 2, 300, OmDate());
    const OmNotifyItem b("Late", OmId(5, 1, 0), 2, 50, OmDate());
    const OmNotifyItem c("Late", OmId(5, 2, 0), 2, 300, OmDate());
    EXPECT_EQ(a, b) << "priority takes no part";
    EXPECT_NE(a, c) << "the sequence number does";
    // The priority comparison is "no higher than" and not "lower than": an item compared with
    // itself gives true, and so does 50 against 300. The scheme comparison likewise holds both
    // ways round for two items of scheme 2.
    EXPECT_TRUE(OmNotifyItem::compare_priority(a, a));
    EXPECT_TRUE(OmNotifyItem::compare_priority(b, a));
    EXPECT_FALSE(OmNotifyItem::compare_priority(a, b));
    EXPECT_TRUE(OmNotifyItem::compare_scheme(a, c) && OmNotifyItem::compare_scheme(c, a));
}

// Popping hands the item over, so each one is deleted here. A null pointer ends the loop, and
// afterwards the chosen queue is empty, which means a second drain reports nothing.
std::vector<std::string> drain(OmNotifyList& list, bool new_items)
{
    std::vector<std::string> out;
    while (OmNotifyItem* item = new_items ? list.pop_new() : list.pop_removed()) {
        out.push_back(item->get_message());
        delete item;
    }
    return out;
}

// With the defaults two items differ only by their message, and a blank date means the item is due
// at once. Tests name only the arguments they vary.
OmNotifyItem item(const std::string& message, double priority = 100, int scheme = 1,
                  const OmId& id = OmId(1, 0, 0), const OmDate& when = OmDate())
{
    return OmNotifyItem(message, id, scheme, priority, when);
}

using Texts = std::vector<std::string>;

TEST_F(NotifyTest, PassesReportNewAndRemoved)
{
    OmNotifyList list;
    EXPECT_EQ(list.pop_new(), nullptr);
    EXPECT_EQ(list.pop_removed(), nullptr);

    // What one pass offers, and what must follow from it: the whole list, the items that were not
    // there before, and those no longer offered.
    struct Pass {
        Texts added;
        Texts listed, fresh, gone;
    };
    // Read in order, since each pass is compared with the one before. The second drops "a" and
    // brings "c", the third changes nothing, and the fourth offers nothing, so both remaining
    // items are gone.
    const Pass passes[] = {
        {{"a", "b", "a"}, {"a", "b"}, {"a", "b"}, {}},
        {{"b", "c"}, {"b", "c"}, {"c"}, {"a"}},
        {{"b", "c"}, {"b", "c"}, {}, {}},
        {{}, {}, {}, {"b", "c"}},
    };
    for (const auto& p : passes) {
        // A pass starts with reset(), offers everything that still applies and ends with update();
        // what is not offered again counts as withdrawn.
        list.reset();
        for (const auto& m : p.added) {
            list.add(item(m));
        }
        EXPECT_EQ(list.update(), OmErrC_ok);
        Texts listed;
        for (int i = 0; i < list.get_nnotifications(); ++i) {
            listed.push_back(list.get_notification(i)->get_message());
        }
        EXPECT_EQ(listed, p.listed);
        EXPECT_EQ(drain(list, true), p.fresh);
        EXPECT_EQ(drain(list, false), p.gone);
    }
}

// A repeated pass leaves the list as a pass offering the same items again:
// after passes that added, withdrew and reordered items, with the new and
// gone items read or left, and after a repeat as well.
TEST_F(NotifyTest, ARepeatedPassLeavesWhatTheSamePassLeaves)
{
    // drained says whether the new and gone items are read after each pass. Unread ones must not
    // leak into the result of the next pass.
    struct Case {
        const char* note;
        std::vector<Texts> passes;
        bool drained;
    };
    const Case cases[] = {
        {"one pass, its news unread", {{"a", "b"}}, false},
        {"one pass, its news read", {{"a", "b"}}, true},
        {"an item withdrawn", {{"a", "b", "c"}, {"c", "b"}}, false},
        {"the same pass twice", {{"b", "a"}, {"b", "a"}}, true},
        {"nothing offered", {{"a"}, {}}, false},
    };
    // Priorities fall by 10 from 290, so the listed order is the order of the texts. Offering "c",
    // "b" after "a", "b", "c" thus reorders the list as well as dropping "a".
    const auto offer = [](OmNotifyList& list, const Texts& texts) {
        list.reset();
        double priority = 300;
        for (const auto& m : texts) {
            list.add(item(m, priority -= 10));
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        OmNotifyList passed;
        for (const Texts& texts : c.passes) {
            offer(passed, texts);
            if (c.drained) {
                drain(passed, true);
                drain(passed, false);
            }
        }
        // From here on one list gets a true pass and its copy a repeated one, both starting from
        // the same state.
        OmNotifyList repeated(passed);
        // Repeating is only equal to a new pass while nothing depends on the clock, so this is
        // asserted before any repeat.
        ASSERT_TRUE(repeated.timeless());
        // The second round repeats a repeat, when the news of the first has already been read.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            offer(passed, c.passes.back());
            const long generation = repeated.get_generation();
            repeated.repeat_pass();
            EXPECT_EQ(repeated.get_generation(), generation) << "a repeat is no change";
            // The lists are compared whole before the drains below, because draining empties the
            // two queues that are part of the comparison.
            EXPECT_TRUE(repeated == passed);
            EXPECT_EQ(drain(repeated, true), drain(passed, true));
            EXPECT_EQ(drain(repeated, false), drain(passed, false));
        }
    }
    // A snooze or an item dated ahead makes a pass depend on the clock.
    OmNotifyList later;
    // A pop-up scheme is needed, because an item dated ahead is held for such a scheme; that held
    // item is what ties the list to the clock.
    later.add_scheme(new OmNotifyScheme(80, "Popup", 80, "", true, OmColour()));
    later.add(item("pop later", 100, 80, OmId(1, 0, 0), at(C_Base + 120)));
    EXPECT_FALSE(later.timeless());
    // The reset lets the held item go, and with it the dependence on time.
    later.reset();
    EXPECT_TRUE(later.timeless());
    const long generation = later.get_generation();
    // No item "a" is listed, yet the snooze itself is remembered, so the list depends on the clock
    // and its generation moves on.
    ASSERT_EQ(later.snooze("a", OmId(1, 0, 0), at(C_Base + 60)), OmErrC_ok);
    EXPECT_FALSE(later.timeless());
    EXPECT_NE(later.get_generation(), generation);
}

// A pass that gives only some objects' items anew (each object's items
// in a range of orders, as a window gives them) leaves the list a whole
// pass over every object leaves: the same items in the same order, and the
// same ones new and gone.
TEST_F(NotifyTest, APartialPassLeavesWhatAWholePassLeaves)
{
    // One object's items: its message stems and their priorities.
    using Items = std::vector<std::pair<std::string, double>>;
    using Objects = std::vector<Items>;
    // Position in the outer vector identifies an object: entry 0 is object id 1, with its own
    // range of orders. Both states therefore need to list the objects in the same sequence.
    struct Case {
        const char* note;
        Objects before;
        Objects after;
        std::vector<std::string> snoozed;
    };
    // The cases on equal priorities are the delicate ones. When b goes from 70 back to 50, it must
    // land between a and c, which also have 50, because its object stands between theirs;
    // appending it behind its equals would put it after c.
    const Case cases[] = {
        {"an item added", {{{"a", 50}}, {{"b", 40}}}, {{{"a", 50}}, {{"b", 40}, {"c", 45}}}, {}},
        {"an item gone", {{{"a", 50}, {"x", 10}}, {{"b", 40}}}, {{{"a", 50}}, {{"b", 40}}}, {}},
        {"a priority moved", {{{"a", 50}}, {{"b", 40}}}, {{{"a", 50}}, {{"b", 60}}}, {}},
        {"equal priorities keep the objects' order",
         {{{"a", 50}}, {{"b", 50}}, {{"c", 50}}},
         {{{"a", 50}}, {{"b", 40}}, {{"c", 50}, {"d", 50}}},
         {}},
        {"back to an equal priority",
         {{{"a", 50}}, {{"b", 70}}, {{"c", 50}}},
         {{{"a", 50}}, {{"b", 50}}, {{"c", 50}}},
         {}},
        {"an object's items all gone, another's first ones",
         {{{"a", 50}, {"b", 20}}, {}, {{"c", 30}}},
         {{}, {{"d", 35}, {"e", 25}}, {{"c", 30}}},
         {}},
        {"an item offered twice", {{{"a", 50}}}, {{{"a", 50}, {"a", 30}, {"b", 10}}}, {}},
        {"a snoozed item offered", {{{"a", 50}}}, {{{"a", 50}, {"s", 90}}}, {"s"}},
        {"nothing changed", {{{"a", 50}}, {{"b", 40}}}, {{{"a", 50}}, {{"b", 40}}}, {}},
    };
    // Object 0 gets orders from 256, object 1 from 512, and so on, which leaves room for 256 items
    // each. The object number is added to the message, so "a" of object 0 reads "a0" and cannot be
    // taken for another object's.
    const auto made = [](const Objects& objects, std::size_t object) {
        std::vector<OmNotifyItem> out;
        std::uint64_t order = (object + 1) << 8;
        for (const auto& [stem, priority] : objects[object]) {
            out.push_back(item(stem + std::to_string(object), priority, 1,
                               OmId(static_cast<int>(object) + 1, 0, 0)));
            // Orders rise within an object in the sequence of its items, so equal priorities keep
            // that sequence.
            out.back().set_order(order++);
        }
        return out;
    };
    // What a whole pass offers first, without a place of its own.
    const OmNotifyItem finding = item("finding", 300, 2, OmId(7, 0, 0));
    // Offers everything anew in the sequence of the objects. That sequence settles ties here,
    // whereas a partial pass has to get the same result from the order numbers.
    const auto whole = [&](OmNotifyList& list, const Objects& objects) {
        list.reset();
        list.add(finding);
        for (std::size_t o = 0; o < objects.size(); ++o) {
            for (const OmNotifyItem& i : made(objects, o)) {
                list.add(i);
            }
        }
    };
    const auto shown = [](const OmNotifyList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.get_nnotifications(); ++i) {
            const OmNotifyItem& n = *list.get_notification(i);
            out.push_back(n.get_message() + "@" + std::to_string(n.get_priority()));
        }
        return out;
    };
    // The news of a partial pass may come in another sequence than that of a whole pass, so both
    // are compared sorted.
    const auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        OmNotifyList full;
        // Brings the list to the earlier state with its news read, so that only the change to the
        // later state is reported.
        whole(full, c.before);
        drain(full, true);
        drain(full, false);
        // Snoozed before the copy is taken, so both lists know of it. The blank end time lasts for
        // good, and the stem is silenced for each object.
        for (const std::string& stem : c.snoozed) {
            for (std::size_t o = 0; o < c.after.size(); ++o) {
                ASSERT_EQ(full.snooze(stem + std::to_string(o), OmId(static_cast<int>(o) + 1, 0, 0),
                                      OmDate()),
                          OmErrC_ok);
            }
        }
        // The copy must come before the whole pass on the next line, or it would already hold the
        // later state.
        OmNotifyList partial(full);
        whole(full, c.after);
        // Begun once for all the objects; the ranges that follow belong to one pass, and their new
        // and gone items add up.
        partial.begin_partial();
        for (std::size_t o = 0; o < c.after.size(); ++o) {
            // Objects with equal items are skipped, which is what sets a partial pass apart. Their
            // items have to stay listed without being offered.
            if (o < c.before.size() && c.before[o] == c.after[o]) {
                continue;
            }
            const std::vector<OmNotifyItem> items = made(c.after, o);
            // Only pointers are passed on, so items must stay alive and unchanged until
            // refresh_range() has returned.
            std::vector<const OmNotifyItem*> offered;
            for (const OmNotifyItem& i : items) {
                offered.push_back(&i);
            }
            // The range goes from the object's first order to the first of the next object, 256
            // and 512 for object 0. An object with nothing left passes an empty vector, which
            // withdraws all it had.
            ASSERT_TRUE(partial.refresh_range((o + 1) << 8, (o + 2) << 8, offered));
        }
        EXPECT_EQ(shown(partial), shown(full));
        EXPECT_EQ(sorted(drain(partial, true)), sorted(drain(full, true)));
        EXPECT_EQ(sorted(drain(partial, false)), sorted(drain(full, false)));
    }
    // An item dated ahead is a whole pass's: the range is left as it was.
    OmNotifyList list;
    whole(list, {{{"a", 50}}});
    const OmNotifyItem ahead = item("later", 50, 1, OmId(1, 0, 0), at(C_Base + 60));
    // The false answer tells the caller to make a whole pass instead; the list still shows what it
    // had, including the item the range would have replaced.
    list.begin_partial();
    EXPECT_FALSE(list.refresh_range(1 << 8, 2 << 8, {&ahead}));
    EXPECT_EQ(shown(list), (std::vector<std::string>{"finding@300.000000", "a0@50.000000"}));
}

TEST_F(NotifyTest, PriorityOrderIsStable)
{
    OmNotifyList list;
    list.add(item("first", 300));
    list.add(item("second", 199));
    list.add(item("third", 300));
    list.add(item("fourth", 50));
    list.add(item("first", 10)); // same notification: listed once, first priority kept
    ASSERT_EQ(list.get_nnotifications(), 4);
    // Equal priorities keep the order of adding, so "third" follows "first" and both come before
    // "second" with 199.
    const char* order[] = {"first", "third", "second", "fourth"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.get_notification(i)->get_message(), order[i]);
    }
    EXPECT_EQ(list.get_notification(0)->get_priority(), 300);
    // New items are reported in the order they were added, not by priority.
    EXPECT_EQ(drain(list, true), (Texts{"first", "second", "third", "fourth"}));
}

// Many passes over a few hundred items, with repeats, equal keys under
// different schemes and times, snoozes and withdrawals taken mid-pass, give
// the lists a plain search over vectors gives.
TEST_F(NotifyTest, ManyItemsKeepTheListsOfAPlainSearch)
{
    // A model of the list with the same rules, written with plain vectors and linear searches:
    // slow, but easy to check by reading. It takes the same calls as the real list.
    struct Plain {
        std::vector<OmNotifyItem> current, previous, fresh, gone;
        struct Snooze {
            std::string message;
            OmId id;
            OmDate until;
        };
        std::vector<Snooze> snoozed;

        // Gives the index of the first equal item or -1. Equality leaves out the priority, so an
        // item offered with another priority is still found.
        static int first(const std::vector<OmNotifyItem>& v, const OmNotifyItem& i)
        {
            for (std::size_t k = 0; k < v.size(); ++k) {
                if (v[k] == i) {
                    return static_cast<int>(k);
                }
            }
            return -1;
        }
        // Everything listed is taken as gone until it is offered again, so both copies must be
        // made before current is cleared.
        void reset()
        {
            previous = current;
            gone = current;
            current.clear();
            fresh.clear();
        }
        void add(const OmNotifyItem& i)
        {
            for (const auto& s : snoozed) {
                // A snooze still holds at its very end time, since only an end earlier than now
                // lets the item through. A blank end is expected not to count as earlier.
                if (!(s.until < OmDateUtils::now()) && s.message == i.get_message() &&
                    s.id == i.get_object_id()) {
                    return;
                }
            }
            // A repeat within the pass is dropped, so the first priority offered stands.
            if (first(current, i) >= 0) {
                return;
            }
            auto at = current.begin();
            // Passing over equal priorities as well puts the item behind them, which keeps the
            // order of adding.
            while (at != current.end() && at->get_priority() >= i.get_priority()) {
                ++at;
            }
            current.insert(at, i);
            // Items of the last pass are not news. One that was offered again is also struck from
            // the gone list just below.
            if (first(previous, i) < 0) {
                fresh.push_back(i);
            }
            const int g = first(gone, i);
            if (g >= 0) {
                gone.erase(gone.begin() + g);
            }
        }
        void snooze(const std::string& message, const OmId& id, const OmDate& until)
        {
            snoozed.push_back({message, id, until});
            // Going from the back means that an erase does not shift the items still to be
            // visited. It also sets the order in which withdrawn items join the gone list, last
            // listed first, and the real list has to match it.
            for (int k = static_cast<int>(current.size()) - 1; k >= 0; --k) {
                if (current[k].get_message() == message && current[k].get_object_id() == id) {
                    gone.push_back(current[k]);
                    current.erase(current.begin() + k);
                }
            }
        }
    };
    // Turns an item into text with its message, id, scheme and whether it has a date, so that a
    // failed comparison is readable. The priority is left out and shows only through the position.
    const auto describe = [](const OmNotifyItem& i) {
        return i.get_message() + "/" + i.get_object_id().to_string() + "/" +
               std::to_string(i.get_scheme()) + (i.get_schedule().is_blank() ? "/now" : "/past");
    };
    const auto texts = [&](const std::vector<OmNotifyItem>& v) {
        Texts out;
        for (const auto& i : v) {
            out.push_back(describe(i));
        }
        return out;
    };
    // Takes ownership of a popped item, so it is freed on return, and accepts null for an empty
    // queue.
    const auto take = [&](OmNotifyItem* i) {
        const std::unique_ptr<OmNotifyItem> owned(i);
        return owned ? describe(*owned) : std::string("none");
    };

    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(94);
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    // Four messages, 60 objects, two second id parts and two schemes make 960 combinations. With
    // 200 to 599 offers in a pass, repeats are common, and three priorities give plenty of ties.
    const auto offer = [&] {
        return OmNotifyItem("m" + std::to_string(pick(4)), OmId(pick(60), pick(2), 0), 1 + pick(2),
                            pick(3), pick(2) == 0 ? OmDate() : at(C_Base - 60));
    };
    OmNotifyList list;
    Plain plain;
    for (int pass = 0; pass < 40; ++pass) {
        // Each pass is half an hour after the last, so snoozes with an end time run out along the
        // way.
        set_now(C_Base + 1800 * pass);
        list.reset();
        plain.reset();
        const int offered = 200 + pick(400);
        for (int k = 0; k < offered; ++k) {
            // Drawn once and given to both lists; two draws would give them different items.
            const OmNotifyItem i = offer();
            list.add(i);
            plain.add(i);
            // Now and then a gone item is taken before the pass is complete. An item popped here
            // may still be offered later in the same pass, and both sides must then agree.
            if (pick(150) == 0) {
                ASSERT_EQ(take(list.pop_removed()),
                          plain.gone.empty() ? "none" : describe(plain.gone.front()));
                if (!plain.gone.empty()) {
                    plain.gone.erase(plain.gone.begin());
                }
            }
            if (pick(200) == 0) {
                const OmNotifyItem s = offer();
                // Some end a few passes on, some never.
                const OmDate until =
                    pick(3) == 0 ? OmDate() : at(C_Base + 1800 * (pass + pick(4)) + 60);
                // One in three ends never. The others last to a minute after the start of this
                // pass or of one of the next three, so the shortest still silences the rest of the
                // current pass.
                list.snooze(s.get_message(), s.get_object_id(), until);
                plain.snooze(s.get_message(), s.get_object_id(), until);
            }
        }
        list.update();
        std::vector<OmNotifyItem> listed;
        for (int k = 0; k < list.get_nnotifications(); ++k) {
            listed.push_back(*list.get_notification(k));
        }
        // The listed items are checked before the queues are emptied; an assertion stops the test
        // here, since after a first difference every later pass would differ too.
        ASSERT_EQ(texts(listed), texts(plain.current)) << "pass " << pass;
        const auto popped = [&](bool fresh) {
            Texts out;
            while (OmNotifyItem* i = fresh ? list.pop_new() : list.pop_removed()) {
                out.push_back(take(i));
            }
            return out;
        };
        ASSERT_EQ(popped(true), texts(plain.fresh)) << "pass " << pass;
        ASSERT_EQ(popped(false), texts(plain.gone)) << "pass " << pass;
        plain.fresh.clear();
        plain.gone.clear();
        // A copy keeps every list, the withdrawn ones included.
        if (pass % 10 == 0) {
            // Adding one more item after the queues were emptied gives the copy a list that has
            // moved on since its last update.
            list.add(offer());
            const OmNotifyList copy(list);
            EXPECT_EQ(copy, list);
            // After the reset all listed items are waiting as gone, so the assignment is tested
            // with that queue filled.
            list.reset();
            OmNotifyList assigned;
            assigned = list;
            EXPECT_EQ(assigned, list);
            EXPECT_EQ(drain(assigned, false), drain(list, false));
            // The real list and the model start afresh together, with their snoozes dropped as
            // well; resetting one alone would make the next pass fail.
            list = OmNotifyList();
            plain = Plain();
        }
    }
}

TEST_F(NotifyTest, SnoozesOnTheClock)
{
    OmNotifyList list;
    list.add(item("Late", 100, 1, OmId(1, 0, 0)));
    list.add(item("Late", 100, 1, OmId(2, 0, 0)));
    drain(list, true);

    // Only object 1 is silenced. Its item leaves the list at once and is reported as removed,
    // while the same message for object 2 stays.
    ASSERT_EQ(list.snooze("Late", OmId(1, 0, 0), at(C_Base + 3600)), OmErrC_ok);
    EXPECT_EQ(drain(list, false), Texts{"Late"});
    ASSERT_EQ(list.get_nnotifications(), 1);
    EXPECT_EQ(list.get_notification(0)->get_object_id(), OmId(2, 0, 0));

    // Silenced for that object under any scheme until the end time has passed.
    const auto pass = [&list](int scheme) {
        // Offers both objects again and returns how many are listed: 2 when nothing is silenced, 1
        // when one of them is.
        list.reset();
        list.add(item("Late", 100, scheme, OmId(1, 0, 0)));
        list.add(item("Late", 100, 1, OmId(2, 0, 0)));
        list.update();
        return list.get_nnotifications();
    };
    // Scheme 7 was not used when the snooze was set; the item is held back all the same, as
    // message and object alone are compared.
    EXPECT_EQ(pass(7), 1);
    // The snooze ends at 3600. At that very second it still holds, and one second later both items
    // are listed.
    set_now(C_Base + 3600);
    EXPECT_EQ(pass(1), 1) << "not yet earlier than now";
    set_now(C_Base + 3601);
    EXPECT_EQ(pass(1), 2) << "ended";
    // Clears the news of the passes above, so that the next drain shows only what the next snooze
    // withdraws.
    drain(list, true);
    drain(list, false);

    // A past end time withdraws the items but silences nothing.
    ASSERT_EQ(list.snooze("Late", OmId(2, 0, 0), at(C_Base)), OmErrC_ok);
    EXPECT_EQ(drain(list, false), Texts{"Late"});
    EXPECT_EQ(pass(1), 2);

    // A blank end time never ends.
    list.snooze("Late", OmId(2, 0, 0), OmDate());
    // This is more than thirty years on. The item still listed is object 1's, whose snooze ended
    // long ago; object 2 stays silent.
    set_now(C_Base + 1000000000);
    EXPECT_EQ(pass(1), 1);
}

TEST_F(NotifyTest, HeldFutureNotification)
{
    OmNotifyList list;
    list.add_scheme(new OmNotifyScheme(100, "Alert", 100, "", true, OmColour()));
    list.add_scheme(new OmNotifyScheme(80, "Popup", 80, "", true, OmColour()));

    // Level 100 has no pop-up, and an item dated ahead is held only for a scheme that can pop up.
    list.add(item("alert later", 100, 100, OmId(1, 0, 0), at(C_Base + 60)));
    EXPECT_EQ(list.get_scheduled(), nullptr) << "an alert-only scheme is not held";

    list.add(item("pop later", 100, 80, OmId(1, 0, 0), at(C_Base + 120)));
    list.add(item("pop same time", 100, 80, OmId(2, 0, 0), at(C_Base + 120)));
    ASSERT_NE(list.get_scheduled(), nullptr);
    // A single item is held, the earliest. The second one at +120 does not replace the first, the
    // one at +90 does, and the one at +30 is passed over because there is no scheme 5.
    EXPECT_EQ(list.get_scheduled()->get_message(), "pop later") << "a tie keeps the first";
    list.add(item("pop sooner", 100, 80, OmId(3, 0, 0), at(C_Base + 90)));
    EXPECT_EQ(list.get_scheduled()->get_message(), "pop sooner");
    list.add(item("unknown scheme", 100, 5, OmId(4, 0, 0), at(C_Base + 30)));
    EXPECT_EQ(list.get_scheduled()->get_message(), "pop sooner");
    // Items dated ahead are not listed, whether they are held or not.
    EXPECT_EQ(list.get_nnotifications(), 0);

    // Due now or in the past: listed.
    list.add(item("now", 100, 80, OmId(1, 0, 0), at(C_Base)));
    list.add(item("past", 100, 80, OmId(1, 0, 0), at(C_Base - 5)));
    EXPECT_EQ(list.get_nnotifications(), 2);

    // Without tray messages the pop-up scheme falls to the list and holds nothing.
    m_tray = false;
    // A new list with a new scheme is needed, because the level is settled when the scheme is
    // built: with the tray off 80 is stored as 40.
    OmNotifyList quiet;
    quiet.add_scheme(new OmNotifyScheme(80, "Popup", 80, "", true, OmColour()));
    quiet.add(item("pop later", 100, 80, OmId(1, 0, 0), at(C_Base + 120)));
    EXPECT_EQ(quiet.get_scheduled(), nullptr);
}

TEST_F(NotifyTest, NotifyState)
{
    struct Case {
        std::vector<std::pair<std::string, int>> items;
        int state;
        const char* text;
    };
    // The state is the highest scheme number listed, and the text is the first message with it,
    // followed by the count of all the other items. For 1, 3, 3 that gives 3, "high" and 2 more. A
    // scheme of -1 equals the answer for an empty list, so it supplies no message, though its
    // items still count.
    const Case cases[] = {
        {{}, -1, ""},
        {{{"only", 0}}, 0, "only"},
        {{{"low", 1}, {"high", 3}, {"also high", 3}}, 3, "high\nAnd 2 more warnings."},
        {{{"none", -1}, {"none2", -1}}, -1, "\nAnd 1 more warnings."},
    };
    for (const auto& c : cases) {
        OmNotifyList list;
        double priority = 100;
        for (const auto& i : c.items) {
            // The falling priority keeps the list in the order of the case, which decides which of
            // two equal schemes comes first.
            list.add(item(i.first, priority--, i.second));
        }
        // Filled beforehand to show that the text is replaced even when there is nothing to
        // report.
        std::string text = "stale";
        EXPECT_EQ(list.get_notify_state(text), c.state);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(NotifyTest, SchemesAndTray)
{
    OmNotifyList list;
    EXPECT_FALSE(list.systray_available());
    // A null scheme raises an assertion error and is not added. The error is cleared afterwards,
    // as it was provoked on purpose.
    list.add_scheme(nullptr);
    EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_Assert));
    EXPECT_EQ(list.get_nschemes(), 0);
    clear_errors();
    list.add_scheme(new OmNotifyScheme(3, "s", 40, "", true, OmColour()));
    EXPECT_FALSE(list.systray_available());
    // This scheme brings an icon, and with it the tray becomes available for the whole list.
    list.add_scheme(new OmNotifyScheme(4, "t", 40, ":/icon.png", true, OmColour()));
    EXPECT_TRUE(list.systray_available());
    // One lookup goes by the scheme's own number, the other by its position in the list; number 4
    // is at position 1. An unknown number or a position outside the list gives null.
    EXPECT_EQ(list.get_scheme_id(4), list.get_scheme_no(1));
    EXPECT_EQ(list.get_scheme_id(9), nullptr);
    EXPECT_EQ(list.edit_scheme_no(2), nullptr);
    EXPECT_EQ(list.edit_scheme_no(-1), nullptr);

    OmNotifyList copy(list);
    EXPECT_EQ(copy, list);
    // The copy owns separate scheme objects, so editing one list's scheme does not reach the
    // other.
    EXPECT_NE(copy.get_scheme_no(0), list.get_scheme_no(0));
    EXPECT_FALSE(OmNotifyList::offline_notifications());
}

TEST_F(NotifyTest, StoredSettings)
{
    // Switched off before any scheme exists, since the fall from 80 depends on the tray at the
    // moment a level is set.
    m_tray = false;
    // Stands in for the stored settings while this object lives, and has to exist before the
    // schemes are added, because adding one reads its stored level.
    TestSettings settings("System=NotifyScheme1=80\n"
                          "System=NotifyScheme2=80\n"
                          "System=NotifyScheme3=abc\n"
                          "System=UseSystemTray=0\n");
    OmNotifyList list;
    list.add_scheme(new OmNotifyScheme(1, "with list", 100, "", true, OmColour()));
    list.add_scheme(new OmNotifyScheme(2, "no list", 100, "", false, OmColour()));
    list.add_scheme(new OmNotifyScheme(3, "bad text", 100, "", true, OmColour()));
    list.add_scheme(new OmNotifyScheme(4, "nothing stored", 100, "", true, OmColour()));
    // The stored 80 wins over the 100 given in the constructor and then falls, to 40 with a list
    // and to 20 without. Text that is no number reads as 0, which is kept, and with nothing stored
    // the 100 remains.
    EXPECT_EQ(list.get_scheme_no(0)->get_response(), 40);
    EXPECT_EQ(list.get_scheme_no(1)->get_response(), 20);
    EXPECT_EQ(list.get_scheme_no(2)->get_response(), 0);
    EXPECT_EQ(list.get_scheme_no(3)->get_response(), 100);

    // The tray setting is read here, unlike the levels, which were in place once the schemes had
    // been added.
    EXPECT_EQ(list.initialise(), OmErrC_ok);
    EXPECT_FALSE(list.get_usetray());

    list.set_usetray(true);
    // Changes the scheme in memory; the stored text follows with write_settings() below.
    list.edit_scheme_no(3)->set_response(40);
    EXPECT_EQ(list.write_settings(), OmErrC_ok);
    const std::string text = settings.text();
    // The levels in effect are saved: a stored 80 that fell to 40 on a
    // desktop without tray messages is written back as 40.
    for (const char* line :
         {"System=NotifyScheme1=40", "System=NotifyScheme2=20", "System=NotifyScheme3=0",
          "System=NotifyScheme4=40", "System=UseSystemTray=1"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }

    struct TrayCase {
        const char* stored;
        bool use;
    };
    for (const TrayCase& c :
         {TrayCase{"0", false}, TrayCase{"2", true}, TrayCase{"", true}, TrayCase{"x", false}}) {
        omparam()->set_system_value(OmNotifyList::C_SystemTraySetting, c.stored);
        // Set to the opposite first, so a read that changed nothing would be noticed.
        list.set_usetray(!c.use);
        list.read_settings();
        EXPECT_EQ(list.get_usetray(), c.use) << "'" << c.stored << "'";
    }
}

} // namespace
