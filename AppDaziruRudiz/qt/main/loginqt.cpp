/*
 * Lets one of the project's resources be chosen as the current user, and reports the choice by
 * signal and by an out value. login() answers without a dialog when there are fewer than two
 * resources; otherwise it builds one and runs it. update_display() fills the combo box, whose
 * index slot keeps m_userId in step with the row, and the OK and Cancel handlers emit user_chosen
 * before they end the run.
 */
#include "loginqt.h"

#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

LoginQt::LoginQt(Zizev& project, int user, QWidget* parent)
    : OmDialogQt(parent), m_project(project), m_userId(user), m_openingUser(user)
{
    setObjectName("LoginQt");
    setWindowTitle("Orvane Project Login");
    setWindowIcon(QIcon(":/images/original/RadaruDidizar.png"));
    resize(352, 141);
    verticalLayout = resourceform::begin_dialog(this, "verticalLayout", mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setObjectName("verticalLayout_2");
    userLabel = resourceform::label(mainFrame, "userLabel", "Set the current user:");
    inner->addWidget(userLabel);
    resourceCombo = new QComboBox(mainFrame);
    resourceCombo->setObjectName("resourceCombo");
    resourceCombo->setToolTip("The username to log in as.");
    inner->addWidget(resourceCombo);
    inner->addItem(new QSpacerItem(20, 32, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout->addWidget(mainFrame, 1);
    buttonBox = resourceform::end_dialog(this, verticalLayout);
    // Binds on_resourceCombo_currentIndexChanged by name, so the combo box must already exist with
    // exactly the object name resourceCombo.
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

int LoginQt::login(Zizev& project, int user, const OmSlotQt& slot, QWidget* parent, int& chosen)
{
    const int n = project.get_nresources();
    if (n == 0) {
        chosen = -1;
        return OmErrC_ok;
    }
    if (n == 1) {
        chosen = project.get_resource_by_index(0)->get_id();
        return OmErrC_ok;
    }
    chosen = user;
    auto* dialog = new LoginQt(project, user, parent);
    slot.connect(dialog, "2user_chosen(int)");
    // The lambda writes into a variable of the caller, which is only sure to exist during this
    // call, hence the disconnect once the run returns.
    connect(dialog, &LoginQt::user_chosen, dialog, [&chosen](int id) { chosen = id; });
    // Turns null if the dialog is destroyed during its run, so the code after exec_dialog() does
    // not touch a deleted object.
    QPointer<LoginQt> guard(dialog);
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    if (!guard.isNull()) {
        // The run is over for the caller; the answer reached it already.
        disconnect(dialog, &LoginQt::user_chosen, dialog, nullptr);
    }
    // The run's value is the dialog's result, OK or Cancel; only a failure counts.
    return isomwarn(r) && r != OmErrC_okCancel ? resourceform::appended(r, OMLOC) : OmErrC_ok;
}

std::ostream& LoginQt::dump(std::ostream& os, int indent) const
{
    OmDump d("LoginQt", os, indent);
    d.add("m_userId", m_userId);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void LoginQt::set_defaults(bool full)
{
    if (full) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    // Cleared here and connected uniquely below, so a repeated call does not pile up buttons or
    // run a handler twice for one request.
    buttonBox->clear();
    buttonBox->add_okcancel(this, &LoginQt::ok_pressed, this, &LoginQt::cancel_pressed);
    connect(this, &OmDialogQt::reject_dialog, this, &LoginQt::cancel_pressed, Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &LoginQt::ok_pressed, Qt::UniqueConnection);
}

int LoginQt::update_display()
{
    if (m_userId < 0 && m_project.get_nresources() > 0) {
        m_userId = m_project.get_resource_by_index(0)->get_id();
    }
    // Filling an empty combo box selects its first row and signals it. With user 7 and resources 3
    // and 7, the index slot would set m_userId to 3 before findData() looks for 7.
    const QSignalBlocker block(resourceCombo);
    resourceCombo->clear();
    for (int i = 0; i < m_project.get_nresources(); ++i) {
        if (const Resource* r = m_project.get_resource_by_index(i)) {
            resourceCombo->addItem(QString::fromStdString(r->get_username()), r->get_id());
        }
    }
    const int row = resourceCombo->findData(m_userId, Qt::UserRole);
    if (row >= 0) {
        resourceCombo->setCurrentIndex(row);
    }
    // Sorted last because it moves the rows: row was an index into the project's order, and the
    // selection follows its item.
    resourceCombo->model()->sort(0, Qt::AscendingOrder);
    return OmErrC_ok;
}

void LoginQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    Q_EMIT user_chosen(m_userId);
    dialog_done(OmErrC_ok, false);
}

void LoginQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // Not m_userId, which the combo box or the fallback in update_display() may have changed.
    // Opened with -1, Cancel reports -1.
    Q_EMIT user_chosen(m_openingUser);
    dialog_done(OmErrC_okCancel, false);
}

void LoginQt::on_resourceCombo_currentIndexChanged(int index)
{
    // Qt reports -1 when no row is current; the last valid id is then kept.
    if (index >= 0) {
        m_userId = resourceCombo->itemData(index, Qt::UserRole).toInt();
    }
}
