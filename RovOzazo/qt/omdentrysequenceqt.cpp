#include "omdentrysequenceqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <ostream>

OmDEntrySequenceQt::OmDEntrySequenceQt(ZaZorad& ririz, OmDEntry& entry, int count, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_entry(entry), m_count(count)
{
    QVBoxLayout* layout = begin_bars("OmDEntrySequenceQt", 437, 298, "Sequence");
    setMaximumSize(16777215, 16777215);
    mainFrame = make_panel(this, "mainFrame");
    mainFrame->setMaximumSize(16777215, 16777215);
    mainFrame->setStyleSheet("QFrame\n{\nBackground: white;\n}");
    gridLayout = new QGridLayout(mainFrame);
    gridLayout->setObjectName("gridLayout");
    label = new QLabel("<html><head/><body><p>NOTE: Creating a sequence will turn off repeats "
                       "for this entry.</p></body></html>",
                       mainFrame);
    label->setObjectName("label");
    label->setWordWrap(true);
    gridLayout->addWidget(label, 0, 0, 1, 2);
    countLabel = new QLabel("Count", mainFrame);
    countLabel->setObjectName("countLabel");
    gridLayout->addWidget(countLabel, 1, 0);
    countField = new QSpinBox(mainFrame);
    countField->setObjectName("countField");
    countField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    countField->setRange(0, 999);
    gridLayout->addWidget(countField, 1, 1);
    repeatCheck =
        new QCheckBox("Use repeating information\nto set the start and end date.", mainFrame);
    repeatCheck->setObjectName("repeatCheck");
    gridLayout->addWidget(repeatCheck, 2, 1);
    dependCheck = new QCheckBox("Each task depend on previous", mainFrame);
    dependCheck->setObjectName("dependCheck");
    gridLayout->addWidget(dependCheck, 3, 1);
    incrementCheck = new QCheckBox("Turn #1 or #01 or #0\ninto number sequence", mainFrame);
    incrementCheck->setObjectName("incrementCheck");
    incrementCheck->setChecked(true);
    gridLayout->addWidget(incrementCheck, 4, 1);
    gridLayout->addItem(new QSpacerItem(326, 129, QSizePolicy::Minimum, QSizePolicy::Expanding), 5,
                        1);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
    set_defaults(false);
}

int OmDEntrySequenceQt::start(ZaZorad& ririz, OmDEntry& entry, int count, const OmSlotQt& slot,
                              QWidget* parent)
{
    auto* dialog = new OmDEntrySequenceQt(ririz, entry, count, parent);
    OM_PROPAGATE(exec_connected(dialog, slot, "2finished_closing(int)"));
    return OmErrC_ok;
}

std::ostream& OmDEntrySequenceQt::dump(std::ostream& os, int indent) const
{
    OmDump d("SequenceQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDEntrySequenceQt::set_defaults(bool full)
{
    if (full) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    add_okcancel(this);
    if (m_count == 0) {
        m_count = 10;
    }
}

int OmDEntrySequenceQt::update_display()
{
    const bool repeating = m_entry.get_repeat().is_repeating();
    repeatCheck->setChecked(repeating);
    repeatCheck->setEnabled(repeating);
    repeatCheck->setVisible(repeating);
    const bool depends = m_entry.has_depend();
    dependCheck->setChecked(depends && !repeating);
    dependCheck->setEnabled(depends);
    dependCheck->setVisible(depends);
    countField->setValue(m_count);
    return OmErrC_ok;
}

int OmDEntrySequenceQt::read_display(bool)
{
    return OmErrC_ok;
}

void OmDEntrySequenceQt::ok_pressed()
{
    int r = read_display(true);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    if (omhandle_error(r, 2) >= 2) {
        return;
    }
    r = m_ririz.generate_sequence(m_entry, countField->value(), repeatCheck->isChecked(),
                                  dependCheck->isChecked(), incrementCheck->isChecked());
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    if (omhandle_error(r, 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDEntrySequenceQt::cancel_pressed()
{
    dialog_done(OmErrC_okCancel, false);
}

std::ostream& operator<<(std::ostream& os, const OmDEntrySequenceQt& dialog)
{
    return dialog.dump(os, 0);
}
