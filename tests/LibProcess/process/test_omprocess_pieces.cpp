// The runner's raw output kept in pieces: what is read back never depends
// on where the pieces or the reads were cut.
#include "processfixture.h"

#include "LibProcess/process/omprocesspieces.h"

namespace
{

TEST(OmProcessPieces, TextSplitAtEveryOffsetReadsBackWhole)
{
    const std::string text = "Progress: 1\nplain line\nError: x\r\nlast without end";
    for (const std::size_t piece : {1u, 3u, 7u, 64u}) {
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            OmProcessPieces p(piece);
            p.append(std::string_view(text).substr(0, cut));
            p.append(std::string_view(text).substr(cut));
            ASSERT_EQ(p.str(), text) << "piece " << piece << ", cut at " << cut;
            ASSERT_EQ(p.size(), text.size());
            OmProcessPieces whole(piece + 5);
            whole.append(text);
            ASSERT_TRUE(p == whole) << "piece " << piece << ", cut at " << cut;
            // Dropping any number of bytes from the end leaves the rest.
            for (std::size_t drop = 0; drop <= text.size() + 1; ++drop) {
                OmProcessPieces q = p;
                q.drop_back(drop);
                const std::size_t kept = drop > text.size() ? 0 : text.size() - drop;
                ASSERT_EQ(q.str(), text.substr(0, kept)) << "piece " << piece << ", drop " << drop;
                ASSERT_EQ(q.size(), kept);
                q.append("+");
                ASSERT_EQ(q.str(), text.substr(0, kept) + "+");
            }
        }
    }
    OmProcessPieces a(4), b(4);
    a.append("abcdefgh");
    b.append("abcdefgX");
    EXPECT_FALSE(a == b);
    b.drop_back(1);
    EXPECT_FALSE(a == b);
    b.append("h");
    EXPECT_TRUE(a == b);
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.str(), "");
}

class ProcessPiecesTest : public ProcessFixture
{
};

// An output a little longer than one piece, with protocol lines around the
// piece boundary, read in two reads cut at every offset near it.
TEST_F(ProcessPiecesTest, OutputCutAtEveryOffsetAcrossPiecesParsesTheSame)
{
    std::string text(OmProcessPieces::C_Piece - 30, 'a');
    text += "\nCopying: one\nProgress: 42\nError: bad\nplain\nCopying: two";
    const auto run = [&text](std::size_t cut, RecordingProcess& p) {
        p.add_keyword("Copying");
        p.take_output(std::string_view(text).substr(0, cut));
        p.take_output(std::string_view(text).substr(cut));
    };
    RecordingProcess whole;
    run(text.size(), whole);
    ASSERT_EQ(whole.get_nkeyword("Copying"), 2);
    ASSERT_EQ(whole.get_progress(), 42);
    for (std::size_t cut = text.size() - 80; cut <= text.size(); ++cut) {
        RecordingProcess p;
        run(cut, p);
        ASSERT_EQ(p.get_output(), text) << "cut at " << cut;
        ASSERT_EQ(p.get_parsed_output(), whole.get_parsed_output()) << "cut at " << cut;
        ASSERT_EQ(p.get_keyword_result("Copying", 0), "one") << "cut at " << cut;
        ASSERT_EQ(p.get_keyword_result("Copying", 1), "two") << "cut at " << cut;
        ASSERT_EQ(p.get_progress(), 42) << "cut at " << cut;
    }
}

// The answer's mark goes before an unfinished line that spans pieces.
TEST_F(ProcessPiecesTest, AnswerMarkGoesBeforeALongUnfinishedLine)
{
    RecordingProcess p;
    const std::string question = "Prompt: Go?\nOption: A\nDoPrompt:\n";
    const std::string line(2 * OmProcessPieces::C_Piece + 17, 'x');
    p.take_output(question);
    p.qt_timeout();
    ASSERT_EQ(p.m_prompts, 1);
    p.take_output(line.substr(0, 1000));
    p.take_output(line.substr(1000));
    p.prompt_result("A");
    p.take_output("\n");
    EXPECT_EQ(p.get_output(), question + "PromptDone: \n" + line + "\n");
    EXPECT_EQ(p.get_parsed_output(), line + "\n");
}

} // namespace
