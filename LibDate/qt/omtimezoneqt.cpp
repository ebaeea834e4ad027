/*
 * Builds a dialog that turns a choice of three radio buttons into one zone code, m_zone, and
 * previews it on a sample date. setupUi() lays out the widgets and binds the slots by object name.
 * Each slot for an edit ends in read_interface(), which works out m_zone from the widgets and has
 * update_display() redraw the read-only fields. OK therefore needs only to mark the dialog as
 * accepted, while Cancel first puts the opening zone back.
 */
#include "omtimezoneqt.h"

#include "omdateimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <ostream>

namespace
{
// Returns the widget with its own type, so that creating, naming and storing it fit in one
// statement. The names matter: the slots are matched to their widgets by them.
template <class T> T* named_widget(T* w, const char* name)
{
    w->setObjectName(name);
    return w;
}

OmLineEditQt* shown_field(QWidget* parent, const char* name)
{
    auto* f = named_widget(new OmLineEditQt(parent), name);
    f->set_readonly(true);
    return f;
}
} // namespace

void Ui_OmTimezoneQt::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty()) {
        dialog->setObjectName("OmTimezoneQt");
    }
    dialog->resize(400, 359);
    dialog->setWindowIcon(QIcon(":/images/omcalendar.png"));
    dialog->setWindowTitle("Timezone");
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName("vboxLayout");

    gridLayout = named_widget(new QGridLayout(), "gridLayout");
    label = named_widget(new QLabel("Local Time", dialog), "label");
    localtimeField = shown_field(dialog, "localtimeField");
    label_2 = named_widget(new QLabel("UTC Time", dialog), "label_2");
    utctimeField = shown_field(dialog, "utctimeField");
    label_3 = named_widget(new QLabel("Zone Time", dialog), "label_3");
    zonetimeField = shown_field(dialog, "zonetimeField");
    gridLayout->addWidget(label, 0, 0);
    gridLayout->addWidget(localtimeField, 0, 1);
    gridLayout->addWidget(label_2, 1, 0);
    gridLayout->addWidget(utctimeField, 1, 1);
    gridLayout->addWidget(label_3, 2, 0);
    gridLayout->addWidget(zonetimeField, 2, 1);
    vboxLayout->addLayout(gridLayout);

    gridLayout1 = named_widget(new QGridLayout(), "gridLayout1");
    keepCurrentCheck =
        named_widget(new QRadioButton("Keep Current Timezone", dialog), "keepCurrentCheck");
    // Checked before the slots are bound at the end of setupUi(), so this toggle does not run
    // read_interface() while later fields are still null.
    keepCurrentCheck->setChecked(true);
    currentZoneField = shown_field(dialog, "currentZoneField");
    localZoneCheck = named_widget(new QRadioButton("Use Local Timezone", dialog), "localZoneCheck");
    localZoneField = shown_field(dialog, "localZoneField");
    otherZoneCheck = named_widget(new QRadioButton("Use Other Timezone", dialog), "otherZoneCheck");
    gridLayout1->addWidget(keepCurrentCheck, 0, 0);
    gridLayout1->addWidget(currentZoneField, 0, 1);
    gridLayout1->addWidget(localZoneCheck, 1, 0);
    gridLayout1->addWidget(localZoneField, 1, 1);
    gridLayout1->addWidget(otherZoneCheck, 2, 0, 1, 2);
    vboxLayout->addLayout(gridLayout1);

    gridLayout2 = named_widget(new QGridLayout(), "gridLayout2");
    label_4 = named_widget(new QLabel("Offset from UTC/GMT", dialog), "label_4");
    offsetField = named_widget(new OmLineEditQt(dialog), "offsetField");
    offsetField->setPlaceholderText("+5:30");
    dstCheck = named_widget(new QCheckBox("Daylight Savings", dialog), "dstCheck");
    gridLayout2->addWidget(label_4, 0, 0);
    gridLayout2->addWidget(offsetField, 0, 1);
    gridLayout2->addWidget(dstCheck, 1, 1);
    vboxLayout->addLayout(gridLayout2);
    vboxLayout->addStretch(1);

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName("hboxLayout");
    okButton = named_widget(new QPushButton("&OK", dialog), "okButton");
    okButton->setShortcut(QKeySequence("Ctrl+Return"));
    cancelButton = named_widget(new QPushButton("&Cancel", dialog), "cancelButton");
    hboxLayout->addWidget(okButton);
    hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    hboxLayout->addWidget(cancelButton);
    vboxLayout->addLayout(hboxLayout);
    // Ties a slot such as on_dstCheck_toggled() to the toggled signal of the child named dstCheck.
    // It has to come last, since it finds only children that already exist and have their names;
    // renaming a widget or its slot alone breaks the link.
    QMetaObject::connectSlotsByName(dialog);
}

OmTimezoneQt::OmTimezoneQt(int zone, int secondaryZone, const OmDate& sampleDate, QWidget* parent)
    : OmDialogQt(parent)
{
    om_date_images();
    m_ui.setupUi(this);
    // Resets the zones and the sample date, so it must run before the arguments are stored.
    set_defaults(false);
    m_originalZone = zone;
    m_zone = zone;
    m_secondaryZone = secondaryZone;
    m_sampleDate = sampleDate;
    update_display();
}

std::ostream& OmTimezoneQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTimezoneQt", os, indent);
    d.add("m_originalZone", m_originalZone);
    d.add("m_secondaryZone", m_secondaryZone);
    d.add("m_zone", m_zone);
    d.add("m_keepOriginal", m_keepOriginal);
    d.add("m_useLocal", m_useLocal);
    d.add("m_offset", m_offset);
    d.add("m_isDST", m_isDST);
    d.add("m_sampleDate.to_string()", m_sampleDate);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmTimezoneQt::set_defaults(bool all)
{
    // With all false only this class's own members are reset; the base class keeps its state.
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    m_originalZone = OmDate::C_LocalTime;
    m_secondaryZone = OmDate::C_LocalTime;
    m_zone = OmDate::C_LocalTime;
    m_keepOriginal = true;
    m_useLocal = false;
    m_offset = 0;
    m_isDST = false;
    m_sampleDate = OmDateUtils::now();
}

int OmTimezoneQt::update_display()
{
    // A copy is moved from zone to zone, so m_sampleDate stays as it was given.
    OmDate sample = m_sampleDate;
    sample.set_timezone(OmDate::C_LocalTime);
    m_ui.localtimeField->set_text(sample.to_string(""), true);
    sample.set_timezone(OmDate::C_GMT);
    m_ui.utctimeField->set_text(sample.to_string(""), true);
    // C_OriginalTime names no zone to show by itself here, so the secondary zone stands in for it.
    sample.set_timezone(m_zone == OmDate::C_OriginalTime ? m_secondaryZone : m_zone);
    m_ui.zonetimeField->set_text(sample.to_string(""), true);
    m_ui.currentZoneField->set_text(OmDateUtils::zone_to_string(m_originalZone, m_secondaryZone),
                                    true);
    m_ui.localZoneField->set_text(
        OmDateUtils::zone_to_string(omlocale()->get_local_timezone(), OmDate::C_OriginalTime),
        true);
    return OmErrC_ok;
}

// Looks at the widgets afresh on each call and keeps nothing between calls. Switching radio
// buttons toggles two of them and so runs this twice, with the same result.
int OmTimezoneQt::read_interface()
{
    if (m_ui.keepCurrentCheck->isChecked()) {
        m_zone = m_originalZone;
    } else if (m_ui.localZoneCheck->isChecked()) {
        m_zone = OmDate::C_LocalTime;
    } else {
        std::string text = m_ui.offsetField->text().toUtf8().toStdString();
        // An offset typed without a sign counts as positive: "5:30" becomes "+5:30" and is parsed
        // as "GMT+5:30", while "-4" is parsed as "GMT-4". An empty field leaves plain "GMT".
        if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
            text = "+" + text;
        }
        OmDate date;
        date.from_string("GMT" + text, nullptr, nullptr);
        m_zone = OmDateUtils::set_dst_flag(date.get_timezone(), m_ui.dstCheck->isChecked());
    }
    // Writes only to the read-only fields, which have no slots here, so the redraw does not lead
    // back into this method.
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

void OmTimezoneQt::on_keepCurrentCheck_toggled(bool)
{
    omhandle_error(read_interface(), 2);
}

void OmTimezoneQt::on_localZoneCheck_toggled(bool)
{
    omhandle_error(read_interface(), 2);
}

void OmTimezoneQt::on_otherZoneCheck_toggled(bool)
{
    omhandle_error(read_interface(), 2);
}

void OmTimezoneQt::on_offsetField_textChanged(const QString&)
{
    // Typing an offset implies the third choice. Checking the button runs read_interface() only if
    // it was not checked before, hence the direct call that follows.
    m_ui.otherZoneCheck->setChecked(true);
    omhandle_error(read_interface(), 2);
}

void OmTimezoneQt::on_dstCheck_toggled(bool)
{
    m_ui.otherZoneCheck->setChecked(true);
    omhandle_error(read_interface(), 2);
}

void OmTimezoneQt::on_okButton_pressed()
{
    // The zone travels through get_zone(), never as the result code.
    m_accepted = true;
    dialog_done(OmErrC_ok, false);
}

void OmTimezoneQt::on_cancelButton_pressed()
{
    // Edits have already changed m_zone for the preview, so it is put back before the dialog ends;
    // m_accepted stays false.
    m_zone = m_originalZone;
    dialog_done(OmErrC_okCancel, false);
}
