#include "omconnection.h"

#include "LibCore/omdump.h"
#include "omsignal.h"

#include <atomic>
#include <sstream>

namespace
{
std::uint64_t next_serial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}
} // namespace

OmConnection::OmConnection(OmObject* receiver, const OmSignalVoid* signal, OmSlotVoid slot)
    : m_receiver(receiver), m_signal(signal), m_voidSlot(slot), m_serial(next_serial())
{
}

OmConnection::OmConnection(OmObject* receiver, const OmSignalInt* signal, OmSlotInt slot)
    : m_receiver(receiver), m_signal(signal), m_intSlot(slot), m_serial(next_serial())
{
}

OmConnection::OmConnection(OmObject* receiver, const OmSignalObject* signal, OmSlotObject slot)
    : m_receiver(receiver), m_signal(signal), m_objectSlot(slot), m_serial(next_serial())
{
}

OmConnection::OmConnection(const OmConnection& other) : m_serial(next_serial())
{
    *this = other;
}

OmConnection& OmConnection::operator=(const OmConnection& other)
{
    if (this != &other) {
        m_receiver = other.m_receiver;
        m_signal = other.m_signal;
        m_voidSlot = other.m_voidSlot;
        m_intSlot = other.m_intSlot;
        m_objectSlot = other.m_objectSlot;
    }
    return *this;
}

OmConnection::~OmConnection() = default;

bool OmConnection::operator==(const OmConnection& other) const
{
    return m_receiver == other.m_receiver && m_signal == other.m_signal &&
           m_voidSlot == other.m_voidSlot && m_intSlot == other.m_intSlot &&
           m_objectSlot == other.m_objectSlot;
}

std::ostream& OmConnection::dump(std::ostream& os, int indent) const
{
    OmDump d("OmConnection", os, indent);
    std::ostringstream receiver;
    receiver << static_cast<const void*>(m_receiver);
    std::ostringstream signal;
    signal << static_cast<const void*>(m_signal);
    d.add_entry("m_receiver", receiver.str());
    d.add_entry("m_signal", signal.str());
    d.add("m_voidSlot", m_voidSlot != nullptr);
    d.add("m_intSlot", m_intSlot != nullptr);
    d.add("m_objectSlot", m_objectSlot != nullptr);
    return os;
}
