#include "omsrlwritebuffer.h"

#include "omobject.h"

#include <cstring>
#include <ostream>
#include <streambuf>
#include <vector>

namespace
{

class Buffer final : public std::streambuf
{
public:
    static constexpr std::size_t C_Size = std::size_t(1) << 16;

    Buffer() : m_room(C_Size) { setp(nullptr, nullptr); }

    void start(std::streambuf* target)
    {
        m_target = target;
        m_failed = false;
        setp(m_room.data(), m_room.data() + m_room.size());
    }
    void stop()
    {
        m_target = nullptr;
        setp(nullptr, nullptr);
    }
    bool failed() const { return m_failed; }

    void drain()
    {
        const std::streamsize n = pptr() - pbase();
        if (n > 0 && m_target != nullptr && !m_failed && m_target->sputn(pbase(), n) != n) {
            m_failed = true;
        }
        setp(m_room.data(), m_room.data() + m_room.size());
    }
    char* room(std::size_t n)
    {
        if (static_cast<std::size_t>(epptr() - pptr()) < n) {
            if (m_target == nullptr) {
                return nullptr;
            }
            drain();
            if (static_cast<std::size_t>(epptr() - pptr()) < n) {
                return nullptr;
            }
        }
        return pptr();
    }
    void commit(char* end) { pbump(static_cast<int>(end - pptr())); }

protected:
    int_type overflow(int_type c) override
    {
        if (m_target == nullptr) {
            return traits_type::eof();
        }
        drain();
        if (m_failed) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (m_target == nullptr) {
            return 0;
        }
        if (epptr() - pptr() < n) {
            drain();
            if (epptr() - pptr() < n) {
                // Larger than the whole buffer: straight through.
                if (m_failed || m_target->sputn(s, n) != n) {
                    m_failed = true;
                    return 0;
                }
                return n;
            }
        }
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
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
    std::vector<char> m_room;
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

// The buffer of this thread while a scope fills it (a plain pointer: no
// initialisation check on each line).
thread_local Buffer* t_current = nullptr;

} // namespace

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
    OmObject::set_purge_unhandled(s.stream, false);
    s.busy = false;
    m_owner = false;
    m_stream = &m_out;
    if (!ok) {
        m_out.setstate(std::ios_base::badbit);
    }
    return ok;
}

char* om_srl_buffer_room(std::ostream& out, std::size_t n)
{
    Buffer* b = t_current;
    if (b == nullptr || out.rdbuf() != b) {
        return nullptr;
    }
    return b->room(n);
}

void om_srl_buffer_commit(char* end)
{
    t_current->commit(end);
}
