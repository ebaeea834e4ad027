#include "export.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/entrysortkey.h"
#include "AppDaziruRudiz/ririz/entry/ominsertionsort.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omidlist.h"
#include "columntextwriter.h"

#include <QSaveFile>
#include <QString>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace
{
void append_line(std::string& text, const std::string* fields)
{
    for (int c = 0; c < RirizDisplay::C_ColumnCount; ++c) {
        if (c > 0) {
            text += ',';
        }
        om_csv_append(text, fields[c]);
    }
    text += '\n';
}

unsigned kind_of(char type)
{
    switch (type) {
    case 'T':
        return ColumnTextWriter::C_KindTask;
    case 'A':
        return ColumnTextWriter::C_KindAppointment;
    case 'J':
        return ColumnTextWriter::C_KindNote;
    default:
        return 0;
    }
}

// Asks for the memory of an object (its first 512 bytes) ahead of its use:
// on a large project the export waits on memory far more than it computes,
// and the entries of a subtree are known before they are read.
void prefetch_object(const void* object, std::size_t size)
{
    const char* p = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size && offset < 512; offset += 64) {
        __builtin_prefetch(p + offset);
    }
}

// The parts the lines and the order read live apart from the entry;
// finding where they are reads only the entry's own fields.
void prefetch_parts(const RirizEntry& entry)
{
    prefetch_object(&entry.get_due(), sizeof(EntryDue));
    prefetch_object(&entry.get_priority(), sizeof(EntryPriority));
    prefetch_object(&entry.get_plan(), sizeof(EntryPlan));
    prefetch_object(&entry.get_spent(), sizeof(EntrySpent));
    prefetch_object(&entry.get_depend(), sizeof(EntryDepend));
}

// One listed entry's subtree laid out flat, each entry's children side by
// side after it. What a line and the display order ask of a whole subtree
// (the kinds of work in it, whether it is active) is worked out once from
// the leaves up, not by a walk of the subtree for every entry in it.
class ExportTree
{
public:
    using Flush = std::function<void(std::string&)>;

    ExportTree(ColumnTextWriter& writer, Flush flush, std::size_t piece, bool markLevels = false)
        : m_writer(writer), m_flush(std::move(flush)), m_piece(piece), m_markLevels(markLevels)
    {
    }

    // Appends the lines of the entry and its descendants in display order.
    void write(const RirizEntry& root, std::string& text, int depth, int levels)
    {
        build(root);
        m_stack.clear();
        m_stack.emplace_back(0, depth);
        while (!m_stack.empty()) {
            const auto [index, level] = m_stack.back();
            m_stack.pop_back();
            const Node& node = m_nodes[static_cast<std::size_t>(index)];
            m_writer.append_line(text, *node.entry, node.kinds, m_markLevels ? level - depth : 0);
            if (m_flush && text.size() >= m_piece) {
                m_flush(text);
            }
            if (node.count == 0 || (levels > 0 && level + 1 >= levels)) {
                continue;
            }
            order_children(node);
            for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
                m_stack.emplace_back(node.first + *it, level + 1);
            }
        }
    }

private:
    struct Node {
        const RirizEntry* entry;
        int first;
        int count;
        unsigned kinds;
        bool active;
    };

    void build(const RirizEntry& root)
    {
        m_nodes.clear();
        m_nodes.push_back({&root, 0, 0, 0, false});
        prefetch_parts(root);
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const RirizEntry& entry = *m_nodes[i].entry;
            if (i + C_Ahead < m_nodes.size()) {
                prefetch_parts(*m_nodes[i + C_Ahead].entry);
            }
            const int first = static_cast<int>(m_nodes.size());
            for (int c = 0; c < entry.get_nchildren(); ++c) {
                if (const RirizEntry* child = entry.get_child_no(c)) {
                    prefetch_object(child, sizeof(RirizEntry));
                    m_nodes.push_back({child, 0, 0, 0, false});
                }
            }
            m_nodes[i].first = first;
            m_nodes[i].count = static_cast<int>(m_nodes.size()) - first;
        }
        // Children come after their parent, so one backward pass sees every
        // child before its parent. Active as the entry defines it: open,
        // not held by a dependency, and started (a leaf) or with an active
        // child; "now" is read once for the whole export.
        for (std::size_t i = m_nodes.size(); i-- > 0;) {
            Node& node = m_nodes[i];
            const RirizEntry& entry = *node.entry;
            node.kinds = kind_of(entry.get_entrytype());
            bool childActive = false;
            for (int c = 0; c < node.count; ++c) {
                const Node& child = m_nodes[static_cast<std::size_t>(node.first + c)];
                node.kinds |= child.kinds;
                childActive = childActive || child.active;
            }
            if (entry.is_complete() || entry.get_depend().get_activedepends() > 0) {
                node.active = false;
            } else if (entry.get_nchildren() == 0) {
                const OmDate& start = entry.start_pair().calc;
                node.active = start.is_blank() || m_now >= start;
            } else {
                node.active = childActive;
            }
        }
    }

    // m_order: the node's children (as offsets from its first) in display
    // order, sorted as the entry lists are, with the keys made once.
    void order_children(const Node& node)
    {
        m_order.clear();
        for (int c = 0; c < node.count; ++c) {
            m_order.push_back(c);
        }
        if (node.count < 2) {
            return;
        }
        m_keys.clear();
        for (int c = 0; c < node.count; ++c) {
            m_keys.push_back(key_of(m_nodes[static_cast<std::size_t>(node.first + c)]));
        }
        om_insertion_sort(m_order, [this](int x, int y) {
            return EntryOrder::compare_display_order(m_keys[static_cast<std::size_t>(x)],
                                                     m_keys[static_cast<std::size_t>(y)]);
        });
    }

    // The entry's sort key with the active state already known.
    static EntrySortKey key_of(const Node& node)
    {
        return EntrySortKey::with_active(*node.entry, node.active);
    }

    // How many entries ahead of the one read the parts are asked for.
    static constexpr std::size_t C_Ahead = 2;

    ColumnTextWriter& m_writer;
    Flush m_flush;
    std::size_t m_piece;
    bool m_markLevels;
    OmDate m_now = OmDateUtils::now();
    std::vector<Node> m_nodes;
    std::vector<std::pair<int, int>> m_stack;
    std::vector<EntrySortKey> m_keys;
    std::vector<int> m_order;
};
} // namespace

std::ostream& Export::dump(std::ostream& os, int indent) const
{
    OmDump d("Export", os, indent);
    return d.write();
}

std::string Export::header_line()
{
    std::string titles[RirizDisplay::C_ColumnCount];
    for (int c = 0; c < RirizDisplay::C_ColumnCount; ++c) {
        titles[c] = RirizDisplay::get_column_title(c);
    }
    std::string text;
    append_line(text, titles);
    return text;
}

int Export::export_csv(const Zizev&, const RirizEntry& entry, std::string& text, int depth,
                       int levels)
{
    ColumnTextWriter writer;
    ExportTree tree(writer, nullptr, 0);
    tree.write(entry, text, depth, levels);
    return OmErrC_ok;
}

int Export::export_csv(const Zizev& ririz, const RirizEntry& entry, std::ostream& os, int depth,
                       int levels)
{
    std::string text;
    const int value = export_csv(ririz, entry, text, depth, levels);
    os.write(text.data(), static_cast<std::streamsize>(text.size()));
    return value;
}

int Export::export_csv(const Zizev& ririz, const OmIdList& ids, const std::string& filename,
                       int levels, bool markLevels)
{
    QSaveFile file(QString::fromStdString(filename));
    if (!file.open(QIODevice::WriteOnly)) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not create the file %s",
                          filename.c_str());
    }
    bool write_failed = false;
    qint64 written = 0;
    // Written a piece at a time through one reused text. The pieces are
    // small enough for the allocator to serve from memory it already has:
    // a text of the whole export, or a piece of a few hundred kilobytes,
    // takes fresh pages from the system on every export, and the system
    // clears each one first.
    const auto flush = [&](std::string& text) {
        if (!write_failed && !text.empty()) {
            write_failed = file.write(text.data(), static_cast<qint64>(text.size())) !=
                           static_cast<qint64>(text.size());
            written += static_cast<qint64>(text.size());
        }
        text.clear();
    };
    constexpr std::size_t C_Piece = 60 * 1024;
    std::string text = header_line();
    text.reserve(C_Piece + 4 * 1024);
    ColumnTextWriter writer;
    ExportTree tree(writer, flush, C_Piece, markLevels);
    int result = OmErrC_ok;
    const RirizEntry* next = ids.size() > 0 ? ririz.get_entry_id(ids[0].m_id) : nullptr;
    for (int i = 0; i < ids.size(); ++i) {
        const RirizEntry* entry = next;
        if (entry == nullptr) {
            result = omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: entry != nullptr");
            break;
        }
        // The next listed entry is asked for while this one is written.
        next = i + 1 < ids.size() ? ririz.get_entry_id(ids[i + 1].m_id) : nullptr;
        if (next != nullptr) {
            prefetch_object(next, sizeof(RirizEntry));
        }
        tree.write(*entry, text, 0, levels);
    }
    // The lines written before a failure stay in the file, as a partial
    // export always did; the write itself still replaces the file whole.
    flush(text);
    // A short write (a full disk, a size limit) can pass unreported through
    // the file's buffer: what reached the disk is measured before the file
    // replaces the old one.
    write_failed = write_failed || !file.flush() || file.size() != written;
    if (write_failed || !file.commit()) {
        file.cancelWriting();
        return omwarnuser(OmErrC_FileWrite, OMLOC, "Could not write the file %s", filename.c_str());
    }
    return result;
}
