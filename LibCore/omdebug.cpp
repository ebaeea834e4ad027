/*
 * Times named scopes per thread and prints them as indented trace text and as profile tables. A
 * scope object pushes a frame on the calling thread's stack and pops it on destruction; the closed
 * frame is charged to its parent as a call and kept in a finished list. When a record is
 * destroyed, its finished frames are merged by name and printed. The records form a linked list
 * owned by the first one and searched under a shared mutex. Frame times are processor time, while
 * the seconds in the banners are wall-clock time.
 */
#include "omdebug.h"

#include "LibCore/omdump.h"

#include <cstdarg>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

namespace
{

// Guards the chain of per-thread records; each record's frames are touched
// only by its own thread.
std::recursive_mutex& chain_mutex()
{
    // Recursive because record_for_thread holds it while constructing an OmDebug, whose
    // constructor locks it again in set_thread_fn; a plain mutex would deadlock there.
    static std::recursive_mutex m;
    return m;
}

// The start is a std::clock() reading, not a calendar time. With 1,000,000 ticks per second,
// 2,500,000 ticks since the start give 2.5.
double seconds_since(long start)
{
    return static_cast<double>(static_cast<long>(std::clock()) - start) /
           static_cast<double>(CLOCKS_PER_SEC);
}

} // namespace

// ---- OmStackReference

OmStackReference::OmStackReference(const OmStackFrame& frame)
{
    add(frame);
}

bool OmStackReference::operator==(const OmStackReference& other) const
{
    return m_name == other.m_name && m_calls == other.m_calls && m_spent == other.m_spent;
}

void OmStackReference::set_defaults(bool)
{
    m_name.clear();
    m_calls = 0;
    m_spent = 0.0;
}

// Counts one more call and adds the frame's time so far, which for a frame still running is only
// the part elapsed up to now.
void OmStackReference::add(const OmStackFrame& frame)
{
    m_name = frame.m_name;
    ++m_calls;
    m_spent += frame.get_duration();
}

// Sums two tallies of the same name, so the name stays as it is: 3 calls in 1.2 s plus 2 calls in
// 0.8 s become 5 calls in 2.0 s.
void OmStackReference::add(const OmStackReference& other)
{
    m_calls += other.m_calls;
    m_spent += other.m_spent;
}

std::ostream& OmStackReference::dump(std::ostream& os, int indent) const
{
    os << "OmStackReference:\n";
    os << " Name:  " << m_name << '\n';
    os << " Calls: " << m_calls << '\n';
    os << " Spent: " << m_spent << '\n';
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmStackReference& reference)
{
    return reference.dump(os, 0);
}

// ---- OmStackFrame

OmStackFrame::OmStackFrame(const std::string& name, bool silent, const OmStackFrame* parent)
{
    set_defaults();
    m_name = name;
    m_startTime = static_cast<long>(std::clock());
    m_silent = silent;
    // The outermost frame of a thread has no parent and so starts with an empty caller map.
    if (parent != nullptr) {
        add_caller(*parent);
    }
}

bool OmStackFrame::operator==(const OmStackFrame& other) const
{
    return m_name == other.m_name && m_startTime == other.m_startTime &&
           m_duration == other.m_duration && m_count == other.m_count && m_silent == other.m_silent;
}

void OmStackFrame::set_defaults(bool)
{
    m_name.clear();
    m_startTime = 0;
    m_duration = 0.0;
    // A frame stands for one run until others are merged into it; the averages in display_profile
    // divide by this count.
    m_count = 1;
    m_silent = false;
}

double OmStackFrame::get_duration() const
{
    // A stored duration of zero counts as not stopped yet, so the time is measured afresh from the
    // start.
    return m_duration > 0.0 ? m_duration : seconds_since(m_startTime);
}

double OmStackFrame::get_self_duration() const
{
    double self = get_duration();
    for (const auto& call : m_calls) {
        self -= call.second.m_spent;
    }
    return self;
}

void OmStackFrame::stop()
{
    m_duration = seconds_since(m_startTime);
}

void OmStackFrame::add_caller(const OmStackFrame& frame)
{
    auto it = m_callers.find(frame.m_name);
    if (it == m_callers.end()) {
        m_callers.emplace(frame.m_name, OmStackReference(frame));
    } else {
        it->second.add(frame);
    }
}

// The first call under a name creates the entry with a count of one; later calls add to it.
// leave_function passes a stopped frame, so the time added is final.
void OmStackFrame::add_call(const OmStackFrame& frame)
{
    auto it = m_calls.find(frame.m_name);
    if (it == m_calls.end()) {
        m_calls.emplace(frame.m_name, OmStackReference(frame));
    } else {
        it->second.add(frame);
    }
}

void OmStackFrame::add_caller(const OmStackReference& reference)
{
    auto it = m_callers.find(reference.m_name);
    if (it == m_callers.end()) {
        m_callers.emplace(reference.m_name, reference);
    } else {
        it->second.add(reference);
    }
}

void OmStackFrame::add_call(const OmStackReference& reference)
{
    auto it = m_calls.find(reference.m_name);
    if (it == m_calls.end()) {
        m_calls.emplace(reference.m_name, reference);
    } else {
        it->second.add(reference);
    }
}

// Folds another run of the same scope into this one: durations and run counts add up, and callers
// and calls are joined by name. It reads the other frame's stored duration, so that frame should
// be stopped.
void OmStackFrame::merge(const OmStackFrame& frame)
{
    m_startTime = 0;
    m_duration += frame.m_duration;
    m_count += frame.m_count;
    for (const auto& caller : frame.m_callers) {
        add_caller(caller.second);
    }
    for (const auto& call : frame.m_calls) {
        add_call(call.second);
    }
}

void OmStackFrame::display_profile(std::ostream& os) const
{
    // Numbers are turned into text first, so that cells without a value can use the same row
    // layout with a blank.
    const char* row = "| %49s | %3s | %7s | %7s |\n";
    os << std::string(79, '=') << '\n';
    // The temporary strings behind the c_str() pointers live until the end of the full statement,
    // so they must be built inside the call as here. This row holds the totals over all merged
    // runs.
    os << OmDebug::strprintf("| %-49s | %3s | %7s | %7s |\n", m_name.c_str(),
                             OmDebug::strprintf("%d", m_count).c_str(),
                             OmDebug::strprintf("%.5f", m_duration).c_str(),
                             OmDebug::strprintf("%.5f", get_self_duration()).c_str());
    // The same figures averaged over one run.
    os << OmDebug::strprintf(row, " ", "1",
                             OmDebug::strprintf("%.5f", m_duration / m_count).c_str(),
                             OmDebug::strprintf("%.5f", get_self_duration() / m_count).c_str());
    for (const auto& caller : m_callers) {
        os << OmDebug::strprintf(row, caller.first.c_str(),
                                 OmDebug::strprintf("%d", caller.second.m_calls).c_str(), " ", " ");
    }
    for (const auto& call : m_calls) {
        // Calls are averaged with integer division, times are not: 5 calls taking 3.0 s over 2
        // runs show as 2 calls and 1.50000.
        os << OmDebug::strprintf(row, call.first.c_str(),
                                 OmDebug::strprintf("%d", call.second.m_calls / m_count).c_str(),
                                 OmDebug::strprintf("%.5f", call.second.m_spent / m_count).c_str(),
                                 " ");
    }
    os << std::flush;
}

std::ostream& OmStackFrame::dump(std::ostream& os, int indent) const
{
    OmDump d("OmStackFrame", os, indent);
    d.add("m_name", m_name);
    d.add("m_startTime", m_startTime);
    d.add("m_duration", m_duration);
    d.add("m_count", m_count);
    d.add("m_silent", m_silent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmStackFrame& frame)
{
    return frame.dump(os, 0);
}

// ---- OmDebug

struct OmDebug::Impl {
    // Calendar seconds from std::time, unlike the processor ticks in a frame's m_startTime.
    long startTime = 0;
    // Open frames, outermost first; the last one is the current scope.
    std::vector<OmStackFrame> stack;
    // One entry for each closed frame, in closing order; merging by name waits until
    // display_profile.
    std::vector<OmStackFrame> finished;
    std::string logfile;
    // Not owned: it points to std::cout or to the stream held by the file member.
    std::ostream* stream = &std::cout;
    std::unique_ptr<std::ofstream> file;
    ThreadFn threadFn = &OmDebug::default_thread_id;
    int threadNumber = 0;
    // Owns the rest of the record list, so destroying the first record destroys them all.
    std::unique_ptr<OmDebug> next;
};

OmDebug::OmDebug(const std::string& logfile, long start_time, ThreadFn thread_fn) : impl(new Impl)
{
    // Has to come first, since it would wipe the thread function and log file set below.
    set_defaults();
    set_thread_fn(thread_fn);
    set_logfile(logfile);
    // Zero means no start time was given and keeps the current time from set_defaults.
    if (start_time != 0) {
        impl->startTime = start_time;
    }
}

OmDebug::OmDebug(const OmDebug& other) : OmSingleton<OmDebug>(), impl(new Impl)
{
    set_defaults();
    *this = other;
}

// Copies the recorded data and the log file's name, but neither the stream, the open file nor the
// list of further records; the target keeps its own.
OmDebug& OmDebug::operator=(const OmDebug& other)
{
    if (this != &other) {
        impl->startTime = other.impl->startTime;
        impl->finished = other.impl->finished;
        impl->stack = other.impl->stack;
        impl->logfile = other.impl->logfile;
        impl->threadFn = other.impl->threadFn;
        impl->threadNumber = other.impl->threadNumber;
    }
    return *this;
}

OmDebug::~OmDebug()
{
    // The profile goes to the record's stream, so it has to be printed before the file is closed.
    // Resetting the next pointer then makes the other records print theirs in the same way.
    display_profile();
    impl->next.reset();
    if (impl->file) {
        impl->file->close();
    }
}

void OmDebug::set_defaults()
{
    impl->startTime = static_cast<long>(std::time(nullptr));
    impl->stack.clear();
    impl->finished.clear();
    // The stream is pointed away from the file before the file is destroyed, so it never dangles.
    impl->stream = &std::cout;
    impl->file.reset();
    impl->logfile.clear();
    impl->threadNumber = 0;
    impl->threadFn = &OmDebug::default_thread_id;
    impl->next.reset();
}

void OmDebug::set_logfile(const std::string& name)
{
    // The name is kept even when the file cannot be opened; record_for_thread derives the names
    // for other threads from it.
    impl->logfile = name;
    if (name.empty()) {
        return;
    }
    auto file = std::make_unique<std::ofstream>(name, std::ios::out | std::ios::trunc);
    if (file->is_open()) {
        // The pointer must be taken before the move empties the local variable. Switching the
        // stream first also means it no longer refers to an earlier file when that one is
        // destroyed.
        impl->stream = file.get();
        impl->file = std::move(file);
    }
}

std::string OmDebug::get_logfile() const
{
    return impl->logfile;
}

void OmDebug::set_thread_fn(ThreadFn fn)
{
    std::lock_guard<std::recursive_mutex> lock(chain_mutex());
    impl->threadFn = fn != nullptr ? fn : &OmDebug::default_thread_id;
    // This record now belongs to the thread that makes the call; threads with other numbers get
    // records of their own.
    impl->threadNumber = impl->threadFn();
}

// Finds the calling thread's record by number, or adds one behind the first record. Returns null
// only when none exists and create is false.
OmDebug* OmDebug::record_for_thread(bool create)
{
    std::lock_guard<std::recursive_mutex> lock(chain_mutex());
    const int number = impl->threadFn();
    for (OmDebug* r = this; r != nullptr; r = r->impl->next.get()) {
        if (r->impl->threadNumber == number) {
            return r;
        }
    }
    if (!create) {
        return nullptr;
    }
    // Each thread writes its own file, so opening it never empties another
    // thread's output.
    const std::string name =
        impl->logfile.empty() ? std::string() : impl->logfile + "." + std::to_string(number);
    // The empty name keeps the constructor from opening a file before the thread number is set.
    // Passing the start time lets the banners of all threads count from the same moment.
    std::unique_ptr<OmDebug> record(new OmDebug(std::string(), impl->startTime, nullptr));
    record->impl->threadFn = impl->threadFn;
    record->impl->threadNumber = number;
    // With the log file "run.log", thread 3 writes to "run.log.3"; without a log file the record
    // stays on std::cout.
    record->set_logfile(name);
    // The new record takes over the existing tail before it is linked in; the other way round, the
    // assignment would destroy that tail.
    record->impl->next = std::move(impl->next);
    impl->next = std::move(record);
    return impl->next.get();
}

std::ostream& OmDebug::get_stream()
{
    return *record_for_thread(true)->impl->stream;
}

std::string OmDebug::strprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = om_vsprintf(format, args);
    va_end(args);
    return text;
}

void OmDebug::jprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = om_vsprintf(format, args);
    va_end(args);
    record_for_thread(true)->write_text(text);
}

// Outside any scope the text is written as it is. Inside one, each line gets one "| " per open
// frame, so "a" and "b" split by a line feed at depth 2 become "| | a" and "| | b". An empty text
// still gives one line.
void OmDebug::write_text(const std::string& text)
{
    std::ostream& os = *impl->stream;
    if (impl->stack.empty()) {
        os << text << '\n' << std::flush;
        return;
    }
    // Only the innermost frame decides: a silent one drops the text even when the frames around it
    // are not silent.
    if (impl->stack.back().m_silent) {
        return;
    }
    std::string prefix;
    for (std::size_t i = 0; i < impl->stack.size(); ++i) {
        prefix += "| ";
    }
    std::string::size_type start = 0;
    for (;;) {
        const auto nl = text.find('\n', start);
        os << prefix << text.substr(start, nl == std::string::npos ? nl : nl - start) << '\n';
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    os << std::flush;
}

std::string OmDebug::get_current()
{
    // Asking for the name must not create a record, which could also open a file for a thread that
    // never traced.
    OmDebug* r = record_for_thread(false);
    if (r == nullptr || r->impl->stack.empty()) {
        return std::string();
    }
    return r->impl->stack.back().m_name;
}

void OmDebug::enter_function(const std::string& name, bool silent, bool nested_only)
{
    OmDebug* r = record_for_thread(true);
    Impl& d = *r->impl;
    // A nested-only scope is recorded only inside another one; at the outermost level nothing is
    // pushed.
    if (nested_only && d.stack.empty()) {
        return;
    }
    if (!silent) {
        // Written before the push, so this spacer line has the indentation of the surrounding
        // scope.
        r->write_text(std::string());
    }
    const OmStackFrame* parent = d.stack.empty() ? nullptr : &d.stack.back();
    // The frame copies what it needs from the parent before push_back, which may move the stack's
    // elements and leave the parent pointer invalid.
    OmStackFrame frame(name, silent, parent);
    d.stack.push_back(frame);
    if (!silent) {
        r->write_text(strprintf("---- %s (%ld)", name.c_str(),
                                static_cast<long>(std::time(nullptr)) - d.startTime));
        r->write_text(std::string());
    }
}

void OmDebug::leave_function()
{
    OmDebug* r = record_for_thread(true);
    Impl& d = *r->impl;
    // A nested-only scope that pushed nothing still calls this when it ends; the empty stack makes
    // that harmless.
    if (d.stack.empty()) {
        return;
    }
    // A copy, because it is still needed after pop_back has destroyed the original.
    OmStackFrame frame = d.stack.back();
    frame.stop();
    if (!frame.m_silent) {
        r->write_text(std::string());
        r->write_text(strprintf("Duration: %.5f", frame.get_duration()));
        r->write_text(strprintf("Self:     %.5f", frame.get_self_duration()));
        r->write_text(strprintf("---- %s (%ld)", frame.m_name.c_str(),
                                static_cast<long>(std::time(nullptr)) - d.startTime));
    }
    // The closing banner is written before the pop, at the frame's own depth; the spacer after it
    // belongs to the outer scope.
    d.stack.pop_back();
    if (!frame.m_silent) {
        r->write_text(std::string());
    }
    if (!d.stack.empty()) {
        // The stopped frame is charged to the scope that is now innermost, which is what
        // get_self_duration later subtracts.
        d.stack.back().add_call(frame);
    }
    d.finished.push_back(frame);
}

// Covers this record only, not the others in the list. Tables come out sorted by scope name
// because of the map, and the finished frames are kept, so a later call counts them again.
void OmDebug::display_profile()
{
    std::map<std::string, OmStackFrame> merged;
    for (const OmStackFrame& frame : impl->finished) {
        auto it = merged.find(frame.m_name);
        if (it == merged.end()) {
            merged.emplace(frame.m_name, frame);
        } else {
            it->second.merge(frame);
        }
    }
    if (impl->stream == nullptr) {
        return;
    }
    for (const auto& entry : merged) {
        entry.second.display_profile(*impl->stream);
    }
}

std::ostream& OmDebug::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDebug", os, indent);
    d.add("impl->m_startTime", impl->startTime);
    d.add("impl->m_threadNumber", impl->threadNumber);
    for (std::size_t i = 0; i < impl->stack.size(); ++i) {
        // The heading first writes out the fields added so far, which keeps them above the nested
        // frames.
        d.write_heading("impl->m_stack", static_cast<int>(i));
        impl->stack[i].dump(os, indent + 1);
    }
    return d.write();
}

OmDebug* omdebug()
{
    return OmSingleton<OmDebug>::get_or_create([] { return new OmDebug(); });
}

OmDebugScope::OmDebugScope(const char* name, bool silent, bool nested_only, bool enabled)
{
    if (name != nullptr && *name != '\0' && enabled) {
        omdebug()->enter_function(name, silent, nested_only);
        m_opened = true;
    }
}

OmDebugScope::~OmDebugScope()
{
    if (m_opened) {
        omdebug()->leave_function();
    }
}
