/*
 * Records one operation by number, label and status, and turns the number and label into a short
 * text tag. The class factory makes such records blank or as copies of another one. write_tag and
 * read_transaction_tag are a pair, but reading recovers just the number.
 */
#include "omdbtransaction.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibObject/object/omsrlvalue.h"

#include <climits>
#include <ostream>

OmDBTransaction::OmDBTransaction(int id, const std::string& operation)
    : m_id(id), m_operation(operation)
{
    register_omobject();
}

OmDBTransaction::OmDBTransaction(const OmDBTransaction& other) : OmObject(other)
{
    register_omobject();
    *this = other;
}

OmDBTransaction& OmDBTransaction::operator=(const OmDBTransaction& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_id = other.m_id;
        m_status = other.m_status;
        m_operation = other.m_operation;
    }
    return *this;
}

OmDBTransaction::~OmDBTransaction() = default;

// The status takes part, so the same operation done and undone compares unequal.
bool OmDBTransaction::operator==(const OmDBTransaction& other) const
{
    return OmObject::operator==(other) && m_id == other.m_id && m_status == other.m_status &&
           m_operation == other.m_operation;
}

std::ostream& OmDBTransaction::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBTransaction", os, indent);
    d.add("m_id", m_id);
    d.add("m_status", m_status);
    d.add("m_operation", m_operation);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

int OmDBTransaction::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                               int version)
{
    OmSrlValue<int> id(m_id);
    OM_PROPAGATE(serialise_value(in, out, tag, "id", id));
    OmSrlValue<int> status(m_status);
    OM_PROPAGATE(serialise_value(in, out, tag, "st", status));
    OM_PROPAGATE(serialise_string(in, out, tag, "op", m_operation));
    OM_PROPAGATE(OmObject::serialise(in, out, tag, version));
    return OmErrC_ok;
}

void OmDBTransaction::register_omobject()
{
    register_objectname<OmDBTransaction>("OmDBTransaction");
}

int OmDBTransaction::create_omobject(OmObject*& out, const OmObject* from)
{
    if (from == nullptr) {
        // With nothing to copy, the record starts with id -1 and an empty label, ready to be
        // filled by serialise.
        out = new OmDBTransaction(-1, std::string());
        return OmErrC_ok;
    }
    const auto* source = dynamic_cast<const OmDBTransaction*>(from);
    // A source of another class is an error, and out is left as the caller passed it.
    if (source == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Dynamic cast to OmDBTransaction failed.");
    }
    out = new OmDBTransaction(*source);
    return OmErrC_ok;
}

std::string OmDBTransaction::write_tag() const
{
    return om_int_to_string(m_id, std::string()) + ":" + m_operation;
}

// "12:Move" gives 12, since reading stops at the colon. A tag that is empty or starts with a sign
// gives 0, the same as a real id of 0.
int OmDBTransaction::read_transaction_tag(const std::string& tag)
{
    long value = 0;
    for (char c : tag) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        // Tested after each digit, so the sum stops growing just past the int range; this counts
        // on long being wider than int. "2147483648" gives INT_MAX.
        if (value > INT_MAX) {
            return INT_MAX;
        }
    }
    return static_cast<int>(value);
}

std::ostream& operator<<(std::ostream& os, const OmDBTransaction& transaction)
{
    return transaction.dump(os, 0);
}
