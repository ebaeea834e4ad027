// The raw output of a child process as OmProcess keeps it: in pieces of a
// bounded size, so that a long output grows without ever being copied into
// a larger block, and a full piece is not touched again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class OmProcessPieces
{
public:
    static const std::size_t C_Piece = 64 * 1024;

    explicit OmProcessPieces(std::size_t piece = C_Piece) : m_piece(piece > 0 ? piece : 1) {}

    void append(std::string_view data);
    // Drops the last `count` bytes, or all of them when there are fewer.
    void drop_back(std::size_t count);
    void clear();

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The whole output in one text.
    std::string str() const;

    // By content: where the pieces are cut does not matter.
    bool operator==(const OmProcessPieces& other) const;
    bool operator!=(const OmProcessPieces& other) const { return !(*this == other); }

private:
    std::size_t m_piece;
    std::vector<std::string> m_pieces;
    std::size_t m_size = 0;
};
