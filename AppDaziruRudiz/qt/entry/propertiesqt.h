// The preferences page of the settings kept in the project file itself:
// the look-ahead of automatic planning, the work hours of a day and what
// the project handles. OK writes back only what the user changed.
#pragma once

#include "LibGui/qt/dialogs/omsettingsformqt.h"

#include <QString>

#include <iosfwd>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class Zizev;

class PropertiesQt : public OmSettingsFormQt
{
    Q_OBJECT
public:
    explicit PropertiesQt(QWidget* parent);

    int initialise(Zizev* ririz);
    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    int read_form() const override;

    // Work hours as shown: as many decimals as they have.
    static QString hours_text(double hours);

    QFrame* mainFrame = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* lookaheadLabel = nullptr;
    QLineEdit* lookaheadField = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* workHoursField = nullptr;
    QCheckBox* taskCheck = nullptr;
    QCheckBox* multiCheck = nullptr;
    QCheckBox* journalCheck = nullptr;

private:
    Zizev* m_ririz = nullptr;
    // What the fields showed, so OK writes only what was changed.
    QString m_shownHours;
};

std::ostream& operator<<(std::ostream& os, const PropertiesQt& page);
