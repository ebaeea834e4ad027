/*
 * Lays out the shared frame of the small dialogs and handles their Escape key and callback. A
 * subclass calls begin_bars, adds its body, then calls end_bars; buttonBox is null until then, so
 * buttons can only be added afterwards.
 */
#include "ombardialogqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include "LibCore/error/omerror.h"

#include <QKeyEvent>
#include <QVBoxLayout>

OmBarDialogQt::OmBarDialogQt(QWidget* parent) : OmDialogQt(parent) {}

QFrame* OmBarDialogQt::make_panel(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

QVBoxLayout* OmBarDialogQt::begin_bars(const char* name, int width, int height, const char* title)
{
    setObjectName(name);
    resize(width, height);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new OmButtonBoxQt(this);
    mButtonBox->setObjectName("mButtonBox");
    mButtonBox->setFrameShape(QFrame::StyledPanel);
    mButtonBox->setFrameShadow(QFrame::Raised);
    layout->addWidget(mButtonBox);
    return layout;
}

void OmBarDialogQt::end_bars(QVBoxLayout* layout)
{
    buttonBox = new OmButtonBoxQt(this);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setFrameShape(QFrame::StyledPanel);
    buttonBox->setFrameShadow(QFrame::Raised);
    layout->addWidget(buttonBox);
}

void OmBarDialogQt::add_okcancel_buttons()
{
    // The leading 1 is the mark Qt's SLOT macro adds. The names are looked up at run time, so the
    // subclass must declare both as slots.
    buttonBox->add_okcancel("1ok_pressed()", "1cancel_pressed()", this);
}

void OmBarDialogQt::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (answer_escape()) {
            return;
        }
    }
    // An Escape that answer_escape declines still reaches the base class, as does Escape with a
    // modifier such as Shift.
    OmDialogQt::keyPressEvent(event);
}

int OmBarDialogQt::exec_connected(OmDialogQt* dialog, const OmSlotQt& slot, const char* signal)
{
    const int c = slot.connect(dialog, signal);
    if (isomwarn(c)) {
        // The dialog has not been handed to exec_dialog yet, so it is still this function's to
        // delete.
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}
