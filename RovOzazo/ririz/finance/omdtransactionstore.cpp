// The stored record of a transaction and the rollover of repeating ones.
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/omsrlrepeatrule.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omdtransaction.h"
#include "omfinancefield.h"
#include "omsrlmoney.h"

namespace
{

// Binds one int member to its key for serialise_value; def is the field's default, -1 for ids and
// E_New for states in the calls below.
int field_int(OmObject& object, std::istream* in, std::ostream* out, const std::string& tag,
              const char* key, int& member, int def)
{
    OmSrlValue<int> binder(member, def, -1);
    return object.serialise_value(in, out, tag, key, binder);
}

int field_date(OmObject& object, std::istream* in, std::ostream* out, const std::string& tag,
               const char* key, OmDate& member)
{
    OmSrlValue<OmDate> binder(member, OmDate::C_Blank, -1);
    return object.serialise_value(in, out, tag, key, binder);
}
} // namespace

// One pass serves both directions: in is non-null when reading, and the same sequence of fields is
// used for writing. A new field therefore needs just one line here, but its key must not clash
// with the others.
int OmDTransaction::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                              int version)
{
    if (version <= 9) {
        // Older files kept the date, description and notes here.
        OmDate date = m_time.orig.m_start;
        OmSrlValue<OmDate> when(date);
        OM_FINANCE_FIELD(serialise_value(in, out, tag, "tm", when));
        // The old format held a single date, so start and end both take it and the slot has no
        // length.
        m_time.orig.m_start = date;
        m_time.orig.m_end = date;
        OM_FINANCE_FIELD(serialise_string(in, out, tag, "de", m_summary, true));
        OM_FINANCE_FIELD(serialise_string(in, out, tag, "note", m_text, true));
    }
    OM_FINANCE_FIELD(serialise_string(in, out, tag, "or", m_organisation, true));
    OmSrlMoney amount(m_amount, OmSrlMoney::E_Fixed);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "am", amount));
    OM_FINANCE_FIELD(field_int(*this, in, out, tag, "fa", m_fromAccount, -1));
    OM_FINANCE_FIELD(field_int(*this, in, out, tag, "ta", m_toAccount, -1));
    OM_FINANCE_FIELD(field_int(*this, in, out, tag, "fs", m_fromState, E_New));
    OM_FINANCE_FIELD(field_int(*this, in, out, tag, "ts", m_toState, E_New));
    OM_FINANCE_FIELD(field_date(*this, in, out, tag, "fromTime", m_fromTime));
    OM_FINANCE_FIELD(field_date(*this, in, out, tag, "toTime", m_toTime));
    OM_FINANCE_FIELD(field_int(*this, in, out, tag, "fb", m_fromBudget, -1));
    OM_FINANCE_FIELD(field_int(*this, in, out, tag, "tb", m_toBudget, -1));
    OM_FINANCE_FIELD(field_int(*this, in, out, tag, "fc", m_fromBState, E_New));
    OM_FINANCE_FIELD(field_int(*this, in, out, tag, "tc", m_toBState, E_New));
    OM_FINANCE_FIELD(field_date(*this, in, out, tag, "fromBTime", m_fromBTime));
    OM_FINANCE_FIELD(field_date(*this, in, out, tag, "toBTime", m_toBTime));
    OmSrlValue<int> type(m_transType);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "ty", type));
    OmSrlValue<bool> paid(m_paid, true, -1);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "pd", paid));
    // The flag is saved and reset before the rule is read, and the saved value is handed to
    // finish_read at the end. Reading it later would give only the reset value.
    const bool asMade = m_ruleAsMade;
    if (in != nullptr) {
        m_ruleAsMade = false;
    }
    OmSrlRepeatRule rule(m_repeat, *this);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "rp", rule));
    OM_FINANCE_FIELD(field_int(*this, in, out, tag, "lr", m_linkedRepeat, -1));
    OM_FINANCE_FIELD(OmDEntry::serialise(in, out, "D", version));
    // The rule is completed after the base record has been read, since it is bound to the whole
    // transaction and not just to m_repeat.
    if (in != nullptr) {
        OM_PROPAGATE(rule.finish_read(asMade));
    }
    if (version <= 9) {
        OM_PROPAGATE(remap_container("T", ZaZorad::C_TransactionTag));
    }
    return OmErrC_ok;
}

// Moves a repeating transaction on to its first occurrence after now and returns the ones it left
// behind in passed. With occurrences on the 1st, 8th, 15th and 22nd and now on the 10th, passed
// receives the 1st and 8th and the transaction ends on the 15th. A transaction that does not
// repeat is left alone.
int OmDTransaction::rollover(std::vector<OmDateSlot>& passed)
{
    const OmDate now = OmDateUtils::now();
    // Ten years of time bound the rollover; an hour of a change is moot.
    const OmDate limit = now + OmDuration(3650, 0, 0);
    if (!m_repeat.is_repeating()) {
        return OmErrC_ok;
    }
    const OmDate date = get_date();
    std::vector<OmDateSlot> occurrences;
    // Generation starts at the transaction's present date and is bounded twice, by the limit date
    // and by 10000 slots.
    OM_PROPAGATE(m_repeat.generate_slots(OmDateSlot(date), OmDateSlot(date, limit), 10000, this,
                                         occurrences));
    for (std::size_t i = 0; i < occurrences.size(); ++i) {
        set_time(occurrences[i]);
        // The last occurrence is kept as the transaction's time even if it is past, and is not
        // reported: with only the 1st and 8th, passed holds the 1st and the time stays on the 8th.
        // An occurrence starting exactly now counts as passed.
        if (occurrences[i].m_start > now || i + 1 == occurrences.size()) {
            break;
        }
        passed.push_back(occurrences[i]);
    }
    return OmErrC_ok;
}

// Makes this transaction a copy of source placed at slot. The slot is passed in because rollover
// has already moved the source's own time on.
int OmDTransaction::clone_repeat(const OmDTransaction& source, const OmDateSlot& slot, int index,
                                 bool link)
{
    OM_PROPAGATE(clone_values(source));
    m_organisation = source.m_organisation;
    m_amount = source.m_amount;
    m_fromAccount = source.m_fromAccount;
    m_toAccount = source.m_toAccount;
    // The first copy stands for the occurrence the source was on, so it
    // keeps the clearing done there; later ones start uncleared.
    const auto take = [index](int& mine, int theirs) {
        // States up to 9 are copied for every index, higher ones only for index 0. For index 1 a
        // source state of 10 is skipped and the member keeps what it had after clone_values.
        if (index <= 0 || theirs <= 9) {
            mine = theirs;
        }
    };
    take(m_fromState, source.m_fromState);
    take(m_toState, source.m_toState);
    take(m_fromBState, source.m_fromBState);
    take(m_toBState, source.m_toBState);
    m_fromBudget = source.m_fromBudget;
    m_toBudget = source.m_toBudget;
    m_time.orig = slot;
    m_time.calc = slot;
    m_paid = source.m_paid;
    // The link holds the source's id, not a pointer, so whoever follows it has to look the
    // transaction up and allow for none being found.
    if (link) {
        m_linkedRepeat = source.get_id();
    }
    mark_changed(OM_CHANGELOC, true);
    return OmErrC_ok;
}

// Resets the clearing on all four sides so that the next occurrence starts afresh. It has to run
// after clone_repeat has made the first copy, which reads these states from the source.
int OmDTransaction::complete_rollover()
{
    bool changed = false;
    for (int* state : {&m_fromState, &m_toState, &m_fromBState, &m_toBState}) {
        // States of 9 and below survive the move to the next date.
        if (*state > 9) {
            *state = E_New;
            changed = true;
        }
    }
    // The times are reset independently of the states, so a leftover time is blanked even on a
    // side whose state was already low.
    for (OmDate* time : {&m_fromTime, &m_toTime, &m_fromBTime, &m_toBTime}) {
        if (!time->is_blank()) {
            *time = OmDate::C_Blank;
            changed = true;
        }
    }
    // The move to the next date has marked it already; a reset that the
    // move did not come with must reach the journal too.
    if (changed) {
        mark_changed(OM_CHANGELOC, true);
    }
    return OmErrC_ok;
}
