// The undo index of one database: its completed operations as numbered
// transactions with their status, kept in memory and in an append-only side
// file whose records are replayed on loading (the last record of an id wins).
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibObject/object/omobject.h"
#include "omdbtransaction.h"

#include <iosfwd>
#include <string>

class OmDBIndex : public OmObject
{
public:
    OmDBIndex();
    OmDBIndex(const OmDBIndex& other);
    OmDBIndex& operator=(const OmDBIndex& other);
    ~OmDBIndex() override;

    bool operator==(const OmDBIndex& other) const;
    bool operator!=(const OmDBIndex& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int initialise(const std::string& file_name);
    const std::string& get_filename() const { return m_fileName; }
    int size() const { return m_transaction.size(); }
    bool can_undo() const;
    bool can_redo() const;
    std::string get_undo_operation() const;
    std::string get_redo_operation() const;
    int get_status(int id) const;
    int get_last_save() const { return m_lastSave; }
    const OmDBTransaction* get_transaction(int id) const;

    int add_transaction(const std::string& operation, std::string& tag, int version);
    int undo();
    int redo();
    int mark_save();
    int write_transaction(const OmDBTransaction& transaction);
    int write_index();
    // Refuses a file whose records name ids it could not have written (an id
    // far past the number of transaction records), instead of padding up to
    // it.
    int load();
    int reset();

    static const std::string C_TransactionStart;
    static const std::string C_IndexStart;
    // How many ids without a record of their own a file may hold.
    static constexpr int C_MaxGaps = 1000;

private:
    int append_record(const std::string& tag, const OmObject& record);

    std::string m_fileName;
    OmPtrArray<OmDBTransaction> m_transaction;
    int m_lastSave = -1;
    int m_fileVersion = 0;
};

std::ostream& operator<<(std::ostream& os, const OmDBIndex& index);
