// Lets a prayer group pray through its prayers together: every prayer of the
// group with a tick box, those still to pray first. A tick records a prayer
// as prayed by someone else; a click on the text opens the pray-through
// session over the listed prayers.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class OmButtonBoxQt;
class OmSelectListQt;
class QFrame;
class QVBoxLayout;
class ZaZorad;

class OmDGroupPrayerQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDGroupPrayerQt(ZaZorad& ririz, int group, QWidget* parent);
    ~OmDGroupPrayerQt() override;

    static int start(ZaZorad& ririz, int group, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    bool all_prayed() const { return m_allPrayed; }

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmSelectListQt* prayerList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void close_pressed();
    void on_prayerList_idColSelected(int column);
    void checkbox_checked(int id, bool checked);
    void id_ticked(const OmId& id, bool checked);

private:
    ZaZorad& m_ririz;
    int m_group = -1;
    bool m_allPrayed = false;
};

std::ostream& operator<<(std::ostream& os, const OmDGroupPrayerQt& dialog);
