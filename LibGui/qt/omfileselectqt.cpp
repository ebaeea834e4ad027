/*
 * Asks for one path and hands it to the caller's slot as UTF-8 text. Both choosers take the same
 * route: a scripted answer in test mode or a Qt dialog otherwise, then the slot if the choice is
 * not empty. A cancelled dialog therefore returns OmErrC_ok without a call, and callers learn of a
 * choice only through the slot.
 */
#include "omfileselectqt.h"
#include "omslotqt.h"
#include "omwidgetmgrqt.h"

#include "LibCore/error/omerror.h"

#include <QFileDialog>
#include <QFileInfo>

int OmFileSelectQt::get_open_file(const std::string& title, const std::string& dir,
                                  const std::string& filter, bool folders, bool,
                                  const OmSlotQt& slot, QWidget* parent)
{
    std::string choice;
    if (OmWidgetMgrQt::is_test_mode()) {
        OmWidgetMgrQt::Answer answer;
        if (OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalFile, title, answer)) {
            choice = answer.text;
        }
    } else {
        QString start = QString::fromUtf8(dir.c_str());
        QString name;
        // A start path that is no folder is split so that the dialog opens in its folder:
        // "/data/run.txt" gives "/data" and "run.txt". The file chooser joins them again to
        // preselect the file; the folder chooser uses the folder alone.
        if (!QFileInfo(start).isDir()) {
            name = QFileInfo(start).fileName();
            start = QFileInfo(start).path();
        }
        const QString t = QString::fromUtf8(title.c_str());
        const QString chosen = folders ? QFileDialog::getExistingDirectory(parent, t, start)
                                       : QFileDialog::getOpenFileName(
                                             parent, t, name.isEmpty() ? start : start + "/" + name,
                                             QString::fromUtf8(filter.c_str()));
        choice = chosen.toUtf8().toStdString();
    }
    // Empty means cancelled, or in test mode that no scripted answer was there.
    if (!choice.empty()) {
        OM_PROPAGATE(slot.call(choice));
    }
    return OmErrC_ok;
}

int OmFileSelectQt::get_save_file(const std::string& title, const std::string& start,
                                  const std::string& filter, bool native, const OmSlotQt& slot,
                                  QWidget* parent)
{
    std::string choice;
    if (OmWidgetMgrQt::is_test_mode()) {
        OmWidgetMgrQt::Answer answer;
        if (OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalFile, title, answer)) {
            choice = answer.text;
        }
    } else {
        const QString chosen = QFileDialog::getSaveFileName(
            parent, QString::fromUtf8(title.c_str()), QString::fromUtf8(start.c_str()),
            QString::fromUtf8(filter.c_str()), nullptr,
            native ? QFileDialog::Options() : QFileDialog::DontUseNativeDialog);
        choice = chosen.toUtf8().toStdString();
    }
    if (!choice.empty()) {
        OM_PROPAGATE(slot.call(choice));
    }
    return OmErrC_ok;
}
