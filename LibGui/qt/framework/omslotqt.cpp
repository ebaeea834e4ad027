/*
 * Turns a receiver and a slot text into a lasting signal connection or an immediate call. connect
 * hands Qt the text with its leading code, while both call overloads look the method up by the
 * bare name from slot_name. An empty slot counts as success in all three. The receiver is a plain
 * pointer that is not owned, so it must outlive the use of this object.
 */
#include "omslotqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibObject/object/omobjecterrors.h"

#include "LibObject/object/omidlist.h"

#include <QMetaObject>
#include <QObject>

OmSlotQt::OmSlotQt(QObject* receiver, const std::string& slot) : m_receiver(receiver), m_slot(slot)
{
}

bool OmSlotQt::operator==(const OmSlotQt& other) const
{
    return m_receiver == other.m_receiver && m_slot == other.m_slot;
}

std::ostream& OmSlotQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSlotQt", os, indent);
    d.add_entry("m_slot", m_slot);
    return os;
}

int OmSlotQt::connect(QObject* sender, const std::string& signal, Qt::ConnectionType type) const
{
    if (is_empty()) {
        return OmErrC_ok;
    }
    if (sender == nullptr ||
        !QObject::connect(sender, signal.c_str(), m_receiver, m_slot.c_str(), type)) {
        return omwarning(OmErrC_ObjectUnknown, OMLOC, "Could not connect %s to %s", signal.c_str(),
                         m_slot.c_str());
    }
    return OmErrC_ok;
}

// Reduces "1edit_completed (int)" in three steps: the code goes, then everything from the
// parenthesis on, then the trailing space, leaving "edit_completed".
std::string OmSlotQt::slot_name() const
{
    std::string name = m_slot;
    if (!name.empty() && (name[0] == '1' || name[0] == '2')) {
        name.erase(0, 1);
    }
    const auto paren = name.find('(');
    if (paren != std::string::npos) {
        name.erase(paren);
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

int OmSlotQt::call(const std::string& text) const
{
    if (is_empty()) {
        return OmErrC_ok;
    }
    const std::string name = slot_name();
    // The argument goes under the type name the slot text uses ("string",
    // "std::string" or "QString"), as the receiver's class declared it.
    const auto open = m_slot.find('(');
    const auto close = m_slot.rfind(')');
    // For "1confirm_export_csv( string )" this takes " string ", which normalizedType trims to
    // "string". A text without a parameter list falls back to std::string.
    std::string type = open != std::string::npos && close != std::string::npos && close > open
                           ? m_slot.substr(open + 1, close - open - 1)
                           : std::string("std::string");
    // QGenericArgument stores just a pointer to the type name, so norm has to live until the call
    // is over.
    const QByteArray norm = QMetaObject::normalizedType(type.c_str());
    bool ok = false;
    if (norm == "QString") {
        const QString value = QString::fromUtf8(text.c_str());
        // A direct call runs the slot before returning, so the pointer to the local value stays
        // valid throughout.
        ok = QMetaObject::invokeMethod(m_receiver, name.c_str(), Qt::DirectConnection,
                                       QGenericArgument("QString", &value));
    } else {
        ok = QMetaObject::invokeMethod(m_receiver, name.c_str(), Qt::DirectConnection,
                                       QGenericArgument(norm.constData(), &text));
    }
    if (!ok) {
        return omwarning(OmErrC_ObjectUnknown, OMLOC, "Could not call %s", m_slot.c_str());
    }
    return OmErrC_ok;
}

int OmSlotQt::call(int value) const
{
    if (is_empty()) {
        return OmErrC_ok;
    }
    const std::string name = slot_name();
    // The parameter list in the slot text is not consulted here: the receiver needs an invokable
    // method of that name taking an int.
    if (!QMetaObject::invokeMethod(m_receiver, name.c_str(), Qt::DirectConnection,
                                   Q_ARG(int, value))) {
        return omwarning(OmErrC_ObjectUnknown, OMLOC, "Could not call %s", m_slot.c_str());
    }
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmSlotQt& slot)
{
    return slot.dump(os, 0);
}
