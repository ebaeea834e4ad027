// A stored query: a name, the text the user wrote in the query language,
// and the conditions, fields and prompts parsed from it. Running it over a
// database fills a result table with one row per combination of objects
// that passes every condition.
#pragma once

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDate/date/omdateslot.h"

#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

class OmDatabase;
class OmQueryCond;
class OmQueryField;
class OmQueryParser;
class OmQueryPrompt;
class OmQueryResult;

const OmErrCodeTable& om_query_error_codes();

class OmQuery : public OmDBObject
{
public:
    OmQuery();
    OmQuery(const OmQuery& other);
    OmQuery& operator=(const OmQuery& other);
    ~OmQuery() override;

    bool operator==(const OmQuery& other) const;
    bool operator!=(const OmQuery& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    // Writing parses the text first; a text that does not parse is still
    // written as it stands, with a warning, so it never blocks a save.
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool uses_spec() const override { return false; }
    bool can_run_scripts() const override { return false; }

    // --- Value lookup, overridden by application queries ----------------------
    virtual int get_value(const OmDatabase& db, const std::vector<OmDBObject*>& objects,
                          const OmQueryCond& cond, std::string& value);
    virtual int extract_qualifiers(const OmQueryCond& cond);

    // --- Texts -------------------------------------------------------------------
    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    const std::string& get_text() const { return m_text; }
    void set_text(const std::string& text);
    void set_file_info(const std::string& file_name, int line);
    const OmDateSlot& get_date_range() const { return m_dateRange; }
    const std::string& get_format() const { return m_format; }

    // --- Lists -------------------------------------------------------------------
    int get_nconditions() const { return m_condition.size(); }
    OmQueryCond* get_condition(int index) const;
    int get_nfields() const { return m_field.size(); }
    OmQueryField* get_field_no(int index) const;
    int get_nprompts() const { return m_prompt.size(); }
    OmQueryPrompt* get_prompt_no(int index) const;
    int add_condition(OmQueryCond* cond);
    int add_field(OmQueryField* field);
    int add_prompt(OmQueryPrompt* prompt);
    int clear_fields();
    int clear_prompts();
    OmQueryPrompt* get_prompt_by_name(const std::string& title) const;
    std::vector<std::string> get_prompts() const;
    void supply_prompts(const std::vector<std::string>& values);

    // --- Parsing and running ----------------------------------------------------------
    int parse(bool keep_prompts, int* error_line);
    // Binds the prompt values into the parsed values: a value stays data and
    // can never add statements, tags or separators to the query.
    int expand_prompts();
    int execute(const OmDatabase& db, OmQueryResult& result);
    int export_query(std::ostream& out) const;

    static const OmErrCodeVar OmErrC_MissingObjectType;

protected:
    int parse_field(OmQueryParser& parser, const std::string& prefix);
    int parse_condition(OmQueryParser& parser, const std::string& prefix);
    int parse_prompt(OmQueryParser& parser, const std::string& prefix);
    int expand_condition(const OmDatabase& db, OmQueryResult& result, int index,
                         std::vector<OmDBObject*>& objects);
    int fill_cells(const OmDatabase& db, OmQueryResult& result);
    // The live objects of kind in the database's index order, for a kind
    // that an application query keeps a list of; false (the default) when
    // the database's objects must be walked to find them.
    virtual bool gather_kind(const OmDatabase& db, const std::string& kind,
                             std::vector<OmDBObject*>& out) const;

private:
    OmDateSlot m_dateRange;
    std::string m_format;
    std::string m_name;
    std::string m_text;
    std::string m_expanded;
    OmPtrArray<OmQueryCond> m_condition{true};
    OmPtrArray<OmQueryField> m_field{true};
    OmPtrArray<OmQueryPrompt> m_prompt{true};
    std::string m_fileName;
    int m_fileLine = -1;
    // The prompt values bound by the last expand_prompts (title, value); the
    // parse puts them into the values that name them.
    std::vector<std::pair<std::string, std::string>> m_bound;
    bool m_isBound = false;
    // The live objects of each kind in index order, gathered once per run:
    // binding a kind then visits only its own objects. Never copied.
    std::map<std::string, std::vector<OmDBObject*>> m_byKind;
    // The date ranges of the qualifier texts read during a run (start and
    // end joined by a line break): every row asks for each column's range,
    // and the date language need read it only once. Empty between runs, so
    // texts relative to now are read afresh by each run.
    std::map<std::string, OmDateSlot> m_runRanges;
    bool m_running = false;

    int read_statement(OmQueryParser& parser, const std::string& prefix, const std::string& kind,
                       std::vector<std::pair<std::string, std::string>>& pairs) const;
    std::string bind_value(const std::string& value) const;
    int run(const OmDatabase& db, OmQueryResult& result);
    // Binds each object of kind in turn, for a plain query: the conditions
    // that need nothing more are tested without the general search.
    int bind_kind(const OmDatabase& db, OmQueryResult& result, int index, const std::string& kind,
                  const std::vector<std::string>& bound, std::vector<OmDBObject*>& objects);
    const std::vector<OmDBObject*>& objects_of_kind(const OmDatabase& db, const std::string& kind);
    void copy_lists(const OmQuery& other);
};

std::ostream& operator<<(std::ostream& os, const OmQuery& query);
