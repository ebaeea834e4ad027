// The entry editor's reading and saving: pages are shown, validated and
// read in order; OK commits (events and journal entries here, the other
// classes in their own page), Cancel reverts the edit.
#include "omdentryeditqt.h"

#include "cal/omdmeasurementeditqt.h"
#include "cal/omdrecordeditqt.h"
#include "finance/omdtranseditqt.h"
#include "omdentryeditdetailsqt.h"
#include "omdentryeditrepeatqt.h"
#include "omdentrysequenceqt.h"
#include "omdgroupeditqt.h"
#include "omdpersoneditqt.h"
#include "prayer/omdprayereditqt.h"

#include "LibCore/error/omerror.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/zazorad.h"

#include <vector>

namespace
{

} // namespace

int OmDEntryEditQt::update_display()
{
    const std::vector<OmDEntryEditPageQt*> pages = all_pages();
    for (OmDEntryEditPageQt* page : pages) {
        if (page != nullptr) {
            OM_PROPAGATE(page->update_display());
        }
    }
    return OmErrC_ok;
}

bool OmDEntryEditQt::validate_display()
{
    const std::vector<OmDEntryEditPageQt*> pages = all_pages();
    for (OmDEntryEditPageQt* page : pages) {
        if (page != nullptr && !page->validate_display()) {
            return false;
        }
    }
    return true;
}

int OmDEntryEditQt::read_display(bool save)
{
    // The repeat page first: the details page may re-seed the rule it writes.
    const std::vector<OmDEntryEditPageQt*> pages = {m_repeat, m_details, m_person, m_group,
                                                    m_prayer, m_trans,   m_record, m_measurement};
    for (OmDEntryEditPageQt* page : pages) {
        if (page != nullptr) {
            OM_PROPAGATE(page->read_display(save));
        }
    }
    if (save) {
        const char type = m_entry.get_entrytype();
        if (type == 'A') {
            OM_PROPAGATE(m_ririz.commit_object(m_entry.get_id(), "Edit Event"));
        } else if (type == 'J') {
            OM_PROPAGATE(m_ririz.commit_object(m_entry.get_id(), "Edit Journal"));
        }
    }
    return OmErrC_ok;
}

void OmDEntryEditQt::ok_pressed()
{
    if (is_closing() || !validate_display()) {
        return;
    }
    const int r = OM_APPENDED(read_display(true));
    if (omhandle_error(r, 2) < 2) {
        setFixedSize(size());
        dialog_done(OmErrC_ok, false);
    }
}

void OmDEntryEditQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    m_lastEntry = -1;
    const int r = OM_APPENDED(m_ririz.revert_object(m_entry.get_id()));
    if (omhandle_error(r, 2) < 2) {
        setFixedSize(size());
        dialog_done(OmErrC_okCancel, false);
    }
}

void OmDEntryEditQt::create_sequence(int count)
{
    if (is_closing()) {
        return;
    }
    const int r = OM_APPENDED(read_display(true));
    if (omhandle_error(r, 2) >= 2) {
        return;
    }
    // The entry is committed now: a sequence dialog that cannot start must
    // not leave an editor that can neither save nor cancel.
    const int s = OmDEntrySequenceQt::start(m_ririz, m_entry, count,
                                            OmSlotQt(this, "1sequence_created()"), this);
    if (isomwarn(s)) {
        omhandle_error(OM_APPENDED(s), 2);
        sequence_created();
    }
}

void OmDEntryEditQt::sequence_created()
{
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDEntryEditQt::summary_to_details()
{
    m_entry.set_text(m_entry.get_summary());
    m_entry.set_summary("");
    const int r = OM_APPENDED(update_display());
    if (omhandle_error(r, 2) < 2) {
        dialog_rendered();
    }
}
