// Repeat rules over many generated rules (fixed seeds): the stored text reads
// back to the same bytes, damaged texts neither crash nor hang, and occurrence
// generation stays within its range, its rule range and its count.
#include "repeatfixture.h"

#include "LibDate/calendar/omcalendarregister.h"

#include <chrono>
#include <memory>
#include <random>
#include <sstream>

namespace
{

using R = OmDateRepeat;

// Builds random rule texts from a seeded generator and sends them through reading, writing,
// storing and generating. A text becomes a rule in loaded(), which reads it and fits it to a
// random kind of owner; the tests then compare the written bytes, or check the occurrences against
// their limits. A PropertyGen is the source of the random choices in its test, so one added or
// removed draw changes the rules that follow it. The generation test also starts from the current
// time, so its occurrences differ from run to run.
struct PropertyGen {
    std::mt19937 g;
    explicit PropertyGen(unsigned seed) : g(seed) {}
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
    // in(0, 99) gives a hundred equally likely values, so coin(20) is true for 0 to 19, coin(0) is
    // false throughout and coin(100) is true throughout.
    bool coin(int percent = 50) { return in(0, 99) < percent; }
    // Returns a reference into the given list, which must outlive its use. The list must not be
    // empty: the upper limit would be -1, below the lower one, which the distribution does not
    // allow.
    template <class T> const T& pick(const std::vector<T>& v)
    {
        return v[static_cast<size_t>(in(0, static_cast<int>(v.size()) - 1))];
    }

    OmDate date()
    {
        static const std::vector<int> zones = {0, 3600, 7201, 19800, -18000, -36000, -36001};
        // The day stops at 27 so that no month is too short for it. One date in five has a value
        // from 1 to 999999 after its seconds, the others 0.
        OmDate d(in(1990, 2060), in(0, 11), in(0, 27), in(0, 23), in(0, 59), in(0, 59),
                 coin(20) ? in(1, 999999) : 0, pick(zones));
        return d;
    }
    std::string digits_of(const OmDate& d)
    {
        std::ostringstream s;
        s << d;
        return s.str();
    }
    std::string expression()
    {
        // Pieces that look like rule syntax, such as ";", "@" and "T=3", check that quoted text is
        // not cut or read as items. No piece holds a double quote, since that would end the quoted
        // item that rule_text() puts the expression in.
        static const std::vector<std::string> parts = {
            "+1 Day", "+1 Week", "+2 Hour", "Mon", " Week 1 +3 Day", "Now", "9;30", "@TIME",
            "+1 Month", "Tomorrow", ",", ";", "@", "=", "T=3", "Last Day", "  ", "x",
            // What a stored file line must keep whole.
            "\n", "\r", "\t", "\\", "\\n", "{OmDateRepeat", "}", "!r!"};
        std::string e;
        const int n = in(1, 4);
        for (int i = 0; i < n; ++i) {
            e += pick(parts);
            if (coin(40)) {
                e += ' ';
            }
        }
        return e;
    }
    std::string compact_day()
    {
        char buf[16];
        // Eight digits, as an exclusion is written: 2026, 1 and 5 give 20260105. With the closing
        // zero that is 9 of the 16 bytes.
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", in(2024, 2030), in(1, 12), in(1, 28));
        return buf;
    }

    // A rule text with the items of every type, in the writer's order; the
    // writer keeps those that the type uses.
    std::string rule_text()
    {
        std::ostringstream s;
        s << "T=" << in(0, 8);
        if (coin()) {
            // One interval in five is negative, from -1 to -5; 0 is not drawn here.
            s << "@N=" << (coin(20) ? -in(1, 5) : in(1, 100000));
        }
        if (coin()) {
            static const std::vector<std::pair<int, int>> ranges = {
                {0, 6}, {-5, 39}, {40, 95}, {100, 2499}, {5000, 5536}};
            s << "@D=";
            const int n = in(1, 4);
            for (int i = 0; i < n; ++i) {
                // Each entry picks its own range, so one list can mix small and large day numbers,
                // unsorted and repeated, whatever the type in T.
                const auto& r = pick(ranges);
                s << (i > 0 ? "," : "") << in(r.first, r.second);
            }
        }
        if (coin()) {
            s << "@A=";
            const int n = in(1, 3);
            for (int i = 0; i < n; ++i) {
                // Runs past 86400, the seconds of one day, so times of day that lie beyond the day
                // are tried as well.
                s << (i > 0 ? "," : "") << in(0, 90000);
            }
        }
        if (coin()) {
            s << "@S=";
            const int n = in(1, 4);
            for (int i = 0; i < n; ++i) {
                s << (i > 0 ? "," : "") << digits_of(date());
            }
        }
        if (coin()) {
            static const std::vector<long long> offsets = {1, 2, 10, 7210, 86410, -34210, -234210};
            s << "@O=" << pick(offsets);
        }
        if (coin()) {
            s << "@B=" << digits_of(date());
        }
        if (coin()) {
            static const std::vector<int> work = {1, 2, 3, 14, -4, 1000000004};
            s << "@W=" << pick(work);
        }
        if (coin()) {
            s << "@E=" << digits_of(date());
        }
        if (coin()) {
            s << "@Y=\"" << expression() << "\"";
        }
        if (coin()) {
            s << "@Z=\"" << expression() << "\"";
        }
        if (coin()) {
            s << "@X=";
            const int n = in(1, 4);
            for (int i = 0; i < n; ++i) {
                s << (i > 0 ? "," : "") << compact_day();
                // A second day with no comma between makes a run of days, as in 2026011220260115.
                // The two days are drawn independently, so the run may end before it begins.
                if (coin(30)) {
                    s << compact_day();
                }
            }
        }
        // Closes the rule. The stream test puts written rules end to end and has nothing else to
        // part them.
        s << ';';
        return s.str();
    }
};

int random_caps(PropertyGen& gen)
{
    static const std::vector<R::E_RangeType> ranges = {R::Range_None, R::Range_Point,
                                                       R::Range_StartEnd, R::Range_StartDue};
    return caps(gen.pick(ranges), gen.coin(20) ? R::Level_Day : R::Level_Time);
}

class RepeatProperties : public RepeatFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first. The classes are registered before read_class_as() has to
        // make an object from stored text; this runs ahead of each test, so the registration is
        // repeated within one process.
        RepeatFixture::SetUp();
        om_register_calendar_classes();
    }

    static std::unique_ptr<OmDateRepeat> fresh(int capability)
    {
        std::unique_ptr<OmDateRepeat> rule(new OmDateRepeat);
        // The config is gone when this returns while the rule lives on, so initialise() must take
        // what it needs and not keep the pointer.
        FakeConfig config(capability);
        rule->initialise(&config);
        return rule;
    }

    // As an owner loads its rule: read, then fitted to the owner's kind
    // (a single-moment owner keeps no offset, a day-level one no times).
    static std::unique_ptr<OmDateRepeat> loaded(int capability, const std::string& text)
    {
        // The rule is thus initialised on both sides of the read. What from_string() returns is
        // dropped here, which lets the same helper load damaged texts.
        auto rule = fresh(capability);
        rule->from_string(text);
        FakeConfig config(capability);
        rule->initialise(&config);
        return rule;
    }
};

TEST_F(RepeatProperties, WrittenTextReadsBackToTheSameBytes)
{
    PropertyGen gen(20260105);
    std::string stream_text;
    std::vector<std::string> written;
    std::vector<int> capability;
    for (int round = 0; round < 400; ++round) {
        const int cap = random_caps(gen);
        const std::string text = gen.rule_text();
        {
            // A separate rule just for the return code, as loaded() does not pass it on.
            auto checked = fresh(cap);
            ASSERT_EQ(checked->from_string(text), static_cast<int>(OmErrC_ok))
                << text << last_message();
        }
        auto rule = loaded(cap, text);
        // The generated text may hold items its type or owner does not keep, so it is not compared
        // itself. The first writing is the reference, and reading that must write the same bytes
        // again.
        const std::string first = rule->to_string();
        auto again = loaded(cap, first);
        EXPECT_EQ(again->to_string(), first) << "from " << text;
        stream_text += first;
        written.push_back(first);
        capability.push_back(cap);
    }
    // One after another in one stream, as rules stand in a longer text.
    std::istringstream in(stream_text);
    // Each read has to stop right after its own ';': one byte too many or too few would spoil the
    // rules behind it. The capability is the one the text was written under.
    for (size_t i = 0; i < written.size(); ++i) {
        auto rule = fresh(capability[i]);
        in >> *rule;
        EXPECT_EQ(rule->to_string(), written[i]) << i;
    }
}

TEST_F(RepeatProperties, StoredObjectReadsBackToTheSameBytes)
{
    PropertyGen gen(77);
    for (int round = 0; round < 100; ++round) {
        const int cap = random_caps(gen);
        auto rule = loaded(cap, gen.rule_text());
        std::string stored;
        ASSERT_EQ(rule->object_to_string(stored, 0), static_cast<int>(OmErrC_ok));
        std::istringstream in(stored);
        OmDateRepeat* back = nullptr;
        ASSERT_EQ(OmObject::read_class_as<OmDateRepeat>(in, back, 0), static_cast<int>(OmErrC_ok))
            << stored;
        // Takes the object over before the next check can leave the test, so it is freed on each
        // path from here.
        std::unique_ptr<OmDateRepeat> owner(back);
        ASSERT_NE(back, nullptr);
        FakeConfig config(cap);
        back->initialise(&config);
        std::string again;
        ASSERT_EQ(back->object_to_string(again, 0), static_cast<int>(OmErrC_ok));
        EXPECT_EQ(again, stored);
    }
}

TEST_F(RepeatProperties, DamagedTextsNeitherCrashNorHang)
{
    PropertyGen gen(4242);
    // Mostly characters the rule syntax uses, so that damage gives near misses and not plain
    // noise. The last two bytes are negative where char is signed, which matters to code that
    // classifies or indexes by character.
    static const std::string alphabet = "0123456789-=@;,\"() TNDASOBWEYZXCtdrepat_\n\x80\xff";
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 60; ++round) {
        const int cap = random_caps(gen);
        auto rule = loaded(cap, gen.rule_text());
        const std::string good = rule->to_string();
        std::vector<std::string> damaged;
        // Each shorter beginning of the text, from the empty one up to all but its last character:
        // "T=2;" gives "", "T", "T=" and "T=2".
        for (size_t cut = 0; cut < good.size(); ++cut) {
            damaged.push_back(good.substr(0, cut));
        }
        for (int k = 0; k < 20; ++k) {
            std::string t = good;
            // One to four bytes are overwritten and the length stays. A place may be hit twice, or
            // receive the byte it had. The text must not be empty, or the position would have no
            // valid range.
            const int changes = gen.in(1, 4);
            for (int c = 0; c < changes; ++c) {
                const size_t at = static_cast<size_t>(gen.in(0, static_cast<int>(t.size()) - 1));
                t[at] =
                    alphabet[static_cast<size_t>(gen.in(0, static_cast<int>(alphabet.size()) - 1))];
            }
            damaged.push_back(t);
        }
        for (const std::string& text : damaged) {
            auto r = loaded(cap, text);
            // Whatever was read writes a text that reads back the same; an
            // interval of 0 is not written and reads back as the type's own.
            const std::string w = r->to_string();
            auto again = loaded(cap, w);
            if (r->get_interval() != 0 || !r->uses_interval()) {
                EXPECT_EQ(again->to_string(), w) << "damaged: " << text;
            }
            // The same text through the stream reader, which must find the end of the rule itself
            // even when a cut has taken the closing ';' or a quote. Coming back is all that is
            // asked.
            std::istringstream in(text);
            auto s = fresh(cap);
            in >> *s;
        }
        // Damaged texts leave messages behind; clearing them each round keeps them from piling up.
        get_omerror()->clear_all();
    }
    // Absurd numbers: read without a crash (dates far out of range need not
    // read back the same).
    std::vector<std::string> damaged;
    damaged.push_back("T=2@N=99999999999999999999999@D=" + std::string(5000, '9') + ";");
    damaged.push_back("T=7@S=" + std::string(40, '9') + "," + std::string(40, '-') + ";");
    damaged.push_back("T=3@X=" + std::string(16, '9') + "," + std::string(16, '0') + ";");
    damaged.push_back("T=2@A=-99999999999999999,99999999999999999;");
    // The smallest 64-bit and 32-bit integers, whose positive counterparts do not fit the same
    // type.
    damaged.push_back("T=2@O=-9223372036854775808@W=-2147483648;");
    damaged.push_back("REPEAT_YEARDAY(" + std::string(3000, '(') + ")");
    for (const std::string& text : damaged) {
        auto r = loaded(caps(R::Range_StartEnd), text);
        auto again = loaded(caps(R::Range_StartEnd), r->to_string());
        OmDuration d;
        int days = 0;
        // The results are not used: the calls send the extreme offset and workday numbers through
        // the code that takes them apart.
        again->get_offset_details(d, days);
        again->get_workday();
    }
    get_omerror()->clear_all();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Measured by the steady clock, which does not jump when the system time is set. It catches
    // slow reading; an endless loop would not get this far.
    EXPECT_LT(seconds, 20.0);
}

TEST_F(RepeatProperties, GenerationStaysInItsBoundsAndCount)
{
    PropertyGen gen(31);
    const OmDate now = OmDateUtils::now();
    // 5 * 366 * 86400 = 158112000 seconds, a little over five years from now.
    const OmDateSlot range(now, now + OmDuration(5LL * 366 * 86400), false);
    const auto started = std::chrono::steady_clock::now();
    int capped = 0;
    for (int round = 0; round < 150; ++round) {
        const int cap = random_caps(gen);
        FakeConfig config(cap);
        // Set on the config used for generating only; loaded() makes its own config from the
        // capability and does not see this flag.
        config.m_noWorkdays = gen.coin(5);
        auto rule = loaded(cap, gen.rule_text());
        // The temporary list lives to the end of the statement, and the picked number is copied
        // before that.
        const int count = gen.pick(std::vector<int>{1, 50, 10000});
        // One round in five has no end to its range, so only the count or the rule's own end can
        // stop the generation.
        const OmDateSlot use = gen.coin(80) ? range : OmDateSlot(now, OmDate::C_Blank, false);
        std::vector<OmDateSlot> out;
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(rule->generate_slots(OmDateSlot::C_Blank, use, count, &config, out),
                  static_cast<int>(OmErrC_ok));
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::string what = rule->to_string();
        EXPECT_LT(took, 5.0) << what;
        EXPECT_LE(out.size(), static_cast<size_t>(count)) << what;
        // Counts full lists at the largest limit only; reaching a limit of 1 or 50 is not counted.
        capped += out.size() == 10000u ? 1 : 0;
        // Starting from now makes the first comparison below require that the first occurrence
        // lies after the start of the range.
        OmDate prev = now;
        for (const OmDateSlot& s : out) {
            const OmDate occ = rule->get_range_type() == R::Range_StartEnd ||
                                       rule->get_range_type() == R::Range_Point
                                   ? s.m_start
                                   : s.m_end;
            // Holds for each range type; a slot of no length is allowed.
            EXPECT_TRUE(s.m_start <= s.m_end) << what;
            if (rule->get_range_type() == R::Range_Point) {
                // Strictly later than the one before, so the list is in order and holds no moment
                // twice.
                EXPECT_TRUE(occ > prev) << what << " " << slot_text(s);
                EXPECT_FALSE(occ > use.m_end) << what;
                // A rule without an end of its own has nothing to compare with.
                if (rule->get_range_end().is_ok()) {
                    EXPECT_FALSE(occ > rule->get_range_end()) << what;
                }
                EXPECT_FALSE(rule->is_excluded(occ)) << what << " " << slot_text(s);
                prev = occ;
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 30.0);
    // Guards the test itself: if no list reached 10000, the largest limit would not have been put
    // to use.
    EXPECT_GT(capped, 0) << "some rules run into the count";
}

} // namespace
