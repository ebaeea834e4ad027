// What a session journal holds, found from its text without reading its
// records: where its last complete block ends, which saved files its parts
// continue, and the transaction numbers of its blocks in order. The journal
// replay decides with it, before anything is applied, whether the journal
// belongs to the database file as it is now.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class OmDBJournalScan
{
public:
    explicit OmDBJournalScan(const std::string& text);

    // The length of the journal up to the end of its last complete block.
    std::size_t complete_length() const { return m_complete; }
    // The digests the journal's "Continues" fields name, in order: each says
    // that the blocks after it apply on top of the file with that digest.
    const std::vector<std::string>& ties() const { return m_ties; }
    bool has_tie(const std::string& digest) const;
    // True when a transaction number is not above the one before it: the
    // numbering started again, so the journal holds blocks of two undo
    // histories and the undo index can tell only one of them apart.
    bool numbers_restart() const { return m_restart; }
    // The highest transaction number; -1 when there is none.
    int highest_number() const { return m_highest; }

    // The digest that ties a journal to a file: of the file's whole text.
    static std::string digest(std::string_view text);

private:
    std::size_t m_complete = 0;
    std::vector<std::string> m_ties;
    bool m_restart = false;
    int m_highest = -1;
};
