// The CSV export of entries: exact bytes, levels, failures, and reading the
// file back.
#include "AppDaziruRudiz/ririz/import/export.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibCore/textstr/format.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibObject/object/omidlist.h"
#include "displaytest.h"

#include <QDir>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace
{
class ExportTest : public DisplayFixture
{
protected:
    std::unique_ptr<Zizev> m_project;
    RirizEntry* m_parent = nullptr;
    RirizEntry* m_child = nullptr;
    RirizEntry* m_grandchild = nullptr;
    RirizEntry* m_note = nullptr;
    QTemporaryDir m_dir;

    void SetUp() override
    {
        DisplayFixture::SetUp();
        m_project = open_project();
        m_parent = add_entry(*m_project, nullptr, 'O', "Plan, \"big\" one");
        m_child = add_entry(*m_project, m_parent, 'T', "Write =SUM(A1)");
        m_grandchild = add_entry(*m_project, m_child, 'T', "Draft\nsecond line");
        m_note = add_entry(*m_project, nullptr, 'J', "Note");
        m_child->edit_priority().set_priority(60);
        m_child->priority_pair().calc = 60;
        m_grandchild->edit_priority().set_priority(55);
        m_grandchild->priority_pair().calc = 60;
        m_grandchild->edit_due().set_duration_orig(hours(2));
        m_grandchild->edit_due().recalculate_duration(true);
        m_grandchild->edit_etime().set_calc_date(
            OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 11)));
    }
    std::string path(const char* name) const { return m_dir.filePath(name).toStdString(); }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    OmIdList ids(std::initializer_list<const RirizEntry*> entries) const
    {
        OmIdList list;
        for (const RirizEntry* e : entries) {
            list.add(e->get_id(), -1, -1);
        }
        return list;
    }
};

const char* const C_Header =
    "\"Title\",\"Start\",\"End\",\"Completion\",\"Duration\",\"Spent\",\"Remain\","
    "\"Priority\",\"Due\"\n";
} // namespace

TEST_F(ExportTest, ExactBytes)
{
    const std::string file = path("out.csv");
    ASSERT_EQ(Export::export_csv(*m_project, ids({m_parent, m_note}), file, 0), OmErrC_ok);
    const std::string start = pdate(2027, 1, 5, 9).to_string("%E");
    const std::string expected =
        std::string(C_Header) +
        "\"Plan, \"\"big\"\" one\",\"\",\"\",\"0.0%+\",\"00:00:00\",\"00:00:00\",\"00:00:00\","
        "\"\",\"\"\n"
        "\"Write =SUM(A1)\",\"\",\"\",\"0.0%+\",\"00:00:00\",\"00:00:00\",\"00:00:00\",\"60\","
        "\"\"\n"
        "\"Draft\nsecond line\",\"" +
        start + "\",\"" + start +
        "\",\"0.0%+\",\"02:00:00\",\"00:00:00\",\"02:00:00\",\"(60)\",\"\"\n"
        "\"Note\",\"\",\"\",\"0.0%+\",\"00:00:00\",\"00:00:00\",\"00:00:00\",\"\",\"\"\n";
    EXPECT_EQ(read(file), expected);
}

TEST_F(ExportTest, Levels)
{
    struct Case {
        int levels;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {0, {"Plan, \"big\" one", "Write =SUM(A1)", "Draft\nsecond line"}},
        {-1, {"Plan, \"big\" one", "Write =SUM(A1)", "Draft\nsecond line"}},
        {1, {"Plan, \"big\" one"}},
        {2, {"Plan, \"big\" one", "Write =SUM(A1)"}},
        {3, {"Plan, \"big\" one", "Write =SUM(A1)", "Draft\nsecond line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        const std::string file = path("levels.csv");
        ASSERT_EQ(Export::export_csv(*m_project, ids({m_parent}), file, c.levels), OmErrC_ok);
        std::istringstream in(read(file));
        EXPECT_EQ(om_read_csv(in).size(), 9U);
        std::vector<std::string> titles;
        for (auto fields = om_read_csv(in); !fields.empty(); fields = om_read_csv(in)) {
            titles.push_back(fields[0]);
        }
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(ExportTest, EmptyListAndListedTwice)
{
    const std::string file = path("empty.csv");
    ASSERT_EQ(Export::export_csv(*m_project, OmIdList(), file, 0), OmErrC_ok);
    EXPECT_EQ(read(file), C_Header);
    // A listed entry that is also below another listed one is written twice.
    ASSERT_EQ(Export::export_csv(*m_project, ids({m_parent, m_child}), file, 2), OmErrC_ok);
    std::istringstream in(read(file));
    int lines = 0;
    while (!om_read_csv(in).empty()) {
        ++lines;
    }
    EXPECT_EQ(lines, 5); // with the header
}

TEST_F(ExportTest, Failures)
{
    // An id naming no entry stops the export; the lines so far stay.
    const std::string file = path("partial.csv");
    OmIdList list = ids({m_note});
    list.add(999999, -1, -1);
    list.add(m_parent->get_id(), -1, -1);
    const int r = Export::export_csv(*m_project, list, file, 0);
    EXPECT_TRUE(isomwarn(r));
    EXPECT_EQ(last_raised().text, "Assertion Failed: entry != nullptr");
    const std::string text = read(file);
    EXPECT_EQ(text.rfind(C_Header, 0), 0U);
    EXPECT_NE(text.find("\"Note\""), std::string::npos);
    EXPECT_EQ(text.find("Plan"), std::string::npos);

    // A folder that does not exist.
    const std::string missing = path("no/such/folder/out.csv");
    EXPECT_TRUE(isomwarn(Export::export_csv(*m_project, ids({m_note}), missing, 0)));
    EXPECT_EQ(last_raised().text, "Could not create the file " + missing);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
}

// A write that fails on the way (here the file-size limit, as a full disk
// would) is an error, and the file that was there before stays whole.
TEST_F(ExportTest, AFailedWriteKeepsTheOldFile)
{
    const std::string file = path("kept.csv");
    const std::string old = "old contents\n";
    {
        std::ofstream out(file, std::ios::binary);
        out << old;
    }
    struct rlimit saved {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Shorter than the header line alone.
    small.rlim_cur = 16;
    // Past the limit a write fails instead of ending the process.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int r = Export::export_csv(*m_project, ids({m_parent, m_note}), file, 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(isomwarn(r));
    EXPECT_EQ(last_raised().text, "Could not write the file " + file);
    EXPECT_EQ(read(file), old);
    // No half-written copy is left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"kept.csv"});
}

// Whatever the titles hold, reading the file back gives the column texts.
TEST_F(ExportTest, ReadsBackAsWritten)
{
    std::mt19937 random(7);
    // No lone carriage return: the reader takes it for a line end.
    const std::string alphabet = "ab ,\"\n=;'\x1b<>&\t\xc3\xa9";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    std::vector<RirizEntry*> entries;
    for (int i = 0; i < 200; ++i) {
        std::string title;
        for (int k = length(random); k > 0; --k) {
            title += alphabet[pick(random)];
        }
        entries.push_back(add_entry(*m_project, nullptr, i % 2 == 0 ? 'T' : 'A', title));
        entries.back()->priority_pair().calc = i;
    }
    OmIdList list;
    for (const RirizEntry* e : entries) {
        list.add(e->get_id(), -1, -1);
    }
    const std::string file = path("round.csv");
    ASSERT_EQ(Export::export_csv(*m_project, list, file, 1), OmErrC_ok);
    std::istringstream in(read(file));
    std::vector<std::string> header = om_read_csv(in);
    ASSERT_EQ(header.size(), 9U);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(header[static_cast<std::size_t>(c)], RirizDisplay::get_column_title(c));
    }
    for (const RirizEntry* e : entries) {
        const std::vector<std::string> fields = om_read_csv(in);
        ASSERT_EQ(fields.size(), 9U);
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(fields[static_cast<std::size_t>(c)], RirizDisplay::get_column_value(c, *e));
        }
    }
    EXPECT_TRUE(om_read_csv(in).empty());
}

// The export writes its lines without the column functions; every line is
// the one those functions give, byte for byte, whatever the day format and
// number separators of the locale, over entries of every kind with blank
// and far dates in several zones, long and fractional durations, and
// priorities that show in each of their forms.
TEST_F(ExportTest, LinesAreTheColumnTextsInEveryLocaleForm)
{
    std::mt19937 random(11);
    const auto draw = [&random](int n) { return static_cast<int>(random() % n); };
    static const char types[] = {'O', 'T', 'T', 'A', 'J', 'N'};
    static const int zones[] = {OmDate::C_GMT, 3600, -18000, 19800, OmDate::C_LocalTime};
    static const int years[] = {2027, 2027, 1999, 2100, 987, 12345};
    const auto date = [&]() -> OmDate {
        if (draw(8) == 0) {
            return OmDate::C_Blank;
        }
        return OmDate(years[draw(6)], draw(12), draw(28), draw(24), draw(60), draw(3) * 17,
                      draw(4) == 0 ? draw(1000000) : 0, zones[draw(5)]);
    };
    const auto duration = [&]() {
        return OmDuration(draw(3), draw(86400), draw(3) == 0 ? draw(1000000) : 0);
    };
    std::vector<RirizEntry*> entries;
    for (int i = 0; i < 300; ++i) {
        RirizEntry* parent =
            entries.empty() || draw(3) == 0 ? nullptr : entries[random() % entries.size()];
        RirizEntry* e =
            add_entry(*m_project, parent, types[draw(6)], "Entry \"" + std::to_string(i) + "\", x");
        e->edit_etime().set_calc_date(OmDateSlot(date(), date()));
        e->edit_etime().set_orig_date(OmDateSlot(date(), date()));
        e->edit_due().set_due_calc(date());
        e->edit_due().set_duration_orig(duration());
        e->edit_due().set_completion_orig(draw(4) * 12.345 + draw(2) * 1000);
        e->edit_due().recalculate_duration(true);
        if (draw(2) == 0) {
            e->edit_plan().edit_planned().add(
                OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 12)), -1);
        }
        e->edit_plan().recalculate_isplanned(true);
        e->edit_spent().edit_session().add(
            OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 9) + duration()), -1);
        const double calc = draw(5) == 0 ? 0 : draw(2000) / 3.0 + (draw(10) == 0 ? 5000 : 0);
        e->priority_pair().calc = calc;
        e->edit_priority().set_priority(draw(2) == 0 ? calc + draw(3) * 0.25 : draw(100));
        entries.push_back(e);
    }
    // Durations of a hundred hours and more.
    for (const int days : {4, 5, 420, 50000}) {
        RirizEntry* e = add_entry(*m_project, nullptr, 'T', "Long");
        e->edit_due().set_duration_orig(OmDuration(days, 3599, days == 5 ? 0 : 120));
        e->edit_due().recalculate_duration(true);
        e->edit_spent().edit_session().add(
            OmDateSlot(pdate(2020, 1, 4, 9), pdate(2027, 1, 4, 9) + OmDuration(days, 61, 0)), -1);
        entries.push_back(e);
    }
    // The locale's forms come back however the test ends.
    struct Restore {
        OmLocale* locale = omlocale();
        std::string group = locale->get_groupsep();
        std::string decimal = locale->get_decimal();
        int format = locale->get_format_number();
        ~Restore()
        {
            locale->set_groupsep(group);
            locale->set_decimal(decimal);
            locale->set_day_format(format);
        }
    } restore;
    OmLocale* locale = restore.locale;
    struct Separators {
        const char* group;
        const char* decimal;
    };
    for (const Separators& s :
         {Separators{",", "."}, Separators{".", ","}, Separators{"'", "\""}}) {
        locale->set_groupsep(s.group);
        locale->set_decimal(s.decimal);
        for (int option = 0; option < static_cast<int>(OmLocale::get_options().size()); ++option) {
            locale->set_day_format(option);
            for (const RirizEntry* e : entries) {
                std::string expected;
                for (int c = 0; c < RirizDisplay::C_ColumnCount; ++c) {
                    if (c > 0) {
                        expected += ',';
                    }
                    om_csv_append(expected, RirizDisplay::get_column_value(c, *e));
                }
                expected += '\n';
                std::string line;
                ASSERT_EQ(Export::export_csv(*m_project, *e, line, 0, 1), OmErrC_ok);
                ASSERT_EQ(line, expected) << "format " << option << " decimal " << s.decimal;
            }
        }
    }
}

// The export's own walk gives the lines of the column functions in the
// entry lists' display order, over random trees with ties in every key of
// that order: display order, type, priority, completion, start, due, and
// entries active or not through their own start, a dependency or a child.
TEST_F(ExportTest, TreesComeOutInTheListsDisplayOrder)
{
    std::mt19937 random(23);
    const auto draw = [&random](int n) { return static_cast<int>(random() % n); };
    static const char types[] = {'O', 'O', 'T', 'T', 'A', 'J', 'N'};
    const OmDate now = OmDateUtils::now();
    const auto date = [&]() -> OmDate {
        if (draw(5) == 0) {
            return OmDate::C_Blank;
        }
        return now + OmDuration(static_cast<std::int64_t>(draw(5) - 2) * 86400);
    };
    std::vector<RirizEntry*> entries;
    std::vector<RirizEntry*> roots;
    for (int i = 0; i < 400; ++i) {
        // Parents from the first entries, so that many share a parent.
        RirizEntry* parent = entries.empty() || draw(10) == 0
                                 ? nullptr
                                 : entries[random() % std::min<std::size_t>(entries.size(), 60)];
        RirizEntry* e = add_entry(*m_project, parent, types[draw(7)],
                                  draw(3) == 0 ? "Same" : "Entry " + std::to_string(draw(50)));
        const OmDate start = date();
        e->edit_etime().set_calc_date(OmDateSlot(start, date()));
        e->start_pair().calc = start;
        e->edit_due().set_due_calc(date());
        e->edit_due().set_startafter_calc(date());
        e->edit_due().set_completion_orig(draw(4) == 0 ? 100 : draw(2) * 50);
        e->priority_pair().calc = draw(2) * 100.0;
        e->edit_depend().set_activedepends(draw(6) == 0 ? 1 : 0);
        entries.push_back(e);
        if (parent == nullptr) {
            roots.push_back(e);
        }
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        (*it)->update_derived_type();
        // On leaves only: a parent numbers its children one after another.
        if ((*it)->get_nchildren() == 0 && draw(4) == 0) {
            (*it)->edit_priority().push_display_order(0, draw(2));
        }
    }
    // What the export did before it had a walk of its own: each entry's
    // column texts, then its children sorted as the entry lists sort them.
    const std::function<void(const RirizEntry&, int, int, std::string&)> expected_of =
        [&](const RirizEntry& e, int depth, int levels, std::string& out) {
            for (int c = 0; c < RirizDisplay::C_ColumnCount; ++c) {
                if (c > 0) {
                    out += ',';
                }
                om_csv_append(out, RirizDisplay::get_column_value(c, e));
            }
            out += '\n';
            if (levels > 0 && depth + 1 >= levels) {
                return;
            }
            OmPtrArray<RirizEntry> children(false);
            for (int c = 0; c < e.get_nchildren(); ++c) {
                children.push_back(e.get_child_no(c));
            }
            RirizEntry::sort_entries(children, RirizEntry::E_SortDisplay);
            for (int c = 0; c < children.size(); ++c) {
                expected_of(*children[c], depth + 1, levels, out);
            }
        };
    const std::string file = path("tree.csv");
    for (const int levels : {0, 1, 2, 3}) {
        SCOPED_TRACE(levels);
        std::string expected = C_Header;
        OmIdList list;
        for (const RirizEntry* root : roots) {
            expected_of(*root, 0, levels, expected);
            list.add(root->get_id(), -1, -1);
        }
        ASSERT_EQ(Export::export_csv(*m_project, list, file, levels), OmErrC_ok);
        EXPECT_EQ(read(file), expected);
    }
}
