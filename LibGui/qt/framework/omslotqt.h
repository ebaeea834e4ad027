// A callback: a receiving object and the signature of one of its slots, in the
// toolkit's string form ("1edit_completed(int)"). Dialogs connect their
// completion signal to it so the caller hears the outcome in a slot of its own.
#pragma once

#include <Qt>

#include <iosfwd>
#include <string>

class QObject;

class OmSlotQt
{
public:
    OmSlotQt() = default;
    OmSlotQt(QObject* receiver, const std::string& slot);
    OmSlotQt(const OmSlotQt& other) = default;
    OmSlotQt& operator=(const OmSlotQt& other) = default;
    virtual ~OmSlotQt() = default;

    void set_defaults(bool) {}
    bool operator==(const OmSlotQt& other) const;
    bool operator!=(const OmSlotQt& other) const { return !(*this == other); }
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Connects the signal ("2finished_closing( int )") of the sender to the
    // slot. An empty slot connects nothing and is no failure; a connection the
    // toolkit refuses is a warning naming both texts.
    int connect(QObject* sender, const std::string& signal,
                Qt::ConnectionType type = Qt::AutoConnection) const;

    // Calls the slot directly with one argument: a text (the slot takes
    // "string" or "QString") or an int. Returns the warning of a failed call.
    int call(const std::string& text) const;
    int call(int value) const;
    // The slot's name without the leading code and the parameter list.
    std::string slot_name() const;

    QObject* get_receiver() const { return m_receiver; }
    const std::string& get_slot() const { return m_slot; }
    bool is_empty() const { return m_receiver == nullptr || m_slot.empty(); }

private:
    QObject* m_receiver = nullptr;
    std::string m_slot;
};

std::ostream& operator<<(std::ostream& os, const OmSlotQt& slot);
