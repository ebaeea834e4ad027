// Round trips of the calorie stored forms over many generated objects: the
// current form reads back to an equal object and writes the same text
// again; every older form is stable after one read (what it cannot hold is
// dropped once, never changed again). Texts are chosen to be awkward: the
// tagged format's own marks, line breaks, quotes and non-ASCII letters.
#include "RovOzazo/ririz/cal/omdinputlink.h"
#include "RovOzazo/ririz/cal/omdinputtarget.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/cal/omdtracker.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"
#include "caltest.h"

#include <functional>
#include <random>
#include <sstream>

namespace
{

// Each test hands check a generator, which builds random objects from the fixture's seeded engine.
// Check writes an object with text_of and reads it with read_as, first in form 15 and then in each
// older form, always using one version number for both directions. The current form is compared
// with the object itself, an older one only with its own first reading.
constexpr int C_Rounds = 150;
const int C_OldVersions[] = {0, 1, 9, 12, 13};

// The generators share m_random, so an added or removed draw changes every object made after it.
// Each test gets a new fixture and starts from the same seed, whatever ran before.
class CalRoundTrip : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        m_ririz = open_ririz();
        for (int value : {0, 145, 1, 8, 100}) {
            // The ids are kept because items store amounts by target id; fill draws from this list
            // and the item comparison walks it.
            m_targets.push_back(add_target(*m_ririz, value, 100, true, false)->get_id());
        }
    }

    std::string text()
    {
        // A real line break and a backslash followed by n are both in the list, so an escape that
        // confuses the two is caught. Zero parts may be drawn, which covers empty text.
        static const char* const parts[] = {"Apple", "!", "{", "}",    "@", "\n", "\\", "\\n", "\"",
                                            ",",     " ", "é", "日本", "+", "#",  "=",  "&",   "x"};
        std::uniform_int_distribution<int> count(0, 6);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(parts)) - 1);
        std::string t;
        for (int n = count(m_random); n > 0; --n) {
            t += parts[pick(m_random)];
        }
        return t;
    }
    double number()
    {
        // Cases 3 and 4 share the default branch, so the wide range takes two draws in five and -1
        // one in five.
        switch (std::uniform_int_distribution<int>(0, 4)(m_random)) {
        case 0:
            return -1;
        case 1:
            return std::uniform_int_distribution<int>(0, 5000)(m_random);
        case 2:
            return std::uniform_real_distribution<double>(0, 1)(m_random);
        default:
            return std::uniform_real_distribution<double>(-1e6, 1e9)(m_random);
        }
    }
    // Limits are stored with 15 fixed decimals: sixteenths read back exactly.
    double limit() { return integer(0, 3) == 0 ? -1.0 : integer(0, 16000000) / 16.0; }
    static std::string exact(double value)
    {
        // A stream writes six significant digits by default, too few to get the same double back;
        // seventeen are enough.
        std::ostringstream out;
        out.precision(17);
        out << value;
        return out.str();
    }
    int integer(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    bool flag() { return integer(0, 1) == 1; }
    OmDate date()
    {
        // One date in six is left unset, as stored forms must carry that as well.
        if (integer(0, 5) == 0) {
            return OmDate();
        }
        // Days stop at 28, so every month and year drawn gives a real date.
        return at(integer(1990, 2040), integer(1, 12), integer(1, 28), integer(0, 23),
                  integer(0, 59));
    }
    std::vector<std::string> words()
    {
        std::vector<std::string> list;
        for (int n = integer(0, 3); n > 0; --n) {
            list.push_back(text());
        }
        return list;
    }

    OmDCalTarget* target()
    {
        // The caller owns the result; check puts it into a unique_ptr.
        auto* t = new OmDCalTarget;
        t->set_name(text());
        t->set_value(integer(-1, 200));
        t->set_units(integer(-1, 802));
        // Set before the limits, because it decides whether they may be set at all.
        t->set_calculated(flag());
        // A calculated target's limits are worked out again, never stored.
        if (!t->get_calculated()) {
            t->set_minimum(limit());
            t->set_maximum(limit());
        }
        t->set_combined_food(integer(0, 3));
        t->set_related(integer(-1, 50));
        t->set_category(words());
        t->set_exclude(flag());
        // Hundreds from 0 to 3 plus an optional ten: draws of 2 and 1 give 210.
        t->set_period(integer(0, 3) * 100 + integer(0, 1) * 10, false);
        t->set_order(integer(-1, 20));
        t->set_showhome(flag());
        t->set_showgraph(flag());
        t->set_dismiss(date());
        // An energy target that excludes nothing is read as excluding the
        // daily items; that reading has a test of its own.
        if (t->get_value() == 0 && t->get_exclude() && t->get_category().empty()) {
            t->set_category({"Fruit"});
        }
        return t;
    }
    OmDInput* input()
    {
        auto* item = new OmDInput(flag());
        fill(*item);
        for (int n = integer(0, 2); n > 0; --n) {
            OmDInput part(true);
            // The absolute value plus one keeps the size above zero: -1 becomes 2, and 0 becomes
            // 1.
            part.set_servingsize(std::abs(number()) + 1, false);
            part.set_servingunits(text());
            item->add_link(part);
        }
        return item;
    }
    // Shared by whole items and by the one-off items of records. Links are added in input alone,
    // so a one-off item has none.
    void fill(OmDInput& item)
    {
        item.set_name(text());
        item.set_extid(text());
        item.set_category(text());
        item.set_servingname(text());
        item.set_servingsize(std::abs(number()) + 0.5, false);
        item.set_servingunits(text());
        item.set_specificweight(number());
        item.set_mets(number());
        item.set_includebmr(flag());
        item.set_editvalues(integer(0, 3));
        item.set_favourite(flag());
        for (int id : m_targets) {
            // About half the targets get no amount, so a missing amount has to survive the trip
            // too.
            if (flag()) {
                item.set_input_target(id, number(), m_ririz->cal(), false);
            }
        }
    }
    OmDMeal* meal()
    {
        auto* m = new OmDMeal;
        m->set_name(text());
        // 86399 is the last second of a day.
        m->set_time(OmDuration(integer(0, 86399)));
        m->set_reminder(OmDuration(integer(0, 86399)));
        // A meal, an exercise session or a measurement session; an unset
        // kind is settled by the first write and has a test of its own.
        const int kind = integer(-3, 120);
        m->set_measurement(kind == -1 ? -2 : kind);
        m->set_check(flag());
        m->set_timenow(flag());
        m->set_category(text());
        m->set_lastupdate(date());
        return m;
    }
    OmDMeasurement* measurement()
    {
        auto* m = new OmDMeasurement;
        m->set_time(OmDateSlot(date()));
        // Drawn without regard to m_targets: the measurement is only written and read here, so its
        // target need not exist.
        m->set_targetid(integer(-1, 60));
        m->set_value(number());
        m->set_summary(text());
        return m;
    }
    OmDRecord* record()
    {
        OmDInput* one_off = nullptr;
        if (flag()) {
            one_off = new OmDInput(flag());
            fill(*one_off);
        }
        // A record has either a one-off item or the id of a stored one, so the id is -1 whenever
        // an item was made.
        auto* r = new OmDRecord(date(), integer(-1, 30), one_off != nullptr ? -1 : integer(-1, 30),
                                integer(0, 5), one_off, flag());
        r->set_quantity(number());
        r->set_summary(text());
        return r;
    }
    OmDTracker* tracker()
    {
        auto* t = new OmDTracker;
        t->set_usetracker(flag());
        t->set_calc(integer(0, 3));
        t->set_name(text());
        t->set_allday(flag());
        t->set_recordsteps(flag());
        t->set_recordtotal(flag());
        t->set_recordactive(flag());
        t->set_recordsleep(flag());
        t->set_recordhr(flag());
        t->set_recordfloors(flag());
        t->set_recordatime(flag());
        t->set_recordvo2max(flag());
        t->set_recordbloodox(flag());
        return t;
    }
    // Weight goals are made from their text: steps come in date and weight
    // pairs, and a file may hold more of one than of the other.
    OmDWeightGoal* goal()
    {
        std::ostringstream t;
        t << "{WeightGoal\n!e!" << integer(0, 1) << "\n";
        // Drawn separately, so three dates may meet one weight or none.
        const int dates = integer(0, 3);
        const int weights = integer(0, 3);
        for (int i = 0; i < dates; ++i) {
            t << "!d!" << date() << "\n";
        }
        for (int i = 0; i < weights; ++i) {
            // Goes through exact, since this stream has the default precision.
            t << "!w!" << exact(number()) << "\n";
        }
        t << "!u!" << integer(103, 104) << "\n!t!" << exact(number()) << "\n!m!" << exact(number())
          << "\n!f!" << exact(number()) << "\n!r!" << exact(number()) << "\n}\n";
        auto made = read_as<OmDWeightGoal>(t.str(), 15);
        EXPECT_NE(made, nullptr) << t.str();
        // The failed expectation already marks the test; the plain goal only gives check an object
        // to go on with.
        return made != nullptr ? made.release() : new OmDWeightGoal;
    }

    // The round trips of one generated object. Items and records also hold
    // what is worked out again after reading (totals, ratings, the
    // calculated time), which their comparison counts: for them same_stored
    // compares what the stored form holds.
    template <class T>
    void check(const std::function<T*()>& make,
               const std::function<bool(const T&, const T&)>& same_stored = nullptr)
    {
        for (int round = 0; round < C_Rounds; ++round) {
            std::unique_ptr<T> object(make());
            const std::string first = text_of(*object, 15);
            // A failure message then shows the stored text of the object at fault.
            SCOPED_TRACE(first);
            auto back = read_as<T>(first, 15);
            // A fatal failure leaves check, so the remaining rounds are not run.
            ASSERT_NE(back, nullptr);
            // Without a same_stored function the type's own comparison decides.
            EXPECT_TRUE(same_stored ? same_stored(*back, *object) : *back == *object);
            // Compares the whole text and so also covers stored fields that a same_stored function
            // does not look at.
            EXPECT_EQ(text_of(*back, 15), first);
            for (int version : C_OldVersions) {
                SCOPED_TRACE(version);
                // Written from the original object, not from the one read back, so each version
                // starts from the full data.
                const std::string old = text_of(*object, version);
                auto once = read_as<T>(old, version);
                ASSERT_NE(once, nullptr) << old;
                // The first old text is not compared, because reading it may change or drop
                // something. From here on nothing may change: the second reading must write this
                // text again.
                const std::string again = text_of(*once, version);
                auto twice = read_as<T>(again, version);
                ASSERT_NE(twice, nullptr) << again;
                EXPECT_EQ(text_of(*twice, version), again);
                // Full equality works even for items and records, since both objects came out of
                // the same kind of reading.
                EXPECT_TRUE(*twice == *once);
            }
        }
    }

    std::unique_ptr<ZaZorad> m_ririz;
    std::vector<int> m_targets;
    // The fixed seed repeats the same objects on every run of a build, so a failure can be
    // reproduced.
    std::mt19937 m_random{20270104};
};

TEST_F(CalRoundTrip, Targets)
{
    // The type is named because it cannot be deduced from a lambda passed as a std::function.
    check<OmDCalTarget>([this] { return target(); });
}

TEST_F(CalRoundTrip, ItemsWithAmountsAndLinks)
{
    check<OmDInput>([this] { return input(); },
                    [this](const OmDInput& a, const OmDInput& b) {
                        // Amounts are compared target by target, since the item's own comparison
                        // would count worked-out totals.
                        for (int id : m_targets) {
                            if (a.get_input_target(id) != b.get_input_target(id)) {
                                return false;
                            }
                        }
                        // Only the number of links is compared here; their content is covered by
                        // the text comparison in check.
                        return a.get_name() == b.get_name() && a.get_extid() == b.get_extid() &&
                               a.get_category() == b.get_category() &&
                               a.get_servingname() == b.get_servingname() &&
                               a.get_servingsize() == b.get_servingsize() &&
                               a.get_servingunits() == b.get_servingunits() &&
                               a.get_specificweight() == b.get_specificweight() &&
                               a.get_nlinked() == b.get_nlinked();
                    });
}

TEST_F(CalRoundTrip, Meals)
{
    check<OmDMeal>([this] { return meal(); });
}

TEST_F(CalRoundTrip, Measurements)
{
    check<OmDMeasurement>([this] { return measurement(); });
}

TEST_F(CalRoundTrip, RecordsWithOneOffItems)
{
    check<OmDRecord>([this] { return record(); },
                     [](const OmDRecord& a, const OmDRecord& b) {
                         // The fields of a one-off item are left to the text comparison, and the
                         // values worked out after reading stay out.
                         return a.get_meal() == b.get_meal() && a.get_input() == b.get_input() &&
                                a.get_quantity() == b.get_quantity() &&
                                a.get_planned() == b.get_planned() &&
                                a.get_nones_off() == b.get_nones_off() &&
                                a.get_summary() == b.get_summary() && a.get_time() == b.get_time();
                     });
}

TEST_F(CalRoundTrip, Trackers)
{
    check<OmDTracker>([this] { return tracker(); });
}

TEST_F(CalRoundTrip, WeightGoals)
{
    // The goal has already been read once when check gets it, so the first text compared is the
    // program's own writing and not the hand-made one.
    check<OmDWeightGoal>([this] { return goal(); });
}

} // namespace
