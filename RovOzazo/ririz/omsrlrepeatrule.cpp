#include "omsrlrepeatrule.h"

#include "LibCore/error/omerror.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omrepeatconfig.h"

#include <array>
#include <atomic>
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
// objects are destroyed. Every entry asks for one when it is made and when
// it is read: a rule made already is found without a lock.
const OmDateRepeat* blank_rule_for(int capability)
{
    if (capability < 0 || capability >= C_Codes) {
        return nullptr;
    }
    static std::array<std::atomic<const OmDateRepeat*>, C_Codes> made{};
    std::atomic<const OmDateRepeat*>& slot = made[static_cast<std::size_t>(capability)];
    const OmDateRepeat* rule = slot.load();
    if (rule != nullptr) {
        return rule;
    }
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    rule = slot.load();
    if (rule == nullptr) {
        auto* blank = new OmDateRepeat();
        blank->set_defaults(true);
        const CapabilityConfig config(capability);
        blank->initialise(&config);
        rule = blank;
        slot.store(rule);
    }
    return rule;
}
} // namespace

bool OmSrlRepeatRule::is_default() const
{
    return *m_rule == OmDateRepeat::C_Blank;
}

int OmSrlRepeatRule::read_view(std::string_view text)
{
    *m_rule = OmDateRepeat::C_Blank;
    const int read = m_rule->read_stored(text);
    m_read = true;
    // A text the reader only partly understands leaves the rule as far as
    // it read, and loading goes on; a value the rule cannot hold is damage,
    // never some other rule that the next save would write.
    return isomerr(read) ? read : OmErrC_ok;
}

int OmSrlRepeatRule::write_text(std::string& text, int) const
{
    omsrl::append_value(text, *m_rule, -1);
    return OmErrC_ok;
}

int OmSrlRepeatRule::finish_read(bool still_blank)
{
    if (m_read) {
        return m_rule->initialise(m_config);
    }
    if (still_blank) {
        return OmErrC_ok;
    }
    reset(*m_rule, *m_config);
    return OmErrC_ok;
}

void OmSrlRepeatRule::reset(OmDateRepeat& rule, const OmRepeatConfig& config)
{
    const OmDateRepeat* blank = blank_rule_for(config.get_capability());
    if (blank != nullptr) {
        // A new entry's rule, or one read from a record without a rule, is
        // the blank one already; comparing costs less than copying.
        if (!rule.same_state(*blank)) {
            rule = *blank;
        }
        return;
    }
    rule.set_defaults(true);
    rule.initialise(&config);
}

OmDateRepeat OmSrlRepeatRule::blank(const OmRepeatConfig& config)
{
    const OmDateRepeat* made = blank_rule_for(config.get_capability());
    if (made != nullptr) {
        return *made;
    }
    OmDateRepeat rule;
    rule.set_defaults(true);
    rule.initialise(&config);
    return rule;
}
