// The time part of a project entry: the appointment's slot as entered and
// every entry's calculated slot (a task's span of work, a parent's span of
// its children), both kept in the base entry's time pair, and the texts
// that stand for a blank start or end in the system values.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "LibDate/date/omdateslot.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class OmDate;
class RirizEntry;
class Zizev;

class EntryTime : public OmDBObjectChild<RirizEntry>
{
public:
    EntryTime() = default;
    EntryTime(const EntryTime& other) : OmDBObjectChild<RirizEntry>(other) {}
    EntryTime& operator=(const EntryTime&) { return *this; }
    ~EntryTime() override = default;

    bool operator==(const EntryTime&) const { return true; }
    bool operator!=(const EntryTime&) const { return false; }

    void set_defaults(bool) {}
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    int remap_id(int, int) { return OmErrC_ok; }

    const OmDateSlot& get_orig_date() const;
    const OmDateSlot& get_calc_date() const;
    int get_end_id() const;
    // A blank end becomes the start; a change marks the entry changed and
    // drops its predictions.
    void set_orig_date(const OmDateSlot& slot);
    // The same, but times entered as they were leave the worked-out ones
    // as the last pass left them, for the next pass to work out: an editor
    // confirming its times shows no blank times until then.
    void confirm_orig_date(const OmDateSlot& slot);
    void set_calc_date(const OmDateSlot& slot);
    std::string get_start_text() const;
    std::string get_end_text() const;

    int recalculate_date();
    // Pushes the calculated end of tasks later along the entries that wait
    // for this one and up to the parents. Walked with a work list: each
    // entry passes a date on once per walk and never around a circle.
    int upgrade_date(const OmDate& date, Zizev& ririz, int source, bool force);

    // The pass pushes every entry's end in turn, in the tree's order. On a
    // chain each push would move every entry after it, again and again:
    // while a PassPushes of the project lives on this thread, the end each
    // entry is finally left with is worked out first, and a push passes its
    // date only to the entries for which it is that last move. Ends and
    // sources come out the same as from pushing each in full.
    class PassPushes
    {
    public:
        explicit PassPushes(Zizev& ririz);
        // With the tree already laid out parents first, as the pass has it.
        PassPushes(Zizev& ririz, const std::vector<RirizEntry*>& parentsFirst);
        ~PassPushes();
        PassPushes(const PassPushes&) = delete;
        PassPushes& operator=(const PassPushes&) = delete;

        // A phase run over several turns: between two of them the pushes
        // step aside, and other pushes on this thread push in full.
        void hold();
        void resume();

        struct Plan;

    private:
        std::unique_ptr<Plan> m_plan;
        bool m_held = false;
    };
    // This entry's turn in the pass: its calculated end pushed on, the
    // entry itself passing it even where it does not move.
    int push_end(Zizev& ririz);
};
