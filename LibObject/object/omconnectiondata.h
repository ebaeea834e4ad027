// The signal links of one object: whom to call when it emits, and whose
// signals it listens to, so that destroying either end unlinks both.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "omconnection.h"

#include <iosfwd>
#include <memory>

class OmConnectionData
{
public:
    explicit OmConnectionData(OmObject* owner);
    OmConnectionData(const OmConnectionData&) = delete;
    OmConnectionData& operator=(const OmConnectionData&) = delete;
    // Unlinks the owner from every sender and receiver.
    virtual ~OmConnectionData();

    bool operator==(const OmConnectionData& other) const;
    bool operator!=(const OmConnectionData& other) const { return !(*this == other); }

    void set_defaults(bool full = true);

    // Takes ownership; an equal connection already held makes it a no-op.
    int add_connection(OmConnection* connection);
    int add_sender(OmObject* sender);

    // Calls the connected members in connection order; the first warning or
    // worse stops the emission and is returned. Receivers may disconnect,
    // destroy themselves or destroy the sender during the call.
    int emit_signal(const OmSignalVoid& signal);
    int emit_signal(const OmSignalInt& signal, int value);
    int emit_signal(const OmSignalObject& signal, OmObject* value);

    int remove_connections(OmObject* other);
    int remove_references();

    void set_block_signals(bool block) { m_blockSignals = block; }
    bool get_block_signals() const { return m_blockSignals; }
    OmObject* get_owner() const { return m_owner; }
    const OmPtrArray<OmConnection>& get_connections() const { return m_connections; }
    const OmPtrArray<OmObject>& get_senders() const { return m_senders; }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    template <class Call> int deliver(const OmSignal* signal, Call call);

    OmObject* m_owner;
    OmPtrArray<OmConnection> m_connections{true};
    OmPtrArray<OmObject> m_senders{false};
    bool m_blockSignals = false;
    // Expires when this data is destroyed, which a running emission checks
    // after each call.
    std::shared_ptr<int> m_alive;
};
