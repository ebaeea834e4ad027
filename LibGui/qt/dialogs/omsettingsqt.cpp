/*
 * Gathers setting entries and pages, shows them as tabs and writes the edits back on OK. Callers
 * first add entries and pages, then call start. update_display turns the entries into form fields
 * a single time, so an entry added after that gets no field. Edits return through form_modified,
 * which changes m_entries and leaves the parameter store alone. ok_pressed then writes the entries
 * in order, and after them has the pages write theirs through read_form.
 */
#include "omsettingsqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "omnotifysettingsqt.h"
#include "omsettingsformqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/omgeopoint.h"
#include "LibCore/param/omparam.h"
#include "LibCore/param/omparambase.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/numbertext.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"

#include <QGridLayout>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>

OmSettingsQt::OmSettingsQt(QWidget* parent) : OmBarDialogQt(parent)
{
    // The widgets have to exist first: set_defaults connects form and sets the icon of a tab.
    setup_ui();
    set_defaults(false);
}

OmSettingsQt::~OmSettingsQt() = default;

void OmSettingsQt::setup_ui()
{
    setStyleSheet("QDialog { background: white; }");
    QVBoxLayout* layout = begin_bars("OmSettingsQt", 320, 430, "Preferences");
    // The style's own spacing sets the bars apart from the white page.
    layout->setSpacing(-1);
    layout->addItem(new QSpacerItem(20, 12, QSizePolicy::Minimum, QSizePolicy::Fixed));
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName("tabWidget");
    tabWidget->setIconSize(QSize(24, 24));
    tabWidget->setDocumentMode(false);
    // Qt hides the tab bar while there are fewer than two tabs, so a dialog with no added pages
    // shows the plain form.
    tabWidget->setTabBarAutoHide(true);
    settingsTab = new QWidget();
    settingsTab->setObjectName("settingsTab");
    settingsTab->setStyleSheet("QWidget#settingsTab { background: white; }");
    auto* grid = new QGridLayout(settingsTab);
    grid->setObjectName("gridLayout_2");
    form = new OmFormQt(settingsTab);
    form->setObjectName("form");
    form->setStyleSheet("QForm { background: white; }");
    grid->addWidget(form, 0, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    tabWidget->addTab(settingsTab, QString());
    layout->addWidget(tabWidget);
    end_bars(layout);
    tabWidget->setCurrentIndex(0);
}

void OmSettingsQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    m_help.clear();
    // set_defaults can run more than once. Without Qt::UniqueConnection a further call would add a
    // second connection, and form_modified would run twice for one edit.
    connect(form, SIGNAL(value_changed(const QString&, const QString&)), this,
            SLOT(form_modified(const QString&, const QString&)), Qt::UniqueConnection);
    buttonBox->set_link(mButtonBox);
    // A leading 1 is what Qt's SLOT macro puts before a slot's signature. The names are looked up
    // as text at run time, so renaming a slot without changing these strings still compiles.
    buttonBox->add_okcancel("1ok_pressed()", "1cancel_pressed()", this);
    tabWidget->setTabIcon(0, QIcon(QString::fromUtf8(omapplication().get_logo().c_str())));
}

void OmSettingsQt::add_param(const std::string& tag, const std::string& label,
                             OmFormItemQt::E_DataType type)
{
    // Tokens and secrets are never shown, nor written back from a field.
    if (om_param_is_secret(tag)) {
        return;
    }
    OmSettingsQtEntry entry;
    entry.tag = tag;
    entry.label = label;
    entry.type = type;
    OmParam* param = omparam();
    entry.value = param != nullptr ? param->get_system_value(tag) : std::string();
    entry.stored = entry.value;
    m_entries.push_back(entry);
}

void OmSettingsQt::add_param(const std::string& tag, const std::string& label,
                             const std::vector<std::string>& choices)
{
    // The first overload may refuse the tag. Comparing sizes shows whether an entry was added:
    // with 2 entries before and still 2 after, back() would be some other setting's entry, and on
    // an empty list calling it would be undefined.
    const std::size_t before = m_entries.size();
    add_param(tag, label, OmFormItemQt::E_Choice);
    if (m_entries.size() > before) {
        m_entries.back().choices = choices;
    }
}

int OmSettingsQt::add_form(OmSettingsFormQt* page, const std::string& title)
{
    if (page == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
    }
    m_form.push_back(page);
    // A title that is a resource path gives an icon tab without text:
    // ":/LibGui/images/32/Warning.png" begins with a colon and contains ".png", while "Mail" would
    // become the tab's text.
    if (!title.empty() && title[0] == ':' && title.find(".png") != std::string::npos) {
        tabWidget->addTab(page, QIcon(QString::fromUtf8(title.c_str())), QString());
    } else {
        tabWidget->addTab(page, QString::fromUtf8(title.c_str()));
    }
    return OmErrC_ok;
}

int OmSettingsQt::add_notify(OmNotifyList& list)
{
    // The dialog is the parent from the start, so the page is deleted with it even if it never
    // becomes a tab.
    auto* page = new OmNotifySettingsQt(this);
    OM_PROPAGATE(page->initialise(list));
    OM_PROPAGATE(add_form(page, ":/LibGui/images/32/Warning.png"));
    return OmErrC_ok;
}

int OmSettingsQt::set_help(const std::string& page)
{
    m_help = page;
    buttonBox->add_help(*this, page, "This dialog lets you edit the settings for the application.");
    return OmErrC_ok;
}

int OmSettingsQt::start(int columns)
{
    form->set_columns(columns);
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*this));
    return OmErrC_ok;
}

int OmSettingsQt::update_display()
{
    // The items are built once: an entry of a kind without a field would
    // otherwise leave the counts unequal and every display build them again.
    if (!m_entries.empty() && !m_itemsBuilt) {
        // Set before the loop, so that after a failed add_item the next display does not add the
        // earlier items a second time.
        m_itemsBuilt = true;
        for (OmSettingsQtEntry& e : m_entries) {
            OmFormItemQt* item = nullptr;
            switch (e.type) {
            case OmFormItemQt::E_Label:
            case OmFormItemQt::E_Text:
                item = new OmFormItemQt(e.label, e.value, false);
                break;
            case OmFormItemQt::E_Bool:
                item = new OmFormItemQt(e.label, om_string_to_bool(e.value, false));
                break;
            case OmFormItemQt::E_Int:
            case OmFormItemQt::E_Float:
                // The stored text itself: a plain number is shown through the
                // locale, any other text as it is, never read into a number.
                item = e.type == OmFormItemQt::E_Int
                           ? new OmFormItemQt(e.label, 0L, std::string("%ld"))
                           : new OmFormItemQt(e.label, 0.0, std::string("%g"));
                item->set_value(e.value);
                break;
            case OmFormItemQt::E_Date:
                item = new OmFormItemQt(e.label, OmDateUtils::read_date(e.value, nullptr, nullptr));
                break;
            case OmFormItemQt::E_Duration:
                item = new OmFormItemQt(e.label, OmDateUtils::read_duration(e.value));
                break;
            case OmFormItemQt::E_Location:
                item = new OmFormItemQt(e.label, OmGeoPoint(e.value));
                break;
            case OmFormItemQt::E_Path:
                item = new OmFormItemQt(e.label, e.value, true, "", "");
                break;
            case OmFormItemQt::E_Choice:
                item = new OmFormItemQt(e.label, e.value, e.choices, true, false, false);
                break;
            default:
                break;
            }
            if (item != nullptr) {
                // Taken from the item, not from e.value, since the field may word the same value
                // differently. If a stored "yes" came back from a tick box as "1", initial would
                // be "1"; a later report of "1" then puts "yes" back in form_modified, and any
                // other text counts as an edit.
                e.initial = item->get_value();
                OM_PROPAGATE(form->add_item(item, -1));
            }
        }
    }
    OM_PROPAGATE(form->update_display());
    // With no entries the settings tab goes. removeTab does not delete the page, so form stays
    // usable, and on the next display indexOf gives -1 and nothing is removed.
    if (m_entries.empty()) {
        const int index = tabWidget->indexOf(settingsTab);
        if (index >= 0) {
            tabWidget->removeTab(index);
        }
    }
    for (OmSettingsFormQt* page : m_form) {
        OM_PROPAGATE(page->update_display());
    }
    return OmErrC_ok;
}

void OmSettingsQt::form_modified(const QString& tag, const QString& value)
{
    // The first argument carries an item's label, so entries are found by label, not by their tag
    // field. The loop runs on after a match: entries that share a label all take the new text.
    const std::string label = tag.toUtf8().toStdString();
    const std::string text = value.toUtf8().toStdString();
    for (OmSettingsQtEntry& e : m_entries) {
        if (e.label != label) {
            continue;
        }
        // The form reports numbers plain; the value a field started with is
        // no edit, whatever the field made of the stored text.
        e.value = text == e.initial ? e.stored : text;
    }
}

void OmSettingsQt::ok_pressed()
{
    // A refused value, even one the user is only warned of, keeps the
    // dialog open for it to be mended.
    OmParam* param = omparam();
    // Entries are stored one at a time: if the third is refused, the first two are already written
    // and the pages have not been read. Unedited entries are written too, with their stored text.
    for (const OmSettingsQtEntry& e : m_entries) {
        int v = param != nullptr ? param->set_system_value(e.tag, e.value) : OmErrC_ok;
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            v = omerrorvalue();
        }
        if (omhandle_error(v, 2) > 0) {
            return;
        }
    }
    for (const OmSettingsFormQt* page : m_form) {
        int v = page->read_form();
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            v = omerrorvalue();
        }
        if (omhandle_error(v, 2) > 0) {
            return;
        }
    }
    setFixedSize(width(), height());
    dialog_done(1, false);
}

void OmSettingsQt::cancel_pressed()
{
    // The edits stay in m_entries, so get_entries still returns them after Cancel; what is skipped
    // is the writing to the store.
    setFixedSize(width(), height());
    dialog_done(0, false);
}

void OmSettingsQt::help_pressed()
{
    if (!m_help.empty() && om_screen_hooks().show_help) {
        om_screen_hooks().show_help(m_help);
    }
}

std::ostream& OmSettingsQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSettingsQt", os, indent);
    // The count alone is written, which keeps the settings' values out of the dump.
    d.add("entries", m_entries.size());
    d.add("m_help", m_help);
    d.write();
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmSettingsQt& dialog)
{
    return dialog.dump(os, 0);
}
