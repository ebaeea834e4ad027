#include "omtablecolumn.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
inline std::uint64_t load64(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return __builtin_bswap64(word);
}

inline std::uint64_t load32(const char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return __builtin_bswap32(word);
}

// Up to eight bytes, big-endian and zero-padded, read with whole-word loads
// that overlap rather than byte by byte.
inline std::uint64_t head_word(const char* bytes, std::size_t size)
{
    if (size >= 8) {
        return load64(bytes);
    }
    if (size >= 4) {
        return load32(bytes) << 32 | load32(bytes + size - 4) << (8 * (8 - size));
    }
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < size; ++i) {
        word |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * (7 - i));
    }
    return word;
}
} // namespace

OmTableColumn::Key OmTableColumn::key_of(const std::string& text)
{
    // Where two zero-padded heads differ, either both texts have a byte there
    // or the shorter one has ended and the longer one's byte is above zero:
    // both order as the texts do. Equal heads of texts that end within them
    // order by length.
    const char* bytes = text.data();
    const std::size_t size = text.size();
    Key key;
    key.word[0] = head_word(bytes, size);
    std::uint64_t second = 0;
    if (size >= 16) {
        second = load64(bytes + 8);
    } else if (size > 8) {
        // The last eight bytes, less those already in the first word.
        second = load64(bytes + size - 8) << (8 * (16 - size));
    }
    key.word[1] = (second & ~std::uint64_t(0xff)) | std::min(size, C_KeyBytes + 1);
    return key;
}

OmTableEntry& OmTableColumn::edit(std::size_t slot)
{
    if (m_hasKeys) {
        // Past a point, reading every cell again costs less than the list.
        if (m_stale.size() >= m_size / 4 + 16) {
            drop_keys();
        } else {
            m_stale.push_back(static_cast<std::uint32_t>(slot));
        }
    }
    return cell(slot);
}

void OmTableColumn::drop_keys()
{
    m_hasKeys = false;
    m_key.clear();
    m_stale.clear();
}

void OmTableColumn::settle_keys()
{
    if (!m_hasKeys) {
        m_key.resize(m_size);
        for (std::size_t slot = 0; slot < m_size; ++slot) {
            m_key[slot] = key_of(cell(slot).get_text());
        }
        m_hasKeys = true;
        return;
    }
    for (const std::uint32_t slot : m_stale) {
        // Slots dropped since they were handed out are gone.
        if (slot < m_size) {
            m_key[slot] = key_of(cell(slot).get_text());
        }
    }
    m_stale.clear();
}

const std::vector<OmTableColumn::Key>& OmTableColumn::keys()
{
    settle_keys();
    return m_key;
}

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
    if (m_hasKeys && size > m_size) {
        // Tables grow a row at a time: appending stays cheap and linear.
        if (size > m_key.capacity()) {
            m_key.reserve(std::max(size, m_key.capacity() * 2));
        }
        const Key key = key_of(fill.get_text());
        while (m_key.size() < size) {
            m_key.push_back(key);
        }
    }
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
    if (m_hasKeys && m_key.size() > size) {
        m_key.erase(m_key.begin() + static_cast<std::ptrdiff_t>(size), m_key.end());
    }
}

void OmTableColumn::gather(const std::vector<std::uint32_t>& order)
{
    OmTableColumn moved;
    if (m_hasKeys) {
        // Pending keys are settled while their slot numbers still mean the
        // cells they were handed out for.
        settle_keys();
        moved.m_key.reserve(m_key.size());
        for (const std::uint32_t slot : order) {
            moved.m_key.push_back(m_key[slot]);
        }
        std::swap(m_key, moved.m_key);
    }
    moved.m_block.reserve(m_block.size());
    for (const std::uint32_t slot : order) {
        moved.open_block().push_back(std::move(cell(slot)));
        ++moved.m_size;
    }
    std::swap(m_block, moved.m_block);
    std::swap(m_size, moved.m_size);
}
