// Shows one shortcut of a prayer type and what applying it does, with Edit
// (the shortcut editor) and Delete (detach it from the type, and delete it
// when no type uses it any more).
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmDPrayerShortcut;
class OmTextBrowserQt;
class QLabel;
class QVBoxLayout;
class ZaZorad;

class OmDPrayerShortcutViewQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPrayerShortcutViewQt(ZaZorad& ririz, const OmDPrayerShortcut& shortcut, int type,
                            QWidget* parent);

    static int start(ZaZorad& ririz, int id, int type, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QLabel* nameField = nullptr;
    OmTextBrowserQt* detailsField = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void close_pressed();
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(std::string option);

private:
    ZaZorad& m_ririz;
    const OmDPrayerShortcut& m_shortcut;
    int m_prayerType = -1;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerShortcutViewQt& dialog);
