// E-mail: the mail agent (a fake "sendmail" first on the search path records
// its arguments and the message), the mailto link (caught by a recording
// opener), refused header values, address splitting and message parsing.
#include "LibComms/email/omemail.h"
#include "LibComms/email/omemailhooks.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace
{

// A missing file reads as an empty string, which the tests use to show that the agent never ran.
std::string read_file(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps the tests off the real mail system: the agent is looked up on a changed PATH, and links go
// to m_urls instead of a mail program. PATH, the hooks, the agent's time limit and the error
// settings outlive a test, so TearDown puts them back.
class EmailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(nullptr, 5);
        // Errors come back as return codes that the tests can inspect; TearDown returns to
        // throwing.
        e->set_action(OmErrAct_Return, 3);
        ASSERT_TRUE(m_dir.isValid());
        m_path = qgetenv("PATH");
        // The folder goes first so that its sendmail is found before an installed one. The old
        // path stays behind it because the fake script itself calls cat.
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_path);
        // m_openResult lets a test play a desktop on which nothing opened the link.
        om_email_hooks().open_url = [this](const QUrl& url) {
            m_urls.push_back(url);
            return m_openResult;
        };
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        // The opener captured this fixture, so it must be gone before the fixture is destroyed.
        om_reset_email_hooks();
        OmEmail::set_agent_timeout(OmEmail::C_AgentTimeoutMs);
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(&std::cerr, 5);
        e->set_stream(nullptr, 0);
        e->set_action(OmErrAct_Throw, 3);
    }

    // A fake agent that writes each argument on its own line to args.txt and
    // its standard input to message.txt, then exits with the code.
    void fake_agent(const std::string& extra = "", int code = 0)
    {
        // The extra lines run after the message has been recorded and before the exit, so a delay
        // can be added without losing the record.
        const QString path = m_dir.path() + "/sendmail";
        std::ofstream(path.toStdString())
            << "#!/bin/sh\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << m_dir.path().toStdString()
            << "/args.txt'\n"
            << "cat > '" << m_dir.path().toStdString() << "/message.txt'\n"
            << extra << "exit " << code << "\n";
        // The execute permission lets the script be started as a program; a newly written file
        // does not have it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    std::string recorded(const char* name) { return read_file(m_dir.path() + "/" + name); }

    QTemporaryDir m_dir;
    QByteArray m_path;
    std::vector<QUrl> m_urls;
    bool m_openResult = true;
};

// Arguments carry bare addresses, while the To header keeps the display name. The body has a line
// with a single dot, which -i tells sendmail not to take for the end of the message, and "--"
// keeps an address from being read as an option.
TEST_F(EmailTest, AgentGetsArgumentsAndTheExactMessage)
{
    fake_agent();
    ASSERT_EQ(OmEmail::send("Report", "Ann Lee <ann@example.org>, bob@example.org",
                            "Line one\n.\nLine three\n", "me@example.org", false),
              OmErrC_ok);
    EXPECT_EQ(recorded("args.txt"),
              "-i\n-f\nme@example.org\n--\nann@example.org\nbob@example.org\n");
    const std::string expected = "From: me@example.org\n"
                                 "To: Ann Lee <ann@example.org>, bob@example.org\n"
                                 "Subject: Report\n"
                                 "Mime-Version: 1.0\n"
                                 "Content-type: text/plain; charset=\"utf-8\"\n"
                                 "Content-Transfer-Encoding: 8bit\n"
                                 "\n"
                                 "Line one\n.\nLine three\n";
    EXPECT_EQ(recorded("message.txt"), expected);
    // The copy kept of the last mail is the very text the agent received.
    EXPECT_EQ(OmEmail::get_last_email(), expected);
}

TEST_F(EmailTest, HtmlBodyAndNonAsciiSubject)
{
    fake_agent();
    const std::string subject = "Prüfbericht für das Büro, Woche 12 – alles erledigt ✓";
    // The html tag makes the message text/html even though plain words come before it.
    ASSERT_EQ(OmEmail::send_agent(subject, "a@b.c", "Hi <html><body>x</body></html>", "me@b.c"),
              OmErrC_ok);
    const std::string message = recorded("message.txt");
    EXPECT_NE(message.find("\nContent-type: text/html; charset=\"utf-8\"\n"), std::string::npos);
    EXPECT_NE(message.find("\n\nHi <html>"), std::string::npos);
    // The subject travels as encoded words that decode back to the text.
    const std::size_t s = message.find("Subject: ") + 9;
    // The value runs from behind "Subject: ", nine characters, up to the next header, so it
    // includes any folded lines.
    const std::string header = message.substr(s, message.find("\nMime-Version") - s);
    std::string decoded;
    std::istringstream words(header);
    // Reading by white space joins folded lines and yields one encoded word at a time.
    for (std::string w; words >> w;) {
        ASSERT_EQ(w.rfind("=?UTF-8?B?", 0), 0u) << w;
        // The mail standard allows an encoded word at most 75 characters.
        ASSERT_LE(w.size(), 75u);
        // Ten characters of prefix and the closing "?=" are cut off, 12 in all: a word of 32
        // characters leaves 20 of base64. The bytes are joined before comparing, so a character
        // divided between two words would still come out whole.
        decoded += QByteArray::fromBase64(QByteArray::fromStdString(w.substr(10, w.size() - 12)))
                       .toStdString();
    }
    EXPECT_EQ(decoded, subject);
}

// Each set of values goes both ways, through the agent and through the desktop link. A line break
// in the subject or the recipient is refused by both; one in the sender matters only to the agent.
TEST_F(EmailTest, HeaderValuesWithLineBreaksAreRefused)
{
    fake_agent();
    const struct {
        std::string subject, to, from;
        bool desktopRefuses; // the desktop link has no sender
    } cases[] = {
        {"Hi\nBcc: x@evil.example", "a@b.c", "me@b.c", true},
        {"Hi", "a@b.c\r\nBcc: x@evil.example", "me@b.c", true},
        {"Hi", "a@b.c", "me@b.c\nBcc: x@evil.example", false},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isomwarn(OmEmail::send(c.subject, c.to, "body", c.from, false)));
        // Cleared after each attempt so that one refusal is not still pending when the next is
        // judged.
        get_omerror()->clear_all();
        const int desktop = OmEmail::send(c.subject, c.to, "body", c.from, true);
        EXPECT_EQ(isomwarn(desktop), c.desktopRefuses);
        get_omerror()->clear_all();
    }
    EXPECT_EQ(recorded("args.txt"), "") << "the agent never ran";
    // The one link is that of the third case, whose bad sender never enters it.
    EXPECT_EQ(m_urls.size(), 1u);
    EXPECT_EQ(OmEmail::get_last_email().find("evil"), std::string::npos);
}

// The order of the steps counts: the test for a missing agent has to come before the first
// fake_agent call, which puts a sendmail into the folder.
TEST_F(EmailTest, AgentFailures)
{
    // No recipient.
    EXPECT_TRUE(isomwarn(OmEmail::send_agent("s", " , ", "b", "me@b.c")));
    // The recipient " , " holds a separator but no address, and counts as none.
    get_omerror()->clear_all();
    // No agent on the path.
    qputenv("PATH", QFile::encodeName(m_dir.path()));
    EXPECT_TRUE(isomwarn(OmEmail::send_agent("s", "a@b.c", "b", "me@b.c")));
    EXPECT_EQ(get_omerror()->get_code(), OmErrC_InvalidValue);
    get_omerror()->clear_all();
    // The whole path is needed again, as the fake script calls cat and sleep.
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_path);
    // The agent refuses the mail.
    fake_agent("", 75);
    // A mail the agent turned down must not replace the last one sent, so the earlier text is kept
    // for comparison.
    const std::string before = OmEmail::get_last_email();
    EXPECT_TRUE(isomwarn(OmEmail::send_agent("refused", "a@b.c", "b", "me@b.c")));
    EXPECT_EQ(OmEmail::get_last_email(), before);
    get_omerror()->clear_all();
    // The agent does not finish in time.
    fake_agent("sleep 5\n");
    // 300 ms against a sleep of five seconds: the limit runs out long before the agent ends.
    // TearDown restores the normal limit.
    OmEmail::set_agent_timeout(300);
    EXPECT_TRUE(isomwarn(OmEmail::send_agent("slow", "a@b.c", "b", "me@b.c")));
}

// The values hold the characters that have a meaning in a link. Encoded, the "&cc=" in the body
// stays text (%26cc%3D) and does not become a field of its own, and the line break travels as %0A.
TEST_F(EmailTest, MailtoLinkEncodesEachValue)
{
    ASSERT_EQ(OmEmail::send("Q&A #1 ?", "ann+x@example.org", "a&cc=evil@x.org\n#2 100%", "", true),
              OmErrC_ok);
    ASSERT_EQ(m_urls.size(), 1u);
    EXPECT_EQ(m_urls[0].toEncoded().toStdString(),
              "mailto:ann+x@example.org?Subject=Q%26A%20%231%20%3F"
              "&body=a%26cc%3Devil%40x.org%0A%232%20100%25");
    EXPECT_EQ(m_urls[0].scheme(), "mailto");
    // A "#" left as it was would have begun a fragment and cut off the rest of the link.
    EXPECT_FALSE(m_urls[0].hasFragment());

    m_openResult = false;
    EXPECT_TRUE(isomwarn(OmEmail::send_desktop("s", "a@b.c", "b")))
        << "a link nobody opened is not reported as sent";
}

// The name before the bracket is divided at its last space, and quotation marks are dropped. For
// "Ann Lee  <x@y>" one space belongs to the bracket; the other is then the last one, which leaves
// "Ann Lee" and an empty last name. "A  B" gives "A " and "B" in the same way.
TEST(OmEmailAddress, SplitAddressTable)
{
    const struct {
        const char* full;
        const char* first;
        const char* last;
        const char* address;
    } cases[] = {
        {"\"Mary Ann Smith\" <mary@example.org>", "Mary Ann", "Smith", "mary@example.org"},
        {"Smith <s@example.org>", "", "Smith", "s@example.org"},
        {"<only@example.org>", "", "", "only@example.org"},
        {"plain@example.org", "", "", "plain@example.org"},
        {"\"quoted\"@example.org", "", "", "quoted@example.org"},
        {"A  B <x@y>", "A ", "B", "x@y"},
        {"Ann Lee  <x@y>", "Ann Lee", "", "x@y"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        // Starting from "old" shows that each result is overwritten, also when the outcome is
        // empty.
        std::string first = "old";
        std::string last = "old";
        std::string address = "old";
        EXPECT_EQ(OmEmail::split_address(c.full, first, last, address), OmErrC_ok);
        EXPECT_EQ(first, c.first) << c.full;
        EXPECT_EQ(last, c.last) << c.full;
        EXPECT_EQ(address, c.address) << c.full;
    }
}

TEST(OmEmailParse, ParseTable)
{
    // The boundary stands on a folded header line, and both the preamble and the HTML part must be
    // left out of the body.
    const std::string multipart = "From: a@b.c\n"
                                  "To: d@e.f\n"
                                  "Subject: Parts\n"
                                  "Content-Type: multipart/alternative;\n"
                                  " boundary=\"XYZ\"\n"
                                  "Content-Length: 100\n"
                                  "preamble\n"
                                  "--XYZ\n"
                                  "Content-Type: text/plain\n"
                                  "\n"
                                  "plain one\n"
                                  "plain two\n"
                                  "--XYZ\n"
                                  "Content-Type: text/html\n"
                                  "\n"
                                  "<p>html</p>\n"
                                  "--XYZ--\n";
    // The body begins right after the Content-Length line, with no blank line needed; later blank
    // lines belong to it. Without that header no body is taken, so "body" in the third case is
    // dropped.
    const struct {
        std::string text;
        const char* to;
        const char* from;
        const char* subject;
        const char* body;
        const char* note;
    } cases[] = {
        {"To: x@y\nFrom: me@y\nSubject: Hi\nContent-Length: 5\nline 1\n\nline 3\n", "x@y", "me@y",
         "Hi", "start\nline 1\n\nline 3\n", "simple message, body appended"},
        {"To: x@y\rSubject: CR only\rContent-Length: 1\rbody\r", "x@y", "", "CR only",
         "start\nbody\n", "carriage-return line ends"},
        {"To: x@y\nSubject: no length\nbody\n", "x@y", "", "no length", "start\n",
         "no Content-Length: the body stays"},
        {multipart, "d@e.f", "a@b.c", "Parts", "start\nplain one\nplain two\n",
         "multipart takes the plain part"},
        {"", "", "", "", "start\n", "empty text changes nothing"},
    };
    for (const auto& c : cases) {
        std::string to;
        std::string from;
        std::string subject;
        // Filled beforehand to show that parsing appends to the body. The other strings start
        // empty and stay so when their header is absent.
        std::string body = "start\n";
        OmDate date = OmDateUtils::blank_date();
        EXPECT_EQ(OmEmail::parse(c.text, to, from, subject, date, body), OmErrC_ok);
        EXPECT_EQ(to, c.to) << c.note;
        EXPECT_EQ(from, c.from) << c.note;
        EXPECT_EQ(subject, c.subject) << c.note;
        EXPECT_EQ(body, c.body) << c.note;
    }
}

// The date starts blank, so a valid one afterwards can only come from the header.
TEST(OmEmailParse, DateHeader)
{
    std::string to, from, subject, body;
    OmDate date = OmDateUtils::blank_date();
    ASSERT_EQ(OmEmail::parse("Date: 2026-12-14 10:30\nX: y\n", to, from, subject, date, body),
              OmErrC_ok);
    EXPECT_TRUE(date.is_ok());
}

// Lines are joined with nothing between them, and both kinds of line end vanish: "To: a" and
// "Subject: b" meet as "To: aSubject: b".
TEST(OmEmailFile, ReadJoinsLines)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/mail.txt";
    std::ofstream(path) << "To: a\r\nSubject: b\nbody";
    std::string text = "old";
    EXPECT_EQ(OmEmail::read_email_file(path, text), OmErrC_ok);
    EXPECT_EQ(text, "To: aSubject: bbody");

    get_omerror()->set_stream(nullptr, 5);
    EXPECT_TRUE(isomwarn(OmEmail::read_email_file(path + ".missing", text)));
    // A failed read empties the text, so the content of the earlier file does not linger.
    EXPECT_EQ(text, "");
    EXPECT_EQ(get_omerror()->get_code(), OmErrC_FileRead);
    get_omerror()->clear_all();
    // This test has no fixture to tidy up after it, so it restores the error streams itself.
    get_omerror()->set_stream(&std::cerr, 5);
    get_omerror()->set_stream(nullptr, 0);
}

} // namespace
