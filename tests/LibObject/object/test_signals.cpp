// Object signals: order, stopping at the first warning, duplicates,
// blocking, and receivers that change the links or destroy the sender
// during an emission.
#include "LibObject/object/omconnectiondata.h"
#include "objecttestclasses.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// Senders emit signals and receivers append their name and the called method to the shared list
// g_calls, so comparing that list checks which calls were made, how often and in what order. Some
// receiver methods change the links or delete objects while the emission that called them is still
// running. Other tests look at the connection data of both ends, since a sender holds its
// connections and a receiver lists its senders. The last test runs random operations and compares
// the results with a simple model.
class Sender : public OmObject
{
public:
    // C_Ping and C_Other have the same type and nothing here sets them apart but being separate
    // objects; emitting one must still not call the links of the other.
    static const OmSignalVoid C_Ping;
    static const OmSignalVoid C_Other;
    static const OmSignalInt C_Value;
    static const OmSignalObject C_Gone;
};
const OmSignalVoid Sender::C_Ping;
const OmSignalVoid Sender::C_Other;
const OmSignalInt Sender::C_Value;
const OmSignalObject Sender::C_Gone;

// Global because receivers may be gone by the time a test reads it; the fixture empties it before
// each test.
std::vector<std::string> g_calls;

class Receiver : public OmObject
{
public:
    // The result is what ping() returns; the other methods return OmErrC_ok whatever is given
    // here.
    explicit Receiver(std::string name, int result = OmErrC_ok)
        : m_name(std::move(name)), m_result(result)
    {
    }
    int ping()
    {
        g_calls.push_back(m_name + ".ping");
        return m_result;
    }
    int pong()
    {
        g_calls.push_back(m_name + ".pong");
        return OmErrC_ok;
    }
    int value(int v)
    {
        g_calls.push_back(m_name + ".value" + std::to_string(v));
        return OmErrC_ok;
    }
    int gone(OmObject* o)
    {
        // The text tells a null argument from a real one, so a lost object pointer shows in the
        // list.
        g_calls.push_back(m_name + (o != nullptr ? ".gone" : ".null"));
        return OmErrC_ok;
    }
    // Deletes the sender it is told about.
    int delete_sender()
    {
        g_calls.push_back(m_name + ".delete");
        // The emission that led here belongs to the object being deleted, so once this method
        // returns, emit_signal must not touch its own object again.
        delete m_victim;
        m_victim = nullptr;
        return OmErrC_ok;
    }
    // Disconnects itself and the other receiver.
    int disconnect_all()
    {
        g_calls.push_back(m_name + ".disconnect");
        // This removes the link whose call is still running, then one that may still be waiting
        // for its turn.
        m_victim->remove_connections(this);
        m_victim->remove_connections(m_other);
        return OmErrC_ok;
    }
    // Destroys the other receiver.
    int destroy_other()
    {
        g_calls.push_back(m_name + ".destroy");
        // The destroyed receiver may still be due in the running emission; its destruction has to
        // take its link out before that turn comes.
        m_owned.reset();
        return OmErrC_ok;
    }

    std::string m_name;
    int m_result;
    // Set by the test and not freed by a destructor: delete_sender() deletes through it,
    // disconnect_all() only calls it.
    OmObject* m_victim = nullptr;
    OmObject* m_other = nullptr;
    std::unique_ptr<Receiver> m_owned;
};

} // namespace

class SignalTest : public ObjectTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so that one has to be called for its own set-up
        // to happen.
        ObjectTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(SignalTest, NothingConnectedIsOk)
{
    Sender s;
    EXPECT_EQ(s.emit_signal(Sender::C_Ping), OmErrC_ok);
    Receiver r("r");
    r.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    // The only link is for C_Ping, so emitting C_Value finds nothing to call and still reports
    // success.
    EXPECT_EQ(s.emit_signal(Sender::C_Value, 3), OmErrC_ok);
    EXPECT_TRUE(g_calls.empty());
    // A null sender is accepted as nothing to connect and is not an error.
    EXPECT_EQ(r.connect_signal(nullptr, Sender::C_Ping, &Receiver::ping), OmErrC_ok);
}

TEST_F(SignalTest, OrderKindsAndDuplicates)
{
    Sender s;
    Receiver a("a");
    Receiver b("b");
    a.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    b.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    a.connect_signal(&s, Sender::C_Ping, &Receiver::ping); // same link: called once
    a.connect_signal(&s, Sender::C_Ping, &Receiver::pong); // another member: both
    b.connect_signal(&s, Sender::C_Other, &Receiver::pong);
    a.connect_signal(&s, Sender::C_Value, &Receiver::value);
    b.connect_signal(&s, Sender::C_Gone, &Receiver::gone);
    EXPECT_EQ(s.emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_EQ(s.emit_signal(Sender::C_Value, 7), OmErrC_ok);
    EXPECT_EQ(s.emit_signal(Sender::C_Gone, &s), OmErrC_ok);
    // C_Ping calls its links in the order they were made, which gives a.ping, b.ping, a.pong. The
    // link of b to C_Other stays silent because that signal is not emitted.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.ping", "b.ping", "a.pong", "a.value7", "b.gone"}));
    // Receiver a has three links from s, but a sender is listed once however many links it has.
    EXPECT_EQ(a.get_connection_data()->get_senders().size(), 1);
}

TEST_F(SignalTest, FirstWarningStopsTheEmission)
{
    Sender s;
    const int warning = omwarning(OmErrC_InvalidValue, OMLOC, "test warning");
    Receiver a("a", warning);
    Receiver b("b");
    a.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    b.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    // The emission passes on the very code the receiver returned, and b, connected later, is not
    // reached.
    EXPECT_EQ(s.emit_signal(Sender::C_Ping), warning);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.ping"}));
}

TEST_F(SignalTest, BlockedSignalsCallNothing)
{
    Sender s;
    Receiver a("a");
    a.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    s.block_signals(true);
    // A blocked emission counts as success. The link itself survives, as the single call after
    // unblocking shows.
    EXPECT_EQ(s.emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_TRUE(g_calls.empty());
    s.block_signals(false);
    s.emit_signal(Sender::C_Ping);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(SignalTest, DestroyingEitherEndUnlinks)
{
    Sender s;
    {
        Receiver gone("gone");
        gone.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    }
    // The connection data of the sender stays in place when its last link goes, so only the list
    // inside it is empty.
    EXPECT_EQ(s.get_connection_data()->get_connections().size(), 0);
    EXPECT_EQ(s.emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_TRUE(g_calls.empty());

    Receiver r("r");
    {
        // Now the sender goes first, and the receiver must drop it from its senders.
        Sender temporary;
        r.connect_signal(&temporary, Sender::C_Ping, &Receiver::ping);
        EXPECT_EQ(r.get_connection_data()->get_senders().size(), 1);
    }
    EXPECT_EQ(r.get_connection_data()->get_senders().size(), 0);
}

TEST_F(SignalTest, ReceiverMayDeleteTheSender)
{
    // Made with new because the receiver deletes it; s must not be used after the emission.
    auto* s = new Sender;
    Receiver killer("killer");
    Receiver after("after");
    killer.m_victim = s;
    killer.connect_signal(s, Sender::C_Ping, &Receiver::delete_sender);
    // Connected after the killer, so this link is still waiting when the sender disappears and
    // must not be called.
    after.connect_signal(s, Sender::C_Ping, &Receiver::ping);
    EXPECT_EQ(s->emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"killer.delete"}));
    EXPECT_EQ(killer.get_connection_data()->get_senders().size(), 0);
    EXPECT_EQ(after.get_connection_data()->get_senders().size(), 0);
}

TEST_F(SignalTest, ReceiverMayDisconnectDuringTheCall)
{
    Sender s;
    Receiver first("first");
    Receiver cutter("cutter");
    Receiver victim("victim");
    Receiver last("last");
    first.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    cutter.connect_signal(&s, Sender::C_Ping, &Receiver::disconnect_all);
    victim.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    // The order of connecting matters: the cutter removes its own link and the one right behind
    // it, and this last link must still get its call, neither skipped nor repeated.
    last.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    cutter.m_victim = &s;
    cutter.m_other = &victim;
    EXPECT_EQ(s.emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first.ping", "cutter.disconnect", "last.ping"}));
}

TEST_F(SignalTest, ReceiverMayDestroyAnotherReceiver)
{
    Sender s;
    Receiver destroyer("destroyer");
    destroyer.m_owned = std::make_unique<Receiver>("doomed");
    destroyer.connect_signal(&s, Sender::C_Ping, &Receiver::destroy_other);
    // The doomed receiver is connected second, so it is destroyed before its turn.
    destroyer.m_owned->connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    EXPECT_EQ(s.emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"destroyer.destroy"}));
}

TEST_F(SignalTest, CopiesStartWithoutConnections)
{
    // On the heap so that it can be destroyed before the emissions below; a link carried over by
    // copying would then lead to a deleted object.
    auto* receiver = new Receiver("r");
    Sender s;
    receiver->connect_signal(&s, Sender::C_Ping, &Receiver::ping);
    Sender copy(s);
    Sender assigned;
    assigned = s;
    // Null here means that neither copying nor assigning set up any connection data.
    EXPECT_EQ(copy.get_connection_data(), nullptr);
    EXPECT_EQ(assigned.get_connection_data(), nullptr);
    delete receiver;
    EXPECT_EQ(copy.emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_EQ(s.emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SignalTest, ObjectConnectedToItself)
{
    auto* r = new Receiver("self");
    // The object is sender and receiver at once, so its destruction has to undo the link from both
    // sides.
    r->connect_signal(r, Sender::C_Ping, &Receiver::ping);
    EXPECT_EQ(r->emit_signal(Sender::C_Ping), OmErrC_ok);
    delete r; // must not touch freed memory (checked under the sanitizers)
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self.ping"}));
}

TEST_F(SignalTest, NullLinksAreRefused)
{
    Sender s;
    OmConnectionData data(&s);
    EXPECT_TRUE(isomerr(data.add_connection(nullptr)));
    // The message quotes the failed condition, so renaming that parameter changes the text
    // expected here.
    EXPECT_EQ(last_text().rfind("Assertion Failed: nentry != nullptr", 0), 0u);
    EXPECT_TRUE(isomerr(data.add_sender(nullptr)));
}

// Removing the links to an object that still sends to this one keeps it
// listed as a sender, so destroying this object still unlinks that sender.
TEST_F(SignalTest, RemovingLinksKeepsSendersThatStillSend)
{
    // Both ways connected; a drops its links to b, then a is destroyed.
    Receiver b("b");
    {
        Receiver a("a");
        a.connect_signal(&b, Sender::C_Ping, &Receiver::ping);
        b.connect_signal(&a, Sender::C_Ping, &Receiver::pong);
        // The call acts on the links that a sends, so the one to b goes. The link from b to a is
        // untouched, which is why b stays listed as a sender.
        ASSERT_EQ(a.remove_connections(&b), OmErrC_ok);
        EXPECT_EQ(a.get_connection_data()->get_connections().size(), 0);
        EXPECT_EQ(a.get_connection_data()->get_senders().size(), 1);
    }
    // Destroying a could unlink b only because b was still listed there.
    EXPECT_EQ(b.get_connection_data()->get_connections().size(), 0);
    EXPECT_EQ(b.emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_TRUE(g_calls.empty());

    // The call made on the receiver by mistake: nothing to remove, and the
    // sender stays listed.
    Sender s;
    {
        Receiver r("r");
        r.connect_signal(&s, Sender::C_Ping, &Receiver::ping);
        // Here r is only a receiver: it sends nothing to s, so the call succeeds without changing
        // the link from s to r.
        ASSERT_EQ(r.remove_connections(&s), OmErrC_ok);
        EXPECT_EQ(r.get_connection_data()->get_senders().size(), 1);
    }
    EXPECT_EQ(s.get_connection_data()->get_connections().size(), 0);
    EXPECT_EQ(s.emit_signal(Sender::C_Ping), OmErrC_ok);
    EXPECT_TRUE(g_calls.empty());
}

namespace
{

// Each peer can be sender and receiver. It logs its id, which is never reused in the test, so a
// call to a destroyed peer would stand out from one to its replacement.
class Peer : public OmObject
{
public:
    explicit Peer(int id) : m_id(id) {}
    int a()
    {
        g_calls.push_back(std::to_string(m_id) + "a");
        return OmErrC_ok;
    }
    int b()
    {
        g_calls.push_back(std::to_string(m_id) + "b");
        return OmErrC_ok;
    }
    int m_id;
};

} // namespace

// Random connects, emissions, blocks, removals and destructions against a
// plain list per sender: emission calls exactly the live connections of the
// signal in the order they were made, and a destroyed object is never called.
TEST_F(SignalTest, RandomOperationsAgainstAModel)
{
    // One connection in the model: the receiver's id rather than its position, the index into
    // sent_signals, and the slot, 0 for a() and 1 for b().
    struct Link {
        int receiver;
        int signal;
        int slot;
        // Two links are the same if all three fields agree, which matches the rule that connecting
        // twice makes one link.
        bool operator==(const Link& o) const
        {
            return receiver == o.receiver && signal == o.signal && slot == o.slot;
        }
    };
    const int n = 5;
    const OmSignalVoid* const sent_signals[] = {&Sender::C_Ping, &Sender::C_Other};
    // The fixed seed makes a failing step repeatable with the same standard library.
    std::mt19937 g(3122);
    std::vector<std::unique_ptr<Peer>> peers;
    // The vectors peers, links, blocked and ids run in parallel: position i describes the same
    // peer in each.
    std::vector<std::vector<Link>> links(n);
    std::vector<bool> blocked(n, false);
    int next_id = 0;
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) {
        peers.push_back(std::make_unique<Peer>(next_id));
        ids.push_back(next_id++);
    }
    // Both bounds of the distribution are included, so any(k) yields 0 to k - 1.
    auto any = [&g](int k) { return std::uniform_int_distribution<int>(0, k - 1)(g); };
    for (int step = 0; step < 4000; ++step) {
        const int s = any(n);
        // May equal s, so peers connected to themselves are covered too.
        const int r = any(n);
        const int k = any(2);
        switch (any(6)) {
        case 0:
        case 1: {
            const int slot = any(2);
            peers[static_cast<std::size_t>(r)]->connect_signal(
                peers[static_cast<std::size_t>(s)].get(), *sent_signals[k],
                slot == 0 ? &Peer::a : &Peer::b);
            const Link link{ids[static_cast<std::size_t>(r)], k, slot};
            auto& list = links[static_cast<std::size_t>(s)];
            if (std::find(list.begin(), list.end(), link) == list.end()) {
                list.push_back(link);
            }
            break;
        }
        case 2: {
            g_calls.clear();
            ASSERT_EQ(peers[static_cast<std::size_t>(s)]->emit_signal(*sent_signals[k]), OmErrC_ok);
            std::vector<std::string> expected;
            // Blocking hides the links but does not remove them, so the model keeps its list and
            // just expects no calls.
            if (!blocked[static_cast<std::size_t>(s)]) {
                for (const Link& l : links[static_cast<std::size_t>(s)]) {
                    if (l.signal == k) {
                        expected.push_back(std::to_string(l.receiver) + (l.slot == 0 ? "a" : "b"));
                    }
                }
            }
            ASSERT_EQ(g_calls, expected) << "step " << step;
            break;
        }
        case 3: {
            // On in one draw out of four, so most draws unblock and emissions keep having
            // something to call.
            const bool on = any(4) == 0;
            peers[static_cast<std::size_t>(s)]->block_signals(on);
            blocked[static_cast<std::size_t>(s)] = on;
            break;
        }
        case 4: {
            // Links of both signals and both slots to that receiver go at once; the remaining ones
            // keep their order in the model, as the emission check needs.
            peers[static_cast<std::size_t>(s)]->remove_connections(
                peers[static_cast<std::size_t>(r)].get());
            auto& list = links[static_cast<std::size_t>(s)];
            const int gone = ids[static_cast<std::size_t>(r)];
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [gone](const Link& l) { return l.receiver == gone; }),
                       list.end());
            break;
        }
        default: {
            // Destroy one object and put a new one in its place.
            if (any(3) != 0) {
                // This leaves only the switch, so the check of the senders below still runs for
                // the step.
                break;
            }
            const int gone = ids[static_cast<std::size_t>(s)];
            // The new peer is built before the old one is destroyed, so the two cannot share an
            // address.
            peers[static_cast<std::size_t>(s)] = std::make_unique<Peer>(next_id);
            ids[static_cast<std::size_t>(s)] = next_id++;
            links[static_cast<std::size_t>(s)].clear();
            blocked[static_cast<std::size_t>(s)] = false;
            // Clearing above dropped what the old peer sent; this drops what the others sent to
            // it.
            for (auto& list : links) {
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [gone](const Link& l) { return l.receiver == gone; }),
                           list.end());
            }
            break;
        }
        }
        // Each object lists as senders exactly the objects that call it.
        for (const auto& x : peers) {
            std::vector<const OmObject*> expected;
            for (const auto& y : peers) {
                const OmConnectionData* data = y->get_connection_data();
                // A peer that has had no connection may have no data at all, which counts as no
                // links.
                if (data == nullptr) {
                    continue;
                }
                for (const OmConnection* c : data->get_connections()) {
                    if (c->get_receiver() == x.get()) {
                        expected.push_back(y.get());
                        // One link is enough: several from the same sender must still give one
                        // listing.
                        break;
                    }
                }
            }
            std::vector<const OmObject*> listed;
            if (x->get_connection_data() != nullptr) {
                for (const OmObject* o : x->get_connection_data()->get_senders()) {
                    listed.push_back(o);
                }
            }
            // The order of the senders is not checked, but a sender listed twice or missing still
            // makes the vectors differ.
            std::sort(expected.begin(), expected.end());
            std::sort(listed.begin(), listed.end());
            ASSERT_EQ(listed, expected) << "step " << step;
        }
    }
}
