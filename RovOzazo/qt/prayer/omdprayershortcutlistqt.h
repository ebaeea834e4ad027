// Lists every prayer shortcut so the user can pick one to attach to a prayer
// type, or create a new one; the choice goes to the caller's slot.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmTreeWidgetQt;
class QLabel;
class QVBoxLayout;
class ZaZorad;

class OmDPrayerShortcutListQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPrayerShortcutListQt(ZaZorad& ririz, const std::string& slot, QWidget* parent);

    // slot: the caller's slot ("1shortcut_selected(int)") on parent.
    static int select(ZaZorad& ririz, const std::string& slot, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QLabel* shortcutLabel = nullptr;
    OmTreeWidgetQt* shortcutList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

Q_SIGNALS:
    void shortcut_selected(int id);

public Q_SLOTS:
    void close_pressed();
    void add_pressed();
    void on_shortcutList_idSelected();

private:
    ZaZorad& m_ririz;
    std::string m_slot;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerShortcutListQt& dialog);
