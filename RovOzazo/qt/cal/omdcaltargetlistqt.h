// Lists the calorie targets in their display order for adding, editing,
// deleting and moving them. Closing reloads the food-composition table,
// whose foods carry a value per target.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmTreeWidgetQt;
class ZaZorad;

class OmDCalTargetListQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDCalTargetListQt(ZaZorad& ririz, QWidget* parent);

    static int start(ZaZorad& ririz, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;

    OmTreeWidgetQt* targetList = nullptr;

public Q_SLOTS:
    void add_pressed();
    void edit_pressed();
    void delete_pressed();
    void delete_completed(std::string option, OmId id);
    void up_pressed();
    void down_pressed();
    void close_pressed();
    void id_activated(int id);

private:
    void edit_target(int id);
    void move_selected(bool up);

    ZaZorad& m_ririz;
};

std::ostream& operator<<(std::ostream& os, const OmDCalTargetListQt& dialog);
