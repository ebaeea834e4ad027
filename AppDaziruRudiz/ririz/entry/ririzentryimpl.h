// The private data of a project entry: its children, types, parts and
// recalculation results (ririzentry.cpp and its record and value files).
#pragma once

#include "LibDate/calendar/omdaterepeat.h"
#include "LibObject/object/omcalcpair.h"
#include "RovOzazo/ririz/zazorad.h"
#include "entrylazypart.h"
#include "ririzentry.h"

struct RirizEntry::Impl {
    // Every part starts as its set_defaults leaves it; the rule as a copy
    // of the blank one of the configuration's capability.
    explicit Impl(const OmRepeatConfig& rules);

    OmDBContainer<RirizEntry> children{ZaZorad::C_EntryTag};
    // What every phase of a pass reads or writes for each entry lies
    // together with the end of the child list: one line of memory.
    bool childrenAdded = false;
    bool needRecalculate = true;
    // The active state as an EntryActiveMemo of this thread last worked it
    // out; stamp 0 never matches a memo.
    bool activeMemo = false;
    OmCalcPair<char> entryType;
    std::int64_t lastRecalculate = 0;
    std::uint64_t activeStamp = 0;
    // The stamp the last booking of a running session drew, and the
    // entry's last stamp before it (see note_session_tick).
    long tickStamp = -1;
    long tickFrom = -1;
    OmDate planStart;
    // The parts every phase reads follow in the order of their use, the
    // small ones first so that they share lines; each large part keeps the
    // fields a pass reads at its start.
    EntryProperties props;
    EntryPriority priority;
    EntryDue due;
    EntryTime time;
    EntryRepeat oldRepeat;
    EntryDepend depend;
    EntryPlan plan;
    // Most entries have no sessions, no commands and no baseline: those
    // parts are made when first changed.
    EntryLazyPart<EntrySpent> spent;
    EntryLazyPart<EntryCommand> command;
    EntryLazyPart<EntryBaseline> baseline;
    OmDateRepeat repeat;
    // The rule is still the blank one it was made with: reading a record
    // without a rule then needs no comparison with the blank rule.
    bool ruleAsMade = false;
    OmDuration timeQuery;
};
