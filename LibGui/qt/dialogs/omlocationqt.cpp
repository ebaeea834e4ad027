/*
 * Edits a copy of a point in three text fields and reports the outcome as a signal carrying the
 * point's text. update_display writes m_location into the fields and read_display takes it back
 * from them, while m_original keeps the starting point for Cancel. Both OK and Cancel emit the
 * signal before they end the dialog, so the callback gets an answer either way.
 */
#include "omlocationqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>
#include <ostream>

namespace
{
// Written and read in the same (C) form, whatever the process locale, so a
// shown point reads back unchanged.
void show_number(OmLineEditQt* field, double value)
{
    field->set_text(om_double_to_string(value, "", std::numeric_limits<double>::max()), false);
}

double read_number(const OmLineEditQt* field)
{
    return field->text().toDouble();
}
} // namespace

OmLocationQt::OmLocationQt(const OmGeoPoint& point, QWidget* parent) : OmBarDialogQt(parent)
{
    QVBoxLayout* layout = begin_bars("OmLocationQt", 269, 206);
    QFrame* mainFrame = make_panel(this, "mainFrame");
    mainFrame->setStyleSheet("background: White;");
    auto* grid = new QGridLayout(mainFrame);
    grid->setObjectName("gridLayout");
    const char* labels[3] = {"Latitude", "Longitude", "Altitude"};
    const char* names[3] = {"latLabel", "lonLabel", "altLabel"};
    const char* fields[3] = {"latField", "lonField", "altField"};
    OmLineEditQt** targets[3] = {&latField, &lonField, &altField};
    // The four arrays run in step: index 0 is latitude in its label, names and member pointer
    // alike. A new field needs an entry in each.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(labels[i], mainFrame);
        l->setObjectName(names[i]);
        *targets[i] = new OmLineEditQt(mainFrame);
        (*targets[i])->setObjectName(fields[i]);
        grid->addWidget(l, i, 0);
        grid->addWidget(*targets[i], i, 1);
    }
    // The spacer in row 3 takes the spare height, which keeps the three fields together at the
    // top.
    grid->addItem(new QSpacerItem(20, 64, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    layout->addWidget(mainFrame);
    end_bars(layout);
    set_defaults();
    m_location = point;
    m_original = point;
}

int OmLocationQt::get_location(OmSlotQt slot, OmGeoPoint point, QWidget* parent)
{
    // The text is what Qt's SIGNAL macro would produce, with its leading 2. It is matched at run
    // time, so a change to the signal's name or argument has to be repeated here.
    return exec_connected(new OmLocationQt(point, parent), slot,
                          "2location_selected( const QString& )");
}

std::ostream& OmLocationQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmLocationQt", os, indent);
    d.write_heading("m_location");
    m_location.dump(os, indent + 1);
    d.write_heading("m_original");
    m_original.dump(os, indent + 1);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmLocationQt::set_defaults(bool)
{
    buttonBox->set_link(mButtonBox);
    add_okcancel(this);
}

int OmLocationQt::update_display()
{
    show_number(latField, m_location.get_latitude());
    show_number(lonField, m_location.get_longitude());
    show_number(altField, m_location.get_altitude());
    return OmErrC_ok;
}

int OmLocationQt::read_display(bool)
{
    m_location.set_latitude(read_number(latField));
    m_location.set_longitude(read_number(lonField));
    m_location.set_altitude(read_number(altField));
    return OmErrC_ok;
}

void OmLocationQt::ok_pressed()
{
    // The fields are read first, because the signal carries m_location.
    read_display(true);
    Q_EMIT location_selected(QString::fromUtf8(m_location.to_string().c_str()));
    dialog_done(OmErrC_ok, false);
}

void OmLocationQt::cancel_pressed()
{
    m_location = m_original;
    Q_EMIT location_selected(QString::fromUtf8(m_original.to_string().c_str()));
    dialog_done(OmErrC_okCancel, false);
}

bool OmLocationQt::answer_escape()
{
    cancel_pressed();
    return true;
}
