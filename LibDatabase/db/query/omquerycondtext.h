// Query condition that keeps objects whose value equals a text byte for byte.
#pragma once

#include "omquerycond.h"

// Holds the text to compare with beside the OmQueryCond part. Nothing is read as a number, so a
// condition on "10" does not match "10.0".
class OmQueryCondText : public OmQueryCond
{
public:
    OmQueryCondText();
    // Four strings in a row, so the compiler cannot notice swapped arguments. The compared text
    // comes before the qualifiers, whereas OmQueryCondNum takes its qualifiers before the bounds.
    OmQueryCondText(const std::string& objects, const std::string& field, const std::string& text,
                    const std::string& qualifiers);
    OmQueryCondText(const OmQueryCondText& other);
    OmQueryCondText& operator=(const OmQueryCondText& other);
    ~OmQueryCondText() override;

    bool operator==(const OmQueryCondText& other) const;
    bool operator!=(const OmQueryCondText& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool evaluate(const std::string& value, const OmDatabase& db) const override;

    // Refers to the member itself and is valid only as long as the condition exists.
    const std::string& get_text() const { return m_text; }

private:
    std::string m_text;
};

std::ostream& operator<<(std::ostream& os, const OmQueryCondText& cond);
