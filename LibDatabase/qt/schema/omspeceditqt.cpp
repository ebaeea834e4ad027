#include "omspeceditqt.h"
#include "omeditorfileqt.h"
#include "omschemaimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <ostream>

int OmSpecEditQt::start_edit(OmDatabase& db, int spec_id, int copy_id, const OmSlotQt& slot,
                             QWidget* parent)
{
    OmObjectSpec* spec = nullptr;
    bool created = false;
    if (spec_id >= 0) {
        spec = db.get_objectspec_by_id(spec_id);
    } else if (copy_id >= 0) {
        const OmObjectSpec* source = db.get_objectspec_by_id(copy_id);
        if (source != nullptr) {
            spec = new OmObjectSpec(*source);
            spec->set_name(source->get_name() + "Copy");
            OM_PROPAGATE(db.add_objectspec(spec));
            created = true;
        }
    } else {
        spec = new OmObjectSpec;
        spec->set_name("");
        OM_PROPAGATE(db.add_objectspec(spec));
        created = true;
    }
    if (spec == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: spec != nullptr");
    }
    const int id = spec->get_id();
    OM_PROPAGATE(db.edit_object(id, created, -1));
    if (isomwarn(
            exec_connected(new OmSpecEditQt(db, *spec, parent), slot, "2finished_closing(int)"))) {
        // No dialog took the edit: it is undone, a new spec removed.
        const int failed = omerrorvalue();
        if (db.get_objectspec_by_id(id) != nullptr && db.get_objectspec_by_id(id)->is_edited()) {
            db.revert_object(id);
        }
        omsysinfo_append(OMLOC);
        return failed;
    }
    return OmErrC_ok;
}

OmSpecEditQt::OmSpecEditQt(OmDatabase& db, OmObjectSpec& spec, QWidget* parent)
    : OmBarDialogQt(parent), m_db(db), m_spec(spec)
{
    build_form();
    set_defaults(false);
}

void OmSpecEditQt::build_form()
{
    om_schema_images();
    QVBoxLayout* layout = begin_bars("OmSpecEditQt", 601, 668, "Edit Object Spec");
    setWindowIcon(QIcon(":/images/omspecedit.png"));
    QFrame* editFrame = make_panel(this, "editFrame");
    auto* editLayout = new QVBoxLayout(editFrame);
    editLayout->setSpacing(0);
    editLayout->setContentsMargins(0, 0, 0, 0);
    auto* nameRow = new QHBoxLayout;
    specNameLabel = new QLabel("Spec Name", editFrame);
    specNameLabel->setObjectName("specNameLabel");
    specNameLabel->setMargin(5);
    specNameField = new OmLineEditQt(editFrame);
    specNameField->setObjectName("specNameField");
    specNameField->setToolTip("The name to give to the new spec.");
    nameRow->addWidget(specNameLabel);
    nameRow->addWidget(specNameField);
    editLayout->addLayout(nameRow);
    specDetails = new OmTextEditQt(editFrame);
    specDetails->setObjectName("specDetails");
    specDetails->setFont(QFont("Courier"));
    specDetails->setAcceptRichText(false);
    specDetails->setToolTip("The actual details of the spec.");
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grow.setVerticalStretch(1);
    specDetails->setSizePolicy(grow);
    editLayout->addWidget(specDetails, 1);
    layout->addWidget(editFrame, 1);

    buildBox = new QGroupBox("Build Results", this);
    buildBox->setObjectName("buildBox");
    buildBox->setMaximumHeight(120);
    auto* buildRow = new QHBoxLayout(buildBox);
    buildText = new OmTextBrowserQt(buildBox);
    buildText->setObjectName("buildText");
    buildText->setMaximumHeight(100);
    buildText->setToolTip("The results of the build of the script.");
    buildRow->addWidget(buildText);
    auto* closeColumn = new QVBoxLayout;
    closeColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buildCloseButton = new QPushButton(buildBox);
    buildCloseButton->setObjectName("buildCloseButton");
    buildCloseButton->setFlat(true);
    buildCloseButton->setMaximumSize(24, 24);
    buildCloseButton->setIcon(QIcon(":/LibGui/images/32/Close.png"));
    buildCloseButton->setToolTip("Close the build results window.");
    closeColumn->addWidget(buildCloseButton);
    buildRow->addLayout(closeColumn);
    layout->addWidget(buildBox);
    end_bars(layout);
    QMetaObject::connectSlotsByName(this);
}

std::ostream& OmSpecEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSpecEditQt", os, indent);
    d.add("m_testResults", m_testResults);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmSpecEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    m_testResults.clear();
    m_changed = false;
    buttonBox->set_link(mButtonBox);
    add_okcancel(this);
    buttonBox->add_help(this, "ririz_spec.html", "This dialog lets you edit an object spec.");
    buttonBox->add_button(":/LibGui/images/32/Refresh.png", "Test build the spec.", true, false,
                          this, &OmSpecEditQt::build_pressed, "Ctrl+B");
    if (!OmEditorFileQt::editor().empty()) {
        buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit using the external editor.",
                              true, false, this, &OmSpecEditQt::edit_pressed, "Ctrl+E");
    }
    connect(buildCloseButton, &QPushButton::clicked, this, &OmSpecEditQt::build_close_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmSpecEditQt::cancel_pressed,
            Qt::UniqueConnection);
    buildBox->hide();
    m_text = m_spec.get_text();
    m_name = m_spec.get_name();
}

int OmSpecEditQt::update_display()
{
    {
        const QSignalBlocker block(specNameField);
        specNameField->setText(QString::fromStdString(m_spec.get_name()));
    }
    {
        const QSignalBlocker block(specDetails);
        specDetails->setAcceptRichText(false);
        specDetails->setPlainText(QString::fromStdString(m_spec.get_text()));
    }
    return update_results();
}

int OmSpecEditQt::update_results()
{
    buildText->setPlainText(QString::fromStdString(m_testResults));
    return OmErrC_ok;
}

void OmSpecEditQt::on_specNameField_textChanged(const QString& text)
{
    m_name = text.toStdString();
    m_changed = true;
}

void OmSpecEditQt::on_specDetails_textChanged()
{
    m_text = om_clean_unicode(specDetails->toPlainText().toStdString());
    m_changed = true;
}

int OmSpecEditQt::compile()
{
    int line = -1;
    const int r = m_db.parse_objectspec(m_spec, &line);
    if (isomerr(r)) {
        return r;
    }
    if (isomwarn(r)) {
        m_testResults = omuserinfo_get();
        get_omerror()->clear_last_error();
        OmEditorFileQt::move_to_line(*specDetails, line);
        return r;
    }
    m_testResults = "Passed";
    return r;
}

void OmSpecEditQt::build_pressed()
{
    m_spec.set_text(m_text);
    buildBox->show();
    if (omhandle_error(compile(), 3) < 3) {
        omhandle_error(update_results(), 3);
    }
}

void OmSpecEditQt::build_close_pressed()
{
    buildBox->hide();
}

void OmSpecEditQt::ok_pressed()
{
    if (m_externalEdit || is_closing()) {
        return;
    }
    m_spec.set_text(m_text);
    const int r = compile();
    if (omhandle_error(r, 3) >= 3) {
        return;
    }
    if (isomwarn(r)) {
        update_results();
        OmMessageBoxQt::information("Build Error",
                                    "There is an error in this spec (see build results).", this);
        return;
    }
    // A name other specs cannot refer to, or one that would make two specs
    // answer to it, is refused before anything is renamed or added.
    if (m_name != m_spec.get_name() || m_spec.get_created()) {
        const int check = OmEditorFileQt::check_spec_name(m_db, m_name, m_spec.get_id());
        if (isomwarn(check)) {
            omhandle_error(check, 2);
            specNameField->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (m_name != m_spec.get_name()) {
        if (omhandle_error(m_db.rename_spec(m_spec.get_name(), m_name), 2) > 1) {
            return;
        }
        m_spec.set_name(m_name);
    }
    if (omhandle_error(m_db.commit_object(m_spec.get_id(), "Edit objectspec"), 2) < 2) {
        dialog_done(m_spec.get_id(), false);
    }
}

void OmSpecEditQt::cancel_pressed()
{
    if (m_externalEdit || is_closing()) {
        return;
    }
    if (m_changed) {
        OmMessageBoxQt::question(
            this, &OmSpecEditQt::confirm_cancel, "Cancel Edit",
            "If you Cancel, you will lose your changes. Are you sure you want to cancel?",
            OmMessageBox::C_Yes, OmMessageBox::C_No, this);
        return;
    }
    confirm_cancel(OmMessageBox::C_Yes);
}

void OmSpecEditQt::confirm_cancel(string option)
{
    if (option != OmMessageBox::C_Yes || is_closing()) {
        return;
    }
    if (omhandle_error(m_db.revert_object(m_spec.get_id()), 2) < 2) {
        dialog_done(-1, false);
    }
}

void OmSpecEditQt::edit_pressed()
{
    if (m_externalEdit || OmEditorFileQt::editor().empty()) {
        return;
    }
    m_externalEdit = true;
    setEnabled(false);
    string text;
    // The editor gets what the user sees, built or not.
    const int r = OmEditorFileQt::run(m_db, m_spec.get_id(), m_text, text);
    setEnabled(true);
    m_externalEdit = false;
    if (isomwarn(r)) {
        omhandle_error(r, 2);
        return;
    }
    m_spec.set_text(text);
    m_text = text;
    {
        const QSignalBlocker block(specDetails);
        specDetails->setAcceptRichText(false);
        specDetails->setPlainText(QString::fromStdString(m_spec.get_text()));
    }
    m_changed = true;
}
