// One stored CSV import: which file, under which entry, with which object
// spec, and the options of a run. It is also the importer: a run reads the
// file row by row, finds the entry carrying each row's key (the first
// column) or creates it, copies the cells into it and writes every step to
// a log next to the file.
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

class OmDate;
class RirizEntry;
class Zizev;

class ImportTasks : public OmObject
{
public:
    ImportTasks();
    ImportTasks(const ImportTasks& other);
    ImportTasks& operator=(const ImportTasks& other);
    ~ImportTasks() override;

    bool operator==(const ImportTasks& other) const;
    bool operator!=(const ImportTasks& other) const { return !(*this == other); }
    void set_defaults(bool full);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    const std::string& get_file() const { return m_file; }
    void set_file(const std::string& file) { m_file = file; }
    int get_entry() const { return m_entry; }
    void set_entry(int id) { m_entry = id; }
    int get_spec() const { return m_spec; }
    void set_spec(int id) { m_spec = id; }
    bool get_update() const { return m_update; }
    void set_update(bool on) { m_update = on; }
    bool get_details() const { return m_details; }
    void set_details(bool on) { m_details = on; }
    bool get_updateremaining() const { return m_updateRemaining; }
    void set_updateremaining(bool on) { m_updateRemaining = on; }
    bool get_preclose() const { return m_preClose; }
    void set_preclose(bool on) { m_preClose = on; }
    bool get_cleartime() const { return m_clearTime; }
    void set_cleartime(bool on) { m_clearTime = on; }
    // The machine the definition was saved on; a definition from another
    // machine shows what it will do and asks before it runs.
    const std::string& get_origin() const { return m_origin; }
    void set_origin(const std::string& machine) { m_origin = machine; }
    void mark_local() { m_origin = this_machine(); }
    bool is_local() const { return !m_origin.empty() && m_origin == this_machine(); }
    static std::string this_machine();

    void remap_id(int old_id, int new_id);

    // Runs the import against the live project. A run started by a script,
    // or of a definition from elsewhere, asks the user first.
    int import(Zizev& ririz, bool from_script = false);
    // The checks, the preparation and the rows of a run, from an open CSV
    // text; the log lines are appended. Completes no operation.
    int import_rows(Zizev& ririz, std::istream& in, std::string& log);
    int pre_close(Zizev& ririz, RirizEntry* entry, const OmDate& now);
    int remove_spent(Zizev& ririz, RirizEntry* entry);

    // --- One row -------------------------------------------------------------
    int read_entry(Zizev& ririz, std::string& log, const std::vector<std::string>& fields, int row);
    RirizEntry* find_entry(Zizev& ririz, RirizEntry* start, const std::string& key);
    int set_resource(Zizev& ririz, RirizEntry* entry, const std::string& name);
    // The header of the last run (or as set for a single row).
    const std::vector<std::string>& get_header() const { return m_header; }
    void set_header(const std::vector<std::string>& header) { m_header = header; }
    // What the user is shown before an unattended or foreign run.
    std::string describe() const;
    // Headers that name system values no file may set.
    static bool is_protected_header(const std::string& header);
    // Per column of the header: whether it names a date variable of the
    // import's spec.
    std::vector<bool> date_columns(Zizev& ririz) const;

    static const std::string C_ObjectParent;
    static const std::string C_ObjectSpec;
    static const std::string C_Operation;
    static const std::string C_LogSuffix;

private:
    RirizEntry* target_entry(Zizev& ririz) const;
    std::string target_name(Zizev& ririz) const;
    // The entries under the target keyed by their key value, built once a
    // run; entries move, are made and change keys only through the rows,
    // which keep it up to date.
    void build_index(Zizev& ririz);
    void index_subtree(Zizev& ririz, RirizEntry* entry);
    bool matches(Zizev& ririz, RirizEntry& entry, const std::string& key);

    std::string m_name;
    std::string m_file;
    int m_entry = -1;
    int m_spec = -1;
    bool m_update = true;
    bool m_details = true;
    bool m_updateRemaining = true;
    bool m_preClose = true;
    bool m_clearTime = false;
    std::string m_origin;
    // Run-time state: not stored, copied or compared.
    std::vector<std::string> m_header;
    bool m_indexed = false;
    std::unordered_map<std::string, std::vector<int>> m_index;
};

std::ostream& operator<<(std::ostream& os, const ImportTasks& definition);
