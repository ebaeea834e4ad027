/*
 * Gets a file, a folder or a save name from the user and hands it as text to the caller's slot.
 * get_open_file and get_save_file both go through choose, which runs this class as a list dialog,
 * asks a toolkit dialog, or takes a scripted answer in test mode. In the list dialog
 * update_display fills the rows, list_selected keeps the picked path in m_file, and OK runs
 * read_display, which emits file_selected. Cancelling emits nothing.
 */
#include "omfileselectqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"

#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QVBoxLayout>

namespace
{

} // namespace

OmFileSelectQt::OmFileSelectQt(bool save, const string& title, const string& directory,
                               const string& name, const string& filter, bool is_dir,
                               QWidget* parent)
    : OmBarDialogQt(parent), m_save(save), m_directory(directory), m_dirList(directory),
      m_filter(filter), m_isDir(is_dir)
{
    setup_ui();
    set_defaults(false);
    fileLabel->set_text(title);
    // Only a save can take a name that is not in the list. When opening, the field is hidden and
    // the selection alone sets m_file.
    if (m_save) {
        nameField->set_text(name, true);
    } else {
        nameField->hide();
    }
}

OmFileSelectQt::~OmFileSelectQt() = default;

void OmFileSelectQt::setup_ui()
{
    QVBoxLayout* outer = begin_bars("OmFileSelectQt", 395, 395, "Select File");
    mainFrame = make_panel(this, "mainFrame");
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setObjectName("verticalLayout");
    inner->setSpacing(5);
    inner->setContentsMargins(0, 0, 0, 0);
    fileLabel = new OmLabelQt(mainFrame);
    fileLabel->setObjectName("fileLabel");
    fileLabel->setWordWrap(true);
    fileLabel->set_text("TextLabel");
    inner->addWidget(fileLabel);
    nameField = new OmLineEditQt(mainFrame);
    nameField->setObjectName("nameField");
    inner->addWidget(nameField);
    fileList = new OmTreeWidgetQt(mainFrame);
    fileList->setObjectName("fileList");
    // One column for the file name and one for the modified time, in the order update_display adds
    // them.
    fileList->setColumnCount(2);
    fileList->setHeaderLabels({"1", "2"});
    fileList->header()->hide();
    inner->addWidget(fileList);
    outer->addWidget(mainFrame);
    end_bars(outer);
}

void OmFileSelectQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmFileSelectQt::ok_pressed, this,
                            &OmFileSelectQt::cancel_pressed);
    // A rejected dialog takes the same path as the Cancel button.
    connect(this, &OmDialogQt::reject_dialog, this, &OmFileSelectQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(fileList, &OmTreeWidgetQt::idSelected, this, &OmFileSelectQt::list_selected,
            Qt::UniqueConnection);
    fileList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
}

int OmFileSelectQt::choose(bool save, const string& title, const string& start,
                           const string& filter, bool folders, bool list, const OmSlotQt& slot,
                           QWidget* parent)
{
    string folder = start;
    string name;
    // A start that is not an existing folder is split for the list dialog: /data/out.txt gives the
    // folder /data/ and the name out.txt. For an existing folder the name stays empty. The toolkit
    // dialogs below get the start unsplit.
    if (!om_dir_exists(start)) {
        folder = om_dirname(start);
        name = om_filename(start);
    }
    if (list) {
        auto* chooser =
            new OmFileSelectQt(save, title, folder, name, filter, save ? false : folders, parent);
        // Connected before the dialog runs, since the signal is emitted while it is open. The
        // leading 2 is what Qt's SIGNAL macro puts before a signature. The argument must read
        // string, as in the header, because Qt matches the type by its text.
        OM_PROPAGATE(slot.connect(chooser, "2file_selected(string)"));
        OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*chooser));
        return OmErrC_ok;
    }
    string answer;
    if (OmWidgetMgrQt::is_test_mode()) {
        OmWidgetMgrQt::Answer scripted;
        // With no scripted answer for this title the text stays empty, which counts as a cancelled
        // choice.
        if (OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalFile, title, scripted)) {
            answer = scripted.text;
        }
    } else {
        QString chosen;
        if (save) {
            chosen =
                QFileDialog::getSaveFileName(parent, om_qs(title), om_qs(start), om_qs(filter));
        } else if (folders) {
            chosen = QFileDialog::getExistingDirectory(parent, om_qs(title), om_qs(start),
                                                       QFileDialog::ShowDirsOnly);
        } else {
            chosen =
                QFileDialog::getOpenFileName(parent, om_qs(title), om_qs(start), om_qs(filter));
        }
        answer = chosen.toUtf8().toStdString();
    }
    // The caller's slot runs before this returns; it may take the text as
    // string or QString.
    if (!answer.empty()) {
        OM_PROPAGATE(slot.call(answer));
    }
    return OmErrC_ok;
}

int OmFileSelectQt::get_open_file(const string& title, const string& start, const string& filter,
                                  bool folders, bool list, const OmSlotQt& slot, QWidget* parent)
{
    OM_PROPAGATE(choose(false, title, start, filter, folders, list, slot, parent));
    return OmErrC_ok;
}

int OmFileSelectQt::get_save_file(const string& title, const string& start, const string& filter,
                                  bool list, const OmSlotQt& slot, QWidget* parent)
{
    OM_PROPAGATE(choose(true, title, start, filter, false, list, slot, parent));
    return OmErrC_ok;
}

void OmFileSelectQt::send_file(const string& file)
{
    // A receiver may change the string behind the reference; the copy gives every receiver the
    // same text.
    const string copy = file;
    Q_EMIT file_selected(copy);
}

int OmFileSelectQt::update_display()
{
    OM_PROPAGATE(m_dirList.load(m_filter, false));
    fileList->start_refill();
    for (int i = 0; i < m_dirList.get_nfiles(); ++i) {
        const OmFile* f = m_dirList.get_file_by_index(i);
        // The row's id is the entry's index in m_dirList, by which list_selected finds the entry
        // again, so the rows and the directory must come from the same load.
        fileList->add(OmId(i, -1, -1),
                      {om_filename(f->get_pathname()), f->get_modified().to_string("")});
    }
    OM_PROPAGATE(fileList->complete_refill());
    return OmErrC_ok;
}

void OmFileSelectQt::list_selected()
{
    const int index = fileList->m_selected.first_id();
    if (index < 0) {
        return;
    }
    const OmFile* f = m_dirList.get_file_by_index(index);
    if (f == nullptr) {
        return;
    }
    m_file = f->get_pathname();
    // Only the bare name goes into the field, as read_display puts the folder in front again.
    if (m_save) {
        nameField->set_text(om_filename(m_file), true);
    }
}

// When saving, builds the path from the folder and the name in the field: /data and /data/ with
// out.txt both give /data/out.txt. When opening, m_file stays as list_selected set it. Only a
// final read emits the signal.
int OmFileSelectQt::read_display(bool final)
{
    if (m_save) {
        // A folder split from a start path already ends with its separator.
        const bool slash = !m_directory.empty() && m_directory.back() == '/';
        m_file = m_directory + (slash ? "" : "/") + nameField->get_text();
    }
    if (final) {
        Q_EMIT file_selected(m_file);
    }
    return OmErrC_ok;
}

void OmFileSelectQt::ok_pressed()
{
    // file_selected goes out inside read_display, before the dialog closes. A result of 2 or more
    // from omhandle_error keeps the dialog open.
    if (omhandle_error(read_display(true), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmFileSelectQt::cancel_pressed()
{
    dialog_done(OmErrC_okCancel, false);
}

std::ostream& OmFileSelectQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmFileSelectQt", os, indent);
    d.add("m_save", m_save);
    d.add("m_directory", m_directory);
    d.add("m_filter", m_filter);
    d.add("m_isDir", m_isDir);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmDialogQt::dump(os, indent + 1);
}
