// A named check with an on/off flag, a priority and a type number. Nothing
// evaluates checks yet: a project file may carry them, and they load, save,
// copy and compare unchanged like every other stored object.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

#include <iosfwd>
#include <string>

class JournalCheck : public OmDBObject
{
public:
    JournalCheck();
    JournalCheck(const JournalCheck& other);
    JournalCheck& operator=(const JournalCheck& other);
    ~JournalCheck() override;

    bool operator==(const JournalCheck& other) const;
    bool operator!=(const JournalCheck& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_name() const { return m_name; }
    bool get_enabled() const { return m_enabled; }
    double get_priority() const { return m_priority; }
    int get_type() const { return m_type; }
    void set_name(const std::string& name);
    void set_enabled(bool enabled);
    void set_priority(double priority);
    void set_type(int type);

    // True when a's priority is at least b's.
    static bool compare_priority(const JournalCheck& a, const JournalCheck& b);

private:
    std::string m_name;
    bool m_enabled = true;
    double m_priority = 50.0;
    int m_type = 0;
};

std::ostream& operator<<(std::ostream& os, const JournalCheck& check);
