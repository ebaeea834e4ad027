#include "omsrlrepeatrule.h"

#include "LibCore/error/omerror.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omrepeatconfig.h"

#include <array>
#include <memory>
#include <mutex>

namespace
{
class CapabilityConfig : public OmRepeatConfig
{
public:
    explicit CapabilityConfig(int capability) : m_capability(capability) {}
    int get_capability() const override { return m_capability; }

private:
    int m_capability;
};

// Capabilities are small codes (a range type plus eight times a level type).
constexpr int C_Codes = 64;

// The blank rule initialised for a capability, made on first use and never
// changed afterwards, so every thread may copy it; none for a code out of
// range. Kept to the end of the process: entries may be reset while static
// objects are destroyed.
const OmDateRepeat* blank_rule(int capability)
{
    if (capability < 0 || capability >= C_Codes) {
        return nullptr;
    }
    static std::mutex lock;
    static auto* rules = new std::array<std::unique_ptr<const OmDateRepeat>, C_Codes>();
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<const OmDateRepeat>& rule = (*rules)[static_cast<std::size_t>(capability)];
    if (!rule) {
        auto made = std::make_unique<OmDateRepeat>();
        made->set_defaults(true);
        const CapabilityConfig config(capability);
        made->initialise(&config);
        rule = std::move(made);
    }
    return rule.get();
}
} // namespace

bool OmSrlRepeatRule::is_default() const
{
    return *m_rule == OmDateRepeat::C_Blank;
}

int OmSrlRepeatRule::read_view(std::string_view text)
{
    *m_rule = OmDateRepeat::C_Blank;
    omsrl::read_value(text, *m_rule);
    m_read = true;
    return OmErrC_ok;
}

int OmSrlRepeatRule::write_text(std::string& text, int) const
{
    omsrl::append_value(text, *m_rule, -1);
    return OmErrC_ok;
}

int OmSrlRepeatRule::finish_read()
{
    if (m_read) {
        return m_rule->initialise(m_config);
    }
    reset(*m_rule, *m_config);
    return OmErrC_ok;
}

void OmSrlRepeatRule::reset(OmDateRepeat& rule, const OmRepeatConfig& config)
{
    const OmDateRepeat* blank = blank_rule(config.get_capability());
    if (blank != nullptr) {
        rule = *blank;
        return;
    }
    rule.set_defaults(true);
    rule.initialise(&config);
}
