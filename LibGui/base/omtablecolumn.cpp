#include "omtablecolumn.h"

#include <algorithm>
#include <utility>

std::vector<OmTableEntry>& OmTableColumn::open_block()
{
    // The first block grows as a vector does, so a small table holds no
    // more than it needs; later blocks get their full room at once.
    if (m_block.empty()) {
        m_block.emplace_back();
    } else if (m_block.back().size() == C_Block) {
        m_block.emplace_back();
        m_block.back().reserve(C_Block);
    }
    return m_block.back();
}

void OmTableColumn::resize(std::size_t size, const OmTableEntry& fill)
{
    while (m_size < size) {
        std::vector<OmTableEntry>& block = open_block();
        const std::size_t add = std::min(size - m_size, C_Block - block.size());
        for (std::size_t i = 0; i < add; ++i) {
            block.push_back(fill);
        }
        m_size += add;
    }
    while (m_size > size) {
        std::vector<OmTableEntry>& block = m_block.back();
        const std::size_t drop = std::min(m_size - size, block.size());
        block.erase(block.end() - static_cast<std::ptrdiff_t>(drop), block.end());
        m_size -= drop;
        if (block.empty()) {
            m_block.pop_back();
        }
    }
}

void OmTableColumn::gather(const std::vector<std::uint32_t>& order)
{
    OmTableColumn moved;
    moved.m_block.reserve(m_block.size());
    for (const std::uint32_t slot : order) {
        moved.open_block().push_back(std::move((*this)[slot]));
        ++moved.m_size;
    }
    std::swap(m_block, moved.m_block);
    std::swap(m_size, moved.m_size);
}
