#include "omdentryviewdlgqt.h"

#include "omdentryviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibObject/object/omidlist.h"

#include <QVBoxLayout>

#include <ostream>

OmDEntryViewDlgQt::OmDEntryViewDlgQt(ZaZorad& ririz, const OmIdList& ids, int position,
                                     QWidget* parent)
    : OmDialogQt(parent)
{
    if (objectName().isEmpty()) {
        setObjectName("OmDEntryViewDlgQt");
    }
    resize(400, 512);
    setWindowTitle("Dialog");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    entryView = new OmDEntryViewQt(this);
    entryView->setObjectName("entryView");
    verticalLayout->addWidget(entryView);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
    entryView->initialise(ririz, ids, position, true);
}

int OmDEntryViewDlgQt::start(ZaZorad& ririz, const OmIdList& ids, int position, bool embed,
                             const OmSlotQt& slot, QWidget* parent)
{
    auto* dialog = new OmDEntryViewDlgQt(ririz, ids, position, parent);
    const int c = slot.connect(dialog, "2finished_closing(int)");
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(embed ? OmWidgetMgrQt::embed(*dialog, false, false)
                       : OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

int OmDEntryViewDlgQt::start(ZaZorad& ririz, const OmId& id, bool embed, const OmSlotQt& slot,
                             QWidget* parent)
{
    OmIdList ids;
    ids.add(id);
    OM_PROPAGATE(start(ririz, ids, 0, embed, slot, parent));
    return OmErrC_ok;
}

std::ostream& OmDEntryViewDlgQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEntryViewDlgQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDEntryViewDlgQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    connect(entryView, &OmWidgetQt::widget_closed, this, &OmDEntryViewDlgQt::close_pressed,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(this, &OmDialogQt::finish_opening, entryView, &OmDEntryViewQt::dialog_open,
            Qt::UniqueConnection);
    if (OmWidgetMgrQt::pop_autoclose()) {
        set_autoclose(true);
    }
}

int OmDEntryViewDlgQt::update_display()
{
    OM_PROPAGATE(entryView->update_display());
    return OmErrC_ok;
}

void OmDEntryViewDlgQt::close_pressed(int result)
{
    if (!is_closing()) {
        dialog_done(result, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDEntryViewDlgQt& dialog)
{
    return dialog.dump(os, 0);
}
