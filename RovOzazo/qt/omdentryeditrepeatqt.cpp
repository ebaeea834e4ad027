#include "omdentryeditrepeatqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/qt/omdaterepeatformqt.h"
#include "RovOzazo/ririz/omdentry.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <ostream>

OmDEntryEditRepeatQt::OmDEntryEditRepeatQt(ZaZorad& ririz, OmDEntry& entry, bool new_entry,
                                           QWidget* parent)
    : OmDEntryEditPageQt(ririz, entry, new_entry, parent)
{
    if (objectName().isEmpty()) {
        setObjectName("OmDEntryEditRepeatQt");
    }
    resize(400, 523);
    setWindowTitle("Form");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(0, 0, 398, 521);
    verticalLayout_2 = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    repeatForm = new OmDateRepeatFormQt(scrollAreaWidgetContents);
    repeatForm->setObjectName("repeatForm");
    verticalLayout_2->addWidget(repeatForm);
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

std::ostream& OmDEntryEditRepeatQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEntryEditRepeatQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryEditPageQt::dump(os, indent + 1);
    return os;
}

void OmDEntryEditRepeatQt::set_defaults(bool full)
{
    if (full) {
        OmDEntryEditPageQt::set_defaults(true);
    }
    connect(repeatForm, &OmDateRepeatFormQt::show_hide_toolbar_sig, this,
            &OmDEntryEditRepeatQt::show_hide_toolbar_sig, Qt::UniqueConnection);
    connect(repeatForm, &OmDateRepeatFormQt::create_sequence_sig, this,
            &OmDEntryEditRepeatQt::create_sequence, Qt::UniqueConnection);
}

int OmDEntryEditRepeatQt::initialise(const OmRepeatConfig* config, const OmDateSlot& slot,
                                     bool allow_sequence)
{
    OM_PROPAGATE(repeatForm->initialise(m_entry.get_repeat(), config, slot, allow_sequence));
    return OmErrC_ok;
}

int OmDEntryEditRepeatQt::update_display()
{
    OM_PROPAGATE(repeatForm->update_display());
    return OmErrC_ok;
}

bool OmDEntryEditRepeatQt::validate_display()
{
    return repeatForm->validate_display();
}

int OmDEntryEditRepeatQt::read_display(bool final)
{
    OM_PROPAGATE(repeatForm->read_display(final));
    if (final) {
        m_entry.edit_repeat() = repeatForm->get_repeat();
    }
    return OmErrC_ok;
}

void OmDEntryEditRepeatQt::reset_seed()
{
    repeatForm->update_slot(m_entry.get_time());
}

void OmDEntryEditRepeatQt::create_sequence(int count)
{
    Q_EMIT create_sequence_sig(count);
}

void OmDEntryEditRepeatQt::reload_repeat()
{
    omhandle_error(repeatForm->reload_repeat(m_entry.get_repeat()), 2);
}

std::ostream& operator<<(std::ostream& os, const OmDEntryEditRepeatQt& page)
{
    return page.dump(os, 0);
}
