/*
 * Shows a text in a read-only browser, with either OK and Cancel or a single Close button. start
 * connects the caller's callback to the dialog's closing signal first and only then runs the
 * dialog, so the result code given to dialog_done can be reported back. With the copy option, the
 * text also goes to the clipboard on the way out.
 */
#include "omdetailsqt.h"
#include "ombuttonboxqt.h"
#include "omslotqt.h"
#include "omtextbrowserqt.h"
#include "omwidgetmgrqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>

#include <ostream>

OmDetailsQt::OmDetailsQt(const std::string& title, const std::string& text, bool okcancel,
                         bool copy, QWidget* parent)
    : OmDialogQt(parent), m_copy(copy)
{
    setObjectName("OmDetailsQt");
    resize(543, 610);
    setWindowTitle("Dialog");
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new OmButtonBoxQt(this);
    mButtonBox->setObjectName("mButtonBox");
    textField = new OmTextBrowserQt(this);
    textField->setObjectName("textField");
    buttonBox = new OmButtonBoxQt(this);
    buttonBox->setObjectName("buttonBox");
    for (OmButtonBoxQt* b : {mButtonBox, buttonBox}) {
        b->setFrameShape(QFrame::StyledPanel);
        b->setFrameShadow(QFrame::Raised);
    }
    grid->addWidget(mButtonBox, 0, 0);
    grid->addWidget(textField, 1, 0);
    grid->addWidget(buttonBox, 2, 0);
    // Called from a constructor, this runs the version of this class even if a subclass overrides
    // it.
    set_defaults(false);
    setWindowTitle(QString::fromUtf8(title.c_str()));
    // Rich text when it looks like it; links still go through the browser's
    // own checks, never straight to the desktop.
    textField->setText(QString::fromUtf8(text.c_str()));
    buttonBox->set_link(mButtonBox);
    if (okcancel) {
        buttonBox->add_okcancel("1ok_pressed()", "1cancel_pressed()", this);
    } else {
        // Close shares ok_pressed with OK, so it reports OmErrC_ok and copies the text when m_copy
        // is set.
        buttonBox->add_close("1ok_pressed()", "Close the dialog.", true, this);
    }
}

int OmDetailsQt::start(const std::string& title, const std::string& text, bool okcancel, bool copy,
                       const OmSlotQt& callback, QWidget* parent)
{
    auto* dialog = new OmDetailsQt(title, text, okcancel, copy, parent);
    // The leading "2" is the code that Qt's SIGNAL() macro puts before a signature.
    const int c = callback.connect(dialog, "2finished_closing( int )");
    if (isomwarn(c)) {
        // The dialog has not been run yet, so it is deleted here, and the caller gets the error
        // instead of a dialog whose result would reach nobody.
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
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
    // Selecting the text shows the user what is copied; the clipboard itself gets the plain text,
    // without formatting. Cancel copies nothing.
    if (m_copy) {
        textField->selectAll();
        QApplication::clipboard()->setText(textField->toPlainText());
    }
    dialog_done(OmErrC_ok, false);
}

void OmDetailsQt::cancel_pressed()
{
    dialog_done(OmErrC_okCancel, false);
}
