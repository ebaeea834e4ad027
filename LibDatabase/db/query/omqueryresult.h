// What one run of a stored query produced: a table with one column per
// result field and one row per matching combination of objects, the fields
// behind the columns, the objects of each row and the prompt values used;
// with a totals row and running-total and group-subtotal post-processing.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibGui/base/omtable.h"
#include "omqueryfield.h"
#include "omqueryid.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmQueryResult : public OmTable
{
public:
    enum E_PostFunction : int { E_Cumulative = 0, E_Aggregate = 1 };
    enum E_SummaryType : int { E_Total = 0 };

    OmQueryResult();
    OmQueryResult(const OmQueryResult& other);
    OmQueryResult& operator=(const OmQueryResult& other);
    ~OmQueryResult() override;

    bool operator==(const OmQueryResult& other) const;
    bool operator!=(const OmQueryResult& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // Fields, ids and the table; the prompt values stay.
    void clear();
    int get_nfields() const { return m_field.size(); }
    const OmQueryField* get_field_no(int index) const;
    int get_nids() const { return m_id.size(); }
    const OmQueryId* get_id_no(int index) const;
    const std::vector<std::string>& get_prompt() const { return m_prompt; }
    void set_prompt(const std::vector<std::string>& prompt) { m_prompt = prompt; }

    // A plain field becomes one column, a date-range field one column per
    // period; the refusal of a range is passed on.
    int add_field(const OmQueryField& field);
    int add_id(OmQueryId* id);
    void finalise();
    void map_row_ids();
    int add_summary(const std::vector<std::string>& titles, const std::string& format, int type,
                    bool enabled, int number);
    int post_process(int function, int first, const std::string& format);

private:
    OmPtrArray<OmQueryField> m_field{true};
    OmPtrArray<OmQueryId> m_id{true};
    std::vector<std::string> m_prompt;

    // Where the next appended row goes: the empty row of a result without
    // rows is used, so row positions and row ids stay aligned.
    int next_row() const;
    void cumulate(int first, const std::string& format);
    void aggregate(int first, const std::string& format);
};

bool match_start(const std::string& prefix, const std::string& text);
int title_matches(const std::string& prefix, const std::vector<std::string>& titles);
bool already_found(const std::string& text, const std::vector<std::string>& list);

std::ostream& operator<<(std::ostream& os, const OmQueryResult& result);
