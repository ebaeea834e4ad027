/*
 * Fills a settings form from the locale object that omlocale() returns and writes the user's
 * answers back into it. The form is built in code, and each widget's object name matters because
 * one slot is bound by name. Loading the form also records, for four of the lists, whether the
 * stored value was found among the entries. Reading the form uses that record together with the
 * user's picks, so a value the list cannot show is not overwritten by whichever entry happens to
 * be displayed.
 */
#include "omlocaleqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omgeopoint.h"
#include "LibCore/omidstring.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <ostream>

namespace
{
// Hands the widget or layout back with its own type, so a member can be created, named and
// assigned in one expression.
template <class T> T* named(T* w, const char* name)
{
    w->setObjectName(name);
    return w;
}

// The limit of 100 characters also applies to text set by the program: QLineEdit cuts a longer
// string, and read_form would then store the shortened one.
QLineEdit* short_field(QWidget* page, const char* name)
{
    auto* f = named(new QLineEdit(page), name);
    f->setMaximumWidth(40);
    f->setMaxLength(100);
    return f;
}

// Loads the rows and tells whether the wanted id was among them.
bool load_matched(OmComboBoxQt* combo, const OmIdString& rows, int wanted)
{
    // Only the first part of the id carries the stored number; the other two are -1, so the rows
    // must use the same form to be found.
    const OmId id(wanted, -1, -1);
    combo->load(rows, id);
    return rows.get_id_row(id) >= 0;
}
} // namespace

// Expects a page without a layout. Widgets get the page as parent, so Qt deletes them with it and
// the raw pointers kept here need no cleanup.
void Ui_OmLocaleQt::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty()) {
        page->setObjectName("OmLocaleQt");
    }
    page->resize(372, 401);
    page->setWindowTitle("Form");
    gridLayout = named(new QGridLayout(page), "gridLayout");
    const auto label = [page](const char* name, const char* text) {
        return named(new QLabel(text, page), name);
    };
    weekStartLabel = label("weekStartLabel", "First Day of the Week");
    weekStartCombo = named(new OmComboBoxQt(page), "weekStartCombo");
    gridLayout->addWidget(weekStartLabel, 0, 0);
    gridLayout->addWidget(weekStartCombo, 0, 1);
    dateLabel = label("dateLabel", "Date Format");
    dateCombo = named(new OmComboBoxQt(page), "dateCombo");
    gridLayout->addWidget(dateLabel, 1, 0);
    gridLayout->addWidget(dateCombo, 1, 1);
    localCheckbox = named(new QCheckBox("Local Day and Month names", page), "localCheckbox");
    gridLayout->addWidget(localCheckbox, 2, 1);
    hour24Checkbox = named(new QCheckBox("24 Hour Clock", page), "hour24Checkbox");
    gridLayout->addWidget(hour24Checkbox, 3, 1);
    timezoneLabel = label("timezoneLabel", "Timezone");
    timezoneCombo = named(new OmComboBoxQt(page), "timezoneCombo");
    gridLayout->addWidget(timezoneLabel, 4, 0);
    gridLayout->addWidget(timezoneCombo, 4, 1);
    // This expanding row and the one at row 12 share the spare height, which keeps the setting
    // rows at their natural size when the page grows.
    gridLayout->addItem(new QSpacerItem(20, 39, QSizePolicy::Minimum, QSizePolicy::Expanding), 6,
                        1);
    // The label and field come in as references to pointers, so the call sets the form's members
    // themselves. The spacer after the field takes the remaining width and keeps the short field
    // at the left.
    const auto field_row = [&](int row, QLabel*& l, const char* lname, const char* text,
                               QLineEdit*& f, const char* fname, const char* layoutName) {
        l = label(lname, text);
        gridLayout->addWidget(l, row, 0);
        auto* h = new QHBoxLayout();
        h->setObjectName(layoutName);
        f = short_field(page, fname);
        h->addWidget(f);
        h->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        gridLayout->addLayout(h, row, 1);
    };
    field_row(7, currencyLabel, "currencyLabel", "Currency", currencyField, "currencyField",
              "currencyLayout");
    field_row(8, numberLabel, "numberLabel", "Number Grouping", numberField, "numberField",
              "numberLayout");
    field_row(9, decimalLabel, "decimalLabel", "Decimal Point", decimalField, "decimalField",
              "decimalLayout");
    latLonLabel = label("latLonLabel", "Lat/Lon Format");
    latLonCombo = named(new OmComboBoxQt(page), "latLonCombo");
    gridLayout->addWidget(latLonLabel, 10, 0);
    gridLayout->addWidget(latLonCombo, 10, 1);
    altLabel = label("altLabel", "Altitude Units");
    altCombo = named(new OmComboBoxQt(page), "altCombo");
    gridLayout->addWidget(altLabel, 11, 0);
    gridLayout->addWidget(altCombo, 11, 1);
    gridLayout->addItem(new QSpacerItem(20, 39, QSizePolicy::Minimum, QSizePolicy::Expanding), 12,
                        1);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName("horizontalLayout");
    defaultButton = named(new QPushButton("Use Default", page), "defaultButton");
    buttons->addWidget(defaultButton);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(buttons, 13, 0, 1, 2);
    // Each call places its second widget right after its first, so the pairs must form one
    // unbroken chain from top to bottom. A new field has to be spliced in between two neighbouring
    // pairs.
    QWidget::setTabOrder(weekStartCombo, dateCombo);
    QWidget::setTabOrder(dateCombo, localCheckbox);
    QWidget::setTabOrder(localCheckbox, hour24Checkbox);
    QWidget::setTabOrder(hour24Checkbox, timezoneCombo);
    QWidget::setTabOrder(timezoneCombo, currencyField);
    QWidget::setTabOrder(currencyField, numberField);
    QWidget::setTabOrder(numberField, decimalField);
    QWidget::setTabOrder(decimalField, latLonCombo);
    QWidget::setTabOrder(latLonCombo, altCombo);
    QWidget::setTabOrder(altCombo, defaultButton);
    // Binds on_defaultButton_pressed to the child named "defaultButton". It must come after the
    // button is created and named; renaming either the button or the slot breaks the link at run
    // time, not at compile time.
    QMetaObject::connectSlotsByName(page);
}

// setupUi goes first because watch connects to combo boxes that exist only after it. Only the four
// lists whose stored value may be absent from the entries are watched.
OmLocaleQt::OmLocaleQt(QWidget* parent) : OmSettingsFormQt(parent)
{
    m_ui.setupUi(this);
    set_defaults(false);
    watch(m_ui.dateCombo, E_Date);
    watch(m_ui.timezoneCombo, E_Zone);
    watch(m_ui.latLonCombo, E_LatLon);
    watch(m_ui.altCombo, E_Alt);
}

void OmLocaleQt::watch(OmComboBoxQt* combo, E_Choice choice)
{
    // activated: a pick by the user, also of the entry already shown.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this,
            [this, choice](int) { m_picked[choice] = true; });
}

std::ostream& OmLocaleQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmLocaleQt", os, indent);
    d.write_heading("Base Class");
    OmSettingsFormQt::dump(os, indent + 1);
    return os;
}

void OmLocaleQt::set_defaults(bool all)
{
    if (all) {
        OmSettingsFormQt::set_defaults(true);
    }
}

int OmLocaleQt::update_display()
{
    auto& ui = m_ui;
    const OmLocale* loc = omlocale();
    ui.weekStartCombo->clear();
    for (int day = 0; day < 7; ++day) {
        ui.weekStartCombo->addItem(QString::fromUtf8(loc->weekday_name(day, false).c_str()), day);
    }
    // Entries are added in the order 0 to 6, so the row index is the day number itself. read_form
    // relies on this when it stores currentIndex.
    ui.weekStartCombo->setCurrentIndex(loc->get_firstday());

    ui.dateCombo->clear();
    const auto& options = OmLocale::get_options();
    bool dateMatched = false;
    for (std::size_t i = 0; i < options.size(); ++i) {
        ui.dateCombo->addItem(QString::fromUtf8(options[i].m_optionLabel.c_str()),
                              static_cast<int>(i));
        // A match is judged by comparing format strings, separately from the row number selected
        // below. A stored format that equals no option leaves dateMatched false, and the row then
        // shown is not taken as the user's choice.
        dateMatched = dateMatched || options[i].m_optionFormat == loc->day_format(false);
    }
    ui.dateCombo->setCurrentIndex(loc->get_format_number());
    m_unmatched[E_Date] = !dateMatched;

    m_unmatched[E_Zone] =
        !load_matched(ui.timezoneCombo, loc->get_timezones(), loc->get_timezone());
    ui.hour24Checkbox->setChecked(loc->is_24hour_clock());
    // The box means the opposite of the stored flag: ticked stands for a false default-locale
    // flag. read_form negates it again, so both places must change together.
    ui.localCheckbox->setChecked(!loc->get_defaultlocale());
    ui.currencyField->setText(QString::fromUtf8(loc->get_currency().c_str()));
    ui.decimalField->setText(QString::fromUtf8(loc->get_decimal().c_str()));
    ui.numberField->setText(QString::fromUtf8(loc->get_groupsep().c_str()));
    m_unmatched[E_LatLon] =
        !load_matched(ui.latLonCombo, OmGeoPoint::get_formats(), loc->get_latlonformat());
    m_unmatched[E_Alt] = !load_matched(ui.altCombo, OmUnits::get_units(3), loc->get_altunits());
    // Picks belong to one filling of the form. Clearing them here means that after a reload, such
    // as the one behind the default button, an earlier pick no longer counts as a choice.
    for (bool& picked : m_picked) {
        picked = false;
    }
    return OmErrC_ok;
}

// Const for the form only: the setters change the shared locale directly, before write_config is
// called.
int OmLocaleQt::read_form() const
{
    auto& ui = m_ui;
    OmLocale* loc = omlocale();
    loc->set_firstday(ui.weekStartCombo->currentIndex());
    // Example: the stored format equals no option, so m_unmatched[E_Date] is true. If the user
    // leaves the list alone, keeps_stored is true and the setter is skipped. Once the user picks a
    // row, even the one already shown, m_picked is true and that row is stored.
    if (!keeps_stored(E_Date)) {
        loc->set_day_format(ui.dateCombo->currentIndex());
    }
    loc->set_24hour_clock(ui.hour24Checkbox->isChecked());
    loc->set_defaultlocale(!ui.localCheckbox->isChecked());
    if (!keeps_stored(E_Zone)) {
        loc->set_timezone(ui.timezoneCombo->get_current_id().m_id);
    }
    loc->set_currency(ui.currencyField->text().toUtf8().toStdString());
    loc->set_decimal(ui.decimalField->text().toUtf8().toStdString());
    loc->set_groupsep(ui.numberField->text().toUtf8().toStdString());
    if (!keeps_stored(E_LatLon)) {
        loc->set_latlonformat(ui.latLonCombo->get_current_id().m_id);
    }
    if (!keeps_stored(E_Alt)) {
        loc->set_altunits(ui.altCombo->get_current_id().m_id);
    }
    OM_PROPAGATE(loc->write_config());
    return OmErrC_ok;
}

// Runs when the button goes down, not on release. It resets the shared locale at once, without
// waiting for read_form, and then refills the form so the widgets agree with it.
void OmLocaleQt::on_defaultButton_pressed()
{
    omlocale()->set_defaults();
    omhandle_error(update_display(), 2);
}
