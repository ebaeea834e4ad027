// Finds a stored object by id for the database's object store: one flat
// table probed in place, so a look-up reads one or two neighbouring slots
// instead of chasing a list node, and growing it moves slots, not nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class OmDBObject;

class OmDBObjectIdIndex
{
public:
    int size() const { return m_count; }

    OmDBObject* get(int id) const
    {
        if (m_count == 0) {
            return nullptr;
        }
        for (std::size_t i = slot_of(id);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.object == nullptr) {
                return nullptr;
            }
            if (s.id == id) {
                return s.object;
            }
        }
    }

    // Files the object under the id, in place of any object filed there.
    void set(int id, OmDBObject* object)
    {
        if (object == nullptr) {
            return;
        }
        if ((static_cast<std::size_t>(m_count) + 1) * 2 > m_slots.size()) {
            grow(static_cast<std::size_t>(m_count) + 1);
        }
        std::size_t i = slot_of(id);
        for (; m_slots[i].object != nullptr; i = (i + 1) & m_mask) {
            if (m_slots[i].id == id) {
                m_slots[i].object = object;
                return;
            }
        }
        m_slots[i] = Slot{id, object};
        ++m_count;
    }

    // Takes the id out; true when it was there.
    bool erase(int id)
    {
        if (m_count == 0) {
            return false;
        }
        for (std::size_t i = slot_of(id);; i = (i + 1) & m_mask) {
            if (m_slots[i].object == nullptr) {
                return false;
            }
            if (m_slots[i].id == id) {
                erase_slot(i);
                return true;
            }
        }
    }

    // Takes out the entry that holds the object, under whatever id.
    bool erase_object(const OmDBObject* object)
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].object == object && object != nullptr) {
                erase_slot(i);
                return true;
            }
        }
        return false;
    }

    // Room for this many ids without growing.
    void reserve(std::size_t count)
    {
        if (count * 2 > m_slots.size()) {
            grow(count);
        }
    }

    void clear()
    {
        m_slots.clear();
        m_mask = 0;
        m_count = 0;
    }

private:
    struct Slot {
        int id = 0;
        OmDBObject* object = nullptr;
    };

    // Ids come in long runs; filed at their own value they would fill one
    // block of slots, and a look-up of an absent id landing in it would walk
    // the whole block. A multiplicative hash spreads every run evenly.
    std::size_t slot_of(int id) const
    {
        const std::uint64_t key = static_cast<std::uint32_t>(id);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - m_bits));
    }

    void grow(std::size_t count)
    {
        std::size_t capacity = 16;
        unsigned bits = 4;
        while (capacity < count * 2) {
            capacity *= 2;
            ++bits;
        }
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
        m_bits = bits;
        m_count = 0;
        for (const Slot& s : old) {
            if (s.object != nullptr) {
                std::size_t i = slot_of(s.id);
                while (m_slots[i].object != nullptr) {
                    i = (i + 1) & m_mask;
                }
                m_slots[i] = s;
                ++m_count;
            }
        }
    }

    // Linear probing without markers: the entries after the hole that
    // would no longer be reached move back into it.
    void erase_slot(std::size_t hole)
    {
        std::size_t i = hole;
        for (;;) {
            i = (i + 1) & m_mask;
            if (m_slots[i].object == nullptr) {
                break;
            }
            const std::size_t home = slot_of(m_slots[i].id);
            // The entry may move back when its home does not lie in the
            // cyclic range (hole, i].
            const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (!stays) {
                m_slots[hole] = m_slots[i];
                hole = i;
            }
        }
        m_slots[hole] = Slot{};
        --m_count;
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    unsigned m_bits = 4;
    int m_count = 0;
};
