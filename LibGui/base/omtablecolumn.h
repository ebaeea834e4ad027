// The cells of one table column (or the row headers) by slot, for OmTable:
// held in blocks of a fixed size, so that growing never moves a cell and a
// walk through the slots goes through memory in order. Once the column has
// been sorted it also keeps a small sort key per slot, so later sorts read
// one packed array instead of every cell.
#pragma once

#include "LibGui/base/omtableentry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OmTableColumn
{
public:
    // A text's first C_KeyBytes bytes, zero-padded and read big-endian, then
    // its length capped at C_KeyBytes + 1 in the last byte. Compared as two
    // unsigned words, keys order as the whole texts do (std::string's order),
    // except that texts longer than C_KeyBytes with equal keys may still
    // differ after them.
    struct Key {
        std::uint64_t word[2];
    };
    static const std::size_t C_KeyBytes = 15;
    static Key key_of(const std::string& text);
    static bool key_is_partial(const Key& key) { return (key.word[1] & 0xff) > C_KeyBytes; }

    std::size_t size() const { return m_size; }
    const OmTableEntry& operator[](std::size_t slot) const { return cell(slot); }

    // The cell for a change the column does not see: its key is worked out
    // again from the cell before the next sort or reordering reads it. The
    // reference is for changes made before then.
    OmTableEntry& edit(std::size_t slot);
    // Lets `change` change the cell in place, then keeps its key.
    template <class Change> void change(std::size_t slot, Change&& change)
    {
        OmTableEntry& entry = cell(slot);
        change(entry);
        if (m_hasKeys) {
            m_key[slot] = key_of(entry.get_text());
        }
    }

    // Every slot's key, made or brought up to date from the cells first;
    // from then on the column keeps them with every change.
    const std::vector<Key>& keys();

    // New slots are copies of `fill`; slots beyond `size` are dropped.
    void resize(std::size_t size, const OmTableEntry& fill);
    // Slot i takes what slot order[i] held; order lists every slot once.
    void gather(const std::vector<std::uint32_t>& order);

    // The cells only: keys follow from them.
    bool operator==(const OmTableColumn& other) const
    {
        return m_size == other.m_size && m_block == other.m_block;
    }
    bool operator!=(const OmTableColumn& other) const { return !(*this == other); }

private:
    static const std::size_t C_Shift = 10;
    static const std::size_t C_Block = std::size_t(1) << C_Shift;
    static const std::size_t C_Mask = C_Block - 1;

    OmTableEntry& cell(std::size_t slot) { return m_block[slot >> C_Shift][slot & C_Mask]; }
    const OmTableEntry& cell(std::size_t slot) const
    {
        return m_block[slot >> C_Shift][slot & C_Mask];
    }
    // The last block, a new one when it is full.
    std::vector<OmTableEntry>& open_block();
    void settle_keys();
    void drop_keys();

    // Every block is full but the last.
    std::vector<std::vector<OmTableEntry>> m_block;
    std::size_t m_size = 0;
    // With m_hasKeys, the key of each slot's text, exact but for the slots
    // handed out for editing since the keys were last read: those are listed
    // in m_stale. Without, no keys are kept: filling and editing a column
    // that is never sorted costs nothing more.
    bool m_hasKeys = false;
    std::vector<Key> m_key;
    std::vector<std::uint32_t> m_stale;
};
