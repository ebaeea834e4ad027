// The schema dialog's deletion with the offer to merge, its build of every
// spec and query, and the apply of all specs to the stored objects.
#include "omspeclistqt.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QGroupBox>

namespace
{
const char* const C_DeleteTitle = "Delete Spec";
// The deletions leave their operation open: the dialog's one step closes it
// under this label.
const char* const C_DeleteOperation = "Delete Object Spec";

std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}
} // namespace

// Checks the whole selection before anything is asked or deleted. The first spec that is
// referenced, required or in use ends the command with a message or a merge offer, so the other
// selected items stay as well.
void OmSpecListQt::delete_pressed()
{
    m_needApply = true;
    if (selected_id() < 0) {
        OmMessageBoxQt::information(C_DeleteTitle, "Please select a spec to delete.", this);
        if (omhandle_error(update_display(), 2) < 2) {
            specList->m_selected.clear();
        }
        return;
    }
    std::string text = "Are you sure you want to delete ";
    // A copy, handed on with the question, so that confirm_delete works on the ids listed in the
    // text.
    const OmIdList ids = specList->m_selected;
    bool first = true;
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids[i].m_id;
        if (const OmObjectSpec* spec = m_db.get_objectspec_by_id(id); spec != nullptr) {
            const std::string& name = spec->get_name();
            std::string referrers;
            // The call also fills referrers, which the message names. This check comes first, so a
            // spec that is both referenced and in use gets no merge offer.
            if (m_db.objectspec_referenced(name, referrers)) {
                OmMessageBoxQt::information(C_DeleteTitle,
                                            "Object spec " + quoted(name) + " is referenced in " +
                                                quoted(referrers) + " and cannot be deleted.",
                                            this);
                return;
            }
            if (name == OmDatabase::C_DefaultSpecName || name == OmDatabase::C_TopLevelSpecName) {
                OmMessageBoxQt::information(C_DeleteTitle,
                                            "Cannot delete... All databases must have a " +
                                                quoted(name) + " object spec.",
                                            this);
                return;
            }
            // A spec in use can go only if another has the same text to take its place; a negative
            // result from identical_spec means there is none.
            if (m_db.objectspec_in_use(id)) {
                const int same = m_db.identical_spec(id);
                const OmObjectSpec* other = same >= 0 ? m_db.get_objectspec_by_id(same) : nullptr;
                if (other != nullptr) {
                    OmIdList pair;
                    // The order matters: confirm_merge removes the first id and keeps the second.
                    pair.add(id, -1, -1);
                    pair.add(same, -1, -1);
                    OmMessageBoxQt::question(
                        pair, this, &OmSpecListQt::confirm_merge, C_DeleteTitle,
                        "Object spec " + quoted(name) +
                            " is in use.\nWould you like to merge to spec " + quoted(name) +
                            " with the spec " + quoted(other->get_name()) + "?",
                        OmMessageBox::C_Yes, OmMessageBox::C_No, this);
                } else {
                    OmMessageBoxQt::information(
                        C_DeleteTitle,
                        "Object spec " + quoted(name) +
                            " is in use and cannot be deleted.\nIf the text of this spec is made "
                            "identical to the text of another spec, you will be able to merge "
                            "the two.",
                        this);
                }
                return;
            }
            // Builds the list for the question: for A and B it reads "A", "B" followed by the
            // question mark.
            text += (first ? "" : ", ") + quoted(name);
        } else if (const OmQuery* query = m_db.get_query_id(id); query != nullptr) {
            text += (first ? "" : ", ") + quoted(query->get_name());
        } else {
            omerror_and_handle(OmErrC_NullPointer, OMLOC,
                               "Could not locate spec ID %d in the database.", id);
            // Skips the update of first, so an unknown id at the start does not leave a leading
            // comma. The id stays in the list, and confirm_delete passes over it.
            continue;
        }
        first = false;
    }
    text += "?";
    OmMessageBoxQt::question(ids, this, &OmSpecListQt::confirm_delete, C_DeleteTitle, text,
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void OmSpecListQt::confirm_delete(string option, OmIdList ids)
{
    if (option == OmMessageBox::C_Yes) {
        for (int i = 0; i < ids.size(); ++i) {
            const int id = ids[i].m_id;
            // Stays OmErrC_ok for an id that is neither a spec nor a query, for instance one that
            // went away while the question was open.
            int r = OmErrC_ok;
            if (m_db.get_objectspec_by_id(id) != nullptr) {
                r = m_db.delete_objectspec(id, std::string());
            } else if (m_db.get_query_id(id) != nullptr) {
                r = m_db.delete_query(id, std::string());
            }
            if (omhandle_error(r, 2) >= 2) {
                return;
            }
        }
        specList->m_selected.clear();
        // Called once after the loop, so that all the deletions form a single operation.
        if (omhandle_error(m_db.complete_operation(C_DeleteOperation), 2) >= 2) {
            return;
        }
    }
    omhandle_error(update_display(), 2);
}

void OmSpecListQt::confirm_merge(string option, OmIdList ids)
{
    // Any answer but Yes, or a list that is not a pair, only refreshes the display.
    if (option == OmMessageBox::C_Yes && ids.size() == 2) {
        const int from = ids[0].m_id;
        const int to = ids[1].m_id;
        // The uses are moved to the other spec before the first is deleted; in the reverse order
        // they would refer to a spec that is gone.
        m_db.remap_spec(from, to);
        int r = OmErrC_ok;
        if (m_db.get_objectspec_by_id(from) != nullptr) {
            r = m_db.delete_objectspec(from, std::string());
        } else if (m_db.get_query_id(from) != nullptr) {
            r = m_db.delete_query(from, std::string());
        }
        if (omhandle_error(r, 2) >= 2) {
            return;
        }
        specList->m_selected.clear();
        if (omhandle_error(m_db.complete_operation(C_DeleteOperation), 2) >= 2) {
            return;
        }
    }
    omhandle_error(update_display(), 2);
}

// Parses every spec and then every query, stopping at the first that fails. On a warning its
// message replaces m_latestCompile and the failing item becomes the selection, so the caller's
// update_display shows both. The caller sets the text for success beforehand, and it survives only
// if everything parses.
int OmSpecListQt::compile()
{
    for (int i = 0; i < m_db.get_nobjectspecs(); ++i) {
        OmObjectSpec* spec = m_db.get_objectspec_by_index(i);
        spec->set_file_info("", -1);
        int line = -1;
        const int r = m_db.parse_objectspec(*spec, &line);
        // Tested before the warning, so that an error goes straight to the caller and leaves the
        // results and the selection untouched.
        if (isomerr(r)) {
            return r;
        }
        if (isomwarn(r)) {
            m_latestCompile = omuserinfo_get();
            specList->m_selected.clear();
            specList->m_selected.add(spec->get_id(), -1, -1);
            return r;
        }
    }
    for (int i = 0; i < m_db.get_nqueries(); ++i) {
        OmQuery* query = m_db.get_query_no(i);
        int line = -1;
        const int r = query->parse(false, &line);
        if (isomerr(r)) {
            return r;
        }
        if (isomwarn(r)) {
            m_latestCompile = omuserinfo_get();
            specList->m_selected.clear();
            specList->m_selected.add(query->get_id(), -1, -1);
            return r;
        }
    }
    buildBox->show();
    return OmErrC_ok;
}

void OmSpecListQt::build_pressed()
{
    // Set in advance; compile() overwrites it when a spec or query does not parse.
    m_latestCompile = "Passed";
    if (omhandle_error(compile(), 3) >= 3) {
        return;
    }
    if (omhandle_error(update_display(), 3) >= 3) {
        return;
    }
    specList->setFocus(Qt::OtherFocusReason);
    // Needed for a failed parse, where compile() returns before it shows the box itself.
    buildBox->show();
}

// Builds everything first and touches the stored objects only when all of it parses. The flag is
// raised at the start and cleared after apply_objectspecs, so an apply that stops on the way still
// makes closing ask.
int OmSpecListQt::apply()
{
    m_needApply = true;
    m_latestCompile = "Applied";
    const int r = compile();
    if (isomerr(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (isomwarn(r)) {
        OmMessageBoxQt::information("Apply Specs", "There were build error - See \"Results\"",
                                    this);
        // Shows the message and the failing item that compile() left behind. The code returned is
        // that of the build, not of this refresh.
        update_display();
        return r;
    }
    m_db.mark_changed(OMLOC, true);
    OM_PROPAGATE(m_db.apply_objectspecs());
    // Cleared before the refresh: the specs are applied by now, even if redrawing the list fails.
    m_needApply = false;
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

void OmSpecListQt::apple_pressed()
{
    if (omhandle_error(apply(), 2) < 2) {
        Q_EMIT specs_applied();
        buildBox->show();
    }
}
