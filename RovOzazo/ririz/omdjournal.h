// A journal entry: a dated note of a ririz, kept at the top level or under
// another entry (the prayer module files a prayer's updates under it).
#pragma once

#include "omdentry.h"

class OmDEvent;

class OmDJournal : public OmDEntry
{
public:
    OmDJournal();
    OmDJournal(const OmDJournal& other);
    OmDJournal& operator=(const OmDJournal& other);
    // Takes the entry part of an event (summary, text, time and the rest).
    OmDJournal& operator=(const OmDEvent& event);
    ~OmDJournal() override;

    bool operator==(const OmDJournal& other) const { return OmDEntry::operator==(other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    using OmDEntry::get_sysvalue;
    using OmDEntry::set_sysvalue;
    std::string get_sysvalue(const std::string& name, const std::string& assoc) const override;
    void set_sysvalue(const std::string& name, const std::string& assoc,
                      const std::string& value) override;
    bool pre_validate_value(const std::string& name, const std::string& assoc,
                            const std::string& value, std::string& message) const override;
    char get_entrytype() const override { return 'J'; }

    std::string get_combined() const;
    static bool compare_date(const OmDJournal& a, const OmDJournal& b);
};

std::ostream& operator<<(std::ostream& os, const OmDJournal& journal);
