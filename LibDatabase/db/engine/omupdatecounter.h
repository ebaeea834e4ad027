// Change stamps: one process-wide counter hands out increasing stamps, and
// each stored object keeps the stamp of its own last change, so saves,
// journals and checkers can tell what changed without comparing contents.
#pragma once

#include <atomic>
#include <iosfwd>

class OmUpdateCounter
{
public:
    OmUpdateCounter();
    OmUpdateCounter(const OmUpdateCounter& other);
    OmUpdateCounter& operator=(const OmUpdateCounter& other);
    virtual ~OmUpdateCounter();

    bool operator==(const OmUpdateCounter& other) const;
    bool operator!=(const OmUpdateCounter& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // With increment: a fresh stamp (one atomic step, so two threads never
    // draw the same stamp); without: the last stamp handed out.
    static long get_counter(bool increment);

    void mark_update();
    void restore_update(long stamp);
    bool has_changed_since(long stamp) const { return m_lastUpdate > stamp; }
    long get_last_update() const { return m_lastUpdate; }
    // Seconds since any object of the process last drew a stamp (or since
    // the counter was first used).
    long time_since_update() const;
    void set_defaults(bool full);

private:
    static std::atomic<long> m_mainCounter;
    static std::atomic<long>& last_time();

    long m_lastUpdate = -1;
};
