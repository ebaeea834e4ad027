// Command lines of OmProcess: splitting the user's command line into words,
// the terminal wrapper, and the "$cmd", "$dir" and "$omterm" substitutions.
// The result is always a program and an argument list; no shell reads it.
#include "omprocess.h"

#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/whitespace.h"

#include <QCoreApplication>

const std::string OmProcess::C_TerminalParameter = "Terminal";
const std::string OmProcess::C_TerminalLabel = "Terminal_Command";
const std::string OmProcess::C_TerminalCmd = "$cmd";
const std::string OmProcess::C_TerminalArg = "$arg";
const std::string OmProcess::C_TerminalDir = "$dir";
const std::string OmProcess::C_OmTerm = "$omterm";

namespace
{

// The words of the "Terminal" setting: double quotes group (a quote after a
// backslash is kept as it is, with the backslash), blanks separate.
std::vector<std::string> om_terminal_words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    auto finish = [&] {
        om_elim_whitespace(word, true, true, true, true);
        if (!word.empty()) {
            words.push_back(word);
        }
        word.clear();
    };
    bool quoted = false;
    char previous = ' ';
    for (const char c : text) {
        if (c == '"' && previous != '\\') {
            quoted = !quoted;
            finish();
        } else if (c == ' ' && !quoted) {
            finish();
        } else {
            word += c;
        }
        previous = c;
    }
    finish();
    return words;
}

} // namespace

void OmProcess::split_parameters(const std::string& text, std::vector<std::string>& words)
{
    std::string word;
    char quote = 0;
    for (const char c : text) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
}

void OmProcess::split_commandline(const std::string& text, std::string& program,
                                  std::vector<std::string>& args)
{
    split_parameters(text, args);
    if (!args.empty()) {
        program = args.front();
        args.erase(args.begin());
    }
}

int OmProcess::split_command(const std::string& command, const std::vector<std::string>& args,
                             const std::string& dir, bool terminal, QString& program,
                             QStringList& arguments) const
{
    arguments.clear();
    if (!terminal) {
        program = QString::fromStdString(command);
        for (const std::string& a : args) {
            arguments << QString::fromStdString(a);
        }
    } else {
        std::string setting = omparam()->get_system_value(C_TerminalParameter);
        if (om_clean_string(setting, true, true, true, true).empty()) {
            setting = C_OmTerm;
        }
        std::vector<std::string> words = om_terminal_words(setting);
        if (words.empty()) {
            return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                                 "The \"%s\" setting \"%s\" names no program to run.",
                                 C_TerminalParameter.c_str(), setting.c_str());
        }
        for (std::string& w : words) {
            if (w == C_TerminalCmd) {
                w = command;
            } else if (w == C_TerminalDir) {
                w = dir;
            }
        }
        program = QString::fromStdString(words.front());
        for (std::size_t i = 1; i < words.size(); ++i) {
            arguments << QString::fromStdString(words[i]);
        }
        arguments << QString::fromStdString(command);
        for (const std::string& a : args) {
            arguments << QString::fromStdString(a);
        }
    }
    OM_PROPAGATE(substitute_vars(command, dir, program));
    for (QString& a : arguments) {
        OM_PROPAGATE(substitute_vars(command, dir, a));
    }
    return OmErrC_ok;
}

int OmProcess::substitute_vars(const std::string& command, const std::string& dir,
                               QString& text) const
{
    text.replace(QString::fromStdString(C_TerminalCmd), QString::fromStdString(command));
    text.replace(QString::fromStdString(C_TerminalDir), QString::fromStdString(dir));
    text.replace(QString::fromStdString(C_OmTerm), get_omterm());
    return OmErrC_ok;
}

QString OmProcess::get_omterm()
{
    static const QString path =
        (QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath()
                                                 : QString(".")) +
        "/omterm.sh";
    return path;
}
