/*
 * Builds a page with one tree row for each notification scheme, a combo box of responses in the
 * row's second column, and a check box for the tray icon below. The notification list is the
 * shared state: initialise stores its address, update_display copies its settings into the
 * widgets, and read_form copies the widgets back and has the list write its settings. Until
 * initialise has run, both of those return OK without touching a widget. The check box depends on
 * tray_available, whose answer can be replaced through a function shared by the whole process.
 */
#include "omnotifysettingsqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibGui/base/omnotifylist.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace
{

// Holds the replacement answer in a function-local static, so it is built on first use and shared
// by every page. While it is empty, the desktop is asked.
std::function<bool()>& tray_seam()
{
    static std::function<bool()> seam;
    return seam;
}

} // namespace

OmNotifySettingsQt::OmNotifySettingsQt(QWidget* parent) : OmSettingsFormQt(parent)
{
    setObjectName("OmNotifySettingsQt");
    resize(400, 300);
    setWindowTitle("Form");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    schemeList = new OmTreeWidgetQt(this);
    schemeList->setObjectName("schemeList");
    schemeList->setColumnCount(2);
    schemeList->setHeaderLabels({"1", "2"});
    schemeList->header()->hide();
    verticalLayout->addWidget(schemeList);
    systemTrayCheck = new QCheckBox("Show system tray icon", this);
    systemTrayCheck->setObjectName("systemTrayCheck");
    verticalLayout->addWidget(systemTrayCheck);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmNotifySettingsQt::set_defaults(bool all)
{
    if (all) {
        OmSettingsFormQt::set_defaults(true);
    }
}

// Keeps a pointer and takes no ownership, so the list must live for as long as the page may
// display or read it.
int OmNotifySettingsQt::initialise(OmNotifyList& list)
{
    m_notifylist = &list;
    return OmErrC_ok;
}

void OmNotifySettingsQt::set_tray_available(std::function<bool()> available)
{
    tray_seam() = std::move(available);
}

bool OmNotifySettingsQt::tray_available()
{
    return tray_seam() ? tray_seam()() : QSystemTrayIcon::isSystemTrayAvailable();
}

int OmNotifySettingsQt::update_display()
{
    if (m_notifylist == nullptr) {
        return OmErrC_ok;
    }
    // Rows are rebuilt from nothing, so a repeated call does not list the schemes twice.
    schemeList->clear();
    for (int i = 0; i < m_notifylist->get_nschemes(); ++i) {
        const OmNotifyScheme* scheme = m_notifylist->get_scheme_no(i);
        if (scheme == nullptr) {
            continue;
        }
        QTreeWidgetItem* row = schemeList->add(OmId(i), false, {scheme->get_name()});
        auto* combo = new OmComboBoxQt(schemeList);
        // The scheme's response becomes the first part of the id to select; read_form compares
        // that same part, m_id, to see whether the user changed it.
        combo->load(scheme->get_responses(), OmId(scheme->get_response(), -1, -1));
        schemeList->setItemWidget(row, 1, combo);
    }
    schemeList->resizeColumnToContents(0);
    // The box is offered only if the desktop and the list both support a tray. Hiding it also
    // tells read_form to leave the tray setting alone.
    if (tray_available() && m_notifylist->systray_available()) {
        systemTrayCheck->show();
        systemTrayCheck->setChecked(m_notifylist->get_usetray());
    } else {
        systemTrayCheck->hide();
    }
    return OmErrC_ok;
}

int OmNotifySettingsQt::read_form() const
{
    if (m_notifylist == nullptr) {
        return OmErrC_ok;
    }
    for (int i = 0; i < m_notifylist->get_nschemes(); ++i) {
        OmNotifyScheme* scheme = m_notifylist->edit_scheme_no(i);
        QTreeWidgetItem* row = schemeList->topLevelItem(i);
        if (scheme == nullptr || row == nullptr) {
            continue;
        }
        // A choice left as shown keeps the level asked for: the combo shows
        // the level this desktop gives, which may be lower.
        auto* combo = qobject_cast<OmComboBoxQt*>(schemeList->itemWidget(row, 1));
        if (combo != nullptr && combo->get_current_id().m_id != scheme->get_response()) {
            scheme->set_response(combo->get_current_id().m_id);
        }
    }
    // A tray choice the page did not offer is not the user's to have made.
    if (tray_available() && !systemTrayCheck->isHidden()) {
        // The test above uses isHidden, not isVisible: a box on a page that is not in front is
        // invisible but not hidden, and its choice still counts.
        m_notifylist->set_usetray(systemTrayCheck->isChecked());
    }
    // By now the list already holds the new choices, so an error in storing them is reported
    // without undoing them.
    OM_PROPAGATE(m_notifylist->write_settings());
    return OmErrC_ok;
}

std::ostream& OmNotifySettingsQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNotifySettingsQt", os, indent);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmSettingsFormQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmNotifySettingsQt& page)
{
    return page.dump(os, 0);
}
