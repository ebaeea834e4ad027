// A short free text kept in the database until it is used or thrown away;
// an active note waits to be offered to the next object added.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

#include <iosfwd>
#include <string>

class OmDBNote : public OmDBObject
{
public:
    enum E_Active : int { E_ActiveDelete = 0, E_ActiveKeep = 1, E_Inactive = 2 };

    OmDBNote();
    OmDBNote(const OmDBNote& other);
    OmDBNote& operator=(const OmDBNote& other);
    ~OmDBNote() override;

    bool operator==(const OmDBNote& other) const;
    bool operator!=(const OmDBNote& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_text() const { return m_text; }
    void set_text(const std::string& text);
    // The text up to its first line feed.
    std::string get_note_line() const;
    E_Active get_active() const { return m_active; }
    // Not stored, so not a change.
    void set_active(E_Active active) { m_active = active; }
    int get_type() const { return m_type; }
    void set_type(int type);

private:
    std::string m_text;
    E_Active m_active = E_Inactive;
    int m_type = -1;
};

std::ostream& operator<<(std::ostream& os, const OmDBNote& note);
