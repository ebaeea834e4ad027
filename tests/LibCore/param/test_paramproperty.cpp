// Generated sequences of settings stores, restarts and write failures
// checked against a plain reference, and generated command lines.
#include "paramfixture.h"
#include "paramprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

using paramtest::Program;
using paramtest::read_text;
using paramtest::write_text;

// Asks about the path itself without following links, so a dangling link also counts as present.
// Every failure of the call reads as absent.
bool exists(const std::string& path)
{
    struct stat st {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

// Bytes a user, a file name or a damaged file may bring.
const std::vector<std::string> C_Pieces = {"a",
                                           "Z",
                                           "q",
                                           "0",
                                           "7",
                                           "=",
                                           ";",
                                           "\\",
                                           " ",
                                           "\t",
                                           "#",
                                           "%s",
                                           "%n",
                                           "\xC3\xA9",
                                           "\x80",
                                           "\xFF",
                                           std::string(1, '\0'),
                                           "\"",
                                           "'",
                                           ".",
                                           "/",
                                           "\x01",
                                           "\x7F",
                                           "\f"};

// Draws the number of pieces first, then that many pieces. The limit counts pieces, not bytes: two
// pieces can give "%s" plus a two-byte character, which is four bytes. No piece holds a line feed
// or carriage return, so the text stays on one line, and it may be empty.
std::string random_text(std::mt19937& rng, int max_pieces)
{
    std::uniform_int_distribution<int> count(0, max_pieces);
    std::uniform_int_distribution<std::size_t> pick(0, C_Pieces.size() - 1);
    std::string text;
    for (int n = count(rng); n > 0; --n) {
        text += C_Pieces[pick(rng)];
    }
    return text;
}

// A reference store: tags in first-store order, values as held.
using Store = std::vector<std::pair<std::string, std::string>>;

// Overwrites in place, so a tag keeps the position of its first store: storing A, B and then A
// again leaves the order A, B. file_form() depends on that order.
void store(Store& s, const std::string& tag, const std::string& value)
{
    for (auto& entry : s) {
        if (entry.first == tag) {
            entry.second = value;
            return;
        }
    }
    s.emplace_back(tag, value);
}

// A null result means never stored, which differs from a stored empty value. The pointer goes into
// the vector and may dangle after the next store() that adds a tag.
const std::string* find(const Store& s, const std::string& tag)
{
    for (const auto& entry : s) {
        if (entry.first == tag) {
            return &entry.second;
        }
    }
    return nullptr;
}

// One line per entry in store order: Width with value 10 becomes "System=Width=10". An empty tag
// gives "System==value".
std::string file_form(const Store& s)
{
    std::string text;
    for (const auto& entry : s) {
        text += "System=" + entry.first + "=" + entry.second + "\n";
    }
    return text;
}

// What a restart makes of a stored value: tabs read as blanks, blanks at the
// end of the line are lost.
std::string after_restart(std::string value)
{
    // Tabs must turn into blanks before the trimming, so a tab at the end is lost too: "a", tab,
    // blank becomes "a". Other control bytes, such as a form feed, stay.
    for (char& c : value) {
        if (c == '\t') {
            c = ' ';
        }
    }
    while (!value.empty() && value.back() == ' ') {
        value.pop_back();
    }
    return value;
}

// Makes every write of a file larger than a few bytes fail, as a full disk
// does, while it lives.
class FullDisk
{
public:
    // Exceeding the file size limit raises SIGXFSZ, which kills the process by default. With the
    // signal ignored, the write call fails with an error instead, which the code under test can
    // handle.
    FullDisk()
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
        // process could not raise it again in the destructor.
        rlimit small = m_old;
        small.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit is lifted before the signal handler comes back. In the opposite order, a write in
    // between could end the process. Both settings are process-wide, so an instance should live
    // just around the call under test.
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class ParamPropertyTest : public ParamFixture
{
protected:
    // Only names the configuration file and does not create it, so a test that needs existing
    // content writes it first.
    void SetUp() override
    {
        ParamFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_config = m_dir.path().toStdString() + "/PropProg.cfg";
    }

    QTemporaryDir m_dir;
    std::string m_config;
};

// Stores, reads, restarts and failed writes against the reference: the
// file always holds the comments and unknown lines it began with, in order,
// followed by the settings as last written whole.
TEST_F(ParamPropertyTest, SettingsFollowAReferenceAcrossRestartsAndFailures)
{
    // Lines that define no parameter, each odd in its own way: blanks at the end, an empty line,
    // an indented comment, no equals sign, a name that starts with a non-ASCII byte or a digit.
    const std::string kept = "# my settings \t\n"
                             "\n"
                             "Unknown=keep me\n"
                             "  ; odd comment\n"
                             "not an entry\n"
                             "\xC3\xA9t\xC3\xA9=x\n"
                             "9=nine\n";
    // A small set, so the same tag is often stored again. It includes a blank inside a tag,
    // separator characters and the empty tag.
    const std::vector<std::string> tags = {"LastFile", "Guide.main", "Width", "Editor",
                                           "a b",      "x;y\\z",     ""};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Deleting the file first keeps the permission bits left by the previous seed from
        // satisfying the mode check at the end of this one.
        QFile::remove(QString::fromStdString(m_config));
        write_text(m_config, kept);

        // memory is what the running program must answer and disk is what the file must hold. They
        // drift apart when a write fails, and also on a restart, which trims values without
        // rewriting the file.
        Store memory;
        Store disk;
        bool dirty = false;
        auto program = std::make_unique<Program>(m_config, std::vector<std::string>{});
        ASSERT_EQ(program->parse(), OmErrC_ok);

        std::uniform_int_distribution<int> op(0, 99);
        std::uniform_int_distribution<std::size_t> pick(0, tags.size() - 1);
        for (int step = 0; step < 45; ++step) {
            // Out of 100 values, 0 to 7 restart the program, 8 to 19 block the temporary file, 20
            // to 27 simulate a full disk, and the remaining 72 store normally.
            const int what = op(rng);
            if (what < 8) {
                // Restart: the settings come back from the file.
                program.reset();
                // Changes that never reached the file are gone with the old program, so the
                // expectation is rebuilt from disk alone. Tags need no trimming, since an equals
                // sign follows them on the line.
                memory.clear();
                for (const auto& entry : disk) {
                    store(memory, entry.first, after_restart(entry.second));
                }
                dirty = false;
                program = std::make_unique<Program>(m_config, std::vector<std::string>{});
                ASSERT_EQ(program->parse(), OmErrC_ok);
            } else {
                // About 70 in 100 tags come from the fixed list. The others are random and may
                // hold an equals sign, which leads to the refusal branch below.
                std::string tag = (op(rng) < 70) ? tags[pick(rng)] : random_text(rng, 4);
                // A tab in a tag reads back as a blank and could meet another tag.
                tag.erase(std::remove(tag.begin(), tag.end(), '\t'), tag.end());
                const std::string value = random_text(rng, 12);
                const int fault = (what < 20) ? 1 : (what < 28) ? 2 : 0;
                int v = OmErrC_ok;
                if (fault == 1) {
                    // A folder at the temporary file's path keeps that file from being opened for
                    // writing. The inner folder makes it non-empty, so a plain remove cannot clear
                    // it away either. It must be gone again before the check that no temporary
                    // file is left.
                    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_config + ".tmp/x")));
                    v = program->param().set_system_value(tag, value);
                    ASSERT_TRUE(
                        QDir(QString::fromStdString(m_config + ".tmp")).removeRecursively());
                } else if (fault == 2) {
                    FullDisk full;
                    v = program->param().set_system_value(tag, value);
                } else {
                    v = program->param().set_system_value(tag, value);
                }
                // A store whose write failed may leave an error record behind. The return code is
                // already held in v, so the record can be emptied before the next step.
                get_omerror()->clear_all();
                // The reference is not touched for a refused tag, so the checks below also prove
                // that file and settings stayed as they were.
                if (tag.find('=') != std::string::npos) {
                    EXPECT_TRUE(isomwarn(v)) << "a tag holding = is refused";
                } else {
                    // Holds for the failed writes too: success means that the value is held for
                    // this run, not that it reached the file.
                    ASSERT_EQ(v, OmErrC_ok) << "tag [" << tag << "] value [" << value << "]";
                    const std::string* old = find(memory, tag);
                    // Only a real change calls for a write. If the file holds "x " and a restart
                    // made it "x", storing "x" again must leave the blank in the file.
                    if (old == nullptr || *old != value) {
                        dirty = true;
                    }
                    store(memory, tag, value);
                    // A write puts out all settings, so the first one that succeeds also brings
                    // earlier failed changes to the file, even if the value stored now is
                    // unchanged. The flag may stay set afterwards, because copying equal stores
                    // again has no effect.
                    if (dirty && fault == 0) {
                        disk = memory;
                    }
                }
            }
            // Compared after every step, failed writes included, so a half-written or truncated
            // file shows at the step that caused it.
            ASSERT_EQ(read_text(m_config), kept + file_form(disk)) << "step " << step;
            ASSERT_FALSE(exists(m_config + ".tmp")) << "step " << step;
            // All held settings are read back, not just the latest, so a store that disturbs
            // another tag is noticed. The separate set query matters for empty values, which read
            // the same as missing ones.
            for (const auto& entry : memory) {
                ASSERT_EQ(program->param().get_system_value(entry.first), entry.second)
                    << "tag [" << entry.first << "] step " << step;
                ASSERT_TRUE(program->param().is_system_value_set(entry.first));
            }
            // No generated tag can equal this one, since neither the pieces nor the fixed tags can
            // form it.
            ASSERT_EQ(program->param().get_system_value("Never stored"), "");
        }
        struct stat st {
        };
        ASSERT_EQ(::stat(m_config.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Generated command lines never crash: they parse, or they fail with a user
// warning whose message is written after "Error: " and followed by the usage.
TEST_F(ParamPropertyTest, GeneratedCommandLinesParseOrFailWithMessageAndUsage)
{
    const std::vector<std::string> words = {"--help",    "-h",         "--man",     "-v",
                                            "--version", "--tag",      "--release", "--System",
                                            "a=b",       "=",          "=x",        "x=",
                                            "--",        "-",          "-5",        "--user",
                                            "--Editor",  "-x",         "--x",       "-user",
                                            "--u",       "file.db",    "",          "-extra-args",
                                            "---",       "--System=a", "-\xC3\xA9", "%s%n",
                                            "-h-",       "--file",     "--DB",      "--SystemGroup",
                                            "System",    "\\",         ";"};
    // A fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> coin(0, 9);
    int failures = 0;
    int successes = 0;
    for (int run = 0; run < 400; ++run) {
        std::vector<std::string> args;
        for (int n = length(rng); n > 0; --n) {
            // About one argument in ten is random bytes. The others come from the list, so that
            // enough command lines get past the first argument.
            args.push_back(coin(rng) == 0 ? random_text(rng, 5) : words[pick(rng)]);
        }
        std::string shown;
        for (const auto& a : args) {
            shown += "[" + a + "] ";
        }
        SCOPED_TRACE(shown);
        // The show flags are reset through the class and not through an object, so what one run
        // sets could otherwise reach the next one.
        OmParamCmdLine::reset_show_flags();
        get_omerror()->clear_all();
        Program p(m_config, args);
        std::ostringstream out;
        const int v = p.parse(&out);
        // Parsing must not leave an error handler registered, whether it succeeded or failed.
        EXPECT_EQ(get_omerror()->handler_count(), 0);
        if (v == OmErrC_ok || v == OmErrC_okShutdown) {
            ++successes;
            EXPECT_EQ(out.str().find("Error: "), std::string::npos);
            continue;
        }
        ++failures;
        ASSERT_TRUE(isomwarn(v)) << v;
        EXPECT_EQ(get_omerror()->get_code(), OmParam::OmErrC_ParamInvalid);
        std::ostringstream usage;
        // The usage is produced separately by the same program, so the comparison needs no fixed
        // copy of the text.
        p.param().display_usage(usage);
        // The record's user information is the message and the usage, as shown.
        const std::string message = last_message();
        // The 2 stands for the two line ends between message and usage. Being strictly larger
        // means that the message has at least one character of its own.
        EXPECT_GT(message.size(), usage.str().size() + 2);
        EXPECT_EQ(message.substr(message.size() - usage.str().size() - 2), "\n\n" + usage.str());
        EXPECT_EQ(out.str(), "Error: " + message);
        EXPECT_EQ(p.m_user, "") << "nothing is assigned after a failure";
    }
    // Guards the generator itself: if nearly all of the 400 command lines took one branch, the
    // checks in the other would prove little.
    EXPECT_GT(failures, 50);
    EXPECT_GT(successes, 50);
    OmParamCmdLine::reset_show_flags();
}

// Written out, tag "a=b" with value "v" would be the line "System=a=b=v", which reads back as tag
// "a" with value "b=v". Storing it would therefore overwrite another setting after a restart.
TEST_F(ParamPropertyTest, TagsHoldingEqualsAreRefused)
{
    Program p(m_config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    ASSERT_EQ(p.param().set_system_value("a", "1"), OmErrC_ok);
    const std::string before = read_text(m_config);
    for (const char* tag : {"a=b", "=", "a="}) {
        EXPECT_TRUE(isomwarn(p.param().set_system_value(tag, "v"))) << tag;
        EXPECT_EQ(get_omerror()->get_code(), OmErrC_InvalidValue) << tag;
        get_omerror()->clear_all();
    }
    EXPECT_EQ(p.param().get_system_value("a"), "1") << "another setting is not reached";
    EXPECT_EQ(read_text(m_config), before);
}

// The program writes "System= lead=x", and the blank belongs to the tag. In the hand-written
// "System = hand=1" the blanks around the first equals sign are dropped, so the tag is "hand".
TEST_F(ParamPropertyTest, StoredValuesReadBackExactlyButHandWrittenBlanksGo)
{
    {
        Program p(m_config, {});
        ASSERT_EQ(p.parse(), OmErrC_ok);
        ASSERT_EQ(p.param().set_system_value(" lead", "x"), OmErrC_ok);
        ASSERT_EQ(p.param().set_system_value("v", "  two"), OmErrC_ok);
    }
    // The temporary stream closes at the end of this statement, so the added lines are in the file
    // before the next program reads it.
    std::ofstream(m_config, std::ios::app) << "user = bob\nSystem = hand=1\n";
    Program again(m_config, {});
    ASSERT_EQ(again.parse(), OmErrC_ok);
    EXPECT_EQ(again.param().get_system_value(" lead"), "x");
    EXPECT_EQ(again.param().get_system_value("lead"), "");
    EXPECT_EQ(again.param().get_system_value("v"), "  two");
    EXPECT_EQ(again.m_user, "bob");
    EXPECT_EQ(again.param().get_system_value("hand"), "1");
}

// The file and its temporary file are created for their owner only, also
// when the process lets everyone read what it creates.
TEST_F(ParamPropertyTest, ConfigurationIsCreatedForItsOwnerOnly)
{
    // With no mask, the file's mode is exactly what the creating call asked for. The checks inside
    // the block do not return early, since that would leave the mask at 0 for later tests.
    const mode_t old = ::umask(0);
    {
        Program p(m_config, {});
        EXPECT_EQ(p.parse(), OmErrC_ok);
        EXPECT_EQ(p.param().set_system_value("GoogleAuthToken", "t"), OmErrC_ok);
    }
    ::umask(old);
    struct stat st {
    };
    ASSERT_EQ(::stat(m_config.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ParamPropertyTest, WriteFailuresLeaveTheOldFileWhole)
{
    const std::string old = "# mine\nSystem=A=1\n";
    write_text(m_config, old);
    Program p(m_config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    {
        // The limit of 8 bytes is far below the new content, so the store cannot complete its
        // write, yet it still reports success.
        FullDisk full;
        EXPECT_EQ(p.param().set_system_value("A", std::string(100, 'x')), OmErrC_ok);
    }
    EXPECT_EQ(read_text(m_config), old);
    EXPECT_FALSE(exists(m_config + ".tmp"));
    EXPECT_EQ(p.param().get_system_value("A"), std::string(100, 'x')) << "held for the run";
    // The failed change is still pending, and this call writes it once the limit is lifted.
    EXPECT_EQ(p.param().write_user_config(), OmErrC_ok) << "the next write completes it";
    EXPECT_EQ(read_text(m_config), "# mine\nSystem=A=" + std::string(100, 'x') + "\n");

    // A folder where the file should be is left alone.
    const std::string folder = m_dir.path().toStdString() + "/AsFolder.cfg";
    // The inner folder makes a loss visible, should the program try to clear the path for its
    // file.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder + "/inside")));
    Program q(folder, {});
    EXPECT_FALSE(isomwarn(q.parse()));
    EXPECT_EQ(q.param().set_system_value("B", "2"), OmErrC_ok);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder + "/inside")).isDir());
    EXPECT_FALSE(exists(folder + ".tmp"));
    // Storing a value hides a failed write from its caller, while an explicit write reports the
    // same failure as a warning.
    EXPECT_TRUE(isomwarn(q.param().write_user_config()));
    get_omerror()->clear_all();

    // A file where the folder should be.
    const std::string blocker = m_dir.path().toStdString() + "/blocker";
    // With a plain file in the place of the parent folder, the configuration can be neither read
    // nor created. The setting must still work in memory.
    write_text(blocker, "keep");
    Program r(blocker + "/Prog.cfg", {});
    EXPECT_FALSE(isomwarn(r.parse()));
    EXPECT_EQ(r.param().set_system_value("C", "3"), OmErrC_ok);
    EXPECT_EQ(read_text(blocker), "keep");
    EXPECT_EQ(r.param().get_system_value("C"), "3");
    get_omerror()->clear_all();
}

// Damaged or hand-made files: every line that is not a defined parameter's
// entry comes back byte for byte and in order after a store, however odd.
TEST_F(ParamPropertyTest, DamagedFilesKeepTheirOtherLinesInOrder)
{
    // Several starts are near misses. "Sys" followed by "=a" is an unknown name and is kept, while
    // "System" followed by "=a" is a defined entry and is not expected back as a raw line.
    const std::vector<std::string> starts = {"#",        " ",  "\t", "",         "x",
                                             "Unknown=", "9",  ";",  "\xC3\xA9", "Sys",
                                             "System",   "\r", "=",  "user"};
    auto defined = [](const std::string& name) {
        return name == "System" || name == "Editor" || name == "user" || name == "file";
    };
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> start(0, starts.size() - 1);
    std::uniform_int_distribution<int> lines(0, 12);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int run = 0; run < 40; ++run) {
        std::string text;
        std::string expected;
        const int count = lines(rng);
        for (int i = 0; i < count; ++i) {
            std::string line = starts[start(rng)] + random_text(rng, 8);
            if (percent(rng) < 3) {
                line += std::string(100000, 'L'); // a very long line
            }
            line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
            const bool last = (i + 1 == count);
            text += line;
            // About half of the files end without a line end, as an interrupted write or an editor
            // may leave them.
            if (!last || percent(rng) < 50) {
                text += '\n'; // the last line may lack its line end
            }
            // The cleaned form decides whether the line is a defined entry.
            std::string cleaned;
            // Carriage returns vanish, tabs become blanks, and blanks around the name are dropped.
            // "System", tab, "=a" is cleaned to "System =a", which gives the name "System".
            for (char c : line) {
                if (c != '\r') {
                    cleaned += (c == '\t') ? ' ' : c;
                }
            }
            const auto first = cleaned.find_first_not_of(' ');
            cleaned = first == std::string::npos ? std::string() : cleaned.substr(first);
            const auto eq = cleaned.find('=');
            std::string name = eq == std::string::npos ? std::string() : cleaned.substr(0, eq);
            while (!name.empty() && name.back() == ' ') {
                name.pop_back();
            }
            // Byte ranges do not depend on the locale or on whether char is signed, so the first
            // byte of a non-ASCII character is not taken for a letter.
            const bool letter = !cleaned.empty() && ((cleaned[0] >= 'a' && cleaned[0] <= 'z') ||
                                                     (cleaned[0] >= 'A' && cleaned[0] <= 'Z'));
            if (!(letter && eq != std::string::npos && defined(name))) {
                // The raw line is expected, not the cleaned one, and always with a line end, even
                // if the last line had none.
                expected += line + "\n";
            }
        }
        SCOPED_TRACE("run " + std::to_string(run));
        write_text(m_config, text);
        Program p(m_config, {});
        get_omerror()->clear_all();
        EXPECT_EQ(p.parse(), OmErrC_ok);
        // Parsing succeeds on damaged files too, but may record something on the way, which must
        // not reach the store below.
        get_omerror()->clear_all();
        // Drop whatever the file defined, then store one setting.
        p.param().set_system_value("Probe", "1");
        get_omerror()->clear_all();
        const std::string written = read_text(m_config);
        ASSERT_EQ(written.substr(0, expected.size()), expected);
        // The search starts behind the kept lines, so the new entry must follow them. Other
        // settings defined by the generated file may stand in between, which is why the rest is
        // not compared as a whole.
        EXPECT_NE(written.find("System=Probe=1\n", expected.size()), std::string::npos);
    }
}
