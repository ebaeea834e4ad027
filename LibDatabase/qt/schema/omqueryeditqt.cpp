#include "omqueryeditqt.h"
#include "omeditorfileqt.h"
#include "omschemaimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/query/omquery.h"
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

int OmQueryEditQt::start_edit(OmDatabase& db, int query_id, int copy_id, const OmSlotQt& slot,
                              QWidget* parent)
{
    OmQuery* query = nullptr;
    bool created = false;
    if (query_id >= 0) {
        query = db.get_query_id(query_id);
    } else if (copy_id >= 0) {
        const OmQuery* source = db.get_query_id(copy_id);
        if (source != nullptr) {
            query = db.create_query();
            *query = *source;
            query->set_name(source->get_name() + "Copy");
            OM_PROPAGATE(db.add_query(query));
            created = true;
        }
    } else {
        query = db.create_query();
        OM_PROPAGATE(db.add_query(query));
        created = true;
    }
    if (query == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: query != nullptr");
    }
    const int id = query->get_id();
    OM_PROPAGATE(db.edit_object(id, created, -1));
    if (isomwarn(exec_connected(new OmQueryEditQt(db, *query, parent), slot,
                                "2finished_closing(int)"))) {
        // No dialog took the edit: it is undone, a new query removed.
        const int failed = omerrorvalue();
        if (db.get_query_id(id) != nullptr && db.get_query_id(id)->is_edited()) {
            db.revert_object(id);
        }
        omsysinfo_append(OMLOC);
        return failed;
    }
    return OmErrC_ok;
}

OmQueryEditQt::OmQueryEditQt(OmDatabase& db, OmQuery& query, QWidget* parent)
    : OmBarDialogQt(parent), m_db(db), m_query(query)
{
    build_form();
    set_defaults(false);
}

void OmQueryEditQt::build_form()
{
    om_schema_images();
    QVBoxLayout* layout = begin_bars("OmQueryEditQt", 601, 668, "Edit Query");
    setWindowIcon(QIcon(":/images/omspecedit.png"));
    auto* nameRow = new QHBoxLayout;
    queryNameLabel = new QLabel("Query Name", this);
    queryNameLabel->setObjectName("queryNameLabel");
    queryNameLabel->setMargin(5);
    queryNameField = new OmLineEditQt(this);
    queryNameField->setObjectName("queryNameField");
    queryNameField->setToolTip("The name for the query.");
    nameRow->addWidget(queryNameLabel);
    nameRow->addWidget(queryNameField);
    layout->addLayout(nameRow);
    queryDetails = new OmTextEditQt(this);
    queryDetails->setObjectName("queryDetails");
    queryDetails->setFont(QFont("Courier"));
    queryDetails->setAcceptRichText(false);
    queryDetails->setToolTip("The actual details of the query.");
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grow.setVerticalStretch(1);
    queryDetails->setSizePolicy(grow);
    layout->addWidget(queryDetails, 1);

    buildBox = new QGroupBox("Build Results", this);
    buildBox->setObjectName("buildBox");
    buildBox->setMaximumHeight(120);
    auto* buildRow = new QHBoxLayout(buildBox);
    buildText = new OmTextBrowserQt(buildBox);
    buildText->setObjectName("buildText");
    buildText->setMaximumHeight(100);
    buildText->setToolTip("The results of the latest build of the query.");
    buildRow->addWidget(buildText);
    auto* closeColumn = new QVBoxLayout;
    closeColumn->addItem(new QSpacerItem(10, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buildCloseButton = new QPushButton(buildBox);
    buildCloseButton->setObjectName("buildCloseButton");
    buildCloseButton->setMaximumSize(24, 24);
    buildCloseButton->setIcon(QIcon(":/LibGui/images/32/Close.png"));
    buildCloseButton->setToolTip("Close the build results window.");
    closeColumn->addWidget(buildCloseButton);
    buildRow->addLayout(closeColumn);
    layout->addWidget(buildBox);
    end_bars(layout);
    QMetaObject::connectSlotsByName(this);
}

std::ostream& OmQueryEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryEditQt", os, indent);
    d.add("m_testResults", m_testResults);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmQueryEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    m_testResults.clear();
    m_changed = false;
    buttonBox->set_link(mButtonBox);
    add_okcancel(this);
    buttonBox->add_help(this, "ririz_query.html",
                        "This window lets you edit the details of a query.");
    buttonBox->add_button(":/LibGui/images/32/Refresh.png", "Test build the spec.", true, false,
                          this, &OmQueryEditQt::build_pressed, "Ctrl+B");
    if (!OmEditorFileQt::editor().empty()) {
        buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit using the external editor.",
                              true, false, this, &OmQueryEditQt::edit_pressed, "Ctrl+E");
    }
    connect(buildCloseButton, &QPushButton::clicked, this, &OmQueryEditQt::build_close_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmQueryEditQt::cancel_pressed,
            Qt::UniqueConnection);
    buildBox->hide();
    m_text = m_query.get_text();
}

int OmQueryEditQt::update_display()
{
    {
        const QSignalBlocker block(queryNameField);
        queryNameField->setText(QString::fromStdString(m_query.get_name()));
    }
    {
        const QSignalBlocker block(queryDetails);
        queryDetails->setAcceptRichText(false);
        queryDetails->setPlainText(QString::fromStdString(m_query.get_text()));
    }
    return update_results();
}

int OmQueryEditQt::update_results()
{
    buildText->setPlainText(QString::fromStdString(m_testResults));
    return OmErrC_ok;
}

void OmQueryEditQt::on_queryNameField_textChanged(const QString& text)
{
    m_query.set_name(text.toStdString());
    m_changed = true;
}

void OmQueryEditQt::on_queryDetails_textChanged()
{
    m_text = om_clean_unicode(queryDetails->toPlainText().toStdString());
    m_changed = true;
}

int OmQueryEditQt::compile()
{
    int line = -1;
    const int r = m_query.parse(false, &line);
    if (isomerr(r)) {
        return r;
    }
    if (isomwarn(r)) {
        m_testResults = omuserinfo_get();
        get_omerror()->clear_last_error();
        OmEditorFileQt::move_to_line(*queryDetails, line);
        return r;
    }
    m_testResults = "Passed";
    return r;
}

void OmQueryEditQt::build_pressed()
{
    m_query.set_text(m_text);
    if (omhandle_error(compile(), 3) < 3 && omhandle_error(update_results(), 3) < 3) {
        buildBox->show();
    }
}

void OmQueryEditQt::build_close_pressed()
{
    buildBox->hide();
}

void OmQueryEditQt::ok_pressed()
{
    if (m_externalEdit || is_closing()) {
        return;
    }
    m_query.set_text(m_text);
    const int r = compile();
    if (omhandle_error(r, 3) >= 3) {
        return;
    }
    if (isomwarn(r)) {
        update_results();
        OmMessageBoxQt::information("Build Error",
                                    "There is an error in this query (see build results).", this);
        return;
    }
    if (omhandle_error(m_db.commit_object(m_query.get_id(), "Edit objectquery"), 2) < 2) {
        dialog_done(m_query.get_id(), false);
    }
}

void OmQueryEditQt::cancel_pressed()
{
    if (m_externalEdit || is_closing()) {
        return;
    }
    if (m_changed) {
        OmMessageBoxQt::question(
            this, &OmQueryEditQt::cancel_confirmed, "Cancel Edit",
            "If you Cancel, you will lose your changes. Are you sure you want to cancel?",
            OmMessageBox::C_Yes, OmMessageBox::C_No, this);
        return;
    }
    cancel_confirmed(OmMessageBox::C_Yes);
}

void OmQueryEditQt::cancel_confirmed(string option)
{
    if (option != OmMessageBox::C_Yes || is_closing()) {
        return;
    }
    if (omhandle_error(m_db.revert_object(m_query.get_id()), 2) < 2) {
        dialog_done(-1, false);
    }
}

void OmQueryEditQt::edit_pressed()
{
    if (m_externalEdit || OmEditorFileQt::editor().empty()) {
        return;
    }
    m_externalEdit = true;
    setEnabled(false);
    string text;
    const int r = OmEditorFileQt::run(m_db, m_query.get_id(), m_text, text);
    setEnabled(true);
    m_externalEdit = false;
    if (isomwarn(r)) {
        omhandle_error(r, 2);
        return;
    }
    m_query.set_text(text);
    m_text = text;
    {
        const QSignalBlocker block(queryDetails);
        queryDetails->setAcceptRichText(false);
        queryDetails->setPlainText(QString::fromStdString(m_query.get_text()));
    }
    m_changed = true;
}
