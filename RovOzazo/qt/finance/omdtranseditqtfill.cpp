// The transaction page's quick entry: completion lists of descriptions and
// organisations from earlier transactions, an organisation suggested for a
// description, and the amount and sides a new transaction lacks taken from
// the latest similar one.
#include "omdtranseditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibGui/qt/widgets/omcompleterqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <string>
#include <vector>

namespace
{

} // namespace

void OmDTransEditQt::setup_completion()
{
    std::vector<std::string> list;
    m_finRiriz.fin().get_descriptions(list, "");
    detailsField->get_completer()->set_choices(list);
    list.clear();
    m_finRiriz.fin().get_organisations(list, nullptr, "");
    organisationField->get_completer()->set_choices(list);
}

void OmDTransEditQt::on_detailsField_editingFinished()
{
    const std::string text = om_clean_string(detailsField->get_text(), true, true, true, true);
    std::vector<std::string> list;
    std::string best;
    m_finRiriz.finC().get_organisations(list, &best, text);
    if (m_transaction.get_organisation().empty() && !best.empty()) {
        m_transaction.set_organisation(best);
        if (omhandle_error(OM_APPENDED(update_display()), 2) >= 2) {
            return;
        }
    }
    organisationField->get_completer()->set_choices(list);
}

void OmDTransEditQt::on_organisationField_editingFinished()
{
    if (omhandle_error(OM_APPENDED(read_display(false)), 2) >= 2) {
        return;
    }
    if (omhandle_error(OM_APPENDED(m_finRiriz.fin().prefill_transaction(m_transaction)), 2) >= 2) {
        return;
    }
    omhandle_error(OM_APPENDED(update_display()), 2);
}

void OmDTransEditQt::completer_selected()
{
    if (omhandle_error(OM_APPENDED(read_display(false)), 2) >= 2) {
        return;
    }
    if (omhandle_error(OM_APPENDED(m_finRiriz.fin().prefill_transaction(m_transaction)), 2) >= 2) {
        return;
    }
    if (omhandle_error(OM_APPENDED(update_display()), 2) < 2) {
        dateField->setFocus(Qt::OtherFocusReason);
    }
}

void OmDTransEditQt::on_dateField_editingFinished()
{
    if (omhandle_error(OM_APPENDED(read_display(false)), 2) >= 2) {
        return;
    }
    // The repeat page is set up from a date, and unreadable text gives none.
    if (!date_readable()) {
        return;
    }
    Q_EMIT do_initialise_repeat();
    omhandle_error(OM_APPENDED(update_display()), 2);
}
