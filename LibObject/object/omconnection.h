// One link from a sender's signal to a receiver's member function.
#pragma once

#include "omobject.h"

#include <cstdint>
#include <iosfwd>

class OmSignal;

class OmConnection
{
public:
    OmConnection(OmObject* receiver, const OmSignalVoid* signal, OmSlotVoid slot);
    OmConnection(OmObject* receiver, const OmSignalInt* signal, OmSlotInt slot);
    OmConnection(OmObject* receiver, const OmSignalObject* signal, OmSlotObject slot);
    OmConnection(const OmConnection& other);
    OmConnection& operator=(const OmConnection& other);
    virtual ~OmConnection();

    // Same receiver, same signal object, equal slots.
    bool operator==(const OmConnection& other) const;
    bool operator!=(const OmConnection& other) const { return !(*this == other); }

    OmObject* get_receiver() const { return m_receiver; }
    const OmSignal* get_signal() const { return m_signal; }
    OmSlotVoid get_void_slot() const { return m_voidSlot; }
    OmSlotInt get_int_slot() const { return m_intSlot; }
    OmSlotObject get_object_slot() const { return m_objectSlot; }
    // Increases with every connection made, so an emission can walk a list
    // that receivers change under it.
    std::uint64_t get_serial() const { return m_serial; }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    OmObject* m_receiver = nullptr;
    const OmSignal* m_signal = nullptr;
    OmSlotVoid m_voidSlot = nullptr;
    OmSlotInt m_intSlot = nullptr;
    OmSlotObject m_objectSlot = nullptr;
    std::uint64_t m_serial = 0;
};
