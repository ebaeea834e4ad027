// The compact text of repeat rules ("T=2@N=1@D=1,3,5;"), read as an owner
// of the kind chosen by the first byte loads it: read, fitted to the owner,
// written, read again and written again; both writes must agree.
#include "fuzzsupport.h"

#include "LibCore/omidstring.h"
#include "LibDate/calendar/omcalendarregister.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibObject/object/omid.h"

#include <memory>

namespace
{

class FuzzConfig : public OmRepeatConfig
{
public:
    explicit FuzzConfig(int capability) : m_capability(capability)
    {
        m_types.add(OmId(4, -1, -1), "Night");
    }
    bool is_workday(const OmDateDetails& d, const std::string& tag) const override
    {
        const bool weekend = d.m_dayWeek == 0 || d.m_dayWeek == 6;
        return tag == "Night" ? weekend : !weekend;
    }
    bool timetypes_used() const override { return true; }
    OmIdString get_timetypes() const override { return m_types; }
    int get_capability() const override { return m_capability; }

private:
    int m_capability;
    OmIdString m_types;
};

std::string loaded_text(int capability, const std::string& text, OmDateRepeat& rule)
{
    FuzzConfig config(capability);
    rule.initialise(&config);
    rule.from_string(text);
    rule.initialise(&config);
    return rule.to_string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_register_calendar_classes(), true);
    (void)ready;
    if (size < 1) {
        return 0;
    }
    const int range = data[0] & 3;
    const int level = (data[0] >> 2) & 1;
    const int capability = static_cast<int>(
        OmDateRepeat::encode_capability(static_cast<OmDateRepeat::E_RangeType>(range),
                                        static_cast<OmDateRepeat::E_LevelType>(level)));
    std::string input = omfuzz::text_of(data + 1, size - 1);

    OmDateRepeat rule;
    const std::string first = loaded_text(capability, input, rule);
    OmDateRepeat again;
    const std::string second = loaded_text(capability, first, again);
    omfuzz::same_or_abort("repeat text", input, first, second);

    // The stored block of the same rule.
    std::string block;
    if (rule.object_to_string(block, 0) == OmErrC_ok) {
        OmObject* back = nullptr;
        const int r = OmObject::object_from_string(block, back, 0);
        std::unique_ptr<OmObject> owner(back);
        if (r != OmErrC_ok || back == nullptr) {
            omfuzz::fail("repeat block: the written block does not read back", input, block);
        }
        auto* back_rule = dynamic_cast<OmDateRepeat*>(back);
        if (back_rule == nullptr) {
            omfuzz::fail("repeat block: read back as another class", input, block);
        }
        FuzzConfig config(capability);
        back_rule->initialise(&config);
        std::string block2;
        back_rule->object_to_string(block2, 0);
        omfuzz::same_or_abort("repeat block", input, block, block2);
    }
    omfuzz::clear_errors();
    return 0;
}
