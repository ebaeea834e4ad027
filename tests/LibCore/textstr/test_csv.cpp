// CSV fields and records, and the one-line escaping: exact forms and round
// trips of random byte strings.
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/whitespace.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace
{

using Fields = std::vector<std::string>;

// Returns 0 to max_length bytes; NULs may occur, so the result must be handled by its length and
// not as a C string.
std::string random_bytes(std::mt19937& rng, std::size_t max_length)
{
    // Mostly the bytes that matter to the formats, plus any byte at all.
    static const char special[] = {'"', ',', '\n', '\r', '\\', 'n', ' ', '\0'};
    std::uniform_int_distribution<std::size_t> length(0, max_length);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    // The upper bound is inclusive, hence the - 1; the array is a list of characters without a
    // terminator, so sizeof counts just its 8 entries.
    std::uniform_int_distribution<std::size_t> which(0, sizeof special - 1);
    std::string s(length(rng), '\0');
    for (char& c : s) {
        // pick gives 0 one time in four, so about a quarter of the bytes come from special and the
        // rest from all 256 values.
        c = pick(rng) == 0 ? special[which(rng)] : static_cast<char>(byte(rng));
    }
    return s;
}

TEST(Csv, FieldOut)
{
    // Even an empty field gets quotes. Commas and line ends stay as they are inside them, and only
    // a quote is doubled, so a lone quote becomes four.
    EXPECT_EQ(om_csv_out(""), "\"\"");
    EXPECT_EQ(om_csv_out("\""), "\"\"\"\"");
    EXPECT_EQ(om_csv_out("a,b\nc\r"), "\"a,b\nc\r\"");
    EXPECT_EQ(om_csv_out("say \"hi\""), "\"say \"\"hi\"\"\"");
    std::string record = "x,";
    // The separating comma is the caller's job; the call adds the quoted field alone.
    om_csv_append(record, "a\"b");
    EXPECT_EQ(record, "x,\"a\"\"b\"");

    // This one joins with a comma and a blank and quotes nothing, so an entry with a comma cannot
    // be told from two entries afterwards.
    std::string line;
    om_add_csv_entry(line, "one");
    om_add_csv_entry(line, "two, three");
    EXPECT_EQ(line, "one, two, three");
}

TEST(Csv, ReadRecord)
{
    struct {
        const char* input;
        Fields fields;
        const char* note;
    } const cases[] = {
        {"a,\n", {"a", ""}, "a trailing comma gives an empty field"},
        {"a,\"\"\n", {"a", ""}, "an empty quoted last field is kept"},
        {"\"\"\n", {""}, "a lone empty quoted field is one field"},
        {"a,b\r\n", {"a", "b"}, "a CR line end gives no extra field"},
        {"a,\"\"\r\n", {"a", ""}, "CR after an empty quoted last field"},
        {"a, b\n", {"a", " b"}, "no trimming"},
        {"\"x\ny\",z\n", {"x\ny", "z"}, "a quoted line feed continues the record"},
        {"\"x\r\ny\",z\r\n", {"x\ny", "z"}, "a CR LF inside quotes is one line feed"},
        {"\"a\rb\"\n", {"a\nb"}, "a lone CR inside quotes is a line feed"},
        {"\"he said \"\"no\"\"\",2\n", {"he said \"no\"", "2"}, "doubled quotes"},
        {"ab\"cd\"ef\n", {"abcdef"}, "quotes inside a field switch quoting"},
        {"a,,b", {"a", "", "b"}, "no final line feed"},
        {"\"open\n", {"open\n"}, "an unclosed quote ends at the end of input"},
        {"\n", {}, "an empty line"},
        {"", {}, "end of input"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        EXPECT_EQ(om_read_csv(in), c.fields) << c.note;
    }
}

TEST(Csv, EmptyLineAndEndOfInputDifferInStreamState)
{
    std::istringstream in("a\n\nb\n");
    EXPECT_EQ(om_read_csv(in), Fields{"a"});
    EXPECT_EQ(om_read_csv(in), Fields{});
    // An empty line and the end of input both return no fields. A reading loop has to test the
    // stream: it is still good after the empty line and has failed at the end.
    EXPECT_TRUE(in.good());
    EXPECT_EQ(om_read_csv(in), Fields{"b"});
    EXPECT_EQ(om_read_csv(in), Fields{});
    EXPECT_TRUE(in.fail());
}

// What a field reads back as: CR LF and lone CRs become line feeds.
std::string csv_expected(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\r') {
            out += '\n';
            if (i + 1 < field.size() && field[i + 1] == '\n') {
                // Skips the line feed of a CR LF pair, so the pair counts once; CR CR LF gives two
                // line feeds.
                ++i;
            }
        } else {
            out += field[i];
        }
    }
    return out;
}

TEST(Csv, RandomRowsRoundTrip)
{
    // A fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 rng(117);
    std::uniform_int_distribution<int> columns(1, 6);
    std::vector<Fields> rows;
    std::string file;
    for (int r = 0; r < 500; ++r) {
        Fields row;
        const int n = columns(rng);
        for (int c = 0; c < n; ++c) {
            // Now and then a field longer than any buffer the reader keeps.
            row.push_back(random_bytes(rng, r % 100 == 50 && c == 0 ? 200000 : 12));
            // A row of one empty field is written as two quotes and so is not mistaken for an
            // empty line.
            file += (c ? "," : "") + om_csv_out(row.back());
        }
        // CR LF and plain line feeds are mixed within one input.
        file += r % 3 == 0 ? "\r\n" : "\n";
        rows.push_back(row);
    }
    std::istringstream in(file);
    for (const Fields& row : rows) {
        Fields expected;
        for (const std::string& f : row) {
            expected.push_back(csv_expected(f));
        }
        // Stops at the first mismatch, since a misread record would leave the reader out of step
        // for the following rows.
        ASSERT_EQ(om_read_csv(in), expected);
    }
    EXPECT_EQ(om_read_csv(in), Fields{});
    EXPECT_TRUE(in.fail());
}

TEST(StreamEscape, ExactForms)
{
    struct {
        // std::string and not const char*, because one text contains a NUL.
        std::string text;
        std::string escaped;
    } const cases[] = {
        {"a\nb\r\\c", "a\\nb\\\\c"}, {std::string("x\0y", 3), "xy"}, {"", ""}, {"\\n", "\\\\n"},
        {"\n\n", "\\n\\n"},
    };
    // CR and NUL are dropped. A backslash is doubled, which keeps a backslash followed by n apart
    // from a real line feed.
    for (const auto& c : cases) {
        EXPECT_EQ(om_stream_out(c.text), c.escaped);
    }
    EXPECT_EQ(om_stream_in("a\\nb\\\\c"), "a\nb\\c");
    // An unknown escape loses its backslash and keeps the letter.
    EXPECT_EQ(om_stream_in("\\t"), "t");
    EXPECT_EQ(om_stream_in("end\\"), "end\\") << "a lone final backslash stays";
    // Pairs are decoded from the left: two backslashes give one, then backslash n gives a line
    // feed.
    EXPECT_EQ(om_stream_in("\\\\\\n"), "\\\n");
}

TEST(StreamEscape, RandomBytesRoundTripLessCrAndNul)
{
    std::mt19937 rng(20117);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = random_bytes(rng, 40);
        std::string expected;
        for (char c : text) {
            if (c != '\r' && c != '\0') {
                expected += c;
            }
        }
        const std::string escaped = om_stream_out(text);
        // An escaped text must fit on one line of the stream.
        ASSERT_EQ(escaped.find('\n'), std::string::npos);
        ASSERT_EQ(om_stream_in(escaped), expected);
    }
}

} // namespace
