// Loading a background plan without running the phases again: the copy's
// last pass ran them over the very plan being loaded, from the same stored
// entries, so what they worked out there is what they would work out here.
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"

#include <utility>
#include <vector>

bool Zizev::adopt_worked_out(Zizev& copy, long read)
{
    // Each entry with its match, parents before children; the copy was read
    // from this project's text, so a match stands at the same place.
    std::vector<std::pair<RirizEntry*, RirizEntry*>> pairs;
    pairs.reserve(static_cast<std::size_t>(get_nobjects()));
    if (copy.get_nentries() != get_nentries()) {
        return false;
    }
    for (int i = 0; i < get_nentries(); ++i) {
        pairs.emplace_back(get_entry_index(i), copy.get_entry_index(i));
    }
    for (std::size_t next = 0; next < pairs.size(); ++next) {
        RirizEntry* mine = pairs[next].first;
        RirizEntry* theirs = pairs[next].second;
        // An entry the copy's pass changed holds a stored change of its own
        // (a repeat moved on, a baseline saved) that this project has not
        // made: its own phases make it, with its change mark.
        if (mine == nullptr || theirs == nullptr || mine->get_id() != theirs->get_id() ||
            mine->get_nchildren() != theirs->get_nchildren() || theirs->get_last_update() > read) {
            return false;
        }
        for (int c = 0; c < mine->get_nchildren(); ++c) {
            pairs.emplace_back(mine->get_child_no(c), theirs->get_child_no(c));
        }
    }
    for (const auto& [mine, theirs] : pairs) {
        mine->adopt_worked_out(*theirs);
    }
    m_delayedRange = copy.m_delayedRange;
    // What was taken may hold what the text of a copy being written holds.
    ++m_passWrites;
    return true;
}

void Zizev::keep_worked_out()
{
    PassInputs now;
    if (pass_inputs(now)) {
        m_lastPass = now;
        m_passSettings = std::make_unique<RirizSettings>(m_settings);
    }
}
