// Runs one external command as a child process: builds its program and
// argument list (never a shell string), reads the child's output for the
// keyword protocol (progress, errors, questions) and reports the end. The
// editors run the user's external editor through it, OmProcessMgr keeps the
// runners nobody waits for, and OmProcessQt is its dialog.
//
// Output is parsed as it arrives: every complete line once, with the state of
// the moment; a last line without a line feed is taken provisionally (its
// progress and text show at once) and again once it is complete. A question
// is asked when its "DoPrompt" line has ended.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdate.h"
#include "LibObject/object/omobject.h"
#include "LibObject/object/omsignal.h"
#include "omkeywordmatch.h"
#include "omprocesspieces.h"

#include <QString>
#include <QStringList>

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class OmDuration;
class QEventLoop;
class QProcess;
class QTimer;

class OmProcess : public OmObject
{
public:
    enum E_BlockingType : int { E_Detached = 0, E_NonBlocking = 1, E_Blocking = 2 };
    enum E_ProcessStatus : int {
        E_NotStarted = 0,
        E_Running = 1,
        E_Finished = 2,
        E_Failed = 3,
        E_Cancelled = 4
    };
    // What the dialog does after a successful end: 2 stays open, any other
    // value closes it.
    enum E_CloseType : int { E_CloseDefault = 0, E_CloseStayOpen = 2 };

    OmProcess();
    OmProcess(const OmProcess& other);
    OmProcess& operator=(const OmProcess& other);
    // Announces C_ProcessDeleted first; a child still running is killed.
    ~OmProcess() override;

    bool operator==(const OmProcess& other) const;

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // --- Settings -----------------------------------------------------------
    void set_full_command(const std::string& text) { m_fullCommand = text; }
    const std::string& get_full_command() const { return m_fullCommand; }
    void set_workdir(const std::string& dir) { m_workDir = dir; }
    void set_id(int id) { m_id = id; }
    int get_id() const { return m_id; }
    void set_ownerid(int id) { m_ownerId = id; }
    int get_ownerid() const { return m_ownerId; }
    void set_dump_output(bool on) { m_dumpOutput = on; }
    // Lines "keyword: value" are collected for the keyword and not shown.
    void add_keyword(const std::string& keyword);
    void clear_keywords();

    // --- Running ------------------------------------------------------------
    // Starts the command with the arguments. OmErrC_ok once it was started
    // or handed to the system, also when it could not execute (the status
    // and error text say so); a warning or worse when the command line could
    // not be built, when a command of this runner is still running, or when
    // the end report of a detached command failed.
    int run(const std::string& command, const std::vector<std::string>& args,
            E_BlockingType blocking = E_Blocking, bool terminal = false);
    // Kills the child, marks the run cancelled (a failed run stays failed)
    // and announces the end.
    int cancel();
    // Writes the text, up to a NUL character, to the child's standard input.
    int send_data(const std::string& text);
    // The answer to the question being shown: sent to the child with a line feed.
    void prompt_result(const std::string& option);
    void clear_state();

    // The poll and the end handlers, driven by the runner's timer and its
    // process; public so that a host can drive them.
    void qt_timeout();
    void qt_finished(int exit_code, int exit_status);
    void qt_error(int error);

    // --- Results ------------------------------------------------------------
    E_ProcessStatus get_status() const { return m_processStatus; }
    int get_return_code() const { return m_returnValue; }
    const std::string& get_error_text() const { return m_errorText; }
    E_BlockingType get_blocking() const { return m_blocking; }
    const std::string& get_prompt() const { return m_prompt; }
    const std::string& get_command() const { return m_processName; }
    std::string get_output() const { return m_output.str(); }
    // The output less the protocol lines: what the user is shown.
    const std::string& get_parsed_output() const { return m_parsedOutput; }
    // How much of the parsed output is final: all of it but a last line
    // still waiting for its line feed, which may yet change.
    std::size_t get_parsed_stable_length() const;
    double get_progress() const { return m_progress; }
    int get_nprompt_options() const { return static_cast<int>(m_promptOption.size()); }
    std::string get_prompt_option(int index) const;
    int get_nkeyword(const std::string& keyword) const;
    std::string get_keyword_result(const std::string& keyword, int index) const;

    static E_BlockingType get_blocking_type(const std::string& text);
    static std::string get_blocking_string(E_BlockingType type);

    // --- Command lines ------------------------------------------------------
    // Words of a command line: blanks and tabs separate, single or double
    // quotes group (and are dropped), no escape character. Appends to words.
    static void split_parameters(const std::string& text, std::vector<std::string>& words);
    // The first word into program (left alone when there is none), the
    // others appended to args.
    static void split_commandline(const std::string& text, std::string& program,
                                  std::vector<std::string>& args);
    // The program and argument list the runner starts, through the terminal
    // of the "Terminal" setting (or the wrapper script) when asked; "$cmd",
    // "$dir" and "$omterm" are then substituted in each of them.
    int split_command(const std::string& command, const std::vector<std::string>& args,
                      const std::string& dir, bool terminal, QString& program,
                      QStringList& arguments) const;
    int substitute_vars(const std::string& command, const std::string& dir, QString& text) const;
    // The terminal wrapper script beside the program.
    static QString get_omterm();

    // --- Signals, each emitted with the runner as sender ---------------------
    static const OmSignalObject C_ProcessStatus;   // the status changed at the end
    static const OmSignalObject C_ProcessFinished; // finished; may be released
    static const OmSignalObject C_ProcessDeleted;  // being destroyed

    static const std::string C_Progress;
    static const std::string C_Error;
    static const std::string C_Prompt;
    static const std::string C_DoPrompt;
    static const std::string C_Option;
    static const std::string C_PromptDone;
    static const std::string C_DetachedTag;
    static const std::string C_NonBlockTag;
    static const std::string C_UserBlockTag;
    static const std::string C_BlockTag;
    static const std::string C_TerminalParameter;
    static const std::string C_TerminalLabel;
    static const std::string C_TerminalCmd;
    static const std::string C_TerminalArg;
    static const std::string C_TerminalDir;
    static const std::string C_OmTerm;

    // How long a watched command may take to start, and the poll period.
    static const int C_StartTimeoutMs = 30000;
    static const int C_PollMs = 100;

protected:
    // Waits, handling events, until the command no longer runs.
    virtual void start_blocking();
    // Progress report; the base writes "[progress%] text" to standard output.
    virtual void on_progress_changed(double progress, const OmDuration& elapsed,
                                     const std::string& text);
    // End report; a result other than OmErrC_ok (and not a warning) keeps the
    // runner from announcing C_ProcessFinished, which then follows cancel().
    virtual int on_complete(E_ProcessStatus status);
    // A question from the child is pending (get_prompt, get_prompt_option).
    virtual std::string on_prompt();
    // Takes bytes the child wrote: adds them to the output and parses them.
    void take_output(std::string_view data);

private:
    struct ParseMark;
    void connect_process();
    bool read_output();
    void parse_output(std::string_view data);
    void parse_line(std::string_view line, bool complete);
    void parse_tail();
    void drop_tail();
    int finish_run();
    void stop_waiting();
    QStringList child_environment() const;

    std::string m_fullCommand;
    std::string m_processName;
    std::string m_workDir;
    int m_id = -1;
    int m_ownerId = -1;
    E_BlockingType m_blocking = E_Blocking;
    E_ProcessStatus m_processStatus = E_NotStarted;
    OmProcessPieces m_output;
    std::string m_parsedOutput;
    bool m_dumpOutput = false;
    OmDate m_startTime;
    OmDate m_lastTime;
    int m_returnValue = -1;
    std::string m_errorText;
    std::string m_processError;
    std::string m_prompt;
    std::vector<std::string> m_promptOption;
    bool m_doPrompt = false;
    bool m_isPrompting = false;

    QProcess* m_process = nullptr;
    QTimer* m_timer = nullptr;
    QEventLoop* m_waitLoop = nullptr;
    OmPtrArray<OmKeywordMatch> m_keywords;
    double m_progress = 0;
    double m_lastProgress = 0;
    // The last output line without its line feed yet, and the state from
    // before it was taken provisionally.
    std::string m_tail;
    std::unique_ptr<ParseMark> m_mark;
    // Expires when the runner is destroyed: a receiver of its signals may
    // delete it.
    std::shared_ptr<int> m_alive;
};

std::ostream& operator<<(std::ostream& os, const OmProcess& process);
