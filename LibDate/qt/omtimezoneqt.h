// A dialog in which the user picks the zone of a date: keep the date's zone,
// local time, or an offset from UTC with or without daylight saving, while
// one sample instant is shown in local time, UTC and the chosen zone.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmLineEditQt;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class Ui_OmTimezoneQt
{
public:
    QVBoxLayout* vboxLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    OmLineEditQt* localtimeField = nullptr;
    QLabel* label_2 = nullptr;
    OmLineEditQt* utctimeField = nullptr;
    QLabel* label_3 = nullptr;
    OmLineEditQt* zonetimeField = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QRadioButton* keepCurrentCheck = nullptr;
    OmLineEditQt* currentZoneField = nullptr;
    QRadioButton* localZoneCheck = nullptr;
    OmLineEditQt* localZoneField = nullptr;
    QRadioButton* otherZoneCheck = nullptr;
    QGridLayout* gridLayout2 = nullptr;
    QLabel* label_4 = nullptr;
    OmLineEditQt* offsetField = nullptr;
    QCheckBox* dstCheck = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* dialog);
};

class OmTimezoneQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmTimezoneQt(int zone, int secondaryZone, const OmDate& sampleDate, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_interface();
    // The chosen zone after OK, the zone it was opened with after Cancel. The
    // dialog ends with OK or Cancel as its result; a zone code is no error
    // value.
    int get_zone() const { return m_zone; }
    bool was_accepted() const { return m_accepted; }

    Ui_OmTimezoneQt m_ui;

public Q_SLOTS:
    void on_keepCurrentCheck_toggled(bool on);
    void on_localZoneCheck_toggled(bool on);
    void on_otherZoneCheck_toggled(bool on);
    void on_offsetField_textChanged(const QString& text);
    void on_dstCheck_toggled(bool on);
    void on_okButton_pressed();
    void on_cancelButton_pressed();

private:
    int m_originalZone = OmDate::C_LocalTime;
    int m_secondaryZone = OmDate::C_LocalTime;
    int m_zone = OmDate::C_LocalTime;
    bool m_keepOriginal = true;
    bool m_useLocal = false;
    int m_offset = 0;
    bool m_isDST = false;
    OmDate m_sampleDate;
    bool m_accepted = false;
};
