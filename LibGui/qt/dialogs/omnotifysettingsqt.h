// The notification tab of the preferences dialog: for each scheme of a
// notification list how its notifications are shown, and whether the system
// tray icon is used. Accepting the preferences writes the choices into the
// list and stores them.
#pragma once

#include "omsettingsformqt.h"

#include <functional>
#include <iosfwd>

class OmNotifyList;
class OmTreeWidgetQt;
class QCheckBox;
class QVBoxLayout;

class OmNotifySettingsQt : public OmSettingsFormQt
{
    Q_OBJECT
public:
    explicit OmNotifySettingsQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    int read_form() const override;
    void set_defaults(bool all);
    int initialise(OmNotifyList& list);

    // Whether the desktop offers a system tray; tests replace the answer
    // (an empty function restores the desktop's own).
    static void set_tray_available(std::function<bool()> available);
    static bool tray_available();

    QVBoxLayout* verticalLayout = nullptr;
    OmTreeWidgetQt* schemeList = nullptr;
    QCheckBox* systemTrayCheck = nullptr;

private:
    OmNotifyList* m_notifylist = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmNotifySettingsQt& page);
