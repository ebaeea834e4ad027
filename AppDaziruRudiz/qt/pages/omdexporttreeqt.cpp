/*
 * Asks for a file name and a depth, then exports the given ids of the project as CSV. The two text
 * fields hold the state being edited: the constructor fills them from the caller's values,
 * browsing replaces the file name, and ok_pressed reads them afresh at each try. The export runs
 * from ok_pressed alone, so browsing or cancelling starts none.
 */
#include "omdexporttreeqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/ririz/import/export.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <ostream>

// ririz is kept as a pointer and used when OK is pressed, so the project must outlive the dialog.
// The ids are fixed at this point; the user can change the file and depth but not what is
// exported.
OmDExportTreeQt::OmDExportTreeQt(Zizev& ririz, const std::string& fileName, int depth,
                                 const OmIdList& ids, QWidget* parent)
    : OmDialogQt(parent), m_ririz(&ririz), m_ids(ids)
{
    setObjectName("OmDExportTreeQt");
    resize(296, 217);
    setWindowTitle("Dialog");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = resourceform::button_row(this, "mButtonBox");
    layout->addWidget(mButtonBox);

    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    // A type selector also matches subclasses, and QLabel is derived from QFrame, so the labels
    // inside the frame turn white along with it.
    mainFrame->setStyleSheet("QFrame { background-color: white; }");
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setObjectName("verticalLayout_2");
    fileLabel = new QLabel("Export file name.", mainFrame);
    fileLabel->setObjectName("fileLabel");
    inner->addWidget(fileLabel);
    fileField = new OmLineEditQt(mainFrame);
    fileField->setObjectName("fileField");
    fileLabel->setBuddy(fileField);
    inner->addWidget(fileField);
    depthLabel = new QLabel("Maximum depth to export to (-1 = all).", mainFrame);
    depthLabel->setObjectName("depthLabel");
    depthLabel->setWordWrap(true);
    inner->addWidget(depthLabel);
    depthField = new OmLineEditQt(mainFrame);
    depthField->setObjectName("depthField");
    // This is a hint to input methods such as on-screen keyboards, not a validator. Other text can
    // still arrive, and ok_pressed converts whatever the field holds.
    depthField->setInputMethodHints(Qt::ImhDigitsOnly);
    depthLabel->setBuddy(depthField);
    inner->addWidget(depthField);
    inner->addStretch();
    layout->addWidget(mainFrame, 1);

    buttonBox = resourceform::button_row(this, "buttonBox");
    layout->addWidget(buttonBox);
    // The wiring needs both button rows and fileField, so it follows their creation.
    set_defaults(false);
    fileField->set_text(fileName, true);
    depthField->set_text(std::to_string(depth), true);
}

void OmDExportTreeQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDExportTreeQt::ok_pressed, this,
                            &OmDExportTreeQt::cancel_pressed);
    fileField->add_expand_button(this, &OmDExportTreeQt::start_browse);
    // Accepting or rejecting through the base dialog runs the same slots as the OK and Cancel
    // buttons, so the checks in ok_pressed apply either way.
    connect(this, &OmDialogQt::accept_dialog, this, &OmDExportTreeQt::ok_pressed);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDExportTreeQt::cancel_pressed);
}

int OmDExportTreeQt::start(Zizev& ririz, const std::string& fileName, int depth,
                           const OmIdList& ids, QWidget* parent)
{
    auto* dialog = new OmDExportTreeQt(ririz, fileName, depth, ids, parent);
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

void OmDExportTreeQt::ok_pressed()
{
    if (omhandle_error(read_display(true), 3) >= 2) {
        return;
    }
    const std::string file = fileField->get_text();
    // An empty name is caught before the export starts, and the dialog stays open so the user can
    // fill it in.
    if (file.empty()) {
        OmMessageBoxQt::information("Export", "Please provide a filename to export to.", this);
        return;
    }
    // The depth goes on as converted, with no range check here. The text -1 thus reaches
    // export_csv as -1, which the label describes as all levels.
    const int depth = om_string_to_int(depthField->get_text(), 0);
    // A file that cannot be created is the user's to see to: the dialog
    // closes after telling so. A fault of the export itself keeps it open
    // for another try.
    if (omhandle_error(Export::export_csv(*m_ririz, m_ids, file, depth, true), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDExportTreeQt::cancel_pressed()
{
    dialog_done(OmErrC_okCancel, false);
}

void OmDExportTreeQt::start_browse()
{
    std::string start = fileField->get_text();
    // Browsing starts from the name already in the field, so a second look begins at the earlier
    // choice; an empty field falls back to the documents folder.
    if (start.empty()) {
        start = omapplication().get_documents_dir();
    }
    // The slot is found by its text at run time, so the name and parameter type in the string must
    // be kept in step with browse_complete.
    omhandle_error(OmFileSelectQt::get_save_file("Export File", start, "*.csv", false,
                                                 OmSlotQt(this, "1browse_complete(string)"), this),
                   2);
}

// Picking a file changes the field and nothing else. The name can still be edited by hand before
// OK reads it.
void OmDExportTreeQt::browse_complete(string fileName)
{
    fileField->set_text(fileName, false);
}

// The ids and the field contents are not written out; what follows the heading is the base class's
// dump, one level deeper.
std::ostream& OmDExportTreeQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDExportTreeQt", os, indent);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDExportTreeQt& dialog)
{
    return dialog.dump(os, 0);
}
