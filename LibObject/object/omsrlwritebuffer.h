// A per-thread buffer between the writers of the tagged text format and the
// stream a block is written to: the lines of a block (nested blocks
// included) are gathered and handed on in large pieces, instead of one
// virtual stream call per line.
#pragma once

#include <cstddef>
#include <ostream>

class OmSrlWriteScope
{
public:
    // Buffers the writes to out while in scope, unless out already writes to
    // the buffer (a nested block) or the buffer serves another stream.
    explicit OmSrlWriteScope(std::ostream& out);
    ~OmSrlWriteScope();
    OmSrlWriteScope(const OmSrlWriteScope&) = delete;
    OmSrlWriteScope& operator=(const OmSrlWriteScope&) = delete;

    // The stream to write to: the buffer's or out itself.
    std::ostream& stream() { return *m_stream; }
    // Hands the buffered text on to out; false when out or the buffer
    // failed (out's state then says so).
    bool finish();

private:
    std::ostream& m_out;
    std::ostream* m_stream;
    bool m_owner = false;
};

// The buffer's free room, seen by the writers without a call per line.
struct OmSrlRoom {
    // The buffer's stream buffer, null while no scope fills it.
    const void* owner = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};
// Plain thread storage: no initialisation check on each access.
extern __thread OmSrlRoom* t_omSrlRoom;
// Makes room for n bytes by handing the buffered text on; null when it
// cannot.
char* om_srl_buffer_drain(std::size_t n);

// Room for n bytes at the end of the buffer when out is the buffer's
// stream, else null; the writer fills it and commits the end it reached.
inline char* om_srl_buffer_room(std::ostream& out, std::size_t n)
{
    OmSrlRoom* r = t_omSrlRoom;
    if (r == nullptr || static_cast<const void*>(out.rdbuf()) != r->owner) {
        return nullptr;
    }
    if (static_cast<std::size_t>(r->end - r->next) >= n) {
        return r->next;
    }
    return om_srl_buffer_drain(n);
}
inline void om_srl_buffer_commit(char* end)
{
    t_omSrlRoom->next = end;
}
