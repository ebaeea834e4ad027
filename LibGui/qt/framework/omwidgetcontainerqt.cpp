/*
 * Hosts one page widget in a dialog between an upper and a lower button box. start builds the
 * container, inserts the page through set_widget and hands the result to OmWidgetMgrQt, embedded
 * or as a dialog. Display calls are forwarded to the page and succeed when there is none. OK,
 * cancel and the page's own closing signal all lead to dialog_done.
 */
#include "omwidgetcontainerqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "omwidgetmgrqt.h"
#include "omwidgetqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QLayout>
#include <QVBoxLayout>

void Ui_OmWidgetContainerQt::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty()) {
        dialog->setObjectName("OmWidgetContainerQt");
    }
    dialog->resize(376, 357);
    dialog->setWindowTitle("Dialog");
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new OmButtonBoxQt(dialog);
    mButtonBox->setObjectName("mButtonBox");
    mButtonBox->setFrameShape(QFrame::StyledPanel);
    mButtonBox->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(mButtonBox);
    container = new QWidget(dialog);
    container->setObjectName("container");
    // The stretch of 1 gives spare height to the page area, while the button boxes have none.
    verticalLayout->addWidget(container, 1);
    buttonBox = new OmButtonBoxQt(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setFrameShape(QFrame::StyledPanel);
    buttonBox->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(buttonBox);
}

OmWidgetContainerQt::OmWidgetContainerQt(QWidget* parent) : OmDialogQt(parent)
{
    // The widgets must exist and carry their object names first: connectSlotsByName searches by
    // those names, and set_defaults uses the button boxes.
    m_ui.setupUi(this);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

OmWidgetContainerQt::~OmWidgetContainerQt() = default;

std::ostream& OmWidgetContainerQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmWidgetContainerQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// The constructor passes false, which leaves the base class as its own constructor set it up and
// does only the wiring below.
void OmWidgetContainerQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(all);
    }
    m_ui.buttonBox->set_link(m_ui.mButtonBox);
    m_ui.buttonBox->add_okcancel(SLOT(ok_pressed()), SLOT(cancel_pressed()), this);
    // A unique connection keeps a repeated set_defaults from adding a second one, which would run
    // the handler twice for one signal.
    connect(this, &OmDialogQt::reject_dialog, this, &OmWidgetContainerQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmWidgetContainerQt::ok_pressed,
            Qt::UniqueConnection);
}

int OmWidgetContainerQt::set_widget(const std::string& title, OmWidgetQt* page, bool hide_buttons)
{
    m_page = page;
    // Meant to be called once per container, since Qt refuses a second layout on the same widget.
    auto* layout = new QVBoxLayout(m_ui.container);
    layout->setContentsMargins(0, 0, 0, 0);
    if (page != nullptr) {
        // Adding the page to the layout makes the container area its parent, so the page is
        // destroyed along with the dialog.
        layout->addWidget(page);
        connect(page, &OmWidgetQt::widget_closed, this, &OmWidgetContainerQt::container_closed);
    }
    setWindowTitle(QString::fromLatin1(title.c_str()));
    if (page != nullptr && !page->get_manual().empty()) {
        m_ui.buttonBox->add_help(this, page->get_manual(), page->get_summary());
    }
    if (hide_buttons) {
        m_ui.buttonBox->hide();
        m_ui.mButtonBox->hide();
    }
    return OmErrC_ok;
}

int OmWidgetContainerQt::update_display()
{
    if (m_page != nullptr) {
        OM_PROPAGATE(m_page->update_display());
    }
    // At least as tall as the page's wrapped texts need at the width the
    // container has: the window's own minimum knows nothing of wrapping,
    // and the page's texts would be cut below its lists' smallest height.
    if (QLayout* rows = layout(); rows != nullptr && rows->hasHeightForWidth()) {
        // Pending layout changes are settled before measuring, as update_display of the page may
        // just have altered its texts.
        rows->activate();
        const int need = rows->minimumHeightForWidth(width());
        // The window only grows: at 376 by 357 a need of 420 gives 376 by 420, while a need of 300
        // changes nothing.
        if (need > height()) {
            resize(width(), need);
        }
    }
    return OmErrC_ok;
}

int OmWidgetContainerQt::read_display(bool final)
{
    if (m_page != nullptr) {
        OM_PROPAGATE(m_page->read_display(final));
    }
    return OmErrC_ok;
}

int OmWidgetContainerQt::cancel_display()
{
    if (m_page != nullptr) {
        OM_PROPAGATE(m_page->cancel_display());
    }
    return OmErrC_ok;
}

bool OmWidgetContainerQt::enable_menus() const
{
    // Without a page the menus stay disabled.
    return m_page != nullptr && m_page->enable_widget_menus();
}

void OmWidgetContainerQt::ok_pressed()
{
    // The container's own check; a hosted page validates in read_display.
    if (!validate_display()) {
        return;
    }
    // A handled result of 2 or more leaves the dialog open, so the input is still there to
    // correct.
    if (omhandle_error(read_display(true), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmWidgetContainerQt::cancel_pressed()
{
    if (omhandle_error(cancel_display(), 2) < 2) {
        // The separate code lets the receiver of the result tell a cancel from an OK.
        dialog_done(OmErrC_okCancel, false);
    }
}

// The page has ended by itself, so its result is passed on without validating, reading or
// cancelling the display.
void OmWidgetContainerQt::container_closed(int result)
{
    dialog_done(result, false);
}

int OmWidgetContainerQt::start(const std::string& title, OmWidgetQt* page, bool embed,
                               bool fullscreen, bool hide_buttons)
{
    // The page's parent has to be read before set_widget, which moves the page into the container.
    auto* container = new OmWidgetContainerQt(page ? page->parentWidget() : nullptr);
    container->set_widget(title, page, hide_buttons);
    if (page != nullptr) {
        page->set_container(true, container);
    }
    if (embed) {
        OmWidgetMgrQt::embed(*container, fullscreen, false);
    } else {
        OmWidgetMgrQt::exec_dialog(*container);
    }
    // This says nothing about the user's choice, which is reported through dialog_done.
    return OmErrC_ok;
}
