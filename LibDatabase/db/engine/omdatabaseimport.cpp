// Export of the whole database in the file layout, to a file or a text, and
// import of another database of the same kind: its specs are reused or added
// under free names, its objects renumbered and taken in as one operation.
#include "LibCore/application/omappstatussetter.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbfileio.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

namespace
{
const char* const C_ImportOperation = "Import database";

// Moves every reference that the map names onto its new id. All old ids go
// to a negative stand-in first, so an old id and a new id are never taken
// for each other.
int remap_references(OmDBObject& object, const std::unordered_map<int, int>& map)
{
    std::vector<int> ids;
    object.add_referenced_ids(ids);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<int> moved;
    for (int id : ids) {
        if (id >= 0 && map.count(id) != 0) {
            OM_PROPAGATE(object.remap_id(id, -id - 2));
            moved.push_back(id);
        }
    }
    for (int id : moved) {
        OM_PROPAGATE(object.remap_id(-id - 2, map.at(id)));
    }
    return OmErrC_ok;
}

// The first of name, name0 ... name998 that is not taken, else name999.
std::string free_name(const std::string& name, const std::set<std::string>& taken)
{
    if (taken.count(name) == 0) {
        return name;
    }
    for (int i = 0; i < 999; ++i) {
        const std::string candidate = name + std::to_string(i);
        if (taken.count(candidate) == 0) {
            return candidate;
        }
    }
    return name + "999";
}
} // namespace

int OmDatabase::export_db(const std::string& file, std::string* text, bool update_variables,
                          const std::string& app_type)
{
    Impl& d = *impl;
    if (!d.m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       d.m_completeFile.c_str());
    }
    OmAppStatusSetter status("Exporting...", true, 1000000);
    if (update_variables) {
        OM_PROPAGATE(update_vars(-1, true));
    }
    if (!file.empty()) {
        if (!OmDBFileIO::regular_or_missing(file)) {
            return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not create the file %s",
                              file.c_str());
        }
        std::ostringstream out;
        int r = OmErrC_ok;
        const std::string own_type = d.m_appType;
        if (!app_type.empty()) {
            d.m_appType = app_type;
        }
        try {
            r = write(out, 0, false, "", -1);
        } catch (const OmErrDetails&) {
            d.m_appType = own_type;
            OM_RETHROW();
        }
        d.m_appType = own_type;
        OM_PROPAGATE(r);
        // Written whole under a temporary name, then renamed: an export that
        // fails leaves an earlier file of that name as it was.
        const std::string temp = file + ".copy";
        const int failure = OmDBFileIO::write_file(temp, out.str());
        if (failure < 0) {
            return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not create the file %s",
                              file.c_str());
        }
        if (failure > 0) {
            om_delete_file(temp, false);
            // The user reads what failed, where and why, as for a save.
            return OmDBFileIO::io_failure(OmErrC_FileWrite, OMLOC,
                                          "Failed write of %s (error %d - %s)", file.c_str(),
                                          failure, std::strerror(failure));
        }
        const int moved = OmDBFileIO::rename(temp, file);
        if (isomwarn(moved)) {
            om_delete_file(temp, false);
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        OmDBFileIO::sync_dir(file);
        return OmErrC_ok;
    }
    if (text != nullptr) {
        std::ostringstream out;
        OM_PROPAGATE(write(out, 0, false, "", -1));
        *text = out.str();
    }
    return OmErrC_ok;
}

int OmDatabase::import_db(const std::string& file, const std::string* text)
{
    Impl& d = *impl;
    OmAppStatusSetter status("Importing...", true, 1000000);
    std::unique_ptr<OmDatabase> other(create_verification_db(d.m_appType));
    if (!file.empty() || text != nullptr) {
        std::ifstream in_file;
        std::istringstream in_text;
        std::istream* in = &in_text;
        if (!file.empty()) {
            in_file.open(file, std::ios::binary);
            if (!in_file) {
                return omwarnuser(OmErrC_FileOpen, OMLOC, "Could not open the file %s",
                                  file.c_str());
            }
            in = &in_file;
        } else {
            in_text.str(*text);
        }
        int r = OmErrC_ok;
        try {
            r = other->read(*in, false, false);
        } catch (const OmErrDetails&) {
            r = omerrorvalue();
        }
        OM_PROPAGATE(r);
        // Objects of another application would not fit this one's specs.
        const std::string& type = other->get_app_type();
        if (!d.m_appType.empty() && type != d.m_appType) {
            return omwarnuser(
                OmErrC_WrongAppType, OMLOC, "%s is not a %s data file (it is a %s data file).",
                file.empty() ? "The text" : file.c_str(), d.m_appType.c_str(), type.c_str());
        }
    }

    // Old id in the imported database -> id here, for specs and objects alike
    // (they share one id space there).
    std::unordered_map<int, int> map;
    // Whether the import brings scripts: they neither run nor act outside
    // until the user trusts them.
    bool scripts = false;
    const int nspecs = other->get_nobjectspecs();
    bool identical = nspecs > 0;
    for (int i = 0; i < nspecs && identical; ++i) {
        const OmObjectSpec* spec = other->get_objectspec_by_index(i);
        const OmObjectSpec* local = get_objectspec_by_name(spec->get_name());
        identical = local != nullptr && local->get_text() == spec->get_text();
    }
    if (identical) {
        for (int i = 0; i < nspecs; ++i) {
            const OmObjectSpec* spec = other->get_objectspec_by_index(i);
            map[spec->get_id()] = get_objectspec_by_name(spec->get_name())->get_id();
        }
    } else if (nspecs > 0) {
        // A name is free when neither a spec here nor another imported spec
        // has it, so two imported specs never end up with one name and a
        // renamed reference never meets an imported spec's own name.
        std::set<std::string> local_names;
        for (int i = 0; i < get_nobjectspecs(); ++i) {
            local_names.insert(get_objectspec_by_index(i)->get_name());
        }
        std::vector<std::string> names;
        for (int i = 0; i < nspecs; ++i) {
            names.push_back(other->get_objectspec_by_index(i)->get_name());
        }
        for (int i = 0; i < nspecs; ++i) {
            OmObjectSpec* spec = other->get_objectspec_by_index(i);
            const std::string old_name = spec->get_name();
            std::set<std::string> taken = local_names;
            for (int j = 0; j < nspecs; ++j) {
                if (j != i) {
                    taken.insert(names[static_cast<std::size_t>(j)]);
                }
            }
            const std::string new_name = free_name(old_name, taken);
            if (new_name != old_name) {
                spec->set_name(new_name);
                names[static_cast<std::size_t>(i)] = new_name;
                OM_PROPAGATE(other->rename_spec(old_name, new_name));
            }
        }
        for (int i = 0; i < nspecs; ++i) {
            const OmObjectSpec* spec = other->get_objectspec_by_index(i);
            auto* added = new OmObjectSpec;
            added->set_name(spec->get_name());
            added->set_text(spec->get_text());
            // Added without a label of its own: the import is one operation.
            const int r = add_object(added, this, C_SpecTag, "", -1, "", -1);
            if (isomwarn(r)) {
                if (get_object_by_id(added->get_id()) != added) {
                    delete added;
                }
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            OM_PROPAGATE(add_sysquants(*added));
            OM_PROPAGATE(parse_objectspec(*added, nullptr));
            scripts = scripts || added->get_nscripts() > 0;
            map[spec->get_id()] = added->get_id();
        }
    }

    // The imported objects other than specs (whose content the spec step
    // took), in the order of the imported store, get consecutive new ids.
    OM_PROPAGATE(other->clear_containers());
    for (int i = 0; i < other->get_nobjects(); ++i) {
        OM_PROPAGATE(other->get_object_by_index(i)->clear_containers());
    }
    std::vector<std::unique_ptr<OmDBObject>> objects;
    for (OmDBObject* object : other->impl->m_object.release_all()) {
        std::unique_ptr<OmDBObject> owned(object);
        if (dynamic_cast<OmObjectSpec*>(object) == nullptr) {
            scripts = scripts || object->get_nscripts() > 0;
            map[object->get_id()] = allocate_id();
            objects.push_back(std::move(owned));
        }
    }
    for (const std::unique_ptr<OmDBObject>& object : objects) {
        OM_PROPAGATE(remap_references(*object, map));
        object->set_id(map.at(object->get_id()), object->get_create_time(), true);
    }
    if (scripts) {
        // Already while the specs are applied below, which may add objects.
        d.m_scriptsUntrusted = true;
    }
    for (std::unique_ptr<OmDBObject>& object : objects) {
        const int id = object->get_id();
        OM_PROPAGATE(d.m_object.add(id, object.release()));
    }
    other.reset();
    OM_PROPAGATE(resolve_containers());
    if (get_nobjectspecs() > 0) {
        // The imported objects take their specs now, as a reload would.
        OM_PROPAGATE(apply_objectspecs());
    }
    // One operation: the journal holds the import whole, and one undo step
    // takes it back.
    OM_PROPAGATE(complete_operation(C_ImportOperation));
    // The application forgets its trust of the file until it is given again.
    if (scripts) {
        distrust_scripts();
    }
    return OmErrC_ok;
}

int OmDatabase::do_import(const std::string& file)
{
    OM_PROPAGATE(validate_specfile(file));
    OM_PROPAGATE(import_specs(file));
    return OmErrC_ok;
}
