/*
 * Turns the state of entries into text, or into one 64-bit number made from that same text. An Out
 * labels each value and writes it to a stream, choosing the form by the value's type. The entry
 * writer puts one entry on one line; the project writer calls it for the entries of a pass and
 * adds a closing line of findings. The digest runs the project writer into a buffer that hashes
 * the characters and stores none. Labels, separators and the order of fields all enter the hash,
 * so changing them changes the digest of an unchanged project.
 */
#include "entrystatedigest.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/entrypass.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/engine/omdbcheckitem.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifylist.h"
#include "ririzentry.h"
#include "ririzentryimpl.h"

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Writes each value exactly: doubles in hexadecimal, dates and durations
// field by field, texts with their length.
class Out
{
public:
    explicit Out(std::ostream& os) : m_os(os) {}

    // The label keeps neighbouring values apart: id 7 under parent -1 reads " id=7 parent=-1".
    Out& name(const char* n)
    {
        m_os << ' ' << n << '=';
        return *this;
    }
    // A plain character pointer would land in this overload, because the language prefers pointer
    // to bool over building a std::string, and would print only 1; texts must arrive as
    // std::string. A char goes out as its code, so 'T' reads 84.
    void put(bool v) { m_os << (v ? '1' : '0'); }
    void put(char v) { m_os << static_cast<int>(v); }
    void put(int v) { m_os << v; }
    void put(unsigned v) { m_os << v; }
    void put(long v) { m_os << v; }
    void put(long long v) { m_os << v; }
    void put(unsigned long v) { m_os << v; }
    void put(unsigned long long v) { m_os << v; }
    void put(double v)
    {
        // The longest finite double takes 24 characters in this form, sign and exponent included,
        // so 40 leaves room. Zero and minus zero come out different although == calls them equal.
        char text[40];
        std::snprintf(text, sizeof text, "%a", v);
        m_os << text;
    }
    // The length stops a text from passing for list punctuation: the one text "a,1:b" gives
    // 1[5:a,1:b,] while the two texts "a" and "b" give 2[1:a,1:b,].
    void put(const std::string& v) { m_os << v.size() << ':' << v; }
    // The time zone is written too, so one instant held in two zones counts as a difference here
    // although the dates compare equal.
    void put(const OmDate& d)
    {
        m_os << d.get_year() << '.' << d.get_day_of_year() << '.' << d.get_second_of_day() << '.'
             << d.get_microsecond() << '.' << d.get_timezone();
    }
    void put(const OmDuration& d)
    {
        m_os << d.get_days() << 'd' << d.get_seconds() << 's' << d.get_micro();
    }
    void put(const OmDateSlot& s)
    {
        put(s.m_start);
        m_os << '~';
        put(s.m_end);
    }
    void put(const OmProgress& p)
    {
        put(p.get_duration());
        m_os << '/';
        put(p.get_completed());
        m_os << '/';
        put(p.get_completion());
        m_os << '/' << p.get_add_count();
    }
    void put(const OmDateSetEntry& e)
    {
        put(e.m_date);
        m_os << '#' << e.m_id;
    }
    // The flag shows even on an empty set, k0[] against -0[], and the slots go out in their stored
    // order, so a reordered set differs.
    void put(const OmDateSet& set)
    {
        m_os << (set.get_keepduration() ? 'k' : '-') << set.size() << '[';
        for (int i = 0; i < set.size(); ++i) {
            put(set[i]);
            m_os << ',';
        }
        m_os << ']';
    }
    void put(const RirizCommand& c)
    {
        put(c.get_command());
        put(c.get_title());
        put(c.get_tag());
        m_os << c.is_executed() << c.get_autostart() << c.get_autoend();
    }
    // The source id is part of the state: two passes that reach the same calculated value from
    // different entries still differ.
    template <class T> void put(const OmCalcPair<T>& pair)
    {
        m_os << '(';
        put(pair.orig);
        m_os << '|';
        put(pair.calc);
        m_os << '|' << pair.id << ')';
    }
    template <class T> void put(const std::vector<T>& list)
    {
        m_os << list.size() << '[';
        for (const T& v : list) {
            put(v);
            m_os << ',';
        }
        m_os << ']';
    }
    template <class T> Out& operator()(const char* n, const T& v)
    {
        name(n);
        put(v);
        return *this;
    }

private:
    // Out holds back no text, so writes made straight to the same stream between its calls land in
    // the right place; the entry writer relies on this for its notices.
    std::ostream& m_os;
};

// FNV-1a over what the digest writes.
class DigestBuf : public std::streambuf
{
public:
    // The starting value of 64-bit FNV. Nothing resets it, so each digest needs a new buffer.
    std::uint64_t value = 14695981039346656037ULL;

protected:
    // No put area is ever set, so each single character the stream writes comes through here; the
    // end marker carries no character and is left out of the hash.
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof()) {
            add(static_cast<char>(c));
        }
        return c;
    }
    // Blocks are hashed character by character, so the digest does not depend on how the stream
    // splits its writes. A count below n would tell the stream that the write failed.
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        for (std::streamsize i = 0; i < n; ++i) {
            add(s[i]);
        }
        return n;
    }

private:
    // The cast keeps characters above 127 from being sign-extended into the upper bits, which
    // would make the result depend on whether char is signed. The product wraps modulo 2 to the
    // 64th.
    void add(char c) { value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ULL; }
};

void write_rule(Out& out, const OmDateRepeat& r)
{
    out("type", static_cast<int>(r.get_type()))("interval", r.get_interval())("days", r.get_days());
    out("at", r.get_at_times())("set", r.get_dateset())("work", r.get_work_code());
    out("offset", static_cast<long long>(r.get_offset_code()))("begin", r.get_range_start());
    out("end", r.get_range_end())("exclude", r.get_exclude())("exp", r.get_exp());
    out("offsetExp", r.get_offset_exp())("slots", r.get_slots())("back", r.get_back_slots());
    out("capabilities", r.get_capabilities())("fixed", r.get_fixed_bits())("state", r.get_state());
}
} // namespace

void EntryStateDigest::write(std::ostream& os, const RirizEntry& e, E_Stamps stamps)
{
    const bool stamped = stamps == E_WithStamps;
    Out out(os);
    const RirizEntry::Impl& d = *e.impl;
    // The object.
    out("id", e.get_id())("parent", e.get_parent_id())("state",
                                                       static_cast<char>(e.get_obj_state()));
    if (stamped) {
        out("update", e.get_last_update());
    }
    out("alert", e.get_alert_state())("links", e.get_link_ids());
    {
        // The list keeps each notice once; the count tells of repeats.
        OmNotifyList notices;
        e.get_notify(notices);
        // An entry with one notice held twice and another held once gives nnotify=3 but notify=2[.
        out("nnotify", e.get_nnotify()).name("notify");
        os << notices.get_nnotifications() << '[';
        for (int i = 0; i < notices.get_nnotifications(); ++i) {
            const OmNotifyItem& n = *notices.get_notification(i);
            out.put(n.get_message());
            os << '@' << n.get_object_id().m_id << '.' << n.get_object_id().m_seq << '.'
               << n.get_object_id().m_group << '#' << n.get_scheme() << '^';
            out.put(n.get_priority());
            os << '!';
            out.put(n.get_schedule());
            os << ',';
        }
        os << ']';
    }
    // The base entry.
    out("summary", e.m_summary)("text", e.m_text)("tags", e.m_tags)("rtags", e.m_rTags);
    out("baseChildren", e.m_children.size())("time", e.m_time)("start", e.m_start);
    out("due", e.m_due)("priority", e.m_priority)("duration", e.m_duration);
    out("person", e.m_person)("timeType", e.m_timeType)("ack", e.m_ackTime);
    out("bookmark", e.m_bookmark)("preserve", e.m_preserve);
    // The entry's own.
    std::vector<int> children;
    // A place without an entry is written as -1 so that the positions still count: 4, none, 9
    // gives 3[4,-1,9,].
    for (int c = 0; c < d.children.size(); ++c) {
        const RirizEntry* child = d.children.get(c);
        children.push_back(child != nullptr ? child->get_id() : -1);
    }
    out("children", children)("childrenAdded", d.childrenAdded);
    out("needRecalculate", d.needRecalculate)("entryType", d.entryType);
    // Without stamps, whether the entry was recalculated since its last
    // change.
    if (stamped) {
        out("lastRecalculate", static_cast<long long>(d.lastRecalculate));
    } else {
        // Stamps 120 and 120 give 1, as do 340 and 340 in another project; a change at 125 after a
        // recalculation at 120 gives 0.
        out("recalculatedSince", d.lastRecalculate == e.get_last_update());
    }
    out("planStart", d.planStart);
    out("ruleAsMade", d.ruleAsMade)("timeQuery", d.timeQuery);
    // The parts.
    out("report", d.props.get_report());
    // The parts are read member by member, so a member added to one of them is not compared until
    // it is written here as well.
    const EntryPriority& p = d.priority;
    out("nonDue", p.m_nonDueEntryPriority)("maxChild", p.m_maxChildPriority);
    out("displayOrder", p.m_displayOrder)("priorityOrder", p.m_priorityOrder);
    out("total", d.due.m_totalDuration)("autoProgress", d.due.m_autoProgress);
    const EntryDepend& dep = d.depend;
    out("activeDepends", dep.m_activeDepends)("hasFull", dep.m_hasFull);
    out("wasComplete", dep.m_wasComplete)("expanded", dep.m_isExpanded);
    out("preventOthers", dep.m_preventOthers)("preventDepend", dep.m_preventDepend);
    out("debug", dep.m_doDebug)("full", dep.m_fullDepend)("takenOver", dep.m_takenOver);
    out("takenBy", dep.m_takenBy)("dependOnThis", dep.m_dependOnThis)("dependId", dep.m_dependId);
    out("dependTitle", dep.m_dependTitle)("idBlock", dep.m_idBlock);
    out("baseDepend", dep.m_baseDepend)("baseBlock", dep.m_baseBlock);
    out("leafNode", dep.m_leafNode)("nonExpanded", dep.m_nonExpanded);
    out("debugInfo", dep.m_debugInfo);
    const EntryPlan& plan = d.plan;
    out("isPlanned", plan.m_isPlanned)("predictedTrans", plan.m_predictedTrans);
    out("likelyOverdue", plan.m_likelyOverdue)("totalPlan", plan.m_totalPlan);
    out("mustStart", plan.m_mustStart)("plannedStart", plan.m_plannedStart);
    out("predFirst", plan.m_predFirst)("predLast", plan.m_predLast);
    out("predDue", plan.m_predDue)("problem", plan.m_problemDate);
    out("predicted", plan.m_predicted)("planned", plan.m_planned.get());
    out("predStart", plan.m_predStart)("preTime", plan.m_preTime)("clash", plan.m_clash);
    out("predLength", plan.m_predLength);
    const EntrySpent& spent = d.spent.get();
    // The running session is included although EntrySpent's own comparison leaves it out, so two
    // parts that compare equal may still differ here.
    out("session", spent.m_session)("current", spent.m_currentSession);
    out("spent", spent.m_timeSpent)("closed", spent.m_closed);
    const EntryCommand& command = d.command.get();
    out("commands", command.m_commands)("executed", command.m_executedCommands);
    out("commandList", command.m_list);
    const EntryBaseline& b = d.baseline.get();
    out("blDuration", b.m_duration)("blStartEnd", b.m_startEnd);
    out("blProgressive", b.m_progressive)("underBudget", b.m_underBudget);
    out("progressTarget", b.m_progressTarget)("ahead", b.m_aheadSchedule);
    out("budgetState", b.m_budgetState)("timeState", b.m_timeState);
    out("autoBaseline", b.m_autoEntryBaseline);
    write_rule(out, d.repeat);
    // With one entry to a line, two texts can be compared line by line to find the entry that
    // differs.
    os << '\n';
}

void EntryStateDigest::write(std::ostream& os, const Zizev& project, E_Stamps stamps)
{
    // The named pass lives through the loop, so the list stays valid even if it is handed out by
    // reference.
    const EntryPass laidOut(project);
    for (const RirizEntry* e : laidOut.parents_first()) {
        write(os, *e, stamps);
    }
    Out out(os);
    const OmDBChecker& checker = project.get_checker();
    os << "findings " << checker.get_nitems();
    for (int i = 0; i < checker.get_nitems(); ++i) {
        // An empty place is skipped, but the count written before the loop still includes it.
        if (const OmDBCheckItem* item = checker.get_item_by_index(i)) {
            out("item", item->get_id())("code", item->get_error_code());
            out("short", item->get_short_message())("message", item->get_message());
        }
    }
    out("priority", project.get_priority())("alert", project.get_alert_status());
    os << '\n';
}

std::uint64_t EntryStateDigest::of(const Zizev& project, E_Stamps stamps)
{
    DigestBuf buf;
    // A new stream starts with default number formatting, whereas text written to a caller's
    // stream follows that stream's settings. When two digests differ, writing both projects as
    // text with the same stamps choice shows where.
    std::ostream os(&buf);
    write(os, project, stamps);
    os.flush();
    return buf.value;
}
