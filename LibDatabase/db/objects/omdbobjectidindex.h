// Finds a stored object by id for the database's object store. Ids are
// handed out in sequence, so most are filed in a plain array at their own
// value: a look-up is one read, and objects near each other in a file (a
// parent and its children) are near each other in the array. Ids far beyond
// the count of objects, and negative ones, go to a flat table probed in
// place.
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
        const std::size_t at = direct_place(id);
        if (at < m_direct.size()) {
            return m_direct[at];
        }
        return m_spreadCount == 0 ? nullptr : get_spread(id);
    }

    // Files the object under the id, in place of any object filed there.
    void set(int id, OmDBObject* object)
    {
        if (object == nullptr) {
            return;
        }
        std::size_t at = direct_place(id);
        if (at >= m_direct.size() && at < direct_bound()) {
            grow_direct(at + 1);
        }
        if (at < m_direct.size()) {
            if (m_direct[at] == nullptr) {
                ++m_count;
            }
            m_direct[at] = object;
            return;
        }
        set_spread(id, object);
    }

    // Takes the id out; true when it was there.
    bool erase(int id)
    {
        const std::size_t at = direct_place(id);
        if (at < m_direct.size()) {
            if (m_direct[at] == nullptr) {
                return false;
            }
            m_direct[at] = nullptr;
            --m_count;
            return true;
        }
        if (m_spreadCount == 0) {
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
        if (object == nullptr) {
            return false;
        }
        for (OmDBObject*& filed : m_direct) {
            if (filed == object) {
                filed = nullptr;
                --m_count;
                return true;
            }
        }
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].object == object) {
                erase_slot(i);
                return true;
            }
        }
        return false;
    }

    // Room for this many ids without growing, when they come in sequence.
    void reserve(std::size_t count) { m_direct.reserve(count); }

    void clear()
    {
        m_direct.clear();
        m_slots.clear();
        m_mask = 0;
        m_count = 0;
        m_spreadCount = 0;
    }

private:
    struct Slot {
        int id = 0;
        OmDBObject* object = nullptr;
    };

    // Negative ids land far beyond the array.
    static std::size_t direct_place(int id)
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(id));
    }

    // The array grows to take an id only while it stays a few times the
    // count of objects, so a stray huge id costs no memory.
    std::size_t direct_bound() const { return 4 * (static_cast<std::size_t>(m_count) + 1) + 1024; }

    // Ids the grown array now covers move in from the table: every id below
    // the array's size lives in the array.
    void grow_direct(std::size_t needed)
    {
        std::size_t size = m_direct.size() * 2;
        if (size < needed) {
            size = needed;
        }
        if (size > direct_bound()) {
            size = direct_bound();
        }
        m_direct.resize(size, nullptr);
        if (m_spreadCount == 0) {
            return;
        }
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(old.size(), Slot{});
        m_count -= m_spreadCount;
        m_spreadCount = 0;
        for (const Slot& s : old) {
            if (s.object == nullptr) {
                continue;
            }
            const std::size_t at = direct_place(s.id);
            if (at < m_direct.size()) {
                m_direct[at] = s.object;
                ++m_count;
            } else {
                set_spread(s.id, s.object);
            }
        }
    }

    OmDBObject* get_spread(int id) const
    {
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

    void set_spread(int id, OmDBObject* object)
    {
        if ((static_cast<std::size_t>(m_spreadCount) + 1) * 2 > m_slots.size()) {
            grow_spread(static_cast<std::size_t>(m_spreadCount) + 1);
        }
        std::size_t i = slot_of(id);
        for (; m_slots[i].object != nullptr; i = (i + 1) & m_mask) {
            if (m_slots[i].id == id) {
                m_slots[i].object = object;
                return;
            }
        }
        m_slots[i] = Slot{id, object};
        ++m_spreadCount;
        ++m_count;
    }

    // Ids in the table often come in runs too (a block of numbers far up);
    // filed at their own value they would fill one block of slots, and a
    // look-up of an absent id landing in it would walk the whole block. A
    // multiplicative hash spreads every run evenly.
    std::size_t slot_of(int id) const
    {
        const std::uint64_t key = static_cast<std::uint32_t>(id);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - m_bits));
    }

    void grow_spread(std::size_t count)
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
        for (const Slot& s : old) {
            if (s.object != nullptr) {
                std::size_t i = slot_of(s.id);
                while (m_slots[i].object != nullptr) {
                    i = (i + 1) & m_mask;
                }
                m_slots[i] = s;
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
        --m_spreadCount;
        --m_count;
    }

    std::vector<OmDBObject*> m_direct;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    unsigned m_bits = 4;
    int m_count = 0;
    int m_spreadCount = 0;
};
