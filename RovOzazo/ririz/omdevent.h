// An event (appointment) of a ririz: an entry with a repeat rule of its own,
// reminders at four points before it starts, and a completion that moves a
// repeating event on to its next occurrence.
#pragma once

#include "LibDate/calendar/omdaterepeat.h"
#include "omdentry.h"

class OmDEvent : public OmDEntry
{
public:
    OmDEvent();
    OmDEvent(const OmDEvent& other);
    OmDEvent& operator=(const OmDEvent& other);
    ~OmDEvent() override;

    bool operator==(const OmDEvent& other) const;
    bool operator!=(const OmDEvent& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    char get_entrytype() const override { return 'A'; }
    int mark_complete(const OmDate& when) override;
    bool is_acknowleged() const override;
    // The same at a given time, for walks over many events that read the
    // clock once.
    bool is_acknowleged_at(const OmDate& now) const;
    // has_repeat() stays false even for a repeating event.
    const OmDateRepeat& get_repeat() const override { return m_repeat; }
    OmDateRepeat& edit_repeat() override
    {
        m_ruleAsMade = false;
        return m_repeat;
    }
    int get_capability() const override;

    bool has_passed() const;
    static bool compare_date(const OmDEvent& a, const OmDEvent& b);

private:
    OmDateRepeat m_repeat;
    // True from construction until anything could have changed the rule (it
    // was handed out for editing, assigned, reset, read or used to move the
    // event on): a new event read from a record without a rule then needs
    // no comparison with the blank rule. Never set again, so no reference
    // handed out earlier can change a rule this claims is blank.
    bool m_ruleAsMade = false;
};

std::ostream& operator<<(std::ostream& os, const OmDEvent& event);
