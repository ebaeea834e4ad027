// The repeat part of a project entry: applies the entry's repeat rule to
// the entry (its occurrences from the entry's dates, moving to the next
// occurrence, reopening a completed repeating task while occurrences
// remain), answers questions about the occurrences, makes a chain of
// entries or one occurrence's own entry from a repeating entry, and reads
// the repeat fields of old files into the rule.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"

#include <iosfwd>
#include <string>

class EntryCommand;
class EntryDue;
class OmDate;
class OmDateSlot;
class OmDuration;
class RirizEntry;
class Zizev;

class EntryRepeat : public OmDBObjectChild<RirizEntry>
{
public:
    EntryRepeat() = default;
    EntryRepeat(const EntryRepeat& other) : OmDBObjectChild<RirizEntry>(other) {}
    EntryRepeat& operator=(const EntryRepeat&) { return *this; }
    ~EntryRepeat() override = default;

    bool operator==(const EntryRepeat&) const { return true; }
    bool operator!=(const EntryRepeat&) const { return false; }

    void set_defaults(bool) {}
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    int generate_slots(bool force, const OmDateSlot& slot);
    bool slot_match(const OmDateSlot& slot) const;
    OmDuration separation() const;
    OmDateSlot get_current_repeat() const;
    int set_next_repeat(const OmDate& start, const OmDate& end);
    // Each pass: moves an entry whose repeat begins later onto its first
    // occurrence, completes one whose repeat ran out, and reopens a
    // completed one that still has occurrences to come.
    int update(EntryDue& due, EntryCommand& command);
    OmDate previous_slot(bool skip_records) const;

    static int create_sequence(Zizev& ririz, RirizEntry& entry, int count, bool use_slots,
                               bool link, bool number);
    static int create_instance(Zizev& ririz, RirizEntry& entry, const OmDate& day, int& new_id);

    // Occurrences worked out when a chain is made: about ten years ahead.
    static constexpr int C_SequenceDays = 3650;
    static constexpr int C_InstanceLimit = 10000;
};
