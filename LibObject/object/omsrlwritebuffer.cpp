#include "omsrlwritebuffer.h"

#include "omobject.h"

#include <cstring>
#include <ostream>
#include <streambuf>
#include <vector>

namespace
{

// The text gathered lies in m_data up to m_room.next; the stream's own put
// area stays empty, so the stream's writes come through xsputn and
// overflow, and the writers fill the room directly.
class Buffer final : public std::streambuf
{
public:
    static constexpr std::size_t C_Size = std::size_t(1) << 16;

    Buffer() : m_data(C_Size) { setp(nullptr, nullptr); }

    void start(std::streambuf* target)
    {
        m_target = target;
        m_failed = false;
        m_room.owner = static_cast<std::streambuf*>(this);
        m_room.next = m_data.data();
        m_room.end = m_data.data() + m_data.size();
    }
    void stop()
    {
        m_target = nullptr;
        m_room.next = m_room.end = m_data.data();
    }
    bool failed() const { return m_failed; }
    OmSrlRoom* room_state() { return &m_room; }

    void drain()
    {
        const auto n = static_cast<std::streamsize>(m_room.next - m_data.data());
        if (n > 0 && m_target != nullptr && !m_failed && m_target->sputn(m_data.data(), n) != n) {
            m_failed = true;
        }
        m_room.next = m_data.data();
    }
    char* room(std::size_t n)
    {
        if (static_cast<std::size_t>(m_room.end - m_room.next) < n) {
            if (m_target == nullptr) {
                return nullptr;
            }
            drain();
            if (static_cast<std::size_t>(m_room.end - m_room.next) < n) {
                return nullptr;
            }
        }
        return m_room.next;
    }

protected:
    int_type overflow(int_type c) override
    {
        if (m_target == nullptr) {
            return traits_type::eof();
        }
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        char* at = room(1);
        if (at == nullptr || m_failed) {
            return traits_type::eof();
        }
        *at = traits_type::to_char_type(c);
        m_room.next = at + 1;
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (m_target == nullptr) {
            return 0;
        }
        const auto size = static_cast<std::size_t>(n);
        char* at = room(size);
        if (at == nullptr) {
            // Larger than the whole buffer: straight through.
            if (m_failed || m_target->sputn(s, n) != n) {
                m_failed = true;
                return 0;
            }
            return n;
        }
        std::memcpy(at, s, size);
        m_room.next = at + size;
        return n;
    }
    int sync() override
    {
        if (m_target == nullptr) {
            return -1;
        }
        drain();
        if (m_failed || m_target->pubsync() == -1) {
            return -1;
        }
        return 0;
    }

private:
    std::vector<char> m_data;
    OmSrlRoom m_room;
    std::streambuf* m_target = nullptr;
    bool m_failed = false;
};

struct State {
    Buffer buffer;
    std::ostream stream{&buffer};
    bool busy = false;
};

State& state()
{
    thread_local State s;
    return s;
}

// The buffer of this thread while a scope fills it.
thread_local Buffer* t_current = nullptr;

} // namespace

__thread OmSrlRoom* t_omSrlRoom = nullptr;

OmSrlWriteScope::OmSrlWriteScope(std::ostream& out) : m_out(out), m_stream(&out)
{
    State& s = state();
    if (s.busy || !out.good() || out.rdbuf() == nullptr || out.rdbuf() == &s.buffer) {
        return;
    }
    s.busy = true;
    m_owner = true;
    s.buffer.start(out.rdbuf());
    s.stream.clear();
    s.stream.flags(out.flags());
    s.stream.precision(out.precision());
    s.stream.fill(out.fill());
    s.stream.width(0);
    OmObject::set_purge_unhandled(s.stream, OmObject::get_purge_unhandled(out));
    m_stream = &s.stream;
    t_current = &s.buffer;
    t_omSrlRoom = s.buffer.room_state();
}

OmSrlWriteScope::~OmSrlWriteScope()
{
    finish();
}

bool OmSrlWriteScope::finish()
{
    if (!m_owner) {
        return !m_stream->fail();
    }
    State& s = state();
    s.buffer.drain();
    const bool ok = !s.buffer.failed() && !s.stream.fail();
    s.buffer.stop();
    t_current = nullptr;
    t_omSrlRoom = nullptr;
    OmObject::set_purge_unhandled(s.stream, false);
    s.busy = false;
    m_owner = false;
    m_stream = &m_out;
    if (!ok) {
        m_out.setstate(std::ios_base::badbit);
    }
    return ok;
}

char* om_srl_buffer_drain(std::size_t n)
{
    return t_current != nullptr ? t_current->room(n) : nullptr;
}
