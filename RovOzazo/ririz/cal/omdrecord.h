// One use of a food or exercise: a quantity of an item taken in a meal or
// exercise session at a time, done or planned. The item is named by id, or
// carried as a one-off copy that the record owns (its values can differ
// from any stored item). A ririz entry of the record container "x".
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "RovOzazo/ririz/omdentry.h"

#include <iosfwd>
#include <string>

class OmCalMgr;
class OmDInput;

class OmDRecord : public OmDEntry
{
public:
    // The record takes ownership of one_off when it is given.
    OmDRecord(const OmDate& date, int meal, int input, int quantity, OmDInput* one_off,
              bool planned);
    OmDRecord(const OmDRecord& other);
    // Copies the time, ids, quantity, plan flag and copies of the one-off
    // items; the rest of the entry stays.
    OmDRecord& operator=(const OmDRecord& other);
    ~OmDRecord() override;

    bool operator==(const OmDRecord& other) const;
    bool operator!=(const OmDRecord& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;
    bool uses_spec() const override { return false; }
    char get_entrytype() const override { return 'R'; }

    int get_meal() const { return m_mealId; }
    void set_meal(int id);
    int get_input() const { return m_inputId; }
    // An id of 0 or more drops the one-off items.
    void set_input(int id);
    double get_quantity() const { return m_quantity; }
    void set_quantity(double quantity);
    bool get_planned() const { return m_planned; }
    void set_planned(bool planned);
    OmDInput* get_one_off();
    const OmDInput* get_one_off() const;
    int get_nones_off() const { return m_oneOff.size(); }
    // The id the first one-off item carries, else the item id.
    int get_input_oneoff() const;
    // The record counts a private copy of item from now on.
    void set_one_off(const OmDInput& item);
    // Replaces the one-off item by a copy of item that keeps the amounts the
    // record was recorded with.
    void swap_one_off(const OmDInput& item, const OmCalMgr& manager);

    // True (1) when a's time slot is later than b's.
    static int compare_time(const OmDRecord& a, const OmDRecord& b);

private:
    int m_mealId = -1;
    int m_inputId = -1;
    double m_quantity = 1.0;
    OmPtrArray<OmDInput> m_oneOff{true};
    bool m_planned = false;
};

std::ostream& operator<<(std::ostream& os, const OmDRecord& record);
