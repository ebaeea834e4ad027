// The user-details dialog of the calorie module: name, age, sex, pregnancy,
// activity, height and weight, and the weight and energy ranges, each
// calculated or typed. On a new file it runs as a wizard (Next, then
// Finished) and marks the calorie set-up done; later it edits the details.
// Every change is written into the calorie data at once, so the ranges it
// shows are recalculated while the user types.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <QString>

#include <iosfwd>

class OmButtonBoxQt;
class OmButtonQt;
class OmComboBoxQt;
class OmDCalDailyQt;
class OmDCalFastQt;
class OmDTrackerQt;
class OmDWeightGoalQt;
class OmDMeasurement;
class OmDateSelectQt;
class OmLineEditQt;
class OmScrollAreaQt;
class OmTextBrowserQt;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ZaZorad;

class Ui_OmDCalUserQt
{
public:
    OmButtonBoxQt* mButtonBox = nullptr;
    QTabWidget* tabWidget = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    QWidget* infoTab = nullptr;
    OmTextBrowserQt* welcomeLabel = nullptr;
    OmLineEditQt* nameField = nullptr;
    OmDateSelectQt* birthdayField = nullptr;
    QWidget* sexTab = nullptr;
    QFrame* genderFrame = nullptr;
    QRadioButton* femaleRadio = nullptr;
    QRadioButton* maleRadio = nullptr;
    QGroupBox* pregnantGroup = nullptr;
    OmDateSelectQt* pregnantDue = nullptr;
    QWidget* activityTab = nullptr;
    OmScrollAreaQt* scrollArea = nullptr;
    QRadioButton* activity[5] = {};
    QWidget* weightTab = nullptr;
    QFrame* weightFrame = nullptr;
    OmLineEditQt* heightField = nullptr;
    QComboBox* heightUnitsCombo = nullptr;
    OmLineEditQt* weightField = nullptr;
    QComboBox* weightUnitsCombo = nullptr;
    QCheckBox* weightCheckbox = nullptr;
    QPushButton* weightWarningButton = nullptr;
    OmLineEditQt* minimumWeightField = nullptr;
    OmLineEditQt* maximumWeightField = nullptr;
    QCheckBox* calorieCheckbox = nullptr;
    QPushButton* calorieWarningButton = nullptr;
    OmComboBoxQt* bmrMethodCombo = nullptr;
    QComboBox* calorieUnitsCombo = nullptr;
    OmLineEditQt* minimumCalorieField = nullptr;
    OmLineEditQt* maximumCalorieField = nullptr;
    OmLineEditQt* exerciseField = nullptr;
    QWidget* goalTab = nullptr;
    OmDWeightGoalQt* goalWidget = nullptr;
    QWidget* trackerTab = nullptr;
    OmDTrackerQt* trackerWidget = nullptr;
    QWidget* dailyTab = nullptr;
    OmDCalDailyQt* dailyWidget = nullptr;
    QWidget* fastTab = nullptr;
    OmDCalFastQt* fastWidget = nullptr;

    void setupUi(QDialog* dialog);
};

class OmDCalUserQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDCalUserQt(ZaZorad& ririz, QWidget* parent);
    ~OmDCalUserQt() override;

    static int start(ZaZorad& ririz, QWidget* parent);
    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_display(bool final) override;
    int display_weight_range();
    int display_calorie_range();
    static int fill_units_combo(const ZaZorad& ririz, QComboBox& combo, int value, int unit);
    OmButtonQt* ok_button() const { return m_okButton; }

    Ui_OmDCalUserQt ui;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void units_changed(int index);
    void weight_range_change(const QString& text);
    void weight_range_changet(bool checked);
    void weight_range_changen();
    void calorie_range_change(const QString& text);
    void calorie_range_changei(int index);
    // Only a woman can give a due date.
    void on_maleRadio_toggled(bool checked);
    void on_weightWarningButton_pressed();
    void on_calorieWarningButton_pressed();

private:
    // The set-up run's step from the current tab; false when it stays.
    bool next_page();
    // Writes the fields and redisplays the ranges they lead to: the weight
    // range too, or the calorie range alone (so the weight range field
    // being typed in keeps its text).
    void changed(bool weight);
    int read_body(OmLineEditQt& field, int value, OmDMeasurement*& added);

    ZaZorad& m_ririz;
    OmDMeasurement* m_heightMeasurement = nullptr;
    OmDMeasurement* m_weightMeasurement = nullptr;
    bool m_updating = false;
    OmButtonQt* m_okButton = nullptr;
};
