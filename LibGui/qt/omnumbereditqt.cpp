/*
 * Asks for one number in a modal-style form and reports it through number_signal, whose flag tells
 * a confirmed value from a cancelled one. The constructor builds the widgets and then lets
 * set_defaults() wire the buttons. OK goes through read_display(true), which parses the field and
 * emits; Cancel and Escape emit the flag as false. In both cases the signal is sent before
 * dialog_done(), so receivers have the answer before the dialog is finished.
 */
#include "omnumbereditqt.h"
#include "ombuttonboxqt.h"
#include "omlineeditqt.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>
#include <ostream>

OmNumberEditQt::OmNumberEditQt(const std::string& title, const std::string& label, double value,
                               QWidget* parent)
    : OmDialogQt(parent)
{
    setObjectName("OmNumberEditQt");
    resize(386, 235);
    setWindowTitle("Dialog");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new OmButtonBoxQt(this);
    mButtonBox->setObjectName("mButtonBox");
    auto* mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setStyleSheet("QFrame\n{\nbackground: white\n}");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setObjectName("verticalLayout_2");
    numberLabel = new QLabel("TextLabel", mainFrame);
    numberLabel->setObjectName("numberLabel");
    // The label comes from the caller, so a text such as "a < b" must be shown as typed.
    numberLabel->setTextFormat(Qt::PlainText);
    numberField = new OmLineEditQt(mainFrame);
    numberField->setObjectName("numberField");
    inner->addWidget(numberLabel);
    inner->addWidget(numberField);
    inner->addItem(new QSpacerItem(20, 131, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttonBox = new OmButtonBoxQt(this);
    buttonBox->setObjectName("buttonBox");
    for (OmButtonBoxQt* b : {mButtonBox, buttonBox}) {
        b->setFrameShape(QFrame::StyledPanel);
        b->setFrameShadow(QFrame::Raised);
    }
    layout->addWidget(mButtonBox);
    layout->addWidget(mainFrame, 1);
    layout->addWidget(buttonBox);
    // Needs buttonBox to exist, because it adds the buttons to it. The base class constructor has
    // already run, so its defaults are not applied again.
    set_defaults(false);
    numberField->set_text(om_double_to_string(value, "", std::numeric_limits<double>::max()),
                          false);
    setWindowTitle(QString::fromUtf8(title.c_str()));
    numberLabel->setText(QString::fromUtf8(label.c_str()));
}

std::ostream& OmNumberEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNumberEditQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmNumberEditQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    // The leading 1 is the mark Qt's SLOT() macro puts before a slot's signature; without it Qt
    // would not take the string for a slot.
    buttonBox->add_okcancel("1ok_pressed()", "1cancel_pressed()", this);
    // Ctrl+Return (and a scripted OK) confirms as the OK button does.
    connect(this, &OmDialogQt::accept_dialog, this, &OmNumberEditQt::ok_pressed,
            Qt::UniqueConnection);
}

int OmNumberEditQt::read_display(bool apply)
{
    // Only a final read emits; an interim call with false leaves the receivers alone.
    if (!apply) {
        return OmErrC_ok;
    }
    Q_EMIT number_signal(om_string_to_double(numberField->get_text(), 0.0), true);
    return OmErrC_ok;
}

void OmNumberEditQt::ok_pressed()
{
    read_display(true);
    dialog_done(OmErrC_ok, false);
}

void OmNumberEditQt::cancel_pressed()
{
    // The 0.0 is only a filler. Zero can also be typed and confirmed, so receivers have to test
    // the flag and not the number.
    Q_EMIT number_signal(0.0, false);
    dialog_done(OmErrC_okCancel, false);
}

void OmNumberEditQt::keyPressEvent(QKeyEvent* event)
{
    // Escape from the field (which passes it up) answers as Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cancel_pressed();
        return;
    }
    OmDialogQt::keyPressEvent(event);
}
