/*
 * Fills the browser and chooses the buttons in the constructor, so the dialog is ready before it
 * is run. Both slots end through dialog_done with a result code, and start connects the caller's
 * callback to the signal that reports the closing.
 */
#include "omdetailsqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QApplication>
#include <QClipboard>
#include <QVBoxLayout>

#include <ostream>

OmDetailsQt::OmDetailsQt(const std::string& title, const std::string& text, bool okcancel,
                         bool copy, QWidget* parent)
    : OmBarDialogQt(parent), m_copy(copy)
{
    QVBoxLayout* layout = begin_bars("OmDetailsQt", 543, 610);
    textField = new OmTextBrowserQt(this);
    textField->setObjectName("textField");
    layout->addWidget(textField);
    end_bars(layout);
    set_defaults(false);
    // Replaces the default title that begin_bars set.
    setWindowTitle(QString::fromUtf8(title.c_str()));
    // Rich text when it looks like it; links still go through the browser's
    // own checks, never straight to the desktop.
    textField->setText(QString::fromUtf8(text.c_str()));
    buttonBox->set_link(mButtonBox);
    if (okcancel) {
        buttonBox->add_okcancel("1ok_pressed()", "1cancel_pressed()", this);
    } else {
        // Close shares ok_pressed with OK, so closing this way also copies the text when m_copy is
        // set.
        buttonBox->add_close("1ok_pressed()", "Close the dialog.", true, this);
    }
}

int OmDetailsQt::start(const std::string& title, const std::string& text, bool okcancel, bool copy,
                       const OmSlotQt& callback, QWidget* parent)
{
    // The leading 2 is the mark Qt's SIGNAL macro adds. A refused connection means the text is not
    // shown at all.
    return exec_connected(new OmDetailsQt(title, text, okcancel, copy, parent), callback,
                          "2finished_closing( int )");
}

std::ostream& OmDetailsQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDetailsQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDetailsQt::set_defaults(bool full)
{
    if (full) {
        OmDialogQt::set_defaults(true);
    }
}

void OmDetailsQt::ok_pressed()
{
    if (m_copy) {
        // The selection is only visible feedback; the clipboard gets the plain text, so a rendered
        // page arrives without its markup.
        textField->selectAll();
        QApplication::clipboard()->setText(textField->toPlainText());
    }
    dialog_done(OmErrC_ok, false);
}

void OmDetailsQt::cancel_pressed()
{
    // Cancel leaves the clipboard as it was, even with m_copy set.
    dialog_done(OmErrC_okCancel, false);
}
