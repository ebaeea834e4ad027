/*
 * Reads a folder through QDir into one flat list of file and folder records. Both load overloads
 * empty the list, split the stored filter into patterns and pass them to load_contents, which
 * fixes the real path of the starting folder. load_level then appends one folder's entries and,
 * when recursive, calls itself for the subfolders, with the visited set shared by the whole walk.
 * The lookups search the stored list and do not read the disk.
 */
#include "omdirectory.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"

#include <QDir>
#include <QFileInfo>

OmDirectory::OmDirectory(const std::string& path) : OmFile(path) {}

OmDirectory::OmDirectory(const OmDirectory& other) : OmFile(other)
{
    m_filter = other.m_filter;
    m_file = other.m_file;
}

OmDirectory& OmDirectory::operator=(const OmDirectory& other)
{
    if (this != &other) {
        OmFile::operator=(other);
        m_filter = other.m_filter;
        m_file = other.m_file;
    }
    return *this;
}

// With all false the path, times and size stay, and only the filter and the listing are cleared.
// The base method is not virtual, so a call through an OmFile reference does not get here.
void OmDirectory::set_defaults(bool all)
{
    if (all) {
        OmFile::set_defaults(all);
    }
    m_filter.clear();
    m_file.clear();
}

bool OmDirectory::operator==(const OmDirectory& other) const
{
    return OmFile::operator==(other) && m_filter == other.m_filter && m_file == other.m_file;
}

int OmDirectory::load(bool recursive)
{
    m_file.clear();
    std::vector<std::string> patterns = om_tokenise(m_filter, ',');
    for (std::string& pattern : patterns) {
        // Splitting "*.txt, *.csv" at the comma leaves a blank before the second pattern, which
        // would otherwise have to match as part of the name.
        om_elim_whitespace(pattern, true, true, true, true);
    }
    OM_PROPAGATE(load_contents(m_pathName, patterns, recursive));
    return OmErrC_ok;
}

int OmDirectory::load(const std::string& filter, bool recursive)
{
    m_filter = filter;
    return load(recursive);
}

int OmDirectory::load_contents(const std::string& path, const std::vector<std::string>& patterns,
                               bool recursive)
{
    const std::string root =
        QFileInfo(QString::fromStdString(path)).canonicalFilePath().toStdString();
    // Starts empty on each call, so a second call for the same folder appends its entries again.
    std::set<std::string> visited;
    OM_PROPAGATE(load_level(path, patterns, recursive, root, visited));
    return OmErrC_ok;
}

int OmDirectory::load_level(const std::string& path, const std::vector<std::string>& patterns,
                            bool recursive, const std::string& root, std::set<std::string>& visited)
{
    const QDir dir(QString::fromStdString(path));
    if (recursive) {
        const std::string real = dir.canonicalPath().toStdString();
        // The real path is empty for a folder that does not exist, which counts as success with no
        // entries. Marking the folder before its entries are read stops a link back to it.
        if (real.empty() || !visited.insert(real).second) {
            return OmErrC_ok;
        }
    }
    QStringList filters;
    for (const std::string& pattern : patterns) {
        filters << QString::fromStdString(pattern);
    }
    // The patterns apply to folder names too: with "*.txt" a folder "docs" is not listed. The
    // second, unfiltered listing below still finds it, so its text files are.
    const QFileInfoList entries =
        dir.entryInfoList(filters, QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const std::string entry_path = entry.filePath().toUtf8().toStdString();
        if (entry.isDir()) {
            m_file += new OmDirectory(entry_path);
        } else {
            m_file += new OmFile(entry_path);
        }
    }
    if (!recursive) {
        return OmErrC_ok;
    }
    const QFileInfoList subdirs =
        dir.entryInfoList(QStringList(), QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& sub : subdirs) {
        const std::string real = sub.canonicalFilePath().toStdString();
        // The character after the shared prefix must be a slash: for root "/data/a", "/data/a/x"
        // is inside, while "/data/ab" is not.
        const bool inside =
            real == root || (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                             real[root.size()] == '/');
        if (!inside || visited.count(real) != 0) {
            continue;
        }
        OM_PROPAGATE(
            load_level(sub.filePath().toUtf8().toStdString(), patterns, true, root, visited));
    }
    return OmErrC_ok;
}

OmFile* OmDirectory::get_file_by_index(int index) const
{
    if (index < 0 || index >= m_file.size()) {
        return nullptr;
    }
    return m_file[index];
}

// Compares text exactly, and the records hold cleaned paths, so "a//b" does not find "a/b".
OmFile* OmDirectory::get_file_by_pathname(const std::string& path) const
{
    for (OmFile* file : m_file) {
        if (file->get_pathname() == path) {
            return file;
        }
    }
    return nullptr;
}

std::ostream& OmDirectory::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDirectory", os, indent);
    d.write_heading("Base Class");
    OmFile::dump(os, indent + 1);
    d.add("m_filter", m_filter);
    d.write();
    for (int i = 0; i < m_file.size(); ++i) {
        d.write_heading("m_file", i);
        m_file[i]->dump(os, indent + 1);
    }
    return d.write();
}
