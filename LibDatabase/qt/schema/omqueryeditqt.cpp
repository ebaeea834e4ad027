#include "omqueryeditqt.h"
#include "omschemaimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QGroupBox>
#include <QHBoxLayout>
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
    : OmSourceEditQt(db, parent), m_query(query)
{
    build_form();
    set_defaults(false);
}

void OmQueryEditQt::build_form()
{
    om_schema_images();
    QVBoxLayout* layout = begin_bars("OmQueryEditQt", 601, 668, "Edit Query");
    setWindowIcon(QIcon(":/images/omspecedit.png"));
    layout->addLayout(make_name_row(this, queryNameLabel, "queryNameLabel", "Query Name",
                                    queryNameField, "queryNameField", "The name for the query."));
    queryDetails = make_source_field(this, "queryDetails", "The actual details of the query.");
    layout->addWidget(queryDetails, 1);
    add_build_box(layout, "The results of the latest build of the query.", 10, false);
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
    set_source_defaults("ririz_query.html", "This window lets you edit the details of a query.");
}

int OmQueryEditQt::update_display()
{
    {
        const QSignalBlocker block(queryNameField);
        queryNameField->setText(QString::fromStdString(m_query.get_name()));
    }
    show_source_text();
    return update_results();
}

int OmQueryEditQt::source_id() const
{
    return m_query.get_id();
}

const OmSourceEditQt::string& OmQueryEditQt::source_text() const
{
    return m_query.get_text();
}

void OmQueryEditQt::set_source_text(const string& text)
{
    m_query.set_text(text);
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
    return take_build_result(r, line);
}

void OmQueryEditQt::build_pressed()
{
    m_query.set_text(m_text);
    if (omhandle_error(compile(), 3) < 3 && omhandle_error(update_results(), 3) < 3) {
        buildBox->show();
    }
}

void OmQueryEditQt::ok_pressed()
{
    if (!built_for_ok("There is an error in this query (see build results).")) {
        return;
    }
    // Queries are looked up by name, so a second query of the same name
    // could never be reached.
    for (int i = 0; i < m_db.get_nqueries(); ++i) {
        const OmQuery* other = m_db.get_query_no(i);
        if (other != nullptr && other != &m_query && other->get_name() == m_query.get_name()) {
            omhandle_error(omwarnuser(OmErrC_InvalidValue, OMLOC,
                                      "There is already a query named \"%s\".",
                                      m_query.get_name().c_str()),
                           2);
            queryNameField->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (omhandle_error(m_db.commit_object(m_query.get_id(), "Edit objectquery"), 2) < 2) {
        dialog_done(m_query.get_id(), false);
    }
}

void OmQueryEditQt::cancel_pressed()
{
    ask_cancel(this, &OmQueryEditQt::cancel_confirmed);
}

void OmQueryEditQt::cancel_confirmed(string option)
{
    revert_on_yes(option);
}
