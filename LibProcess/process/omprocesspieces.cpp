/*
 * Stores a growing byte sequence as a list of strings, each at most m_piece bytes long. New bytes
 * fill the last piece before another is opened, and dropping works from the same end. Two rules
 * hold between calls: m_size is the sum of the piece lengths, and no piece is empty.
 */
#include "omprocesspieces.h"

#include <algorithm>

void OmProcessPieces::append(std::string_view data)
{
    while (!data.empty()) {
        if (m_pieces.empty() || m_pieces.back().size() >= m_piece) {
            m_pieces.emplace_back();
            // The first piece grows with the output, so a short output
            // stays small; later ones are sized once.
            if (m_pieces.size() > 1) {
                m_pieces.back().reserve(m_piece);
            }
        }
        std::string& last = m_pieces.back();
        const std::size_t take = std::min(data.size(), m_piece - last.size());
        last.append(data.data(), take);
        data.remove_prefix(take);
        m_size += take;
    }
}

void OmProcessPieces::drop_back(std::size_t count)
{
    while (count > 0 && !m_pieces.empty()) {
        std::string& last = m_pieces.back();
        // A piece that fits wholly in the count is removed, so no empty one stays behind. With
        // pieces of 4 and 3 bytes, dropping 5 pops the second and cuts the first to 2.
        if (last.size() <= count) {
            count -= last.size();
            m_size -= last.size();
            m_pieces.pop_back();
        } else {
            last.resize(last.size() - count);
            m_size -= count;
            count = 0;
        }
    }
}

void OmProcessPieces::clear()
{
    m_pieces.clear();
    m_size = 0;
}

std::string OmProcessPieces::str() const
{
    std::string all;
    all.reserve(m_size);
    for (const std::string& piece : m_pieces) {
        all += piece;
    }
    return all;
}

bool OmProcessPieces::operator==(const OmProcessPieces& other) const
{
    if (m_size != other.m_size) {
        return false;
    }
    // Both walked in step, a stretch at a time.
    std::size_t a = 0, at = 0, b = 0, bt = 0;
    // With "abc","d" against "ab","cd" the stretches are "ab", "c" and "d". As the sizes are equal
    // and no piece is empty, both sides run out together.
    while (a < m_pieces.size() && b < other.m_pieces.size()) {
        const std::string& x = m_pieces[a];
        const std::string& y = other.m_pieces[b];
        const std::size_t n = std::min(x.size() - at, y.size() - bt);
        if (x.compare(at, n, y, bt, n) != 0) {
            return false;
        }
        at += n;
        bt += n;
        if (at == x.size()) {
            ++a;
            at = 0;
        }
        if (bt == y.size()) {
            ++b;
            bt = 0;
        }
    }
    return true;
}
