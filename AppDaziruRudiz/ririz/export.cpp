/*
 * Turns entries and the trees below them into CSV text, one line for each entry, a parent ahead of
 * its children. The file export is the outer call: it writes the header line, then walks the tree
 * of each listed id and hands the text to the file in pieces. The walk is recursive and appends to
 * one string passed down through it, together with one line writer whose caches fill as it goes.
 * The text and stream exports use the same walk but write no header.
 */
#include "export.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibCore/textstr/format.h"
#include "LibObject/object/omidlist.h"
#include "columntextwriter.h"
#include "entryorder.h"
#include "ririzdisplay.h"
#include "ririzentry.h"
#include "zizev.h"

#include <QSaveFile>
#include <QString>
#include <ostream>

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
} // namespace

std::ostream& Export::dump(std::ostream& os, int indent) const
{
    OmDump d("Export", os, indent);
    return d.write();
}

std::string Export::header_line()
{
    // Titles are taken by column number, while ColumnTextWriter writes its fields in a fixed
    // order, so the two orders have to be kept the same.
    std::string titles[RirizDisplay::C_ColumnCount];
    for (int c = 0; c < RirizDisplay::C_ColumnCount; ++c) {
        titles[c] = RirizDisplay::get_column_title(c);
    }
    std::string text;
    append_line(text, titles);
    return text;
}

int Export::export_csv(const Zizev& ririz, const RirizEntry& entry, std::string& text, int depth,
                       int levels)
{
    // A new writer for each call reads the locale again and starts with empty caches. The file
    // export shares one writer over all its ids instead.
    ColumnTextWriter writer;
    return export_tree(ririz, entry, writer, text, depth, levels);
}

int Export::export_tree(const Zizev& ririz, const RirizEntry& entry, ColumnTextWriter& writer,
                        std::string& text, int depth, int levels)
{
    writer.append_line(text, entry);
    // Zero or less means no limit. With levels 2, depth 0 goes on to its children, while depth 1
    // stops here because 1 + 1 reaches 2.
    if (levels > 0 && depth + 1 >= levels) {
        return OmErrC_ok;
    }
    OmPtrArray<RirizEntry> children(false);
    for (int i = 0; i < entry.get_nchildren(); ++i) {
        if (RirizEntry* child = entry.get_child_no(i)) {
            children.push_back(child);
        }
    }
    // The sort works on this list of pointers, so the entry's own order of children is left alone.
    EntryOrder::sort(children, EntryOrder::compare_of(RirizEntry::E_SortDisplay));
    for (int i = 0; i < children.size(); ++i) {
        OM_PROPAGATE(export_tree(ririz, *children[i], writer, text, depth + 1, levels));
    }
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
                       int levels)
{
    QSaveFile file(QString::fromStdString(filename));
    if (!file.open(QIODevice::WriteOnly)) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not create the file %s",
                          filename.c_str());
    }
    std::string text = header_line();
    ColumnTextWriter writer;
    int result = OmErrC_ok;
    bool write_failed = false;
    // Written a piece at a time: one text of the whole export would cost
    // fresh memory pages for every megabyte of it.
    const auto flush = [&] {
        // Once a write has come up short, later pieces are dropped, but the text is still emptied
        // so that the walk can go on.
        if (!write_failed && !text.empty()) {
            write_failed = file.write(text.data(), static_cast<qint64>(text.size())) !=
                           static_cast<qint64>(text.size());
        }
        text.clear();
    };
    constexpr std::size_t C_Piece = 256 * 1024;
    text.reserve(C_Piece + 64 * 1024);
    for (int i = 0; i < ids.size(); ++i) {
        const RirizEntry* entry = ririz.get_entry_id(ids[i].m_id);
        if (entry == nullptr) {
            result = omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: entry != nullptr");
            break;
        }
        result = export_tree(ririz, *entry, writer, text, 0, levels);
        if (isomwarn(result)) {
            omsysinfo_append(OMLOC);
            result = omerrorvalue();
            break;
        }
        // The size is looked at only between listed entries, so one large tree can grow the text
        // well past a piece before it is written.
        if (text.size() >= C_Piece) {
            flush();
        }
    }
    // The lines written before a failure stay in the file, as a partial
    // export always did; the write itself still replaces the file whole.
    flush();
    // QSaveFile writes to a temporary file and puts it in place on commit. After a failed write
    // commit is not called, and an existing file of that name stays as it was.
    if (write_failed || !file.commit()) {
        file.cancelWriting();
        return omwarnuser(OmErrC_FileWrite, OMLOC, "Could not write the file %s", filename.c_str());
    }
    return result;
}
