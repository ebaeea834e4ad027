// One completed operation of the undo index: its number, its label and
// whether it is in force (0), undone (1) or discarded (2).
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmDBTransaction : public OmObject
{
public:
    enum E_Status : int { E_Done = 0, E_Undone = 1, E_Discarded = 2 };

    OmDBTransaction(int id, const std::string& operation);
    OmDBTransaction(const OmDBTransaction& other);
    OmDBTransaction& operator=(const OmDBTransaction& other);
    ~OmDBTransaction() override;

    bool operator==(const OmDBTransaction& other) const;
    bool operator!=(const OmDBTransaction& other) const { return !(*this == other); }

    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int get_id() const { return m_id; }
    int get_status() const { return m_status; }
    void set_status(int status) { m_status = status; }
    const std::string& get_operation() const { return m_operation; }

    // The id, ":" and the label: the journal's "Transaction" value.
    std::string write_tag() const;
    // The leading decimal digits of a tag; 0 when there are none.
    static int read_transaction_tag(const std::string& tag);

private:
    int m_id = -1;
    int m_status = E_Done;
    std::string m_operation;
};

std::ostream& operator<<(std::ostream& os, const OmDBTransaction& transaction);
