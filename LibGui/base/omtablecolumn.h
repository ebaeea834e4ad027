// The cells of one table column (or the row headers) by slot, for OmTable:
// held in blocks of a fixed size, so that growing never moves a cell and a
// walk through the slots goes through memory in order.
#pragma once

#include "LibGui/base/omtableentry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class OmTableColumn
{
public:
    std::size_t size() const { return m_size; }
    OmTableEntry& operator[](std::size_t slot) { return m_block[slot >> C_Shift][slot & C_Mask]; }
    const OmTableEntry& operator[](std::size_t slot) const
    {
        return m_block[slot >> C_Shift][slot & C_Mask];
    }

    // New slots are copies of `fill`; slots beyond `size` are dropped.
    void resize(std::size_t size, const OmTableEntry& fill);
    // Slot i takes what slot order[i] held; order lists every slot once.
    void gather(const std::vector<std::uint32_t>& order);

    bool operator==(const OmTableColumn& other) const
    {
        return m_size == other.m_size && m_block == other.m_block;
    }
    bool operator!=(const OmTableColumn& other) const { return !(*this == other); }

private:
    static const std::size_t C_Shift = 10;
    static const std::size_t C_Block = std::size_t(1) << C_Shift;
    static const std::size_t C_Mask = C_Block - 1;

    // The last block, a new one when it is full.
    std::vector<OmTableEntry>& open_block();

    // Every block is full but the last.
    std::vector<std::vector<OmTableEntry>> m_block;
    std::size_t m_size = 0;
};
