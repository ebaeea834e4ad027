#include "omglobalscriptqt.h"
#include "omscriptlistqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QVBoxLayout>

#include <ostream>

int OmGlobalScriptQt::start_edit(OmDatabase& database, QWidget* parent)
{
    auto* dialog = new OmGlobalScriptQt(parent);
    const int r = dialog->initialise(database);
    if (isomwarn(r)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

OmGlobalScriptQt::OmGlobalScriptQt(QWidget* parent) : OmBarDialogQt(parent)
{
    QVBoxLayout* layout = begin_bars("OmGlobalScriptQt", 584, 584, "Global Scripts");
    scriptList = new OmScriptListQt(this);
    scriptList->setObjectName("scriptList");
    layout->addWidget(scriptList, 1);
    end_bars(layout);
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmGlobalScriptQt::close_pressed, "Close this window.", false);
    buttonBox->add_help(this, "ririz_script.html",
                        "This dialog lets write Javascript scripts that can be run for any entry "
                        "in the application.");
    connect(this, &OmDialogQt::reject_dialog, this, &OmGlobalScriptQt::close_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmGlobalScriptQt::close_pressed,
            Qt::UniqueConnection);
}

std::ostream& OmGlobalScriptQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGlobalScriptQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

int OmGlobalScriptQt::initialise(OmDatabase& database)
{
    return scriptList->initialise(database, database);
}

int OmGlobalScriptQt::update_display()
{
    return scriptList->update_display();
}

void OmGlobalScriptQt::close_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}
