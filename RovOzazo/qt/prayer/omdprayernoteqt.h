// Turns a quick note into a prayer, a prayer with an update, or an update of
// an existing prayer: the note's text goes to the clipboard and the note
// becomes the database's active note for that kind of entry, which the
// next such entry added takes. The note can also be deleted.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmDBNote;
class OmTextEditQt;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ZaZorad;

class OmDPrayerNoteQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPrayerNoteQt(ZaZorad& ririz, OmDBNote& note, QWidget* parent);
    ~OmDPrayerNoteQt() override;

    static int start(ZaZorad& ririz, int id, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_display(bool final) override;
    void finish(bool deleting);

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QLabel* pasteLabel = nullptr;
    OmTextEditQt* noteField = nullptr;
    QPushButton* updateButton = nullptr;
    QPushButton* prayerButton = nullptr;
    QPushButton* prayerUpdateButton = nullptr;
    QCheckBox* keepCheck = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void close_pressed();
    void delete_pressed();
    void add_update();
    void add_prayer();
    void add_prayer_update();

private:
    void hand_over(int type);

    ZaZorad& m_ririz;
    OmDBNote& m_note;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerNoteQt& dialog);
