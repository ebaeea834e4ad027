/*
 * Shows the shortcuts in a one-column tree and hands the picked id to a slot that the caller names
 * as text. select builds the dialog, connects its signal to that slot on the parent and embeds it.
 * Picking a row emits the id and closes the list; the add button closes the list and opens the
 * shortcut editor in its place, passing on the same slot, so a new shortcut reaches the caller by
 * the same route as a picked one. Each handler first checks is_closing, so a late click on a
 * closing dialog does nothing.
 */
#include "omdprayershortcutlistqt.h"

#include "omdprayershortcuteditqt.h"
#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <ostream>

OmDPrayerShortcutListQt::OmDPrayerShortcutListQt(ZaZorad& ririz, const std::string& slot,
                                                 QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_slot(slot)
{
    setObjectName("OmDPrayerShortcutListQt");
    resize(271, 428);
    setWindowTitle("Shortcut List");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    shortcutLabel = prayerform::make_label(this, "shortcutLabel",
                                           "Select a shortcut to add, or + to create a new one.");
    shortcutLabel->setWordWrap(true);
    shortcutLabel->setMargin(10);
    verticalLayout->addWidget(shortcutLabel);
    shortcutList = new OmTreeWidgetQt(this);
    shortcutList->setObjectName("shortcutList");
    shortcutList->setColumnCount(1);
    shortcutList->headerItem()->setText(0, "Shortcut");
    shortcutList->setRootIsDecorated(false);
    shortcutList->setToolTip("<html><head/><body><p>The list of all shortcuts set for the "
                             "system.</p><p>Press &quot;+&quot; to add a new "
                             "shortcut.</p></body></html>");
    verticalLayout->addWidget(shortcutList);
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // Finds on_shortcutList_idSelected by the object name shortcutList, so the tree must exist and
    // be named before this runs. Renaming either one breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

// The return value reports only whether the dialog could be embedded; the chosen id arrives
// through the slot. With no parent or an empty slot nothing is connected, and a pick just closes
// the list.
int OmDPrayerShortcutListQt::select(ZaZorad& ririz, const std::string& slot, QWidget* parent)
{
    auto* dialog = new OmDPrayerShortcutListQt(ririz, slot, parent);
    if (parent != nullptr && !slot.empty()) {
        // The leading 2 is the code Qt's SIGNAL macro puts before a signature, as 1 is for SLOT.
        // Text signatures are matched at run time, so the slot must take an int and be spelled
        // exactly.
        const std::string signal = "2shortcut_selected(int)";
        QObject::connect(dialog, signal.c_str(), parent, slot.c_str());
    }
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, false, false));
    return OmErrC_ok;
}

std::ostream& OmDPrayerShortcutListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDPrayerShortcutListQt", os, indent);
    d.add("m_slot", m_slot);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDPrayerShortcutListQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmDPrayerShortcutListQt::close_pressed, "", false);
    buttonBox->add_button(":/LibGui/images/32/Add.png", "Add a new shortcut to this prayer type.",
                          true, false, this, &OmDPrayerShortcutListQt::add_pressed, "Ctrl+I");
    buttonBox->add_help(this, "prayer_shortcut_list.html",
                        "This lists the shortcuts for a prayer type.");
    // UniqueConnection stops a repeated set_defaults from connecting the same slot twice.
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPrayerShortcutListQt::close_pressed,
            Qt::UniqueConnection);
}

int OmDPrayerShortcutListQt::update_display()
{
    // The type id -1 asks for no particular prayer type, so the list is not narrowed to the one
    // being edited.
    shortcutList->load(m_ririz.prayerC().get_shortcuts_for_type(-1));
    return OmErrC_ok;
}

void OmDPrayerShortcutListQt::on_shortcutList_idSelected()
{
    if (is_closing()) {
        return;
    }
    // The id is read and sent while the list is still open, because the tree should not be used
    // after dialog_done.
    Q_EMIT shortcut_selected(shortcutList->m_selected.first_id());
    dialog_done(OmErrC_ok, false);
}

void OmDPrayerShortcutListQt::add_pressed()
{
    if (is_closing()) {
        return;
    }
    // The editor goes below this list, whose members are gone once it closes.
    ZaZorad& ririz = m_ririz;
    const std::string slot = m_slot;
    QWidget* below = parentWidget();
    // The parent known to the widget manager wins over the Qt parent; parentWidget is the fallback
    // when there is no manager or it gives null.
    if (OmWidgetMgrQt* mgr = OmWindowQt::get_widgetmgr_of(this)) {
        if (QWidget* w = mgr->get_parent_of(this)) {
            below = w;
        }
    }
    dialog_done(OmErrC_ok, false);
    omhandle_error(OmDPrayerShortcutEditQt::start(ririz, -1, slot, below), 2);
}

// Closes without emitting, so the caller's slot is not called and its prayer type stays as it was.
void OmDPrayerShortcutListQt::close_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerShortcutListQt& dialog)
{
    return dialog.dump(os, 0);
}
