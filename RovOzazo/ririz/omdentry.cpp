/*
 * Carries the fields of an entry between memory, the stored form and the dump, and stamps the
 * entry when one is changed. Several fields are pairs: the setters and serialise work on orig,
 * while calc is only reset, copied, dumped and remapped here. Tags are kept as links of the base
 * class, and m_tags is a list rebuilt from them. set_defaults, clone_values, operator==, dump and
 * serialise each name the fields one by one, so a new field has to be added to all five.
 */
#include "omdentry.h"

#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlvalue.h"
#include "zazorad.h"

#include <memory>
#include <ostream>
#include <vector>

// The type of the links that are tags. Adding, removing and rebuilding all pass it, so a link
// under another type does not show up in m_tags.
const std::string OmDEntry::C_TagLink = "T";

namespace
{
// The entry's stored fields, in the order they are written.
enum EntryField {
    F_Summary,
    F_Text,
    F_Time,
    F_Start,
    F_Due,
    F_Priority,
    F_Duration,
    F_Person,
    F_TimeType,
    F_Ack,
    F_Bookmark,
    F_Preserve,
    F_Count
};
// Indexed by EntryField, so both lists must change together; an enumerator without a string here
// would compile and leave a null pointer. Case matters: "t" is the text and "T" the time, "d" the
// duration and "D" the due date.
constexpr const char* C_FieldTags[F_Count] = {"s", "t", "T", "S", "D",  "p",
                                              "d", "P", "Y", "K", "bm", "ps"};

// The field tags combined with a prefix, made once per prefix and thread:
// every entry of a file is read and written with the prefix of its class,
// and combining them field by field was a good part of that work. Kept
// apart per prefix, so an entry read inside another keeps its tags.
struct PrefixedTags {
    std::string prefix;
    std::string tags[F_Count];
};

// Looks the prefix up in a list that belongs to the calling thread, so no lock is needed, and
// makes the set on first use. The sets are held by pointer because serialise keeps using the
// returned tags while a nested call may add another prefix: the vector can then move its pointers,
// but not the strings. Sets stay until the thread ends.
const PrefixedTags& prefixed_tags(const std::string& prefix)
{
    thread_local std::vector<std::unique_ptr<PrefixedTags>> made;
    for (const auto& tags : made) {
        if (tags->prefix == prefix) {
            return *tags;
        }
    }
    auto tags = std::make_unique<PrefixedTags>();
    tags->prefix = prefix;
    for (int i = 0; i < F_Count; ++i) {
        OmObject::make_ctag(prefix, C_FieldTags[i], tags->tags[i]);
    }
    made.push_back(std::move(tags));
    return *made.back();
}

// The rule every entry without its own answers. It is constant, so nothing
// (no generation cache either) can change it from any thread.
const OmDateRepeat& blank_rule()
{
    // Built on the first call; the language lets one thread do so while others wait.
    static const OmDateRepeat rule;
    return rule;
}
} // namespace

OmDEntry::OmDEntry()
{
    // false, because the base class has just been constructed and needs no reset.
    set_defaults(false);
}

OmDEntry::OmDEntry(const OmDEntry& other) : OmDBObject(other), OmRepeatConfig(other)
{
    // false matters here: true would reset the base part that the initialiser has just copied from
    // other.
    set_defaults(false);
    clone_values(other);
}

OmDEntry& OmDEntry::operator=(const OmDEntry& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        clone_values(other);
    }
    return *this;
}

OmDEntry::~OmDEntry()
{
    // The body runs before members and base are destroyed, so the children go while the rest of
    // the entry is still whole.
    m_children.clear();
}

// With full false only the fields of this class are reset. The blank dates, 0.0, -2 and false used
// here are also the defaults given to OmSrlValue in serialise, so the two places must agree.
void OmDEntry::set_defaults(bool full)
{
    if (full) {
        OmDBObject::set_defaults(true);
    }
    register_omobject();
    m_summary.clear();
    m_text.clear();
    m_tags.clear();
    m_rTags.clear();
    m_time.orig = m_time.calc = OmDateSlot::C_Blank;
    m_start.orig = m_start.calc = OmDate::C_Blank;
    m_due.orig = m_due.calc = OmDate::C_Blank;
    m_priority.orig = m_priority.calc = 0.0;
    m_duration.orig = m_duration.calc = OmProgress::C_Zero;
    m_person.orig = m_person.calc = -2;
    m_timeType.orig = m_timeType.calc = -2;
    m_ackTime = OmDate::C_Blank;
    m_bookmark = false;
    m_preserve = false;
}

void OmDEntry::register_omobject()
{
    register_objectname<OmDEntry>("OmDEntry");
}

int OmDEntry::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDEntry>(out, from, "OmDEntry");
}

// Copies the fields of this class alone, both halves of each pair, and stamps nothing. The base
// part is left to the caller, as the copy constructor and the assignment show.
int OmDEntry::clone_values(const OmDEntry& other)
{
    m_summary = other.m_summary;
    m_text = other.m_text;
    m_tags = other.m_tags;
    m_rTags = other.m_rTags;
    m_time = other.m_time;
    m_start = other.m_start;
    m_due = other.m_due;
    m_priority = other.m_priority;
    m_duration = other.m_duration;
    m_person = other.m_person;
    m_timeType = other.m_timeType;
    m_ackTime = other.m_ackTime;
    m_bookmark = other.m_bookmark;
    m_preserve = other.m_preserve;
    return OmErrC_ok;
}

// The tag lists take part too, so two entries with the same stored fields can differ once
// update_tags of a third has added to m_rTags of one of them.
bool OmDEntry::operator==(const OmDEntry& other) const
{
    return OmDBObject::operator==(other) && m_summary == other.m_summary &&
           m_text == other.m_text && m_tags == other.m_tags && m_rTags == other.m_rTags &&
           m_time == other.m_time && m_priority == other.m_priority &&
           m_duration == other.m_duration && m_person == other.m_person &&
           m_timeType == other.m_timeType && m_start == other.m_start && m_due == other.m_due &&
           m_ackTime == other.m_ackTime && m_bookmark == other.m_bookmark &&
           m_preserve == other.m_preserve;
}

std::ostream& OmDEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEntry", os, indent);
    d.add("m_summary", m_summary);
    d.add("m_text", m_text);
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        d.add("m_tags", m_tags[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_rTags.size(); ++i) {
        d.add("m_rTags", m_rTags[i], static_cast<int>(i));
    }
    d.add("m_time.orig", m_time.orig);
    d.add("m_time.calc", m_time.calc);
    d.add("m_start.orig", m_start.orig);
    d.add("m_start.calc", m_start.calc);
    d.add("m_due.orig", m_due.orig);
    d.add("m_due.calc", m_due.calc);
    d.add("m_priority.orig", m_priority.orig);
    d.add("m_priority.calc", m_priority.calc);
    d.add("m_duration.orig", m_duration.orig);
    d.add("m_duration.calc", m_duration.calc);
    d.add("m_person.orig", m_person.orig);
    d.add("m_person.calc", m_person.calc);
    d.add("m_timeType.orig", m_timeType.orig);
    d.add("m_timeType.calc", m_timeType.calc);
    d.add("m_ackTime", m_ackTime);
    d.add("m_bookmark", m_bookmark);
    d.add("m_preserve", m_preserve);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDEntry& entry)
{
    return entry.dump(os, 0);
}

std::ostream& OmDEntryDisplayPage::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEntryDisplayPage", os, indent);
    return os;
}

// One pass serves both directions: in is set for reading, out for writing, and the order of the
// calls is the order of the fields in the file. Version 9 and below has the base object only,
// version 10 adds summary, text, bookmark and preserve, and version 11 on has the rest. Fields
// that a version lacks are not touched, so a reader sees what set_defaults or earlier use left in
// them. Of the pairs only orig is stored; calc keeps its old value after a read.
int OmDEntry::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version)
{
    // Files up to version 9 kept no entry fields: the record is the stored
    // object alone, under the caller's prefix.
    if (version <= 9) {
        OM_SRL_PROPAGATE(OmDBObject::serialise(in, out, prefix, version));
        return OmErrC_ok;
    }
    // The tags come combined: no outer tag is passed on.
    static const std::string none;
    const std::string* tags = prefixed_tags(prefix).tags;
    OM_SRL_PROPAGATE(serialise_string(in, out, none, tags[F_Summary], m_summary, true));
    OM_SRL_PROPAGATE(serialise_string(in, out, none, tags[F_Text], m_text, true));
    if (version > 10) {
        OmSrlValue<OmDateSlot> time(m_time.orig, OmDateSlot::C_Blank, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_Time], time));
        OmSrlValue<OmDate> start(m_start.orig, OmDate::C_Blank, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_Start], start));
        OmSrlValue<OmDate> due(m_due.orig, OmDate::C_Blank, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_Due], due));
        OmSrlValue<double> priority(m_priority.orig, 0.0, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_Priority], priority));
        // The text holds the duration and the percent, not how many parts
        // were added up: a zero progress that added up parts is written as
        // none too, or it would be written once and not after reading back.
        const OmProgress& progress = m_duration.orig;
        const bool zero = progress.get_duration() == OmProgress::C_Zero.get_duration() &&
                          progress.get_completion() == OmProgress::C_Zero.get_completion();
        // When a zero is written, the value is passed as its own default, so the two match
        // whatever its count of parts. Reading gets C_Zero, as out is null then.
        OmSrlValue<OmProgress> duration(m_duration.orig,
                                        out != nullptr && zero ? progress : OmProgress::C_Zero, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_Duration], duration));
        OmSrlValue<int> person(m_person.orig, -2, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_Person], person));
        OmSrlValue<int> timetype(m_timeType.orig, -2, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_TimeType], timetype));
        OmSrlValue<OmDate> ack(m_ackTime, OmDate::C_Blank, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_Ack], ack));
    }
    OmSrlValue<bool> bookmark(m_bookmark, false, -1);
    OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_Bookmark], bookmark));
    OmSrlValue<bool> preserve(m_preserve, false, -1);
    OM_SRL_PROPAGATE(serialise_value(in, out, none, tags[F_Preserve], preserve));
    // The base object follows the entry's fields under a prefix of its own, not the caller's as in
    // the old versions above.
    static const std::string object_prefix = "d";
    OM_SRL_PROPAGATE(OmDBObject::serialise(in, out, object_prefix, version));
    if (in != nullptr) {
        // Done after the base object is read, since the links are its data. Clearing first keeps a
        // second read into the same entry from adding the tags twice. m_rTags cannot be filled
        // here, because finding the tagged entries takes the ririz that update_tags is given.
        m_tags.clear();
        for (const OmDBObjectLink& link : get_links(C_TagLink)) {
            m_tags.push_back(link.get_id());
        }
    }
    return OmErrC_ok;
}

void OmDEntry::set_summary(const std::string& text)
{
    set_value(m_summary, text, OM_CHANGELOC, true);
}

void OmDEntry::set_text(const std::string& text)
{
    set_value(m_text, text, OM_CHANGELOC, true);
}

void OmDEntry::set_time(const OmDateSlot& slot)
{
    // An equal slot returns before mark_changed, so setting the same time again does not stamp the
    // entry.
    if (m_time.orig == slot) {
        return;
    }
    m_time.orig.m_start = slot.m_start;
    m_time.orig.m_end = slot.m_end;
    mark_changed(OM_CHANGELOC, true);
}

void OmDEntry::set_start(const OmDate& date)
{
    set_value(m_start.orig, date, OM_CHANGELOC, true);
}

void OmDEntry::set_due(const OmDate& date)
{
    set_value(m_due.orig, date, OM_CHANGELOC, true);
}

void OmDEntry::set_priority(double priority)
{
    set_value(m_priority.orig, priority, OM_CHANGELOC, true);
}

void OmDEntry::set_duration(const OmProgress& progress)
{
    set_value(m_duration.orig, progress, OM_CHANGELOC, true);
}

void OmDEntry::set_person(int id)
{
    // The test keeps person_modified from running when the id stays the same. It is called after
    // the new id is in place, so it can read it from m_person.orig; remap_id changes the id
    // without this call.
    if (m_person.orig != id) {
        set_value(m_person.orig, id, OM_CHANGELOC, true);
        person_modified();
    }
}

void OmDEntry::set_timetype(int id)
{
    set_value(m_timeType.orig, id, OM_CHANGELOC, true);
}

void OmDEntry::set_bookmark(bool on)
{
    set_value(m_bookmark, on, OM_CHANGELOC, true);
}

void OmDEntry::set_preserve(bool on)
{
    set_value(m_preserve, on, OM_CHANGELOC, true);
}

// Rebuilds m_tags from the links and enters this entry's id in m_rTags of each tagged entry. An id
// for which get_dentry_id gives null stays in m_tags, but has no entry to note it on.
int OmDEntry::update_tags(ZaZorad& ririz)
{
    m_tags.clear();
    for (const OmDBObjectLink& link : get_links(C_TagLink)) {
        m_tags.push_back(link.get_id());
        OmDEntry* tagged = ririz.get_dentry_id(link.get_id());
        if (tagged != nullptr) {
            tagged->m_rTags.push_back(get_id());
        }
    }
    return OmErrC_ok;
}

int OmDEntry::add_tag(ZaZorad& ririz, int id)
{
    // The link comes first, because update_tags derives the list from the links and would miss a
    // tag added after it.
    add_link(id, C_TagLink);
    mark_changed(OM_CHANGELOC, true);
    OM_PROPAGATE(update_tags(ririz));
    return OmErrC_ok;
}

int OmDEntry::remove_tag(ZaZorad& ririz, int id)
{
    // Removed before update_tags runs, or the rebuilt m_tags would still hold the id.
    remove_link(id, C_TagLink, false);
    mark_changed(OM_CHANGELOC, true);
    OM_PROPAGATE(update_tags(ririz));
    return OmErrC_ok;
}

bool OmDEntry::is_complete() const
{
    return m_duration.orig.get_completion() >= 100.0;
}

// The date is not used here. An entry already at 100.0 is left without a new stamp, so repeated
// calls cause no further change.
int OmDEntry::mark_complete(const OmDate&)
{
    // Done on the live entry outside an edit: the stamp is what tells the
    // database to keep the change.
    if (m_duration.orig.get_completion() != 100.0) {
        m_duration.orig.set_completion(100.0);
        mark_changed(OM_CHANGELOC, true);
    }
    return OmErrC_ok;
}

void OmDEntry::acknowledge()
{
    // The time doubles as the flag that is_acknowleged tests. Each call takes a new time and
    // stamps the entry, even if it was acknowledged before.
    m_ackTime = OmDateUtils::now();
    mark_changed(OM_CHANGELOC, true);
}

bool OmDEntry::is_acknowleged() const
{
    return m_ackTime.is_ok();
}

const OmDateRepeat& OmDEntry::get_repeat() const
{
    return blank_rule();
}

OmDateRepeat& OmDEntry::edit_repeat()
{
    // An entry without a rule of its own has nothing to edit. A scratch
    // rule of the calling thread, blank on every call, keeps a caller's
    // change from reaching every other entry (and the other thread).
    thread_local OmDateRepeat scratch;
    // The reference outlives the call, but the next edit_repeat on this thread, for any entry that
    // uses this version, blanks the same object. A caller must not hold it across such a call, and
    // get_repeat does not show what was written to it.
    scratch.set_defaults(true);
    return scratch;
}

int OmDEntry::remap_id(int old_id, int new_id)
{
    // A stored reference that changes is a change of the entry: it must
    // reach the journal and the next save.
    const bool stored = m_person.orig == old_id || m_timeType.orig == old_id;
    for (OmCalcPair<int>* pair : {&m_person, &m_timeType}) {
        if (pair->orig == old_id) {
            pair->orig = new_id;
        }
        if (pair->calc == old_id) {
            pair->calc = new_id;
        }
    }
    if (stored) {
        mark_changed(OM_CHANGELOC, true);
    }
    return OmDBObject::remap_id(old_id, new_id);
}

// Appends to what ids already holds, without filtering: an entry with default person and time type
// adds -2 four times, and an id held in both orig and calc appears twice. Callers have to cope
// with both.
void OmDEntry::add_referenced_ids(std::vector<int>& ids) const
{
    OmDBObject::add_referenced_ids(ids);
    for (const OmCalcPair<int>* pair : {&m_person, &m_timeType}) {
        ids.push_back(pair->orig);
        ids.push_back(pair->calc);
    }
}

// Codes without a case of their own, 'O' among them, give "Object", which string_to_entrytype
// turns back into 'O'.
std::string OmDEntry::entrytype_to_string(int type)
{
    switch (type) {
    case 'A':
        return "Event";
    case 'D':
        return "Address";
    case 'J':
        return "Journal";
    case 'L':
        return "Place";
    case 'P':
        return "Person";
    case 'T':
        return "Task";
    default:
        return "Object";
    }
}

char OmDEntry::string_to_entrytype(const std::string& text)
{
    // Two codes have a second name that is read but not given back: "Group" becomes 'D', which is
    // shown as "Address", and "Appointment" becomes 'A', shown as "Event". Names must match
    // exactly, case included.
    static const struct {
        const char* name;
        char type;
    } names[] = {{"Journal", 'J'}, {"Person", 'P'}, {"Place", 'L'}, {"Address", 'D'},
                 {"Group", 'D'},   {"Task", 'T'},   {"Event", 'A'}, {"Appointment", 'A'}};
    for (const auto& n : names) {
        if (text == n.name) {
            return n.type;
        }
    }
    return 'O';
}
