// The child-output protocol of OmProcess: each line read once, as it arrives.
#include "omprocess.h"
#include "omprocessparsemark.h"

#include "LibCore/textstr/number.h"
#include "LibCore/textstr/whitespace.h"

namespace
{

// True when the line begins with the keyword directly followed by a colon.
bool om_has_keyword(std::string_view line, const std::string& keyword)
{
    return line.size() > keyword.size() && line[keyword.size()] == ':' &&
           line.compare(0, keyword.size(), keyword) == 0;
}

// The rest of the line after the keyword's colon, less every line end and
// the blanks and tabs around it.
std::string om_keyword_value(std::string_view line, const std::string& keyword)
{
    // Trimmed before it is copied: a short value then needs no allocation.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t begin = keyword.size() + 1;
    std::size_t end = line.size();
    while (begin < end && blank(line[begin])) {
        ++begin;
    }
    while (end > begin && blank(line[end - 1])) {
        --end;
    }
    std::string value(line.substr(begin, end - begin));
    for (char c : value) {
        if (c == '\r' || c == '\n') {
            om_elim_whitespace(value, false, true, false, false);
            break;
        }
    }
    return value;
}

} // namespace

std::size_t OmProcess::get_parsed_stable_length() const
{
    return m_mark->active ? m_mark->parsedLength : m_parsedOutput.size();
}

void OmProcess::parse_output(std::string_view data)
{
    drop_tail();
    std::size_t start = 0;
    std::size_t lf = data.find('\n');
    if (!m_tail.empty() && lf != std::string_view::npos) {
        // The line begun by the last read ends here.
        m_tail.append(data.substr(0, lf + 1));
        parse_line(m_tail, true);
        m_tail.clear();
        start = lf + 1;
        lf = data.find('\n', start);
    }
    if (m_tail.empty()) {
        for (; lf != std::string_view::npos; lf = data.find('\n', start)) {
            parse_line(data.substr(start, lf + 1 - start), true);
            start = lf + 1;
        }
    }
    m_tail.append(data.substr(start));
    parse_tail();
}

void OmProcess::parse_tail()
{
    if (m_tail.empty()) {
        return;
    }
    ParseMark& mark = *m_mark;
    mark.active = true;
    mark.parsedLength = m_parsedOutput.size();
    mark.errorLength = m_processError.size();
    mark.keywordCounts.resize(static_cast<std::size_t>(m_keywords.size()));
    for (int i = 0; i < m_keywords.size(); ++i) {
        mark.keywordCounts[static_cast<std::size_t>(i)] = m_keywords[i]->m_values.size();
    }
    mark.options = m_promptOption;
    mark.prompt = m_prompt;
    mark.doPrompt = m_doPrompt;
    mark.progress = m_progress;
    parse_line(m_tail, false);
}

void OmProcess::drop_tail()
{
    ParseMark& mark = *m_mark;
    if (!mark.active) {
        return;
    }
    mark.active = false;
    m_parsedOutput.resize(mark.parsedLength);
    m_processError.resize(mark.errorLength);
    for (int i = 0; i < m_keywords.size() && i < static_cast<int>(mark.keywordCounts.size()); ++i) {
        m_keywords[i]->m_values.resize(mark.keywordCounts[static_cast<std::size_t>(i)]);
    }
    m_promptOption.swap(mark.options);
    m_prompt.swap(mark.prompt);
    m_doPrompt = mark.doPrompt;
    m_progress = mark.progress;
}

void OmProcess::parse_line(std::string_view line, bool complete)
{
    if (om_has_keyword(line, C_Progress)) {
        m_progress = om_string_to_int(om_keyword_value(line, C_Progress), 0);
        return;
    }
    if (om_has_keyword(line, C_Error)) {
        if (!m_processError.empty()) {
            m_processError += '\n';
        }
        m_processError += om_keyword_value(line, C_Error);
        return;
    }
    if (om_has_keyword(line, C_Option)) {
        if (m_isPrompting) {
            m_parsedOutput.append(line);
        } else {
            m_promptOption.push_back(om_keyword_value(line, C_Option));
        }
        return;
    }
    if (om_has_keyword(line, C_Prompt)) {
        if (m_isPrompting) {
            m_parsedOutput.append(line);
        } else {
            m_prompt = om_keyword_value(line, C_Prompt);
        }
        return;
    }
    if (om_has_keyword(line, C_DoPrompt)) {
        if (m_isPrompting) {
            m_parsedOutput.append(line);
        } else if (complete) {
            // Asking before the line has ended could ask twice.
            m_doPrompt = true;
        }
        return;
    }
    if (om_has_keyword(line, C_PromptDone)) {
        m_doPrompt = false;
        m_prompt.clear();
        m_promptOption.clear();
        return;
    }
    bool consumed = false;
    for (OmKeywordMatch* k : m_keywords) {
        if (om_has_keyword(line, k->m_keyword)) {
            k->m_values.push_back(om_keyword_value(line, k->m_keyword));
            consumed = true;
        }
    }
    if (!consumed) {
        m_parsedOutput.append(line);
    }
}
