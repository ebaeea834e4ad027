// The widget that shows a query's result table: it is the result itself
// and its table view (a model view: results run to many thousands of rows),
// reports the selected rows and the objects of those rows, and exports the
// result as CSV.
#pragma once

#include "LibDatabase/db/query/omqueryresult.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QWidget>

#include <iosfwd>
#include <string>

class OmTableViewQt;
class QHBoxLayout;

class OmQueryResultQt : public QWidget, public OmQueryResult
{
    Q_OBJECT
public:
    using string = std::string;

    explicit OmQueryResultQt(QWidget* parent = nullptr);
    // The result part dies before the widget part and its view.
    ~OmQueryResultQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int update_display();
    OmTableViewQt* get_table() const { return table; }

    void set_ids_selected(const OmIdList& ids);
    const OmIdList& get_ids_selected() const { return m_idSelected; }
    void set_rows_selected(const OmIdList& rows);
    const OmIdList& get_rows_selected() const { return m_rowSelected; }
    // With a name writes at once; without one asks for a file first.
    int export_query(const string& fileName);

    QHBoxLayout* horizontalLayout = nullptr;
    OmTableViewQt* table = nullptr;

Q_SIGNALS:
    void idSelected(OmId id);
    void rowSelected(int row);
    void idsSelected(OmIdList selected);

public Q_SLOTS:
    void confirm_export(string fileName);
    void on_table_itemSelectionChanged();

private:
    // The first object id of a result row, or -1 when it names none.
    int first_object(int row) const;

    OmIdList m_rowSelected;
    OmIdList m_idSelected;
};
