// One link of a food or exercise item to another item: an ingredient of a
// recipe or a part of an exercise session, with the quantity of the linked
// item in the units it had when the link was made. Lives only inside its
// item's list and names the linked item by id only.
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmDInputLink : public OmObject
{
public:
    OmDInputLink();
    OmDInputLink(const OmDInputLink& other);
    OmDInputLink& operator=(const OmDInputLink& other);
    ~OmDInputLink() override;

    bool operator==(const OmDInputLink& other) const;
    bool operator!=(const OmDInputLink& other) const { return !(*this == other); }

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int get_id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    double get_amount() const { return m_amount; }
    void set_amount(double amount) { m_amount = amount; }
    const std::string& get_units() const { return m_units; }
    void set_units(const std::string& units) { m_units = units; }
    void remap_id(int old_id, int new_id)
    {
        if (m_id == old_id) {
            m_id = new_id;
        }
    }

private:
    int m_id = -1;
    double m_amount = 1.0;
    std::string m_units;
};

std::ostream& operator<<(std::ostream& os, const OmDInputLink& link);
