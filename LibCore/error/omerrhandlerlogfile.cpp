/*
 * Appends error records to a text file that is opened and closed anew for each one, so no handle
 * stays open between errors. The first record handled also shortens the old log and writes a
 * separator line. m_firstEntry carries that state from one call of handle to the next.
 */
#include "omerrhandlerlogfile.h"
#include "omerror.h"

#include "LibCore/omdump.h"

#include <deque>
#include <fstream>

OmErrHandlerLogfile::OmErrHandlerLogfile(const std::string& log_name, bool immediate,
                                         bool intermediate, bool delayed, bool manage_deletion)
    : OmErrHandler(immediate, intermediate, delayed, manage_deletion), m_logName(log_name)
{
}

// A copy starts its own run, so it trims and writes a separator again; assignment leaves the
// target's state alone.
OmErrHandlerLogfile::OmErrHandlerLogfile(const OmErrHandlerLogfile& other)
    : OmErrHandler(other), m_logName(other.m_logName), m_firstEntry(true)
{
}

OmErrHandlerLogfile& OmErrHandlerLogfile::operator=(const OmErrHandlerLogfile& other)
{
    OmErrHandler::operator=(other);
    m_logName = other.m_logName;
    return *this;
}

bool OmErrHandlerLogfile::operator==(const OmErrHandlerLogfile& other) const
{
    return OmErrHandler::operator==(other) && m_logName == other.m_logName;
}

void OmErrHandlerLogfile::set_defaults(bool all)
{
    if (all) {
        OmErrHandler::set_defaults(true);
    }
    m_logName.clear();
}

void OmErrHandlerLogfile::trim()
{
    std::ifstream in(m_logName, std::ios::binary);
    if (!in) {
        return;
    }
    std::deque<std::string> lines;
    std::size_t total = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++total;
        lines.push_back(line);
        // The deque is a sliding window: of 130 lines it ends up holding 31 to 130, without
        // keeping the whole file in memory.
        if (lines.size() > static_cast<std::size_t>(C_KeepLines)) {
            lines.pop_front();
        }
    }
    in.close();
    // A log that is short enough is left untouched instead of being rewritten.
    if (total <= static_cast<std::size_t>(C_KeepLines)) {
        return;
    }
    std::ofstream out(m_logName, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) {
        out << l << '\n';
    }
}

int OmErrHandlerLogfile::handle(const OmErrDetails& record)
{
    if (m_firstEntry) {
        trim();
    }
    if (record.get_severity() == 1) {
        m_firstEntry = false;
        return record.get_value();
    }
    std::ofstream out(m_logName, std::ios::binary | std::ios::app);
    // m_firstEntry stays set when the file cannot be opened, so the next record tries the trim and
    // separator again.
    if (!out) {
        return record.get_value();
    }
    if (m_firstEntry) {
        out << "==================\n";
    }
    out << record;
    out.close();
    m_firstEntry = false;
    return record.get_value();
}

int OmErrHandlerLogfile::log(const OmErrDetails& record)
{
    handle(record);
    // Reports the record as handled whatever became of the write.
    return OmErrC_okHandled;
}

std::ostream& OmErrHandlerLogfile::dump(std::ostream& os, int indent) const
{
    OmDump d("OmErrHandlerLogfile", os, indent);
    d.add_entry("m_logName", m_logName);
    d.write();
    OmErrHandler::dump(os, indent + 1);
    return os;
}
