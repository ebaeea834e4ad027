// The fasting plan as an embedded form: the weekdays of fasting, the energy
// cap of a fasting day and the weekly reminder. It edits a copy taken by
// initialise; only a final read copies it back into the calorie data.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"
#include "RovOzazo/ririz/cal/omdcalfast.h"

#include <iosfwd>

class OmComboBoxQt;
class OmLineEditQt;
class OmSelectListQt;
class QCheckBox;
class QFrame;
class QLabel;
class ZaZorad;

class Ui_OmDCalFastQt
{
public:
    QFrame* mainFrame = nullptr;
    QCheckBox* fastCheckbox = nullptr;
    OmSelectListQt* daysList = nullptr;
    QLabel* energyLabel = nullptr;
    OmLineEditQt* energyField = nullptr;
    OmComboBoxQt* unitsCombo = nullptr;
    QCheckBox* remindCheckbox = nullptr;

    void setupUi(QWidget* form);
};

class OmDCalFastQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit OmDCalFastQt(QWidget* parent = nullptr);
    ~OmDCalFastQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int initialise(ZaZorad& ririz);
    int update_display() override;
    int read_display(bool final) override;

    const OmDCalFast& get_copy() const { return m_fast; }

    Ui_OmDCalFastQt ui;

public Q_SLOTS:
    void fast_toggled(bool checked);

private:
    OmDCalFast m_fast;
    ZaZorad* m_ririz = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmDCalFastQt& form);
