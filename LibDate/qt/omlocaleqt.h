// The preferences page of the process-wide locale: first day of the week,
// date format, day and month names, clock, default zone, currency, number
// separators, latitude/longitude format and altitude units.
#pragma once

#include "LibGui/qt/dialogs/omsettingsformqt.h"

#include <iosfwd>

class OmComboBoxQt;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class Ui_OmLocaleQt
{
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* weekStartLabel = nullptr;
    OmComboBoxQt* weekStartCombo = nullptr;
    QLabel* dateLabel = nullptr;
    OmComboBoxQt* dateCombo = nullptr;
    QCheckBox* localCheckbox = nullptr;
    QCheckBox* hour24Checkbox = nullptr;
    QLabel* timezoneLabel = nullptr;
    OmComboBoxQt* timezoneCombo = nullptr;
    QLabel* currencyLabel = nullptr;
    QLineEdit* currencyField = nullptr;
    QLabel* numberLabel = nullptr;
    QLineEdit* numberField = nullptr;
    QLabel* decimalLabel = nullptr;
    QLineEdit* decimalField = nullptr;
    QLabel* latLonLabel = nullptr;
    OmComboBoxQt* latLonCombo = nullptr;
    QLabel* altLabel = nullptr;
    OmComboBoxQt* altCombo = nullptr;
    QPushButton* defaultButton = nullptr;

    void setupUi(QWidget* page);
};

class OmLocaleQt : public OmSettingsFormQt
{
    Q_OBJECT
public:
    explicit OmLocaleQt(QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_form() const override;

    Ui_OmLocaleQt m_ui;

public Q_SLOTS:
    void on_defaultButton_pressed();

private:
    // A stored value that matches no entry of its list shows the first
    // entry; unless the user picks one, accepting keeps the stored value.
    enum E_Choice { E_Date = 0, E_Zone = 1, E_LatLon = 2, E_Alt = 3, E_Choices = 4 };
    void watch(OmComboBoxQt* combo, E_Choice choice);
    bool keeps_stored(E_Choice choice) const { return m_unmatched[choice] && !m_picked[choice]; }
    bool m_unmatched[E_Choices] = {};
    bool m_picked[E_Choices] = {};
};
