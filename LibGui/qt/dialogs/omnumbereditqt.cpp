/*
 * Shows a label and one text field, and reports the result through number_signal. OK converts the
 * field's text and sends it with true, while Cancel and Escape send 0.0 with false. Each path
 * emits the signal before it ends the dialog, so the receiver has its answer by the time the
 * dialog is done.
 */
#include "omnumbereditqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"

#include <QLabel>
#include <QVBoxLayout>

#include <limits>
#include <ostream>

OmNumberEditQt::OmNumberEditQt(const std::string& title, const std::string& label, double value,
                               QWidget* parent)
    : OmBarDialogQt(parent)
{
    QVBoxLayout* layout = begin_bars("OmNumberEditQt", 386, 235);
    QFrame* mainFrame = make_panel(this, "mainFrame");
    mainFrame->setStyleSheet("QFrame\n{\nbackground: white\n}");
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setObjectName("verticalLayout_2");
    numberLabel = new QLabel("TextLabel", mainFrame);
    numberLabel->setObjectName("numberLabel");
    numberLabel->setTextFormat(Qt::PlainText);
    numberField = new OmLineEditQt(mainFrame);
    numberField->setObjectName("numberField");
    inner->addWidget(numberLabel);
    inner->addWidget(numberField);
    inner->addItem(new QSpacerItem(20, 131, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
    // The link is set before set_defaults, which adds the OK and Cancel buttons.
    buttonBox->set_link(mButtonBox);
    set_defaults(false);
    // The largest double is passed as the value that stands for no number, which leaves the field
    // empty.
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
    add_okcancel(this);
}

int OmNumberEditQt::read_display(bool apply)
{
    if (!apply) {
        return OmErrC_ok;
    }
    // The 0.0 here is the conversion's default; the flag still says OK, since it tells which
    // button was pressed and not whether the text was a number.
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
    // Receivers must test the flag first: this 0.0 is a filler, not an entered number.
    Q_EMIT number_signal(0.0, false);
    dialog_done(OmErrC_okCancel, false);
}

bool OmNumberEditQt::answer_escape()
{
    cancel_pressed();
    return true;
}
