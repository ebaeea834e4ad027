/*
 * Shows one journal entry as rich text and turns clicks on its links into requests for another
 * entry. Layout and markup come from static helpers of OmDEventViewQt, so a change there shows
 * here too. initialise stores the entry and passes it to the base with the lower button box;
 * update_display then builds the text afresh from the base's m_entry.
 */
#include "omdjournalviewqt.h"

#include "omdeventviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "RovOzazo/ririz/omdjournal.h"

#include <QFrame>
#include <QVBoxLayout>

#include <ostream>

OmDJournalViewQt::OmDJournalViewQt(QWidget* parent) : OmDEntryViewBaseQt(parent)
{
    if (objectName().isEmpty()) {
        setObjectName("OmDJournalViewQt");
    }
    setWindowTitle("Form");
    resize(372, 503);
    // The text takes the room the buttons leave.
    OmDEventViewQt::build_form(*this, verticalLayout, mButtonBox, mainFrame, verticalLayout_2,
                               textBrowser, buttonBox, 1);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

std::ostream& OmDJournalViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDJournalViewQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryViewBaseQt::dump(os, indent + 1);
    return os;
}

void OmDJournalViewQt::set_defaults(bool reset)
{
    buttonBox->set_link(mButtonBox);
    if (reset) {
        OmDEntryViewBaseQt::set_defaults(true);
    }
    // set_defaults may run more than once; without this test a second call would add Delete and
    // Edit again.
    if (buttonBox->is_empty()) {
        buttonBox->add_button("", ":/LibGui/images/32/Delete.png", "Delete this entry.", true,
                              false, "1delete_pressed()", "Del", this);
        buttonBox->add_button("", ":/LibGui/images/32/Edit.png", "Edit this entry", true, false,
                              "1edit_pressed()", "Ctrl+E", this);
    }
    // Its links lead where the event page's do.
    connect(textBrowser, &QTextBrowser::anchorClicked, this, &OmDJournalViewQt::anchor_clicked,
            Qt::UniqueConnection);
}

int OmDJournalViewQt::initialise(ZaZorad& ririz, OmDJournal& journal, int position, int count,
                                 OmDEntryViewQt* viewer)
{
    m_journal = &journal;
    OM_PROPAGATE(
        OmDEntryViewBaseQt::initialise(ririz, journal, position, count, viewer, buttonBox));
    return OmErrC_ok;
}

int OmDJournalViewQt::update_display()
{
    OM_PROPAGATE(OmDEntryViewBaseQt::update_display());
    // Until initialise has run there is nothing to draw, which counts as success and leaves the
    // browser as it is.
    if (m_ririz == nullptr || m_journal == nullptr || m_entry == nullptr) {
        return OmErrC_ok;
    }
    OmMarkupPage page(false);
    OmDEventViewQt::entry_markup(*m_ririz, *m_entry, false, page);
    textBrowser->set_html(page);
    return OmErrC_ok;
}

void OmDJournalViewQt::anchor_clicked(QUrl url)
{
    bool ok = false;
    const int number = url.toString().toInt(&ok, 10);
    // The link text is read as a decimal id: "42" asks for entry 42, "-3" is dropped below, and
    // text that is no number becomes 0, which still emits go_id.
    const int id = ok ? number : 0;
    if (id >= 0) {
        Q_EMIT go_id(OmId(id, -1, -1), false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDJournalViewQt& page)
{
    return page.dump(os, 0);
}
