#include "omprocess.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "omprocessparsemark.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <cctype>
#include <exception>
#include <iostream>

const OmSignalObject OmProcess::C_ProcessStatus;
const OmSignalObject OmProcess::C_ProcessFinished;
const OmSignalObject OmProcess::C_ProcessDeleted;

const std::string OmProcess::C_Progress = "Progress";
const std::string OmProcess::C_Error = "Error";
const std::string OmProcess::C_Prompt = "Prompt";
const std::string OmProcess::C_DoPrompt = "DoPrompt";
const std::string OmProcess::C_Option = "Option";
const std::string OmProcess::C_PromptDone = "PromptDone";
const std::string OmProcess::C_DetachedTag = "DETACHED";
const std::string OmProcess::C_NonBlockTag = "NON-BLOCKING";
const std::string OmProcess::C_UserBlockTag = "USER-BLOCKING";
const std::string OmProcess::C_BlockTag = "BLOCKING";

namespace
{

// Runs a handler called from the event loop: nothing thrown may leave it, and
// an error it raised is reported to the user.
template <class F> void om_guarded(F&& handler)
{
    try {
        handler();
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), OmErrSev_Warning);
    } catch (const std::exception& e) {
        omhandle_error(omwarning(OmErrC_Error, OMLOC, "Unexpected exception: %s", e.what()),
                       OmErrSev_Warning);
    }
}

} // namespace

OmProcess::OmProcess()
    : m_process(new QProcess), m_timer(new QTimer), m_mark(std::make_unique<ParseMark>()),
      m_alive(std::make_shared<int>(0))
{
    connect_process();
    set_defaults(false);
}

OmProcess::OmProcess(const OmProcess& other)
    : OmObject(other), m_process(new QProcess), m_timer(new QTimer),
      m_mark(std::make_unique<ParseMark>()), m_alive(std::make_shared<int>(0))
{
    connect_process();
    set_defaults(false);
    *this = other;
}

OmProcess& OmProcess::operator=(const OmProcess& other)
{
    if (this == &other) {
        return *this;
    }
    OmObject::operator=(other);
    m_fullCommand = other.m_fullCommand;
    m_processName = other.m_processName;
    m_workDir = other.m_workDir;
    m_id = other.m_id;
    m_ownerId = other.m_ownerId;
    m_blocking = other.m_blocking;
    m_processStatus = other.m_processStatus;
    m_output = other.m_output;
    m_parsedOutput = other.m_parsedOutput;
    m_dumpOutput = other.m_dumpOutput;
    m_startTime = other.m_startTime;
    m_lastTime = other.m_lastTime;
    m_returnValue = other.m_returnValue;
    m_errorText = other.m_errorText;
    m_processError = other.m_processError;
    m_prompt = other.m_prompt;
    m_promptOption = other.m_promptOption;
    m_doPrompt = other.m_doPrompt;
    m_isPrompting = other.m_isPrompting;
    m_progress = other.m_progress;
    m_lastProgress = other.m_lastProgress;
    m_keywords = other.m_keywords;
    m_tail = other.m_tail;
    *m_mark = *other.m_mark;
    return *this;
}

OmProcess::~OmProcess()
{
    try {
        emit_signal(C_ProcessDeleted, this);
    } catch (const OmErrDetails&) {
        // A destructor cannot hand the error on; the record stays current.
    }
    m_alive.reset();
    stop_waiting();
    // The child's end must not reach a half-destroyed runner.
    QObject::disconnect(m_process, nullptr, nullptr, nullptr);
    QObject::disconnect(m_timer, nullptr, nullptr, nullptr);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
    delete m_timer;
    delete m_process;
}

bool OmProcess::operator==(const OmProcess& other) const
{
    if (!OmObject::operator==(other) || m_keywords.size() != other.m_keywords.size()) {
        return false;
    }
    for (int i = 0; i < m_keywords.size(); ++i) {
        if (!(*m_keywords[i] == *other.m_keywords[i])) {
            return false;
        }
    }
    return m_fullCommand == other.m_fullCommand && m_processName == other.m_processName &&
           m_workDir == other.m_workDir && m_id == other.m_id && m_ownerId == other.m_ownerId &&
           m_blocking == other.m_blocking && m_processStatus == other.m_processStatus &&
           m_output == other.m_output && m_parsedOutput == other.m_parsedOutput &&
           m_dumpOutput == other.m_dumpOutput && m_startTime == other.m_startTime &&
           m_lastTime == other.m_lastTime && m_returnValue == other.m_returnValue &&
           m_errorText == other.m_errorText && m_processError == other.m_processError &&
           m_prompt == other.m_prompt && m_promptOption == other.m_promptOption &&
           m_doPrompt == other.m_doPrompt && m_isPrompting == other.m_isPrompting;
}

void OmProcess::connect_process()
{
    // Connected once: set_defaults may run again without doubling them.
    QObject::connect(m_process, &QProcess::errorOccurred, m_process,
                     [this](QProcess::ProcessError error) {
                         om_guarded([&] { qt_error(static_cast<int>(error)); });
                     });
    QObject::connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     m_process, [this](int code, QProcess::ExitStatus status) {
                         om_guarded([&] { qt_finished(code, static_cast<int>(status)); });
                     });
    QObject::connect(m_timer, &QTimer::timeout, m_timer,
                     [this] { om_guarded([&] { qt_timeout(); }); });
}

void OmProcess::set_defaults(bool base)
{
    if (base) {
        OmObject::set_defaults(true);
    }
    m_fullCommand.clear();
    m_processName.clear();
    m_workDir.clear();
    m_id = -1;
    m_ownerId = -1;
    m_blocking = E_Blocking;
    m_processStatus = E_NotStarted;
    m_output.clear();
    m_parsedOutput.clear();
    m_dumpOutput = false;
    m_startTime = OmDateUtils::blank_date();
    m_lastTime = OmDateUtils::blank_date();
    m_returnValue = -1;
    m_errorText.clear();
    m_processError.clear();
    m_prompt.clear();
    m_promptOption.clear();
    m_doPrompt = false;
    m_isPrompting = false;
    m_keywords.clear();
    m_progress = 0;
    m_lastProgress = 0;
    m_tail.clear();
    *m_mark = ParseMark();
}

std::ostream& OmProcess::dump(std::ostream& os, int indent) const
{
    OmDump d("OmProcess", os, indent);
    d.add_entry("m_fullCommand", m_fullCommand);
    d.add_entry("m_processName", m_processName);
    d.add_entry("m_workDir", m_workDir);
    d.add("m_id", m_id);
    d.add("m_ownerId", m_ownerId);
    d.add_entry("m_blocking", get_blocking_string(m_blocking));
    d.add("m_processStatus", static_cast<int>(m_processStatus));
    d.add_entry("m_output", m_output.str());
    d.add_entry("m_parsedOutput", m_parsedOutput);
    d.add("m_dumpOutput", m_dumpOutput);
    d.add("m_startTime", m_startTime);
    d.add("m_lastTime", m_lastTime);
    d.add("m_returnValue", m_returnValue);
    d.add_entry("m_errorText", m_errorText);
    d.add_entry("m_processError", m_processError);
    d.add_entry("m_prompt", m_prompt);
    for (std::size_t i = 0; i < m_promptOption.size(); ++i) {
        d.add_entry("m_promptOption", m_promptOption[i], static_cast<int>(i));
    }
    d.add("m_doPrompt", m_doPrompt);
    d.add("m_isPrompting", m_isPrompting);
    d.write_heading("Base Class");
    OmObject::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmProcess& process)
{
    return process.dump(os, 0);
}

// --- Settings and results ----------------------------------------------------

void OmProcess::add_keyword(const std::string& keyword)
{
    m_keywords.push_back(new OmKeywordMatch(keyword));
    m_mark->keywordCounts.push_back(0);
}

void OmProcess::clear_keywords()
{
    drop_tail();
    m_keywords.clear();
    m_mark->keywordCounts.clear();
}

std::string OmProcess::get_prompt_option(int index) const
{
    if (index < 0 || index >= get_nprompt_options()) {
        return std::string();
    }
    return m_promptOption[static_cast<std::size_t>(index)];
}

int OmProcess::get_nkeyword(const std::string& keyword) const
{
    for (const OmKeywordMatch* k : m_keywords) {
        if (k->m_keyword == keyword) {
            return static_cast<int>(k->m_values.size());
        }
    }
    return 0;
}

std::string OmProcess::get_keyword_result(const std::string& keyword, int index) const
{
    for (const OmKeywordMatch* k : m_keywords) {
        if (k->m_keyword == keyword) {
            if (index < 0 || index >= static_cast<int>(k->m_values.size())) {
                return std::string();
            }
            return k->m_values[static_cast<std::size_t>(index)];
        }
    }
    return std::string();
}

OmProcess::E_BlockingType OmProcess::get_blocking_type(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (upper == C_DetachedTag) {
        return E_Detached;
    }
    if (upper == C_NonBlockTag) {
        return E_NonBlocking;
    }
    return E_Blocking;
}

std::string OmProcess::get_blocking_string(E_BlockingType type)
{
    switch (type) {
    case E_Detached:
        return C_DetachedTag;
    case E_NonBlocking:
        return C_NonBlockTag;
    default:
        return C_BlockTag;
    }
}

void OmProcess::clear_state()
{
    m_output.clear();
    m_parsedOutput.clear();
    for (OmKeywordMatch* k : m_keywords) {
        k->m_values.clear();
    }
    m_processName.clear();
    m_errorText.clear();
    m_processError.clear();
    m_prompt.clear();
    m_promptOption.clear();
    m_startTime = OmDateUtils::blank_date();
    m_progress = 0;
    m_lastProgress = 0;
    m_returnValue = -1;
    m_doPrompt = false;
    m_isPrompting = false;
    m_tail.clear();
    *m_mark = ParseMark();
    m_mark->keywordCounts.assign(static_cast<std::size_t>(m_keywords.size()), 0);
}

// --- Running ------------------------------------------------------------------

QStringList OmProcess::child_environment() const
{
    const QString appDir = QCoreApplication::instance() != nullptr
                               ? QCoreApplication::applicationDirPath()
                               : QString();
    QStringList env = QProcess::systemEnvironment();
    if (appDir.isEmpty()) {
        return env; // an empty entry would put the working folder on the path
    }
    static const QRegularExpression path("^PATH=(.*)", QRegularExpression::CaseInsensitiveOption);
    for (QString& entry : env) {
        const QRegularExpressionMatch m = path.match(entry);
        if (m.hasMatch()) {
            entry = "PATH=" + m.captured(1) + ":" + appDir;
        }
    }
    return env;
}

int OmProcess::run(const std::string& command, const std::vector<std::string>& args,
                   E_BlockingType blocking, bool terminal)
{
    if (m_process->state() != QProcess::NotRunning) {
        return omreport_user(OmErrC_InvalidState, OmErrSev_Warning, OMLOC,
                             "The command %s is still running.", m_processName.c_str());
    }
    m_processStatus = E_NotStarted;
    m_blocking = blocking;
    QString program;
    QStringList arguments;
    OM_PROPAGATE(split_command(command, args, m_workDir, terminal, program, arguments));
    clear_state();
    const QString workDir = QString::fromStdString(m_workDir);

    if (blocking == E_Detached) {
        if (QProcess::startDetached(program, arguments, workDir)) {
            m_processStatus = E_Finished;
            m_returnValue = 0;
        } else {
            m_errorText = "Could not execute " + command;
            m_processStatus = E_Failed;
        }
        const int r = on_complete(m_processStatus);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        if (r != OmErrC_ok) {
            return OmErrC_ok;
        }
        OM_PROPAGATE(emit_signal(C_ProcessFinished, this));
        return OmErrC_ok;
    }

    m_process->setEnvironment(child_environment());
    m_processStatus = E_Running;
    m_startTime = OmDateUtils::now();
    m_processName = command;
    if (m_fullCommand.empty()) {
        m_fullCommand = command;
    }
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setWorkingDirectory(workDir);
    const std::weak_ptr<int> alive = m_alive;
    // A failure to start arrives through qt_error during the wait.
    m_process->start(program, arguments, QIODevice::ReadWrite);
    m_process->waitForStarted(C_StartTimeoutMs);
    if (alive.expired()) {
        return OmErrC_ok;
    }
    if (m_processStatus == E_Running) {
        m_timer->start(C_PollMs);
    }
    if (blocking == E_Blocking && m_processStatus == E_Running) {
        start_blocking();
    }
    return OmErrC_ok;
}

void OmProcess::start_blocking()
{
    if (m_processStatus != E_Running) {
        return;
    }
    // Sleeps in the event loop until the end handlers stop it.
    QEventLoop loop;
    m_waitLoop = &loop;
    const std::weak_ptr<int> alive = m_alive;
    loop.exec();
    if (!alive.expired()) {
        m_waitLoop = nullptr;
    }
}

void OmProcess::stop_waiting()
{
    if (m_waitLoop != nullptr) {
        m_waitLoop->quit();
        m_waitLoop = nullptr;
    }
}

int OmProcess::cancel()
{
    if (m_processStatus != E_Failed) {
        m_processStatus = E_Cancelled;
    }
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
    m_timer->stop();
    stop_waiting();
    const std::weak_ptr<int> alive = m_alive;
    OM_PROPAGATE(emit_signal(C_ProcessStatus, this));
    if (alive.expired()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(emit_signal(C_ProcessFinished, this));
    return OmErrC_ok;
}

int OmProcess::send_data(const std::string& text)
{
    m_process->write(text.c_str());
    return OmErrC_ok;
}

void OmProcess::prompt_result(const std::string& option)
{
    // The answer ends the question: what the "PromptDone" line stands for.
    drop_tail();
    m_isPrompting = false;
    m_doPrompt = false;
    m_prompt.clear();
    m_promptOption.clear();
    const std::string done = C_PromptDone + ": \n";
    // The unfinished line is the end of the output: it moves after the mark.
    m_output.drop_back(m_tail.size());
    m_output.append(done);
    m_output.append(m_tail);
    parse_tail();
    m_process->write((option + "\n").c_str());
}

// --- Poll and end ---------------------------------------------------------------

void OmProcess::qt_timeout()
{
    const bool fresh = read_output();
    const OmDate now = OmDateUtils::now();
    if ((fresh || !(now == m_lastTime) || m_progress != m_lastProgress) &&
        m_processStatus == E_Running) {
        const std::weak_ptr<int> alive = m_alive;
        on_progress_changed(m_progress, now - m_startTime, m_parsedOutput);
        if (alive.expired()) {
            return;
        }
        m_lastTime = now;
        m_lastProgress = m_progress;
    }
    if (m_doPrompt && !m_isPrompting) {
        m_isPrompting = true;
        m_doPrompt = false;
        on_prompt();
    }
}

bool OmProcess::read_output()
{
    QByteArray bytes = m_process->readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    if (bytes.isEmpty()) {
        return false;
    }
    take_output(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
}

void OmProcess::take_output(std::string_view data)
{
    m_output.append(data);
    parse_output(data);
}

void OmProcess::qt_finished(int exit_code, int exit_status)
{
    if (m_processStatus != E_Running) {
        return;
    }
    const std::weak_ptr<int> alive = m_alive;
    qt_timeout();
    if (alive.expired() || m_processStatus != E_Running) {
        return;
    }
    m_processStatus = exit_code == 0 && exit_status == QProcess::NormalExit ? E_Finished : E_Failed;
    m_returnValue = exit_code;
    m_timer->stop();
    m_errorText = m_processError;
    if (m_dumpOutput) {
        std::cout << m_parsedOutput << std::flush;
        m_dumpOutput = false;
    }
    finish_run();
}

void OmProcess::qt_error(int error)
{
    if (m_processStatus != E_Running) {
        return;
    }
    const std::weak_ptr<int> alive = m_alive;
    qt_timeout();
    if (alive.expired() || m_processStatus != E_Running) {
        return;
    }
    m_processStatus = E_Failed;
    m_timer->stop();
    if (error == QProcess::FailedToStart) {
        m_errorText = "Could not execute " + m_processName;
    } else if (!m_processError.empty()) {
        m_errorText = m_processError;
    } else {
        m_errorText = "An error occurred in " + m_processName;
    }
    m_returnValue = -1;
    finish_run();
}

int OmProcess::finish_run()
{
    stop_waiting();
    const std::weak_ptr<int> alive = m_alive;
    int r = emit_signal(C_ProcessStatus, this);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    if (omhandle_error(r, OmErrSev_Warning) >= OmErrSev_Warning || alive.expired()) {
        return r;
    }
    r = on_complete(m_processStatus);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    if (omhandle_error(r, OmErrSev_Warning) > OmErrSev_UserWarning || alive.expired()) {
        return r;
    }
    if (r != OmErrC_ok) {
        return r; // the host announces the end later, through cancel()
    }
    r = emit_signal(C_ProcessFinished, this);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    omhandle_error(r, OmErrSev_Warning);
    return r;
}

// --- Base reports ------------------------------------------------------------------

void OmProcess::on_progress_changed(double progress, const OmDuration&, const std::string& text)
{
    std::cout << "[" << progress << "%] " << text << std::flush;
}

int OmProcess::on_complete(E_ProcessStatus)
{
    return OmErrC_ok;
}

std::string OmProcess::on_prompt()
{
    return "Beep";
}
