// The calorie page of the preferences dialog: which targets the home page
// lists and draws, the graph's main target, the graph's days, the number of
// suggestions and whether short targets are listed with them.
#pragma once

#include "LibGui/qt/dialogs/omsettingsformqt.h"

#include <iosfwd>

class OmLineEditQt;
class OmTreeWidgetQt;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class ZaZorad;

class Ui_OmDCalSettingsQt
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    OmTreeWidgetQt* targetList = nullptr;
    OmTreeWidgetQt* graphList = nullptr;
    QFrame* fieldFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    OmLineEditQt* daysField = nullptr;
    QLabel* daysLabel = nullptr;
    OmLineEditQt* suggestField = nullptr;
    QLabel* suggestLabel = nullptr;
    QCheckBox* goalCheck = nullptr;

    void setupUi(QWidget* page);
};

class OmDCalSettingsQt : public OmSettingsFormQt
{
    Q_OBJECT
public:
    OmDCalSettingsQt(ZaZorad& ririz, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    // Writes the form into the ririz's targets and calorie settings.
    int read_form() const override;

    Ui_OmDCalSettingsQt ui;

public Q_SLOTS:
    // A graph tick is stored at once and makes the last ticked target the
    // graph's main one.
    void graph_ticked();

private:
    ZaZorad& m_ririz;
};

std::ostream& operator<<(std::ostream& os, const OmDCalSettingsQt& page);
