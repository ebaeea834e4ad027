// Observer of error records, run by the error object at report, on each
// appended location and at final handling, chosen by its trigger flags.
#pragma once

#include <iosfwd>

class OmErrDetails;

class OmErrHandler
{
public:
    OmErrHandler() { set_defaults(true); }
    OmErrHandler(bool immediate, bool intermediate, bool delayed, bool manage_deletion);
    OmErrHandler(const OmErrHandler& other) = default;
    OmErrHandler& operator=(const OmErrHandler& other) = default;
    virtual ~OmErrHandler() = default;

    bool operator==(const OmErrHandler& other) const;

    void set_defaults(bool all);

    void set_enabled(bool enabled) { m_enabled = enabled; }
    bool is_enabled() const { return m_enabled; }
    bool is_immediate() const { return m_triggerImmediate; }
    bool is_intermediate() const { return m_triggerIntermediate; }
    bool is_delayed() const { return m_triggerDelayed; }
    bool deletion_managed() const { return m_manageDeletion; }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // Returns OmErrC_okHandled when the record has been dealt with.
    virtual int handle(const OmErrDetails& record);
    virtual int log(const OmErrDetails& record);

private:
    bool m_enabled = true;
    bool m_triggerImmediate = false;
    bool m_triggerIntermediate = false;
    bool m_triggerDelayed = true;
    bool m_manageDeletion = true;
};

std::ostream& operator<<(std::ostream& os, const OmErrHandler& handler);

// Registers a handler with the error object for its own lifetime.
class OmErrHandlerPtr
{
public:
    explicit OmErrHandlerPtr(OmErrHandler* handler);
    ~OmErrHandlerPtr();
    OmErrHandlerPtr(const OmErrHandlerPtr&) = delete;
    OmErrHandlerPtr& operator=(const OmErrHandlerPtr&) = delete;

    OmErrHandler* get() const { return m_handler; }

private:
    OmErrHandler* m_handler;
};
