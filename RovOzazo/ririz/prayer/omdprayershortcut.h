// A stored preset of actions the user applies to a prayer with one click:
// change its type, urgency or schedule, choose whether it is prayed today,
// set today's count, focus, mark the person for contact, and the screen's
// follow-ups. It only holds the preset; the prayer manager applies and
// describes it.
#pragma once

#include "LibCore/omidstring.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "omdprayerschedule.h"

#include <iosfwd>
#include <string>

// Plain fields change through their setters and the schedule through edit_schedule, so that the
// object is marked as changed. The setters do not check one field against another.
class OmDPrayerShortcut : public OmDBObject
{
public:
    OmDPrayerShortcut();
    OmDPrayerShortcut(const OmDPrayerShortcut& other);
    OmDPrayerShortcut& operator=(const OmDPrayerShortcut& other);
    ~OmDPrayerShortcut() override;

    bool operator==(const OmDPrayerShortcut& other) const;
    bool operator!=(const OmDPrayerShortcut& other) const { return !(*this == other); }

    // With all true the stored-object part is reset as well; with false only this class's own
    // fields are.
    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    // One call goes one way: a non-null in means reading, otherwise the fields are written to out.
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;
    bool uses_spec() const override { return false; }

    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name);
    const std::string& get_description() const { return m_description; }
    void set_description(const std::string& text);
    int get_newtype() const { return m_newType; }
    void set_newtype(int id);
    int get_modfunction() const { return m_modFunction; }
    void set_modfunction(int code);
    static const OmIdString& get_modfunctions();
    const OmDPrayerSchedule& get_schedule() const { return m_schedule; }
    // Marks the object as changed on every call, so use get_schedule when only reading.
    OmDPrayerSchedule& edit_schedule();
    int get_manualprayer() const { return m_manualPrayer; }
    void set_manualprayer(int code);
    static const OmIdString& get_manual_options();
    bool get_editdetails() const { return m_editDetails; }
    void set_editdetails(bool on);
    bool get_addupdate() const { return m_addUpdate; }
    void set_addupdate(bool on);
    bool get_gonext() const { return m_goNext; }
    void set_gonext(bool on);
    int get_prayercount() const { return m_prayerCount; }
    void set_prayercount(int count);
    bool get_focus() const { return m_focus; }
    void set_focus(bool on);
    int get_focusdays() const { return m_focusDays; }
    void set_focusdays(int days);
    bool get_contact() const { return m_contact; }
    void set_contact(bool on);
    bool get_contactonce() const { return m_contactOnce; }
    void set_contactonce(bool on);

    // The urgency-function codes.
    static constexpr int C_NoChange = 0;
    // serialise stores these numbers as they are, so a changed value would give existing records
    // another meaning. A new code also needs its label in get_modfunctions.
    static constexpr int C_AddUrgency = 10;
    static constexpr int C_SubtractUrgency = 20;
    static constexpr int C_SetUrgency = 30;

private:
    std::string m_name;
    // Holds an id, with -1 standing in its place by default; remap_id keeps it in step when ids
    // are renumbered.
    int m_newType = -1;
    int m_modFunction = C_NoChange;
    OmDPrayerSchedule m_schedule;
    // One of the codes from get_manual_options: 0 leaves the choice automatic, 1 is for praying
    // today and 2 for not praying today.
    int m_manualPrayer = 0;
    bool m_editDetails = false;
    bool m_addUpdate = false;
    bool m_goNext = false;
    // Stored only from version 10 on.
    int m_prayerCount = 0;
    bool m_focus = false;
    // Has a value even while m_focus is off. The constructors set this and the other fields again
    // through set_defaults, so both places must agree.
    int m_focusDays = 1;
    bool m_contact = false;
    bool m_contactOnce = false;
    std::string m_description;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerShortcut& shortcut);
