// The details and history of a calorie record, food or exercise, or
// measurement: its values against the minimum, average and maximum of the
// item's history, ranks and medals, and a graph over time. The value editor
// opens it after a one-off record; the calorie window's Details action too.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "LibGui/qt/widgets/omgraphqt.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class OmButtonQt;
class OmDCalTarget;
class OmDInput;
class OmDMeasurement;
class OmDRecord;
class OmScrollAreaQt;
class OmSlotQt;
class OmTextBrowserQt;
class OmTreeWidgetQt;
class QGraphicsView;
class QWidget;
class ZaZorad;

class OmDInputHistory : public OmBarDialogQt
{
    Q_OBJECT
public:
    // Rows of the values table that are not targets.
    static constexpr int C_TimeRow = -1;
    static constexpr int C_QuantityRow = -2;
    // The data (key 0) of the graph's line at the shown record's date.
    static constexpr const char* C_MarkerTag = "historyMarker";

    OmDInputHistory(ZaZorad& ririz, int id, QWidget* parent);
    // Out of line: the lists' element types are only declared here.
    ~OmDInputHistory() override;

    static int start(ZaZorad& ririz, int id, const OmSlotQt& callback, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_display(bool) override { return 0; }

    // What the dialog shows, for its callers and tests.
    int get_id() const { return m_id; }
    int get_index() const { return m_index; }
    int get_achieve_column() const { return m_achieveColumn; }
    const OmDRecord* get_record() const { return m_record; }
    const OmDMeasurement* get_measurement() const { return m_measurement; }
    const OmDInput* get_input() const { return m_input; }
    const OmGraphQt& get_graph() const { return m_graph; }
    // The medal images and labels of the last display, in order.
    const std::vector<std::pair<std::string, std::string>>& get_medals() const { return m_medals; }

    OmScrollAreaQt* scrollArea = nullptr;
    OmTextBrowserQt* detailsField = nullptr;
    OmTreeWidgetQt* valuesTree = nullptr;
    QGraphicsView* graph = nullptr;

public Q_SLOTS:
    void dialog_shown();
    void close_pressed();
    void table_selected();
    void col_clicked(int column);
    void prev_pressed();
    void next_pressed();
    void edit_pressed();

private:
    void resolve_subject();
    int fill_details();
    int fill_table();
    int fill_graph();
    // Adds a row of a value against its history; ranked rows with a rank of
    // three or better earn a medal.
    void add_ranked_row(int rowId, const std::string& label, double value,
                        const std::vector<double>& history, int kind, bool quantity, int unit);

    ZaZorad& m_ririz;
    int m_id;
    const OmDRecord* m_record = nullptr;
    const OmDMeasurement* m_measurement = nullptr;
    OmDInput* m_input = nullptr;
    OmDCalTarget* m_target = nullptr;
    // The lists point at the ririz's own objects and never delete them.
    OmPtrArray<OmDRecord> m_records{false};
    OmPtrArray<OmDMeasurement> m_measurements{false};
    int m_index = -1;
    OmGraphQt m_graph;
    int m_achieveColumn = -1;
    OmButtonQt* m_prevButton = nullptr;
    OmButtonQt* m_nextButton = nullptr;
    OmButtonQt* m_closeButton = nullptr;
    std::vector<std::pair<std::string, std::string>> m_medals;
};

std::ostream& operator<<(std::ostream& os, const OmDInputHistory& dialog);
