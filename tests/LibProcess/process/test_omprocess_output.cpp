// The child-output protocol, fed to the runner chunk by chunk as polls would
// read it.
#include "processfixture.h"

namespace
{

// Each chunk is one take_output call, with the keywords registered beforehand; the remaining
// fields are the state expected after the last chunk.
struct OutputCase {
    std::vector<std::string> chunks;
    std::vector<std::string> keywords;
    std::string parsed;
    double progress;
    std::string prompt;
    std::vector<std::string> options;
    std::vector<std::string> keywordValues; // of the first keyword
    const char* note;
};

class ProcessOutputTest : public ProcessFixture
{
};

// A keyword counts only at the very start of a line, in its exact case and directly followed by a
// colon; other lines are text. A progress value applies even before its line ends and keeps the
// leading digits, so 12.7 gives 12 and abc gives 0. An unfinished Err is shown as text until the
// next read makes it Error: x, when it leaves the text again.
TEST_F(ProcessOutputTest, ProtocolTable)
{
    const OutputCase cases[] = {
        {{"Progress: 40\n"}, {}, "", 40, "", {}, {}, "progress line is not shown"},
        {{"progress: 40\n"}, {}, "progress: 40\n", 0, "", {}, {}, "lower case is text"},
        {{" Progress: 40\n"}, {}, " Progress: 40\n", 0, "", {}, {}, "leading blank is text"},
        {{"ProgressBar: 5\n"}, {}, "ProgressBar: 5\n", 0, "", {}, {}, "colon must follow"},
        {{"Progress: 30"}, {}, "", 30, "", {}, {}, "progress without a line feed"},
        {{"Progress: 30", "\n"}, {}, "", 30, "", {}, {}, "the later line feed changes nothing"},
        {{"Progress:  12.7 \r\n"}, {}, "", 12, "", {}, {}, "leading digits only"},
        {{"Progress: -5x\n"}, {}, "", -5, "", {}, {}, "sign"},
        {{"Progress: abc\n"}, {}, "", 0, "", {}, {}, "no digits give 0"},
        {{"Error: disk full\nError:giving up \t\r\n"},
         {},
         "",
         0,
         "",
         {},
         {},
         "errors joined by line feeds, trimmed"},
        {{"Err", "or: x\n"}, {}, "", 0, "", {}, {}, "keyword split across reads"},
        {{"Err"}, {}, "Err", 0, "", {}, {}, "an unfinished line shows as text for now"},
        {{"Prompt: Continue?\nOption: Yes\nOption: No\n"},
         {},
         "",
         0,
         "Continue?",
         {"Yes", "No"},
         {},
         "question and choices"},
        {{"Prompt: q\nOption: a\nPromptDone:\n"}, {}, "", 0, "", {}, {}, "PromptDone clears"},
        {{"Copying: a.txt\nCopying:b.txt\nCopy: c\n"},
         {"Copying"},
         "Copy: c\n",
         0,
         "",
         {},
         {"a.txt", "b.txt"},
         "custom keyword collected, not shown"},
        {{"Copying:\t a\tb\r c \t\r\n", "Copying:\n", "Copying: \t\r\n",
          "Copying: \t0123456789abcde \n", "Copying:0123456789abcdef\n",
          "Copying: a very long value that does not fit a short string\r\n"},
         {"Copying"},
         "",
         0,
         "",
         {},
         {"a\tb c", "", "", "0123456789abcde", "0123456789abcdef",
          "a very long value that does not fit a short string"},
         "values lose line ends anywhere and blanks around them, short or long"},
        {{"Copying: a\n"}, {}, "Copying: a\n", 0, "", {}, {}, "unregistered keyword is text"},
        {{"hello\n", "wor", "ld"}, {}, "hello\nworld", 0, "", {}, {}, "plain text kept"},
        {{"<b>x</b>\n"}, {}, "<b>x</b>\n", 0, "", {}, {}, "markup is just text"},
    };
    for (const OutputCase& c : cases) {
        RecordingProcess p;
        for (const std::string& k : c.keywords) {
            // Registered before any output is taken, as a line with an unknown keyword is plain
            // text.
            p.add_keyword(k);
        }
        std::string all;
        for (const std::string& chunk : c.chunks) {
            p.take_output(chunk);
            all += chunk;
        }
        // The raw output is the plain joining of the chunks, protocol lines included, however they
        // were parsed.
        EXPECT_EQ(p.get_output(), all) << c.note;
        EXPECT_EQ(p.get_parsed_output(), c.parsed) << c.note;
        EXPECT_EQ(p.get_progress(), c.progress) << c.note;
        p.qt_finished(0, 0); // not running: ignored
        EXPECT_EQ(p.get_status(), OmProcess::E_NotStarted) << c.note;
        EXPECT_EQ(p.get_prompt(), c.prompt) << c.note;
        // The count is settled before the options are compared one by one; a mismatch ends the
        // whole test, later rows included.
        ASSERT_EQ(p.get_nprompt_options(), static_cast<int>(c.options.size())) << c.note;
        for (std::size_t i = 0; i < c.options.size(); ++i) {
            EXPECT_EQ(p.get_prompt_option(static_cast<int>(i)), c.options[i]) << c.note;
        }
        if (!c.keywords.empty()) {
            ASSERT_EQ(p.get_nkeyword(c.keywords[0]), static_cast<int>(c.keywordValues.size()))
                << c.note;
            for (std::size_t i = 0; i < c.keywordValues.size(); ++i) {
                EXPECT_EQ(p.get_keyword_result(c.keywords[0], static_cast<int>(i)),
                          c.keywordValues[i])
                    << c.note;
            }
        }
    }
}

// The table shows that error lines stay out of the text; their content is read here, after a real
// run that ends in failure.
TEST_F(ProcessOutputTest, ErrorLinesBecomeTheErrorText)
{
    RecordingProcess p;
    // The doubled backslashes leave \n, \t and \r for the shell's printf to turn into control
    // characters.
    ASSERT_EQ(
        p.run("/bin/sh", {"-c", "printf 'Error: disk full\\nError:giving up \\t\\r\\n'; exit 1"}),
        OmErrC_ok);
    EXPECT_EQ(p.get_status(), OmProcess::E_Failed);
    EXPECT_EQ(p.get_error_text(), "disk full\ngiving up") << "joined by line feeds, trimmed";
    EXPECT_EQ(p.get_return_code(), 1);
}

TEST_F(ProcessOutputTest, QuestionIsAskedOnceAndLaterQuestionLinesAreText)
{
    RecordingProcess p;
    // take_output only stores the question; qt_timeout, called here in place of the runner's
    // timer, is what asks it, and not before the DoPrompt line is complete.
    p.take_output("Prompt: Go?\nOption: A\nOption: B\nDoPrompt:");
    p.qt_timeout();
    EXPECT_EQ(p.m_prompts, 0) << "the DoPrompt line has not ended yet";
    p.take_output("\n");
    p.qt_timeout();
    ASSERT_EQ(p.m_prompts, 1);
    EXPECT_EQ(p.m_askedPrompt, "Go?");
    EXPECT_EQ(p.m_askedOptions, (std::vector<std::string>{"A", "B"}));
    // While the question waits for its answer, further question lines are treated as text, so the
    // two options on show cannot change under the user.
    p.take_output("DoPrompt:\nOption: C\nPrompt: again\n");
    p.qt_timeout();
    EXPECT_EQ(p.m_prompts, 1);
    EXPECT_EQ(p.get_parsed_output(), "DoPrompt:\nOption: C\nPrompt: again\n");
    EXPECT_EQ(p.get_nprompt_options(), 2);

    // The answer empties the question and its options and leaves a PromptDone mark in the raw
    // output, after which question lines are read as protocol again.
    p.prompt_result("A");
    EXPECT_EQ(p.get_prompt(), "");
    EXPECT_EQ(p.get_nprompt_options(), 0);
    EXPECT_NE(p.get_output().find("PromptDone: \n"), std::string::npos);
    // A new question after the answer starts from an empty state.
    p.take_output("Prompt: Next?\nOption: X\nDoPrompt:\n");
    p.qt_timeout();
    EXPECT_EQ(p.m_prompts, 2);
    EXPECT_EQ(p.m_askedPrompt, "Next?");
    EXPECT_EQ(p.m_askedOptions, (std::vector<std::string>{"X"}));
}

TEST_F(ProcessOutputTest, AnswerWhileALineIsUnfinishedKeepsThatLine)
{
    RecordingProcess p;
    p.take_output("Prompt: Go?\nOption: A\nDoPrompt:\nProgress: 5");
    p.qt_timeout();
    ASSERT_EQ(p.m_prompts, 1);
    // The mark has to go in before the unfinished line. Appended at the end, it would cut
    // Progress: 5 off from the 0 that follows, and the progress would stay 5 instead of becoming
    // 50.
    p.prompt_result("A");
    EXPECT_EQ(p.get_progress(), 5);
    p.take_output("0\n");
    EXPECT_EQ(p.get_progress(), 50);
    EXPECT_EQ(p.get_output(), "Prompt: Go?\nOption: A\nDoPrompt:\nPromptDone: \nProgress: 50\n");
}

TEST_F(ProcessOutputTest, KeywordLookupsOutOfRange)
{
    RecordingProcess p;
    p.add_keyword("K");
    p.take_output("K: v\n");
    EXPECT_EQ(p.get_nkeyword("K"), 1);
    EXPECT_EQ(p.get_nkeyword("other"), 0);
    // A lookup outside the range gives an empty string, which is also what an empty value gives,
    // so get_nkeyword is the way to tell them apart.
    EXPECT_EQ(p.get_keyword_result("K", 1), "");
    EXPECT_EQ(p.get_keyword_result("K", -1), "");
    EXPECT_EQ(p.get_keyword_result("other", 0), "");
    EXPECT_EQ(p.get_prompt_option(0), "");
}

TEST(OmProcessBlocking, TypeAndTextTables)
{
    // Names match in any case, and an empty name means blocking. USER-BLOCKING maps to plain
    // blocking too, so it does not survive a round trip through get_blocking_string.
    const std::pair<const char*, OmProcess::E_BlockingType> types[] = {
        {"detached", OmProcess::E_Detached},        {"DETACHED", OmProcess::E_Detached},
        {"Non-Blocking", OmProcess::E_NonBlocking}, {"BLOCKING", OmProcess::E_Blocking},
        {"USER-BLOCKING", OmProcess::E_Blocking},   {"", OmProcess::E_Blocking},
    };
    for (const auto& t : types) {
        EXPECT_EQ(OmProcess::get_blocking_type(t.first), t.second) << t.first;
    }
    EXPECT_EQ(OmProcess::get_blocking_string(OmProcess::E_Detached), "DETACHED");
    EXPECT_EQ(OmProcess::get_blocking_string(OmProcess::E_NonBlocking), "NON-BLOCKING");
    EXPECT_EQ(OmProcess::get_blocking_string(OmProcess::E_Blocking), "BLOCKING");
    // A value outside the enumeration falls back to blocking.
    EXPECT_EQ(OmProcess::get_blocking_string(static_cast<OmProcess::E_BlockingType>(7)),
              "BLOCKING");
}

} // namespace
