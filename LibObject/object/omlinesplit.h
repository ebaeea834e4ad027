// Splits one line of a block into its kind, tag and value, for the entry
// and the kept-line list that read blocks. Inline, handing the parts to the
// caller's function: it runs once per line of every file, and the parts
// then go from registers to where they are kept.
#pragma once

#include "omlinereader.h"
#include "omserialisationentry.h"
#include "omsrlescape.h"

#include <memory>
#include <string>
#include <string_view>

// The room of the lines that had to be unescaped, kept from line to line.
std::string& om_unescape_room();

// Splits one line (carriage returns already removed) and, unless it closes
// the block, hands its parts to
//     keep(kind, tag, tag_in_place, value, value_in_place)
// which returns the line's result. The tag and value view the line (in
// place: in the text being read, which outlives the read) or a per-thread
// room that the next line reuses. For a nested-object line (kind
// E_IncludedClass) the value is empty: keep takes the block from the
// reader (om_take_block).
template <class Keep>
[[gnu::always_inline]] inline OmSerialisationEntry::LineResult
om_split_line(std::string_view line, bool escaped, bool in_place, Keep&& keep)
{
    using Entry = OmSerialisationEntry;
    if (line.empty()) {
        return keep(Entry::E_RawData, std::string_view(), in_place, std::string_view(), in_place);
    }
    const char first = line[0];
    if (line.size() == 1) {
        if (first == Entry::C_ClassEnd) {
            return Entry::LineResult::BlockEnd;
        }
        return keep(Entry::E_RawData, std::string_view(), in_place,
                    first != Entry::C_Escape ? line : std::string_view(), in_place);
    }
    if (first == Entry::C_MarkTagValue) {
        if (escaped) {
            // The whole line is unescaped before it is split, as it always
            // was.
            std::string& room = om_unescape_room();
            room.clear();
            om_srl_unescape_append(room, line);
            line = room;
            in_place = false;
        }
        // Tags are short: a plain loop beats a library search here.
        std::size_t mark = std::string_view::npos;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == Entry::C_MarkTagValue) {
                mark = i;
                break;
            }
        }
        if (mark == std::string_view::npos) {
            return keep(Entry::E_TagValue, line.substr(1), in_place, std::string_view(), in_place);
        }
        return keep(Entry::E_TagValue, line.substr(1, mark - 1), in_place, line.substr(mark + 1),
                    in_place);
    }
    if (first == Entry::C_MarkIncludedClass) {
        return keep(Entry::E_IncludedClass, line.substr(1), in_place, std::string_view(), false);
    }
    if (first == Entry::C_ClassEnd) {
        return Entry::LineResult::BlockEnd;
    }
    const std::string_view raw = first == Entry::C_Escape ? line.substr(1) : line;
    if (escaped) {
        std::string& room = om_unescape_room();
        room.clear();
        om_srl_unescape_append(room, raw);
        return keep(Entry::E_RawData, std::string_view(), in_place, std::string_view(room), false);
    }
    return keep(Entry::E_RawData, std::string_view(), in_place, raw, in_place);
}

// Takes the block of a nested-object line: a view into the text read when
// it can (in_place true), else a copy in block_room; with the ends of the
// blocks inside it. Unclosed when the text ends first.
inline OmSerialisationEntry::LineResult om_take_block(OmLineReader& in, std::string_view& block,
                                                      bool& in_place,
                                                      std::shared_ptr<const OmBlockEnds>& ends,
                                                      std::string& block_room)
{
    // The nested block is kept as text, read when a field asks for it.
    // Taking it leaves the line where it is.
    block_room.clear();
    if (!in.take_block(block, ends, block_room)) {
        ends.reset();
        return OmSerialisationEntry::LineResult::Unclosed;
    }
    in_place = block.data() != nullptr;
    if (!in_place) {
        block = block_room;
    }
    return OmSerialisationEntry::LineResult::Entry;
}
