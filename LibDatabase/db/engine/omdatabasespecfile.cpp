// The spec exchange file ("*.omo"): every spec and stored query written as a
// block, read back by name into a database, and tried on a scratch database
// first; and the texts of an application's built-in specs.
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omspecfilereader.h"
#include "LibDatabase/db/objects/omspecparser.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omqueryparser.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <fstream>
#include <sstream>

namespace
{

// A query line that the reader would take for the end of the block or
// refuse; the query text has no other form, so its export is refused.
int bad_query_line(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        om_elim_whitespace(line, true, true, true, true);
        if (!line.empty() && (line[0] == OmQueryParser::C_ExportQueryEnd[0] ||
                              line[0] == OmSpecParser::C_ExportSpecEnd[0])) {
            return n;
        }
    }
    return 0;
}

int export_query(const OmQuery& query, std::ostream& out)
{
    const int bad = bad_query_line(query.get_text());
    if (bad != 0) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "The query %s cannot be exported: its line %d would end its block in "
                          "the spec file.",
                          query.get_name().c_str(), bad);
    }
    OM_PROPAGATE(query.export_query(out));
    return OmErrC_ok;
}

} // namespace

int OmDatabase::export_specs(const std::string& file_name) const
{
    std::ostringstream text;
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        OM_PROPAGATE(impl->m_objectSpec.get(i)->export_spec(text));
    }
    for (int i = 0; i < impl->m_query.size(); ++i) {
        OM_PROPAGATE(export_query(*impl->m_query.get(i), text));
    }
    // Written beside the target and renamed over it, so a failed export
    // never leaves a cut file in place of a good one.
    QSaveFile file(QString::fromStdString(file_name));
    if (!file.open(QIODevice::WriteOnly)) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not create the file %s",
                          file_name.c_str());
    }
    const std::string data = text.str();
    const qint64 written = file.write(data.data(), static_cast<qint64>(data.size()));
    if (written != static_cast<qint64>(data.size()) || !file.commit()) {
        file.cancelWriting();
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not write to the file %s",
                          file_name.c_str());
    }
    return OmErrC_ok;
}

int OmDatabase::import_specs(const std::string& file_name)
{
    std::ifstream in(file_name, std::ios::binary);
    if (!in) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not open the file %s",
                          file_name.c_str());
    }
    // An existing spec or query keeps its id, so the objects that use it stay
    // attached; only its text is replaced.
    const auto take = [this, &file_name](const OmSpecFileReader::Definition& d) {
        if (!d.query) {
            OmObjectSpec* spec = get_objectspec_by_name(d.name);
            if (spec == nullptr) {
                spec = new OmObjectSpec;
                spec->set_name(d.name);
                OM_PROPAGATE(add_objectspec(spec));
            }
            spec->set_text(d.text);
            spec->set_file_info(file_name, d.line);
            return static_cast<int>(OmErrC_ok);
        }
        OmQuery* query = get_query_by_name(d.name);
        if (query == nullptr) {
            query = create_query();
            if (query == nullptr) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            query->set_name(d.name);
            OM_PROPAGATE(add_query(query));
        }
        if (query->get_text() != d.text) {
            query->set_text(d.text);
            query->mark_changed(OM_CHANGELOC, true);
        }
        query->set_file_info(file_name, d.line);
        return static_cast<int>(OmErrC_ok);
    };
    OM_PROPAGATE(OmSpecFileReader::read(in, file_name, take));
    return OmErrC_ok;
}

int OmDatabase::validate_specfile(const std::string& file_name) const
{
    // A scratch database with no file: nothing it does reaches a disk.
    OmDatabase scratch("");
    scratch.impl->m_isLoaded = true;
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        OM_PROPAGATE(scratch.add_objectspec(new OmObjectSpec(*impl->m_objectSpec.get(i))));
    }
    OM_PROPAGATE(scratch.import_specs(file_name));
    // The steps of a strict initialisation, without the start-up scripts: a
    // file being tried out runs none of the scripts it carries.
    OM_PROPAGATE(scratch.resolve_containers());
    OM_PROPAGATE(scratch.parse_objectspecs(false));
    OM_PROPAGATE(scratch.apply_objectspecs());
    OM_PROPAGATE(scratch.parse_queries(false));
    return OmErrC_ok;
}

int OmDatabase::set_spec_source(const std::string& name, const std::string& text, bool replace)
{
    OmObjectSpec* spec = get_objectspec_by_name(name);
    if (spec == nullptr) {
        spec = new OmObjectSpec;
        spec->set_name(name);
        spec->set_text(text);
        OM_PROPAGATE(add_objectspec(spec));
    } else if (replace) {
        spec->set_text(text);
    } else if (spec->get_text() != text) {
        spec->set_text(spec->get_text() + "\n" + text);
    }
    OM_PROPAGATE(parse_objectspecs(true));
    return OmErrC_ok;
}
