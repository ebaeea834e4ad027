// Which targets take part in the two built-in daily inputs: values recorded
// once at the end of a day ("Daily") and values updated during the day
// ("Day so far"). An embedded form of the user-details dialog; it writes
// only on a final read.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"

#include <iosfwd>
#include <vector>

class OmLabelQt;
class OmSelectListQt;
class QFrame;
class QLabel;
class ZaZorad;

class Ui_OmDCalDailyQt
{
public:
    QFrame* mainFrame = nullptr;
    OmLabelQt* dailyLabel = nullptr;
    OmSelectListQt* dailyList = nullptr;
    QLabel* dayLabel = nullptr;
    OmSelectListQt* dayList = nullptr;

    void setupUi(QWidget* form);
};

class OmDCalDailyQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit OmDCalDailyQt(QWidget* parent = nullptr);
    ~OmDCalDailyQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int initialise(ZaZorad& ririz);
    int update_display() override;
    int read_display(bool final) override;

    const std::vector<int>& listed_targets() const { return m_listedTargets; }

    Ui_OmDCalDailyQt ui;

private:
    ZaZorad* m_ririz = nullptr;
    std::vector<int> m_listedTargets;
};

std::ostream& operator<<(std::ostream& os, const OmDCalDailyQt& form);
