/*
 * Builds a settings form for one project, copies the project's settings into the fields and writes
 * edited values back. The order is the constructor, initialise with the project, update_display to
 * fill the fields, then read_form to store them. Between the last two, m_shownHours keeps the
 * hours text as displayed, which is how read_form tells an edit from an untouched value. Until a
 * project is set, filling and reading both do nothing and report success.
 */
#include "propertiesqt.h"

#include "AppDaziruRudiz/ririz/project/lookahead.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdlib>
#include <ostream>

// The widgets and layouts hang below this page, so Qt deletes them with it and the member pointers
// own nothing.
PropertiesQt::PropertiesQt(QWidget* parent) : OmSettingsFormQt(parent)
{
    setObjectName("PropertiesQt");
    resize(362, 300);
    setWindowTitle("Zizev Properties");
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(mainFrame);
    layout->setObjectName("verticalLayout");
    label_4 = new QLabel(mainFrame);
    label_4->setObjectName("label_4");
    label_4->setWordWrap(true);
    label_4->setTextFormat(Qt::RichText);
    label_4->setText("<span style=\" color:#ff0000;\">These settings apply to this ririz file "
                     "only.</span>");
    layout->addWidget(label_4);
    lookaheadLabel = new QLabel("Lookahead Time", mainFrame);
    lookaheadLabel->setObjectName("lookaheadLabel");
    layout->addWidget(lookaheadLabel);
    lookaheadField = new QLineEdit(mainFrame);
    lookaheadField->setObjectName("lookaheadField");
    lookaheadField->setToolTip(
        "How far ahead to do automatic planning (further ahead takes longer to calculate).");
    lookaheadLabel->setBuddy(lookaheadField);
    layout->addWidget(lookaheadField);
    label_3 = new QLabel("Work Hours", mainFrame);
    label_3->setObjectName("label_3");
    layout->addWidget(label_3);
    workHoursField = new QLineEdit(mainFrame);
    workHoursField->setObjectName("workHoursField");
    workHoursField->setToolTip("The number of work hours in a day.");
    label_3->setBuddy(workHoursField);
    layout->addWidget(workHoursField);
    taskCheck = new QCheckBox("Handles Tasks", mainFrame);
    taskCheck->setObjectName("taskCheck");
    layout->addWidget(taskCheck);
    multiCheck = new QCheckBox("Assign Tasks to Multiple People", mainFrame);
    multiCheck->setObjectName("multiCheck");
    layout->addWidget(multiCheck);
    journalCheck = new QCheckBox("Handles Journal Entries", mainFrame);
    journalCheck->setObjectName("journalCheck");
    layout->addWidget(journalCheck);
    layout->addStretch();
    outer->addWidget(mainFrame);
    set_defaults(false);
}

// Only a call with true reaches the base class; the constructor's call with false changes nothing.
void PropertiesQt::set_defaults(bool base)
{
    if (base) {
        OmSettingsFormQt::set_defaults(true);
    }
}

// Keeps the pointer without taking ownership and leaves the fields as they are, so update_display
// has to follow before the page shows this project.
int PropertiesQt::initialise(Zizev* ririz)
{
    m_ririz = ririz;
    return OmErrC_ok;
}

QString PropertiesQt::hours_text(double hours)
{
    // One decimal at least (24.0), and every decimal the value has, so that
    // showing a value never rounds it.
    QString text = QString::number(hours, 'g', 12);
    if (!text.contains('.') && !text.contains('e')) {
        text += ".0";
    }
    return text;
}

int PropertiesQt::update_display()
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    const RirizSettings& settings = m_ririz->get_settings();
    lookaheadField->setText(QString::fromUtf8(settings.get_lookahead().c_str()));
    // The field gets exactly the remembered text; any difference between the two would make
    // read_form take an untouched field for an edit.
    m_shownHours = hours_text(settings.get_workhours());
    workHoursField->setText(m_shownHours);
    taskCheck->setChecked(settings.has_feature(Zizev::C_FeatureTask));
    multiCheck->setChecked(settings.has_feature(Zizev::C_FeatureMultiUser));
    journalCheck->setChecked(settings.has_feature(Zizev::C_FeatureJournal));
    return OmErrC_ok;
}

int PropertiesQt::read_form() const
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    // Checked before anything is written: a day without working time would
    // leave the planning nothing to plan in.
    const QString hoursText = workHoursField->text().trimmed();
    // Compares text, not numbers: with "8.0" shown, typing "8" counts as a change and stores 8
    // again.
    const bool hoursChanged = hoursText != m_shownHours;
    double hours = 0.0;
    if (hoursChanged) {
        bool ok = false;
        hours = hoursText.toDouble(&ok);
        if (!ok) {
            const QByteArray latin = hoursText.toLatin1();
            char* end = nullptr;
            hours = std::strtod(latin.constData(), &end);
            ok = end != latin.constData();
        }
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too.
        if (!ok || !(hours > 0.0 && hours <= 24.0)) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC,
                              "The work hours \"%s\" are not a number of hours above 0 and at "
                              "most 24.",
                              hoursText.toUtf8().constData());
        }
    }
    const std::string lookahead = lookaheadField->text().toUtf8().toStdString();
    // An unchanged look-ahead skips the check, so a value already stored cannot block saving the
    // other fields.
    if (lookahead != m_ririz->get_settings().get_lookahead() && !lookahead_is_valid(lookahead)) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The look-ahead \"%s\" is not a period ahead of at most ten years, "
                          "such as \"3 months\" or \"1 year\". Leave it empty to plan only "
                          "when asked.",
                          lookahead.c_str());
    }
    // Both checks lie behind this point, so a refused look-ahead also leaves valid new hours
    // unwritten.
    RirizSettings& settings = m_ririz->edit_settings();
    if (lookahead != settings.get_lookahead()) {
        settings.set_lookahead(lookahead);
    }
    if (hoursChanged) {
        settings.set_workhours(hours);
    }
    // Taken before the three calls, so that ticking a box and unticking it again does not mark the
    // project as changed.
    const std::int64_t before = settings.get_features();
    settings.enable_feature(Zizev::C_FeatureTask, taskCheck->isChecked());
    settings.enable_feature(Zizev::C_FeatureMultiUser, multiCheck->isChecked());
    settings.enable_feature(Zizev::C_FeatureJournal, journalCheck->isChecked());
    if (settings.get_features() != before) {
        // The feature word is part of the project's own record.
        m_ririz->mark_changed(OMLOC, true);
    }
    return OmErrC_ok;
}

std::ostream& PropertiesQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PropertiesQt", os, indent);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmSettingsFormQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const PropertiesQt& page)
{
    return page.dump(os, 0);
}
