// The stored field of a repeat rule that its owner (an event, a person, a
// prayer schedule) initialises with itself as the repeat configuration, and
// the reset of such a rule to blank. Most stored rules are blank: they are
// copied from one blank rule made per capability instead of being set up
// one by one, which costs date arithmetic for every entry of a file.
#pragma once

#include "LibObject/object/omsrlvalue.h"

#include <string>
#include <string_view>

class OmDateRepeat;
class OmRepeatConfig;

class OmSrlRepeatRule : public OmSrlTextBinder
{
public:
    OmSrlRepeatRule(OmDateRepeat& rule, const OmRepeatConfig& config)
        : m_rule(&rule), m_config(&config)
    {
    }

    // A rule that does not repeat is not written.
    bool is_default() const override;
    // The rule is set when the field is read or when reading is finished.
    void set_to_default() override { m_read = false; }
    int read_text(const std::string& text) override { return read_view(text); }
    // An error when the text holds a value the rule cannot hold (the record
    // is damaged); other faults of the text are the reader's warnings only.
    int read_view(std::string_view text) override;
    int write_text(std::string& text, int index) const override;

    // After reading: a rule read from its field is initialised with the
    // configuration; one whose field was absent becomes the blank rule.
    // still_blank: the owner knows its rule is still the blank one it was
    // made with, so there is nothing to reset.
    int finish_read(bool still_blank = false);

    // The same as the rule's set_defaults(true) and then initialise with the
    // configuration.
    static void reset(OmDateRepeat& rule, const OmRepeatConfig& config);
    // The rule reset gives, for an owner to start its rule from. The
    // configuration's capability must not depend on the owner's members,
    // which are not made yet when an owner's rule is.
    static OmDateRepeat blank(const OmRepeatConfig& config);

private:
    OmDateRepeat* m_rule;
    const OmRepeatConfig* m_config;
    bool m_read = false;
};
