// Splits one line of a block into its kind, tag and value, for the entry
// and the kept-line list that read blocks. Inline: it runs once per line of
// every file, and its parts then stay in registers.
#pragma once

#include "omlinereader.h"
#include "omserialisationentry.h"
#include "omsrlescape.h"

#include <memory>
#include <string>
#include <string_view>

// The parts of one line of a block. The tag and value view the line
// (tag_in_place/value_in_place: in the text being read, which outlives the
// read), a per-thread room that the next line reuses, or, for a nested
// block read from another kind of stream, the caller's block room.
struct OmLineParts {
    OmSerialisationEntry::E_ReadMode kind = OmSerialisationEntry::E_RawData;
    bool tag_in_place = false;
    bool value_in_place = false;
    std::string_view tag;
    std::string_view value;
};

// The room of the lines that had to be unescaped, kept from line to line.
std::string& om_unescape_room();

// Splits one line (carriage returns already removed). For a nested-object
// line (kind E_IncludedClass) the caller then takes the block from the
// reader (om_take_block).
[[gnu::always_inline]] inline OmSerialisationEntry::LineResult
om_split_line(std::string_view line, bool escaped, bool in_place, OmLineParts& parts)
{
    using Entry = OmSerialisationEntry;
    parts.kind = Entry::E_RawData;
    parts.tag = std::string_view();
    parts.value = std::string_view();
    parts.tag_in_place = in_place;
    parts.value_in_place = in_place;
    if (line.empty()) {
        return Entry::LineResult::Entry;
    }
    const char first = line[0];
    if (line.size() == 1) {
        if (first == Entry::C_ClassEnd) {
            return Entry::LineResult::BlockEnd;
        }
        if (first != Entry::C_Escape) {
            parts.value = line;
        }
        return Entry::LineResult::Entry;
    }
    if (first == Entry::C_MarkTagValue) {
        parts.kind = Entry::E_TagValue;
        if (escaped) {
            // The whole line is unescaped before it is split, as it always
            // was.
            std::string& room = om_unescape_room();
            room.clear();
            om_srl_unescape_append(room, line);
            line = room;
            parts.tag_in_place = false;
            parts.value_in_place = false;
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
            parts.tag = line.substr(1);
        } else {
            parts.tag = line.substr(1, mark - 1);
            parts.value = line.substr(mark + 1);
        }
        return Entry::LineResult::Entry;
    }
    if (first == Entry::C_MarkIncludedClass) {
        parts.kind = Entry::E_IncludedClass;
        parts.tag = line.substr(1);
        return Entry::LineResult::Entry;
    }
    if (first == Entry::C_ClassEnd) {
        return Entry::LineResult::BlockEnd;
    }
    const std::string_view raw = first == Entry::C_Escape ? line.substr(1) : line;
    if (escaped) {
        std::string& room = om_unescape_room();
        room.clear();
        om_srl_unescape_append(room, raw);
        parts.value = room;
        parts.value_in_place = false;
    } else {
        parts.value = raw;
    }
    return Entry::LineResult::Entry;
}

// Takes the block of a nested-object line whose parts were split: a view
// into the text read when it can (value_in_place), else a copy in
// block_room; with the ends of the blocks inside it. Unclosed when the text
// ends first.
inline OmSerialisationEntry::LineResult om_take_block(OmLineReader& in, OmLineParts& parts,
                                                      std::shared_ptr<const OmBlockEnds>& ends,
                                                      std::string& block_room)
{
    // The nested block is kept as text, read when a field asks for it.
    // Taking it leaves the line where it is.
    std::string_view block;
    block_room.clear();
    if (!in.take_block(block, ends, block_room)) {
        ends.reset();
        return OmSerialisationEntry::LineResult::Unclosed;
    }
    if (block.data() != nullptr) {
        parts.value = block;
        parts.value_in_place = true;
    } else {
        parts.value = block_room;
        parts.value_in_place = false;
    }
    return OmSerialisationEntry::LineResult::Entry;
}
