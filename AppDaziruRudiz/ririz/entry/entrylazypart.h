// A part of a project entry that most entries leave blank (the spent time,
// the baseline): it is made on its first change and until then reads as
// the one blank part all entries share, so that a large project holds only
// the parts its entries use. A step that may leave the part as it was runs
// on a blank copy kept only when it ends not blank.
#pragma once

#include <memory>

class RirizEntry;

template <class Part> class EntryLazyPart
{
public:
    EntryLazyPart() = default;
    EntryLazyPart(const EntryLazyPart&) = delete;
    EntryLazyPart& operator=(const EntryLazyPart&) = delete;

    // A part as set_defaults leaves it, attached to no entry.
    static const Part& blank()
    {
        static const Part s_blank = [] {
            Part part;
            part.set_defaults(true);
            return part;
        }();
        return s_blank;
    }

    bool is_made() const { return m_part != nullptr; }
    const Part& get() const { return m_part != nullptr ? *m_part : blank(); }
    Part& edit(RirizEntry* owner)
    {
        if (m_part == nullptr) {
            m_part = std::make_unique<Part>(blank());
            m_part->attach(owner, owner);
        }
        return *m_part;
    }

    template <class Step> int work(RirizEntry* owner, Step&& step)
    {
        if (m_part != nullptr) {
            return step(*m_part);
        }
        Part scratch(blank());
        scratch.attach(owner, owner);
        const int result = step(scratch);
        if (!scratch.is_blank()) {
            m_part = std::make_unique<Part>(scratch);
            m_part->attach(owner, owner);
        }
        return result;
    }

    // Back to the blank part: what it held goes through the part's own
    // assignment, which tells the indexes about it.
    void set_blank()
    {
        if (m_part != nullptr) {
            *m_part = blank();
            m_part.reset();
        }
    }

    void assign(const EntryLazyPart& other, RirizEntry* owner)
    {
        if (other.m_part == nullptr) {
            set_blank();
        } else if (m_part != nullptr) {
            *m_part = *other.m_part;
        } else {
            m_part = std::make_unique<Part>(*other.m_part);
            m_part->attach(owner, owner);
        }
    }

private:
    std::unique_ptr<Part> m_part;
};

// A member most entries leave empty (the fixed plans): made on its first
// change and until then read as an empty one. Each thread reads its own, as a
// date set keeps search caches even while it is only read.
template <class Value> class EntryLazyValue
{
public:
    EntryLazyValue() = default;
    EntryLazyValue(const EntryLazyValue& other)
        : m_value(other.m_value != nullptr ? std::make_unique<Value>(*other.m_value) : nullptr)
    {
    }
    EntryLazyValue& operator=(const EntryLazyValue& other)
    {
        if (other.m_value == nullptr) {
            m_value.reset();
        } else if (m_value != nullptr) {
            *m_value = *other.m_value;
        } else {
            m_value = std::make_unique<Value>(*other.m_value);
        }
        return *this;
    }

    static const Value& blank()
    {
        thread_local const Value t_blank;
        return t_blank;
    }
    bool is_made() const { return m_value != nullptr; }
    const Value& get() const { return m_value != nullptr ? *m_value : blank(); }
    Value& edit()
    {
        if (m_value == nullptr) {
            m_value = std::make_unique<Value>();
        }
        return *m_value;
    }
    // Empty again, as a value never made.
    void reset() { m_value.reset(); }

private:
    std::unique_ptr<Value> m_value;
};
