// Sends a prayer, or the prayers of a group, to people of the ririz through
// the desktop's mail program. The caller owns the list of recipients: the
// dialog ticks it on opening and replaces it on OK, so the next e-mail goes
// to the same people.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmButtonBoxQt;
class OmSelectListQt;
class OmSlotQt;
class QVBoxLayout;
class ZaZorad;

class OmDPrayerEmailQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPrayerEmailQt(ZaZorad& ririz, const std::string& subject, const std::string& body,
                     std::vector<int>& email, QWidget* parent);
    ~OmDPrayerEmailQt() override;

    // The caller must keep email alive until the dialog has closed.
    static int start(ZaZorad& ririz, const std::string& subject, const std::string& body,
                     std::vector<int>& email, const OmSlotQt& slot, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    // The ticked persons' addresses joined by ", "; persons gone or without
    // an address are skipped.
    std::string address_text() const;

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    OmSelectListQt* emailList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

private:
    ZaZorad& m_ririz;
    std::string m_subject;
    std::string m_body;
    std::vector<int>& m_email;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerEmailQt& dialog);
