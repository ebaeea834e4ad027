// The item table of query results and summaries: cells and headers keyed by
// id, cells as items or embedded line edits, a whole table shown in one
// call, refills that keep the user's place, column sizing and CSV export.
#pragma once

#include "LibGui/base/omcolumnspec.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QTableWidget>

#include <iosfwd>
#include <string>

class OmLineEditQt;
class OmTable;
class OmTableEntry;

class OmTableWidgetQt : public QTableWidget
{
    Q_OBJECT
public:
    using string = std::string;

    explicit OmTableWidgetQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);

    QTableWidgetItem* set_cell(int row, int column, const OmId& id, const std::string& text,
                               bool read_only, bool selectable);
    QTableWidgetItem* set_cell(int row, int column, const OmTableEntry& entry, bool read_only,
                               bool selectable);
    OmLineEditQt* set_field(int row, int column, const OmId& id, const std::string& text,
                            bool read_only);
    std::string get_value(int row, int column) const;
    // Changes a cell unless the user is editing it.
    void amend_value(int row, int column, const std::string& text);
    void go_cell(int row, int column);
    OmId get_item_id(const QTableWidgetItem* item) const;
    QTableWidgetItem* get_item(const OmId& id, int column) const;
    OmId get_id(int row, int column) const;

    int populate(const OmTable& table, const OmIdList& selected, bool read_only, bool selectable);
    int start_refill();
    int complete_refill();
    int resize_columns();
    int contents_height() const;
    void set_pass_return(bool on) { m_passReturn = on; }
    // Writes the table as CSV; a file not written fully is a user warning.
    // Asks for a file and exports the cells to it as CSV.
    int export_table();
    int write_csv(const std::string& file_name);

    static const char* const C_RowProp;
    static const char* const C_ColumnProp;
    static const char* const C_IDProp;

    OmIdList m_selected;
    OmId m_current{-1, -1, -1};
    OmColumnSpec m_colSpec{OmColumnSpec::E_KeepWidth, -1};

Q_SIGNALS:
    void enterPressed(int row, int column);
    void text_changed(int row, int column, const OmId& id, const std::string& text);

public Q_SLOTS:
    void field_changed(const QString& text);
    void field_enter_pressed();
    void confirm_export_csv(const string& fileName);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTableWidgetItem* install_cell(int row, int column, const OmId& id, const std::string& text,
                                   bool read_only, bool selectable, const QBrush* background);

    int m_hscrollPos = 0;
    int m_vscrollPos = 0;
    int m_sortOrder = 0;
    int m_sortColumn = -1;
    bool m_passReturn = true;
};
