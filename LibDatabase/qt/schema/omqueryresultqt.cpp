#include "omqueryresultqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/query/omqueryid.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omtableviewqt.h"

#include <QHBoxLayout>
#include <QHeaderView>

#include <ostream>
#include <vector>

OmQueryResultQt::OmQueryResultQt(QWidget* parent) : QWidget(parent)
{
    setObjectName("OmQueryResultQt");
    setWindowTitle("Form");
    resize(697, 464);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    table = new OmTableViewQt(this);
    table->setObjectName("table");
    table->setSortingEnabled(true);
    horizontalLayout->addWidget(table);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

OmQueryResultQt::~OmQueryResultQt()
{
    table->forget_table();
}

std::ostream& OmQueryResultQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryResultQt", os, indent);
    d.add("m_rowSelected", m_rowSelected);
    d.add("m_idSelected", m_idSelected);
    d.write_heading("Base Class");
    OmQueryResult::dump(os, indent + 1);
    return os;
}

void OmQueryResultQt::set_defaults(bool full)
{
    if (full) {
        OmQueryResult::set_defaults(true);
    }
    table->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    set_userowheaders(false);
    m_rowSelected.clear();
    m_idSelected.clear();
}

int OmQueryResultQt::update_display()
{
    const int r = table->populate(*this, m_rowSelected, true, true);
    table->verticalHeader()->setVisible(get_userowheaders());
    OM_PROPAGATE(r);
    return OmErrC_ok;
}

int OmQueryResultQt::first_object(int row) const
{
    const OmQueryId* ids = get_id_no(row);
    if (ids == nullptr || ids->get_nids() == 0) {
        return -1;
    }
    return ids->get_id_no(0).m_id;
}

void OmQueryResultQt::set_ids_selected(const OmIdList& ids)
{
    m_idSelected = ids;
    m_rowSelected.clear();
    for (int i = 0; i < ids.size(); ++i) {
        for (int row = 0; row < get_nids(); ++row) {
            const int first = first_object(row);
            if (first >= 0 && first == ids[i].m_id) {
                m_rowSelected.add(row, -1, -1);
            }
        }
    }
}

void OmQueryResultQt::set_rows_selected(const OmIdList& rows)
{
    m_rowSelected = rows;
    m_idSelected.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const int first = first_object(rows[i].m_id);
        if (first >= 0) {
            m_idSelected.add(first, -1, -1);
        }
    }
}

int OmQueryResultQt::export_query(const string& fileName)
{
    if (!fileName.empty()) {
        return export_table(fileName);
    }
    OM_PROPAGATE(OmFileSelectQt::get_save_file("Export Query as CSV File",
                                               omapplication().get_documents_dir(), "*.csv", false,
                                               OmSlotQt(this, "1confirm_export(string)"), this));
    return OmErrC_ok;
}

void OmQueryResultQt::confirm_export(string fileName)
{
    if (!fileName.empty()) {
        omhandle_error(export_table(fileName), 2);
    }
}

void OmQueryResultQt::on_table_itemSelectionChanged()
{
    m_idSelected.clear();
    m_rowSelected.clear();
    const std::vector<OmId> cells = table->selected_ids();
    if (cells.empty()) {
        return;
    }
    for (const OmId& id : cells) {
        m_rowSelected.add(id);
        const int first = first_object(id.m_id);
        if (first >= 0) {
            m_idSelected.add(first, -1, -1);
        }
    }
    if (m_idSelected.size() > 0) {
        Q_EMIT idSelected(m_idSelected.first());
    }
    if (m_rowSelected.size() > 0) {
        Q_EMIT rowSelected(m_rowSelected.first_id());
    }
    Q_EMIT idsSelected(m_idSelected);
}
