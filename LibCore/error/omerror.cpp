/*
 * Keeps a stack of error records per thread and decides what happens to each new one. report
 * pushes a copy and calls activate, which runs handlers, writes to the stream for the severity and
 * lets perform_action return, throw or abort. While the error travels up the callers,
 * append_details adds to the newest record; handle_last_warning or handle_last_error finally runs
 * the delayed handlers and removes it. Settings, handlers and the code registry are shared between
 * threads under one mutex. Quiet scopes silence handlers and streams but leave the action in
 * force.
 */
#include "omerror.h"
#include "omerrhandler.h"
#include "omerrorhooks.h"
#include "omerrquiet.h"

#include "LibCore/omdump.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

namespace
{

using RecordStack = std::vector<std::unique_ptr<OmErrDetails>>; // newest last

// Counts the resets of all OmError objects, so each set_defaults call stamps its object with a
// fresh number.
std::atomic<long> g_generation{0};

// A thread's records go when the thread ends: a later thread may be given the
// same id and must not find them on its stack.
struct ThreadRecordsCleaner {
    ~ThreadRecordsCleaner()
    {
        // Asks for the existing instance instead of get_omerror, so that a thread that is ending
        // does not create an error object.
        if (OmError* error = OmError::get_instance()) {
            error->clear_all();
        }
    }
};

void clear_records_at_thread_end()
{
    // Built the first time a thread passes here, which is what schedules its destructor for the
    // end of that thread.
    static thread_local ThreadRecordsCleaner cleaner;
    static_cast<void>(cleaner);
}

// The innermost quiet scope of the calling thread.
thread_local OmErrQuiet* t_quiet = nullptr;

} // namespace

OmErrQuiet::OmErrQuiet(std::function<bool()> when) : m_when(std::move(when)), m_outer(t_quiet)
{
    // Makes this scope the head of a per-thread chain linked through m_outer.
    t_quiet = this;
}

OmErrQuiet::~OmErrQuiet()
{
    // Restoring the outer scope is right only if scopes end in reverse order on the thread that
    // opened them.
    t_quiet = m_outer;
}

bool OmErrQuiet::active()
{
    // One scope whose condition holds is enough: an inner scope that says false does not cancel an
    // outer one. A scope with an empty function is passed over.
    for (const OmErrQuiet* q = t_quiet; q != nullptr; q = q->m_outer) {
        if (q->m_when && q->m_when()) {
            return true;
        }
    }
    return false;
}

// Records are kept per thread, so a worker thread that appends to its newest
// record and copies it gets its own error back; everything else is shared and
// guarded by one recursive lock (handlers may raise while they run).
struct OmError::Impl {
    mutable std::recursive_mutex mutex;
    std::map<std::thread::id, RecordStack> stacks;
    std::string program;
    std::string release;
    std::string vendor;
    OmDate defTime;
    std::vector<std::string> defaultMessage;
    // One pointer per severity 0 to 4, not owned; null means that severity is not written.
    std::vector<std::ostream*> stream;
    std::vector<int> action;
    // Raw pointers in order of registration; each handler's deletion_managed flag tells whether
    // remove_handler deletes it.
    std::vector<OmErrHandler*> handler;
    bool errorUi = true;
    // Held by pointer so that a reference from get_code survives growth of the vector.
    std::vector<std::unique_ptr<OmErrCode>> codes;
    OmErrCode missingCode{-1, "MissingCode", "Missing error code."};

    // Creates the thread's stack when there is none and arranges its cleanup. The mutex must be
    // held, here and in the two lookups below.
    RecordStack& stack()
    {
        clear_records_at_thread_end();
        return stacks[std::this_thread::get_id()];
    }
    // Unlike stack(), adds no map entry, so const queries leave the object unchanged.
    const RecordStack* find_stack() const
    {
        auto it = stacks.find(std::this_thread::get_id());
        return it == stacks.end() ? nullptr : &it->second;
    }
    // The record belongs to the stack. Pushing more records moves the owning pointers but not the
    // record, so the result lasts until this record is removed.
    OmErrDetails* newest() const
    {
        const RecordStack* s = find_stack();
        return (s == nullptr || s->empty()) ? nullptr : s->back().get();
    }
};

OmError::OmError() : impl(new Impl)
{
    set_defaults();
}

OmError::OmError(const std::string& program, const std::string& release, const std::string& vendor)
    : OmError()
{
    // Set after the delegated constructor, whose set_defaults would have cleared them.
    impl->program = program;
    impl->release = release;
    impl->vendor = vendor;
}

OmError::OmError(const OmError& other) : OmError()
{
    *this = other;
}

OmError& OmError::operator=(const OmError& other)
{
    if (this == &other) {
        return *this;
    }
    // std::lock takes both mutexes without deadlock even if another thread assigns in the opposite
    // direction; the guards then adopt them for release.
    std::lock(impl->mutex, other.impl->mutex);
    std::lock_guard<std::recursive_mutex> l1(impl->mutex, std::adopt_lock);
    std::lock_guard<std::recursive_mutex> l2(other.impl->mutex, std::adopt_lock);
    RecordStack& mine = impl->stack();
    mine.clear();
    // Copies the calling thread's records alone. Handlers, the code registry and the errorUi flag
    // are not taken over.
    if (const RecordStack* theirs = other.impl->find_stack()) {
        for (const auto& r : *theirs) {
            mine.push_back(r ? std::make_unique<OmErrDetails>(*r) : nullptr);
        }
    }
    impl->program = other.impl->program;
    impl->release = other.impl->release;
    impl->vendor = other.impl->vendor;
    impl->defTime = other.impl->defTime;
    impl->defaultMessage = other.impl->defaultMessage;
    impl->stream = other.impl->stream;
    impl->action = other.impl->action;
    return *this;
}

OmError::~OmError()
{
    std::vector<OmErrHandler*> handlers;
    {
        std::lock_guard<std::recursive_mutex> lock(impl->mutex);
        // A copy is walked because remove_handler erases from the list. The lock ends with this
        // block, so managed handlers are deleted without this function holding it.
        handlers = impl->handler;
    }
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        remove_handler(*it);
    }
    detach(this);
}

// Compares settings and the calling thread's records; handlers, codes and the errorUi flag do not
// count.
bool OmError::operator==(const OmError& other) const
{
    std::lock(impl->mutex, other.impl->mutex);
    std::lock_guard<std::recursive_mutex> l1(impl->mutex, std::adopt_lock);
    std::lock_guard<std::recursive_mutex> l2(other.impl->mutex, std::adopt_lock);
    if (impl->program != other.impl->program || impl->release != other.impl->release ||
        impl->vendor != other.impl->vendor || impl->defTime != other.impl->defTime ||
        impl->defaultMessage != other.impl->defaultMessage || impl->stream != other.impl->stream ||
        impl->action != other.impl->action) {
        return false;
    }
    const RecordStack* a = impl->find_stack();
    const RecordStack* b = other.impl->find_stack();
    const std::size_t na = a ? a->size() : 0;
    const std::size_t nb = b ? b->size() : 0;
    if (na != nb) {
        return false;
    }
    for (std::size_t i = 0; i < na; ++i) {
        const OmErrDetails* x = (*a)[i].get();
        const OmErrDetails* y = (*b)[i].get();
        if ((x == nullptr) != (y == nullptr) || (x && !(*x == *y))) {
            return false;
        }
    }
    return true;
}

void OmError::set_defaults()
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Drops the records of every thread, not just the caller's. Registered handlers are kept.
    impl->stacks.clear();
    impl->program.clear();
    impl->release.clear();
    impl->vendor.clear();
    impl->defTime.set_blank();
    impl->defaultMessage = {"Error: No details supplied.", "Internal program error."};
    impl->stream.assign(5, &std::cerr);
    // Severity 0, a log record, goes to no stream unless one is set.
    impl->stream[0] = nullptr;
    // Indexed by severity: 0 to 2 return to the caller, 3 throws, 4 aborts.
    impl->action = {OmErrAct_Return, OmErrAct_Return, OmErrAct_Return, OmErrAct_Throw,
                    OmErrAct_Abort};
    impl->errorUi = true;
    // References obtained from get_code before this point end here.
    impl->codes.clear();
    m_generation = ++g_generation;
    // First allocation after the clear, so "OmErrC_ok" gets number 0.
    allocate_code("OmErrC_ok", "Success.");
}

std::ostream& OmError::dump(std::ostream& os, int indent) const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    OmDump d("OmError", os, indent);
    if (const RecordStack* s = impl->find_stack()) {
        int i = 0;
        // Walks from the newest record, which is shown as entry 0, back to the oldest.
        for (auto it = s->rbegin(); it != s->rend(); ++it, ++i) {
            d.write_heading("impl->m_error", i);
            if (*it) {
                (*it)->dump(os, indent + 1);
            }
        }
    }
    d.add_entry("impl->m_program", impl->program);
    d.add_entry("impl->m_release", impl->release);
    d.add_entry("impl->m_vendor", impl->vendor);
    d.add("impl->m_defTime", impl->defTime);
    for (std::size_t i = 0; i < impl->defaultMessage.size(); ++i) {
        d.add_entry("impl->m_defaultMessage", impl->defaultMessage[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < impl->action.size(); ++i) {
        d.add("impl->m_action", impl->action[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < impl->handler.size(); ++i) {
        d.write_heading("impl->m_handler", static_cast<int>(i));
        impl->handler[i]->dump(os, indent + 1);
    }
    return os;
}

void OmError::set_stream(std::ostream* os, int severity)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Severity 5 stands for all five slots; other values outside 0 to 4 are ignored.
    if (severity == 5) {
        impl->stream.assign(5, os);
    } else if (severity >= 0 && severity < 5) {
        impl->stream[static_cast<std::size_t>(severity)] = os;
    }
}

void OmError::set_action(int action, int severity)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (severity == 5) {
        impl->action.assign(5, action);
    } else if (severity >= 0 && severity < 5) {
        impl->action[static_cast<std::size_t>(severity)] = action;
    }
}

int OmError::get_action(int severity) const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    return (severity >= 0 && severity < 5) ? impl->action[static_cast<std::size_t>(severity)]
                                           : OmErrAct_Return;
}

void OmError::set_program(const std::string& program, const std::string& release)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    impl->program = program;
    impl->release = release;
}

void OmError::set_vendor(const std::string& vendor)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    impl->vendor = vendor;
}

const std::string& OmError::get_program() const
{
    return impl->program;
}

void OmError::set_deftime(const OmDate& time)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    impl->defTime = time;
}

void OmError::set_default_message(const std::string& text, int aspect)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Aspect 2 is not accepted here, unlike in a record's set_details, so each default is set on
    // its own.
    if (aspect == 0 || aspect == 1) {
        impl->defaultMessage[static_cast<std::size_t>(aspect)] = text;
    }
}

const std::string& OmError::get_default_message(int aspect) const
{
    return (aspect == 0 || aspect == 1) ? impl->defaultMessage[static_cast<std::size_t>(aspect)]
                                        : OmErrDetails::C_EmptyString;
}

void OmError::set_errorui(bool on)
{
    impl->errorUi = on;
}

bool OmError::get_errorui() const
{
    return impl->errorUi;
}

bool OmError::is_error() const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Tests for a record of whatever severity; a log record or warning counts as well.
    return impl->newest() != nullptr;
}

int OmError::get_value() const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    const OmErrDetails* r = impl->newest();
    return r ? r->get_value() : 0;
}

int OmError::get_code() const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    const OmErrDetails* r = impl->newest();
    return r ? r->get_code() : OmErrC_ok;
}

void OmError::set_code(int code)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (OmErrDetails* r = impl->newest()) {
        r->set_code(code);
    }
}

int OmError::get_severity() const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    const OmErrDetails* r = impl->newest();
    return r ? r->get_severity() : 0;
}

std::string OmError::get_details(int aspect) const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    const OmErrDetails* r = impl->newest();
    // Returned by value, so the text outlives the record; with no record the default message
    // stands in.
    return r ? r->get_details(aspect) : get_default_message(aspect);
}

std::string OmError::get_location() const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    const OmErrDetails* r = impl->newest();
    return r ? r->get_location() : std::string();
}

// Hands out a pointer into the stack, not a copy: it dangles once the record is cleared or
// handled.
OmErrDetails* OmError::error_details() const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    return impl->newest();
}

int OmError::record_count() const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    const RecordStack* s = impl->find_stack();
    return s ? static_cast<int>(s->size()) : 0;
}

OmErrDetails& OmError::populate_error(OmErrDetails& record, int code, int severity,
                                      const std::string& text, int aspect, const OmDate& time,
                                      const std::string& location) const
{
    std::string window;
    {
        std::lock_guard<std::recursive_mutex> lock(impl->mutex);
        record.set_code(code);
        record.set_severity(severity);
        // Both defaults go in first and the given text then overwrites its aspect, so with text
        // for aspect 0 the user text stays "Internal program error." by default.
        record.set_details(impl->defaultMessage[0], 0);
        record.set_details(impl->defaultMessage[1], 1);
        record.set_details(text, aspect);
        // The given time wins, then the default time; if neither is valid the record keeps the
        // time it already has.
        if (time.is_ok()) {
            record.set_time(time);
        } else if (impl->defTime.is_ok()) {
            record.set_time(impl->defTime);
        }
        record.set_location(location);
    }
    const OmErrorHooks& hooks = om_error_hooks();
    // The hook is called after the lock above has ended, so this function does not hold the mutex
    // while outside code runs.
    if (hooks.active_window) {
        window = hooks.active_window();
        if (!window.empty()) {
            record.append_extra("Active Window", window);
        }
    }
    return record;
}

int OmError::report(const OmErrDetails& record)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Pushed before activate, so a record that gets thrown is also still on the stack for a
    // catcher to extend or handle.
    impl->stack().push_back(std::make_unique<OmErrDetails>(record));
    activate();
    // If a handler dealt with the record it is gone by now, and this gives the value of the next
    // older record or 0.
    return get_value();
}

int OmError::activate()
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (impl->newest() == nullptr) {
        return 0;
    }
    // Quiet skips handlers and streams but not the action: a severity 3 record still throws under
    // the default settings.
    if (OmErrQuiet::active()) {
        return perform_action();
    }
    // Runs immediate and intermediate handlers. One that deals with the record has had it removed,
    // so neither stream nor action follows.
    if (handle_error(true, false) == OmErrC_okHandled) {
        return 0;
    }
    // Looked up again because a handler may have changed the stack.
    if (OmErrDetails* r = impl->newest()) {
        write_stream(*r);
    }
    return perform_action();
}

int OmError::perform_action()
{
    std::unique_lock<std::recursive_mutex> lock(impl->mutex);
    OmErrDetails* r = impl->newest();
    if (r == nullptr) {
        return 0;
    }
    const int severity = r->get_severity();
    const int action = (severity >= 0 && severity < 5)
                           ? impl->action[static_cast<std::size_t>(severity)]
                           : OmErrAct_Return;
    if (action == OmErrAct_Abort) {
        // Written straight to standard error, so the reason for the abort shows even under a quiet
        // scope.
        std::cerr << "Assertion failed: fatal error " << r->get_value() << " at "
                  << r->get_location() << ": " << r->get_details(0) << std::endl;
        std::abort();
    }
    if (action == OmErrAct_Throw) {
        // Copied while still locked, since the stacked record could be cleared by a set_defaults
        // call on another thread once the mutex is free.
        OmErrDetails copy(*r);
        // Releases this function's own level of the recursive mutex; the guards of calling methods
        // release theirs as the exception unwinds.
        lock.unlock();
        throw copy;
    }
    return r->get_value();
}

int OmError::write_stream(const OmErrDetails& record)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    const int severity = record.get_severity();
    if (severity < 0 || severity > 4) {
        return OmErrC_ok;
    }
    // The record's severity picks the stream; what is written is the whole error object, meaning
    // the program heading and the newest record.
    std::ostream* os = impl->stream[static_cast<std::size_t>(severity)];
    if (os != nullptr) {
        *os << *this;
    }
    return OmErrC_ok;
}

void OmError::write_log(const OmErrDetails& record)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    const std::vector<OmErrHandler*> handlers = impl->handler;
    // Offers the record to the handlers whatever their triggers, newest first, without putting it
    // on the stack. Each gets its own copy and its answer is ignored.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        OmErrDetails copy(record);
        (*it)->log(copy);
    }
}

int OmError::handle_error(bool immediate, bool delayed)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    OmErrDetails* r = impl->newest();
    if (r == nullptr) {
        return OmErrC_ok;
    }
    // Handlers receive a copy because one that raises or clears errors could free the stacked
    // record. The list is copied too, as a handler may register or remove others.
    const OmErrDetails record(*r);
    const std::vector<OmErrHandler*> handlers = impl->handler;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        OmErrHandler* h = *it;
        // Intermediate handlers run on each call; with both arguments false, as from
        // append_details, they are the ones that run.
        if ((h->is_immediate() && immediate) || h->is_intermediate() ||
            (h->is_delayed() && delayed)) {
            // The first handler to answer OmErrC_okHandled ends the walk, so handlers registered
            // before it never see the record.
            if (h->handle(record) == OmErrC_okHandled) {
                clear_last_error();
                return OmErrC_okHandled;
            }
        }
    }
    return record.get_value();
}

void OmError::append_details(const std::string& text, int aspect, const std::string& location)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    OmErrDetails* r = impl->newest();
    if (r == nullptr) {
        return;
    }
    if (!text.empty()) {
        r->append_details(text, aspect);
    }
    if (!location.empty()) {
        r->append_location(location);
    }
    // The text and location are kept even under a quiet scope; just the notification is left out.
    if (OmErrQuiet::active()) {
        return;
    }
    handle_error(false, false);
    // Fetched again, since a handler that dealt with the record has removed it.
    if (OmErrDetails* n = impl->newest()) {
        write_stream(*n);
    }
}

void OmError::set_details(const std::string& text, int aspect)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    OmErrDetails* r = impl->newest();
    // A record must exist: this aborts the program without one, whereas append_details simply
    // returns.
    if (r == nullptr) {
        std::cerr << "Assertion failed: impl->m_error.size() > 0" << std::endl;
        std::abort();
    }
    r->set_details(text, aspect);
    if (!OmErrQuiet::active()) {
        write_stream(*r);
    }
}

void OmError::clear_last_error()
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    RecordStack& s = impl->stack();
    if (!s.empty()) {
        s.pop_back();
    }
}

void OmError::clear_all()
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Erases the map entry itself, so a thread that has ended leaves nothing behind. Other threads
    // keep their records.
    impl->stacks.erase(std::this_thread::get_id());
}

bool OmError::handle_last_warning(int value)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // A negative value asks about the newest record; otherwise the number decides, so 200007 is
    // accepted and 12, of severity 0, is not.
    if (!isomwarn(value) || impl->newest() == nullptr) {
        return false;
    }
    // A handler that deals with the record has already had it popped. Clearing only in the other
    // case removes exactly one record and spares the older one below it.
    if (handle_error(false, true) != OmErrC_okHandled) {
        clear_last_error();
    }
    return true;
}

bool OmError::handle_last_error(int value)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Takes severity 3 and 4: 300007 is handled, while 200007 returns false and leaves the warning
    // on the stack.
    if (!isomerr(value) || impl->newest() == nullptr) {
        return false;
    }
    if (handle_error(false, true) != OmErrC_okHandled) {
        clear_last_error();
    }
    return true;
}

int OmError::add_handler(OmErrHandler* handler)
{
    // A null pointer is reported as a severity 3 error and never stored, which lets the handler
    // loops dereference entries without a check.
    if (handler == nullptr) {
        OmErrDetails record;
        populate_error(record, OmErrC_Assert, 3, "Assertion Failed: nentry != nullptr", 0,
                       OmDate::C_Blank, OMLOC);
        return report(record);
    }
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    impl->handler.push_back(handler);
    return OmErrC_ok;
}

int OmError::remove_handler(OmErrHandler* handler)
{
    bool owned = false;
    {
        std::lock_guard<std::recursive_mutex> lock(impl->mutex);
        for (auto it = impl->handler.begin(); it != impl->handler.end(); ++it) {
            if (*it == handler) {
                impl->handler.erase(it);
                // Read before the handler is deleted. For a handler that is not registered this
                // stays false, so it is not deleted either.
                owned = handler->deletion_managed();
                break;
            }
        }
    }
    // Deleted outside the block above, so its destructor runs after this function has given up the
    // lock.
    if (owned) {
        delete handler;
    }
    return OmErrC_ok;
}

int OmError::handler_count() const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    return static_cast<int>(impl->handler.size());
}

int OmError::allocate_code(const std::string& name, const std::string& description)
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // The number is the index of the new entry, which is how get_code finds it; entries must not
    // be removed or reordered singly.
    const int number = static_cast<int>(impl->codes.size());
    impl->codes.push_back(std::make_unique<OmErrCode>(number, name, description));
    return number;
}

const OmErrCode& OmError::get_code(int number) const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (number < 0 || number >= static_cast<int>(impl->codes.size())) {
        // The shared fallback entry, with code -1, lets callers use the result without checking
        // the number.
        return impl->missingCode;
    }
    return *impl->codes[static_cast<std::size_t>(number)];
}

int OmError::code_count() const
{
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    return static_cast<int>(impl->codes.size());
}

std::recursive_mutex& OmError::registry_mutex() const
{
    // Lets a caller hold the lock across several calls; as the mutex is recursive, the methods can
    // still lock it on that thread.
    return impl->mutex;
}

std::ostream& operator<<(std::ostream& os, const OmError& error)
{
    std::lock_guard<std::recursive_mutex> lock(error.impl->mutex);
    // Release and vendor appear only behind a program name; without one the heading is left out.
    if (!error.impl->program.empty()) {
        os << error.impl->program;
        if (!error.impl->release.empty()) {
            os << " (" << error.impl->release << ")";
        }
        if (!error.impl->vendor.empty()) {
            os << " - " << error.impl->vendor;
        }
        os << '\n' << std::flush;
    }
    if (const OmErrDetails* r = error.impl->newest()) {
        os << *r;
    }
    return os;
}

OmError* get_omerror()
{
    // An existing instance is returned at once, so creation and the allocation of the core codes
    // are passed over on later calls.
    OmError* e = OmError::get_instance();
    if (e != nullptr) {
        return e;
    }
    e = OmError::get_or_create([] { return new OmError(); });
    // The core codes are allocated first, right after "OmErrC_ok".
    static_cast<void>(static_cast<int>(OmErrC_okEndOfFile));
    return e;
}
