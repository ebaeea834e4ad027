// Lists every meal slot for adding, editing and deleting. At least one meal
// and one exercise session stay, and the daily and day-so-far slots stay
// while they are in use.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmTreeWidgetQt;
class ZaZorad;

class OmDMealListQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDMealListQt(ZaZorad& ririz, QWidget* parent);

    static int start(ZaZorad& ririz, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;

    OmTreeWidgetQt* mealList = nullptr;

public Q_SLOTS:
    void add_pressed();
    void edit_pressed();
    void delete_pressed();
    void delete_complete(std::string option, OmId mealID);
    void close_pressed();
    void id_activated(int id);

private:
    void edit_meal(int id);

    ZaZorad& m_ririz;
};

std::ostream& operator<<(std::ostream& os, const OmDMealListQt& dialog);
