// What a planner action runs on: the window's selection (entries and task
// commands), the user, the days shown, and the values an action takes from
// the window or from a script (postpone texts, a session's date, length and
// resource, the quick note's text and the like).
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/omactionparam.h"
#include "LibObject/object/omidlist.h"

#include <iosfwd>
#include <string>
#include <vector>

class RirizActionParam : public OmActionParam
{
public:
    RirizActionParam();
    RirizActionParam(const RirizActionParam& other);
    RirizActionParam& operator=(const RirizActionParam& other);
    ~RirizActionParam() override = default;

    // The note text is the one value that is neither reset nor copied: it
    // belongs to the call that set it.
    void set_defaults(bool full);
    bool operator==(const RirizActionParam& other) const;
    bool operator!=(const RirizActionParam& other) const { return !(*this == other); }
    std::ostream& dump(std::ostream& os, int indent) const override;

    void initialise(const OmIdList& selected, const OmIdList& selectedCmd, int userId,
                    const OmDateSlot& dayRange);
    // Stores the value texts of a script or link call in the fields the
    // action uses; values the action does not use are ignored.
    void set_params(const std::string& action, const std::string& value1, const std::string& value2,
                    const std::string& value3, const std::string& value4);

    OmIdList m_selectedId;
    OmIdList m_selectedCmd;
    int m_userId = -1;
    std::string m_userName;
    OmDateSlot m_dayRange;
    std::string m_postponeStart;
    std::string m_postponeEnd;
    std::string m_query;
    std::string m_fileName;
    int m_depth = -1;
    bool m_action = false;
    std::vector<std::string> m_queryParam;
    std::string m_search;
    std::string m_noteText;
    OmDate m_date;
    OmDuration m_duration;
    bool m_instance = false;
    bool m_clear = false;
};
