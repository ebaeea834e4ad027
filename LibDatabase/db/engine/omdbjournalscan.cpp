#include "omdbjournalscan.h"

#include "omdatabase.h"

#include "LibCore/omsha1.h"

#include <algorithm>

namespace
{
bool field_is(const std::string& text, std::size_t pos, std::size_t end, const std::string& tag,
              std::size_t& value)
{
    // "!" tag "!" value
    const std::size_t n = tag.size() + 2;
    if (end - pos < n || text[pos] != '!' || text[pos + n - 1] != '!' ||
        text.compare(pos + 1, tag.size(), tag) != 0) {
        return false;
    }
    value = pos + n;
    return true;
}
} // namespace

OmDBJournalScan::OmDBJournalScan(const std::string& text)
{
    // Every block ends with an empty line, which the reader drops like any
    // raw line; a block cut short by a crash while it was being appended has
    // none, and is left out whole: its operation never completed. A journal
    // without any end lines (written before they were added) is cut at the
    // start of a block whose last record is still open or whose last line
    // has no line end.
    std::size_t block_start = 0;
    std::size_t committed = 0;
    bool has_end_lines = false;
    int depth = 0;
    bool awaiting_record = false;
    std::size_t pos = 0;
    // What the blocks before block_start and committed hold.
    std::vector<std::string> ties;
    std::vector<int> numbers;
    std::size_t ties_committed = 0;
    std::size_t numbers_committed = 0;
    std::size_t ties_at_block = 0;
    std::size_t numbers_at_block = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            break;
        }
        const char first = end > pos ? text[pos] : '\0';
        std::size_t value = 0;
        if (depth == 0 && !awaiting_record) {
            if (end == pos) {
                has_end_lines = true;
                committed = end + 1;
                block_start = end + 1;
                ties_committed = ties_at_block = ties.size();
                numbers_committed = numbers_at_block = numbers.size();
            } else if (first == '@') {
                awaiting_record = true;
            } else if (text.compare(pos, end - pos, OmDatabase::C_DlmtDBIdentifier) == 0) {
                block_start = pos;
                ties_at_block = ties.size();
                numbers_at_block = numbers.size();
            } else if (field_is(text, pos, end, OmDatabase::C_DlmtTransaction, value)) {
                block_start = pos;
                ties_at_block = ties.size();
                numbers_at_block = numbers.size();
                int number = 0;
                bool digits = false;
                for (std::size_t k = value; k < end && text[k] >= '0' && text[k] <= '9'; ++k) {
                    digits = true;
                    number = std::min(number * 10 + (text[k] - '0'), 100000000);
                }
                // A field without digits counts as transaction 0, as the
                // reader takes it.
                numbers.push_back(digits ? number : 0);
            } else if (field_is(text, pos, end, OmDatabase::C_DlmtContinues, value)) {
                ties.emplace_back(text, value, end - value);
            }
        } else if (first == '{') {
            ++depth;
            awaiting_record = false;
        } else if (first == '}' && --depth < 0) {
            depth = 0;
        }
        pos = end + 1;
    }
    if (has_end_lines) {
        m_complete = committed;
        ties.resize(ties_committed);
        numbers.resize(numbers_committed);
    } else if (pos < text.size() || depth > 0 || awaiting_record) {
        m_complete = block_start;
        ties.resize(ties_at_block);
        numbers.resize(numbers_at_block);
    } else {
        m_complete = text.size();
    }
    m_ties = std::move(ties);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0 && numbers[i] <= numbers[i - 1]) {
            m_restart = true;
        }
        m_highest = std::max(m_highest, numbers[i]);
    }
}

bool OmDBJournalScan::has_tie(const std::string& digest) const
{
    return std::find(m_ties.begin(), m_ties.end(), digest) != m_ties.end();
}

std::string OmDBJournalScan::digest(std::string_view text)
{
    return OmSha1::hex(text);
}
