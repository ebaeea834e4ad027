// The database's own record: the fields of the database object in the file.
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

// Each helper is handed both streams, so one sequence of calls covers reading and writing. The
// first call that fails ends the routine, so after a failed read the earlier fields already hold
// the file's values.
int OmDatabase::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    Impl& d = *impl;
    OmSrlValue<int> unique_id(d.m_uniqueId);
    OM_PROPAGATE(serialise_value(in, out, tag, "UnID", unique_id));
    OM_PROPAGATE(serialise_string(in, out, tag, "AppType", d.m_appType));
    OM_PROPAGATE(serialise_string(in, out, tag, "Comment", d.m_comment));
    OmSrlValue<int> afv(d.m_appFileVersion, 0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "AFV", afv, true));
    OmSrlValue<int> fc(d.m_featureCount, 0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "FC", fc, true));
    // Taken in when reading only; when writing, this routine puts out no backup count.
    if (out == nullptr && in != nullptr) {
        const int before = d.m_backupCount;
        OmSrlValue<int> backups(d.m_backupCount);
        OM_PROPAGATE(serialise_value(in, out, tag, "BackupCount", backups));
        // A count read from a damaged or foreign record is bounded, so the
        // backup rotation cannot run for ever.
        if (d.m_backupCount != before) {
            // Only a count the read has changed is clamped; otherwise the one in memory stays as
            // it was.
            d.m_backupCount = Impl::clamp_backups(d.m_backupCount);
        }
    }
    // Leftover recovery knows this block by its tag and skips it when comparing records, as it
    // does UnID, WriteTime, WriteHost and AppRelease. Rename one here and recovery must follow.
    OmSrlObjectArray<OmExternalDB> external(d.m_external, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "External", external));
    OmSrlValue<OmDate> write_time(d.m_writeTime);
    OM_PROPAGATE(serialise_value(in, out, tag, "WriteTime", write_time));
    OM_PROPAGATE(serialise_string(in, out, tag, "WriteHost", d.m_writeHost));
    OM_PROPAGATE(serialise_string(in, out, tag, "AppType", d.m_appType));
    OM_PROPAGATE(serialise_string(in, out, tag, "AppRelease", d.m_appRelease));
    OM_PROPAGATE(serialise_string(in, out, tag, "NoteURL", d.m_noteURL));
    OM_PROPAGATE(OmDBObject::serialise(in, out, tag, version));
    // With a current version of 4, a record saying 5 is refused, while 4 or lower passes.
    if (d.m_appFileVersion > current_appfileversion()) {
        return omerror(OmErrC_NewerAppVersion, OMLOC,
                       "This file was written by a newer version of %s - Cannot load.",
                       omapplication().get_application().c_str());
    }
    return OmErrC_ok;
}
