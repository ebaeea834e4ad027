/*
 * Stores one error record and packs its code and severity into a single int, which callers pass
 * around as a return value. set_defaults establishes the two text slots that the other methods
 * index, so each constructor runs it before anything else touches the texts. Streaming a record
 * looks up the name and description of its code in the error object, except for log records, which
 * print on one line.
 */
#include "omerrdetails.h"
#include "omerror.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"

#include <cstdint>
#include <ostream>

const std::string OmErrDetails::C_EmptyString;

OmErrDetails::OmErrDetails()
{
    set_defaults();
}

OmErrDetails::OmErrDetails(const OmErrDetails& other)
{
    set_defaults();
    *this = other;
}

OmErrDetails::~OmErrDetails() = default;

OmErrDetails& OmErrDetails::operator=(const OmErrDetails& other)
{
    if (this != &other) {
        m_code = other.m_code;
        m_severity = other.m_severity;
        m_time = other.m_time;
        m_details = other.m_details;
        m_location = other.m_location;
        m_extra = other.m_extra;
        // Copied along with the rest although operator== ignores it, so a thrown or stacked copy
        // still knows the text was shown.
        m_told = other.m_told;
    }
    return *this;
}

// The time counts, so two records with equal texts raised at different moments are unequal.
bool OmErrDetails::operator==(const OmErrDetails& other) const
{
    return m_code == other.m_code && m_severity == other.m_severity && m_time == other.m_time &&
           m_location == other.m_location && m_extra == other.m_extra &&
           m_details == other.m_details;
}

// Joins the two texts and nothing else; code, severity, time, location and extra stay those of the
// left side.
OmErrDetails& OmErrDetails::operator+=(const OmErrDetails& other)
{
    m_details[0] += other.m_details[0];
    m_details[1] += other.m_details[1];
    return *this;
}

void OmErrDetails::set_defaults()
{
    // Two slots, system text at 0 and user text at 1; the accessors index them without a size
    // check.
    m_details.assign(2, std::string());
    m_severity = 0;
    m_code = OmErrC_ok;
    m_time = OmDateUtils::unow();
    m_location.clear();
    m_extra.clear();
    m_told = false;
}

int OmErrDetails::compute_severity(int value)
{
    // As unsigned, a negative value becomes a huge one, so the single upper bound rejects it too.
    const auto v = static_cast<std::uint32_t>(value);
    // 300012 gives severity 3 here and code 12 in compute_code; 500000 and above give 0.
    return v > 499999u ? 0 : static_cast<int>(v / 100000u);
}

int OmErrDetails::compute_code(int value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return v > 499999u ? -1 : static_cast<int>(v % 100000u);
}

const std::string& OmErrDetails::get_details(int aspect) const
{
    if (aspect == 0 || aspect == 1) {
        return m_details[static_cast<std::size_t>(aspect)];
    }
    // A static string, because the method returns a reference and must not bind it to a temporary.
    return C_EmptyString;
}

void OmErrDetails::set_details(const std::string& text, int aspect)
{
    if (aspect == 0 || aspect == 1) {
        m_details[static_cast<std::size_t>(aspect)] = text;
    } else if (aspect == 2) {
        // Aspect 2 writes both slots; an aspect outside 0 to 2 changes nothing.
        m_details[0] = text;
        m_details[1] = text;
    }
}

void OmErrDetails::append_details(const std::string& text, int aspect)
{
    if (aspect == 0 || aspect == 1) {
        m_details[static_cast<std::size_t>(aspect)] += text;
    } else if (aspect == 2) {
        m_details[0] += text;
        m_details[1] += text;
    }
}

void OmErrDetails::append_location(const std::string& text)
{
    m_location += ", ";
    m_location += text;
}

void OmErrDetails::append_extra(const std::string& name, const std::string& value)
{
    // The separator goes between entries, as in "a: 1, b: 2", so the first one gets none.
    if (!m_extra.empty()) {
        m_extra += ", ";
    }
    m_extra += name + ": " + value;
}

std::ostream& OmErrDetails::dump(std::ostream& os, int indent) const
{
    OmDump d("OmErrDetails", os, indent);
    d.add("m_code", m_code);
    d.add("m_severity", m_severity);
    for (std::size_t i = 0; i < m_details.size(); ++i) {
        d.add_entry("m_details", m_details[i], static_cast<int>(i));
    }
    d.add_entry("m_location", m_location);
    d.add_entry("m_extra", m_extra);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmErrDetails& record)
{
    const std::string time = record.get_time().to_string("%D %H:%M:%U");
    if (record.get_severity() == 0) {
        os << "Log: " << time << ':' << record.get_location() << ':' << record.get_details(0)
           << '\n'
           << std::flush;
        return os;
    }
    // An unknown number yields the registry's "MissingCode" entry, so the reference can be used
    // without a check.
    const OmErrCode& code = get_omerror()->get_code(record.get_code());
    os << " OmError Code (" << code.get_name() << ") at " << time << '\n' << std::flush;
    os << "  \"" << code.get_description() << "\"\n" << std::flush;
    for (int aspect = 0; aspect < 2; ++aspect) {
        if (!record.get_details(aspect).empty()) {
            os << "  Aspect " << aspect << ": " << record.get_details(aspect) << '\n' << std::flush;
        }
    }
    os << "  Location: " << record.get_location() << '\n' << std::flush;
    os << "  Extra: " << record.get_extra() << '\n' << std::flush;
    return os;
}

bool om_current_severity_above(int severity)
{
    // Looks at the calling thread's newest record; with no record the answer is false for whatever
    // severity is asked.
    OmError* error = get_omerror();
    return error->is_error() && error->get_severity() > severity;
}
