#include "omconnectiondata.h"

#include "LibCore/omdump.h"
#include "omsignal.h"

#include <algorithm>
#include <ostream>
#include <vector>

OmConnectionData::OmConnectionData(OmObject* owner)
    : m_owner(owner), m_alive(std::make_shared<int>(0))
{
}

OmConnectionData::~OmConnectionData()
{
    m_alive.reset();
    try {
        remove_references();
    } catch (const OmErrDetails&) {
        // A destructor cannot hand the error on; the record stays current.
    }
}

bool OmConnectionData::operator==(const OmConnectionData& other) const
{
    if (m_owner == nullptr || other.m_owner == nullptr) {
        if (m_owner != other.m_owner) {
            return false;
        }
    } else if (!(*m_owner == *other.m_owner)) {
        return false;
    }
    return m_connections == other.m_connections && m_senders == other.m_senders &&
           m_blockSignals == other.m_blockSignals;
}

void OmConnectionData::set_defaults(bool)
{
    m_connections.clear();
    m_senders.clear();
    m_blockSignals = false;
}

int OmConnectionData::add_connection(OmConnection* connection)
{
    if (connection == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
    }
    for (const OmConnection* c : m_connections) {
        if (*c == *connection) {
            delete connection;
            return OmErrC_ok;
        }
    }
    return m_connections.push_back(connection);
}

int OmConnectionData::add_sender(OmObject* sender)
{
    if (sender == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
    }
    if (m_senders.find_ptr(sender) >= 0) {
        return OmErrC_ok;
    }
    return m_senders.push_back(sender);
}

template <class Call> int OmConnectionData::deliver(const OmSignal* signal, Call call)
{
    if (m_blockSignals) {
        return OmErrC_ok;
    }
    const std::weak_ptr<int> alive = m_alive;
    std::uint64_t last = 0;
    for (;;) {
        // Connections are kept in the order made, so their serials rise:
        // the next one to visit is the first made after the last visited,
        // whatever was removed or added meanwhile.
        const auto& list = m_connections.elements();
        const auto next = std::upper_bound(
            list.begin(), list.end(), last,
            [](std::uint64_t s, const OmConnection* c) { return s < c->get_serial(); });
        if (next == list.end()) {
            break;
        }
        const OmConnection connection = **next;
        last = (*next)->get_serial();
        if (connection.get_signal() != signal || connection.get_receiver() == nullptr) {
            continue;
        }
        const int r = call(connection);
        if (alive.expired()) {
            // A receiver destroyed the sender: nothing of it may be touched.
            return r;
        }
        if (isomwarn(r)) {
            return r;
        }
    }
    return OmErrC_ok;
}

int OmConnectionData::emit_signal(const OmSignalVoid& signal)
{
    return deliver(&signal, [](const OmConnection& c) {
        const OmSlotVoid slot = c.get_void_slot();
        return slot == nullptr ? static_cast<int>(OmErrC_ok) : (c.get_receiver()->*slot)();
    });
}

int OmConnectionData::emit_signal(const OmSignalInt& signal, int value)
{
    return deliver(&signal, [value](const OmConnection& c) {
        const OmSlotInt slot = c.get_int_slot();
        return slot == nullptr ? static_cast<int>(OmErrC_ok) : (c.get_receiver()->*slot)(value);
    });
}

int OmConnectionData::emit_signal(const OmSignalObject& signal, OmObject* value)
{
    return deliver(&signal, [value](const OmConnection& c) {
        const OmSlotObject slot = c.get_object_slot();
        return slot == nullptr ? static_cast<int>(OmErrC_ok) : (c.get_receiver()->*slot)(value);
    });
}

int OmConnectionData::remove_connections(OmObject* other)
{
    for (int i = m_connections.size() - 1; i >= 0; --i) {
        if (m_connections[i]->get_receiver() == other) {
            OM_PROPAGATE(m_connections.remove(i));
        }
    }
    // Each object lists exactly the objects that still call it, so that
    // destroying either end reaches the other. Data being destroyed is left
    // alone: its owner is unlinking from everybody.
    OmConnectionData* theirs = other != nullptr ? other->get_connection_data() : nullptr;
    if (theirs != nullptr && theirs != this && theirs->m_alive) {
        // other no longer listens to the owner.
        for (int i = theirs->m_senders.size() - 1; i >= 0; --i) {
            if (theirs->m_senders[i] == m_owner) {
                OM_PROPAGATE(theirs->m_senders.remove(i));
            }
        }
        // other stays a sender of the owner while it still calls it.
        for (const OmConnection* c : theirs->m_connections) {
            if (c->get_receiver() == m_owner) {
                return OmErrC_ok;
            }
        }
    }
    for (int i = m_senders.size() - 1; i >= 0; --i) {
        if (m_senders[i] == other) {
            OM_PROPAGATE(m_senders.remove(i));
        }
    }
    return OmErrC_ok;
}

int OmConnectionData::remove_references()
{
    // Snapshots: unlinking an object connected to itself changes these lists.
    const std::vector<OmObject*> senders(m_senders.begin(), m_senders.end());
    for (OmObject* sender : senders) {
        if (sender != m_owner) {
            OM_PROPAGATE(sender->remove_connections(m_owner));
        }
    }
    std::vector<OmObject*> receivers;
    for (const OmConnection* c : m_connections) {
        receivers.push_back(c->get_receiver());
    }
    for (OmObject* receiver : receivers) {
        if (receiver != nullptr && receiver != m_owner) {
            OM_PROPAGATE(receiver->remove_connections(m_owner));
        }
    }
    return OmErrC_ok;
}

std::ostream& OmConnectionData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmConnectionData", os, indent);
    d.add_entry(" blockSignals", m_blockSignals ? "1" : "0");
    d.write();
    for (const OmConnection* c : m_connections) {
        c->dump(os, indent + 1);
    }
    return os;
}

// --- The signal operations of OmObject ------------------------------------------

OmConnectionData& OmObject::connections()
{
    if (m_connections == nullptr) {
        m_connections = new OmConnectionData(this);
    }
    return *m_connections;
}

int OmObject::connect_signal(OmObject* sender, const OmSignalVoid& signal, OmSlotVoid slot)
{
    if (sender == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(sender->connections().add_connection(new OmConnection(this, &signal, slot)));
    return connections().add_sender(sender);
}

int OmObject::connect_signal(OmObject* sender, const OmSignalInt& signal, OmSlotInt slot)
{
    if (sender == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(sender->connections().add_connection(new OmConnection(this, &signal, slot)));
    return connections().add_sender(sender);
}

int OmObject::connect_signal(OmObject* sender, const OmSignalObject& signal, OmSlotObject slot)
{
    if (sender == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(sender->connections().add_connection(new OmConnection(this, &signal, slot)));
    return connections().add_sender(sender);
}

int OmObject::emit_signal(const OmSignalVoid& signal)
{
    return m_connections == nullptr ? static_cast<int>(OmErrC_ok)
                                    : m_connections->emit_signal(signal);
}

int OmObject::emit_signal(const OmSignalInt& signal, int value)
{
    return m_connections == nullptr ? static_cast<int>(OmErrC_ok)
                                    : m_connections->emit_signal(signal, value);
}

int OmObject::emit_signal(const OmSignalObject& signal, OmObject* value)
{
    return m_connections == nullptr ? static_cast<int>(OmErrC_ok)
                                    : m_connections->emit_signal(signal, value);
}

int OmObject::remove_connections(OmObject* other)
{
    return m_connections == nullptr ? static_cast<int>(OmErrC_ok)
                                    : m_connections->remove_connections(other);
}

void OmObject::block_signals(bool block)
{
    connections().set_block_signals(block);
}
