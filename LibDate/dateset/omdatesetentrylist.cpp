#include "omdatesetentrylist.h"

#include <algorithm>

OmDateSetEntryList::OmDateSetEntryList(const OmDateSetEntryList& other)
{
    *this = other;
}

OmDateSetEntryList& OmDateSetEntryList::operator=(const OmDateSetEntryList& other)
{
    if (this == &other) {
        return *this;
    }
    std::vector<OmDateSetEntry*> copies;
    copies.reserve(static_cast<std::size_t>(other.m_size));
    for (const auto& block : other.m_blocks) {
        for (const OmDateSetEntry* e : block) {
            copies.push_back(new OmDateSetEntry(*e));
        }
    }
    assign(std::move(copies));
    return *this;
}

int OmDateSetEntryList::find_block(int index) const
{
    const std::size_t n = m_blocks.size();
    auto holds = [&](std::size_t b) {
        return index >= m_first[b] && index < m_first[b] + static_cast<int>(m_blocks[b].size());
    };
    if (m_hint < n) {
        if (holds(m_hint)) {
            return static_cast<int>(m_hint);
        }
        if (m_hint + 1 < n && holds(m_hint + 1)) {
            return static_cast<int>(++m_hint);
        }
        if (m_hint > 0 && holds(m_hint - 1)) {
            return static_cast<int>(--m_hint);
        }
    }
    const auto it = std::upper_bound(m_first.begin(), m_first.end(), index);
    m_hint = static_cast<std::size_t>(it - m_first.begin()) - 1;
    return static_cast<int>(m_hint);
}

OmDateSetEntry& OmDateSetEntryList::at(int index) const
{
    const std::size_t b = static_cast<std::size_t>(find_block(index));
    return *m_blocks[b][static_cast<std::size_t>(index - m_first[b])];
}

void OmDateSetEntryList::renumber_from(std::size_t block)
{
    int first = block == 0 ? 0 : m_first[block - 1] + static_cast<int>(m_blocks[block - 1].size());
    for (std::size_t b = block; b < m_blocks.size(); ++b) {
        m_first[b] = first;
        first += static_cast<int>(m_blocks[b].size());
    }
}

void OmDateSetEntryList::insert(int index, OmDateSetEntry* entry)
{
    if (m_blocks.empty()) {
        m_blocks.emplace_back();
        m_first.push_back(0);
    }
    std::size_t b;
    std::size_t pos;
    if (index >= m_size) {
        b = m_blocks.size() - 1;
        pos = m_blocks[b].size();
    } else {
        b = static_cast<std::size_t>(find_block(index));
        pos = static_cast<std::size_t>(index - m_first[b]);
    }
    auto& block = m_blocks[b];
    block.insert(block.begin() + static_cast<long>(pos), entry);
    ++m_size;
    if (block.size() > static_cast<std::size_t>(2 * C_Block)) {
        std::vector<OmDateSetEntry*> tail(block.begin() + C_Block, block.end());
        block.resize(C_Block);
        m_blocks.insert(m_blocks.begin() + static_cast<long>(b) + 1, std::move(tail));
        m_first.insert(m_first.begin() + static_cast<long>(b) + 1, 0);
    }
    for (std::size_t k = b + 1; k < m_blocks.size(); ++k) {
        m_first[k] = m_first[k - 1] + static_cast<int>(m_blocks[k - 1].size());
    }
    m_hint = b;
}

void OmDateSetEntryList::remove(int index)
{
    const std::size_t b = static_cast<std::size_t>(find_block(index));
    auto& block = m_blocks[b];
    const auto it = block.begin() + (index - m_first[b]);
    delete *it;
    block.erase(it);
    --m_size;
    if (block.empty()) {
        m_blocks.erase(m_blocks.begin() + static_cast<long>(b));
        m_first.erase(m_first.begin() + static_cast<long>(b));
        m_hint = b > 0 ? b - 1 : 0;
        if (b < m_blocks.size()) {
            renumber_from(b);
        }
        return;
    }
    for (std::size_t k = b + 1; k < m_blocks.size(); ++k) {
        --m_first[k];
    }
}

void OmDateSetEntryList::clear()
{
    for (auto& block : m_blocks) {
        for (OmDateSetEntry* e : block) {
            delete e;
        }
    }
    m_blocks.clear();
    m_first.clear();
    m_size = 0;
    m_hint = 0;
}

std::vector<OmDateSetEntry*> OmDateSetEntryList::release()
{
    std::vector<OmDateSetEntry*> all;
    all.reserve(static_cast<std::size_t>(m_size));
    for (auto& block : m_blocks) {
        all.insert(all.end(), block.begin(), block.end());
    }
    m_blocks.clear();
    m_first.clear();
    m_size = 0;
    m_hint = 0;
    return all;
}

void OmDateSetEntryList::assign(std::vector<OmDateSetEntry*>&& entries)
{
    clear();
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; i += C_Block) {
        const std::size_t end = std::min(n, i + C_Block);
        m_first.push_back(static_cast<int>(i));
        m_blocks.emplace_back(entries.begin() + static_cast<long>(i),
                              entries.begin() + static_cast<long>(end));
    }
    m_size = static_cast<int>(n);
    entries.clear();
}
