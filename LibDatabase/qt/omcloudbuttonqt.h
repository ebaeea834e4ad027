// The small toolbar button of a database window that shows the combined
// sync state of the database's cloud links, hides itself while there is no
// link, and saves and pushes the database to its links when pressed.
#pragma once

#include <QIcon>
#include <QPushButton>

class OmDBManagerQt;

class OmCloudButtonQt : public QPushButton
{
    Q_OBJECT
public:
    enum E_Image { E_InSync = 0, E_Push, E_Up, E_Down, E_Init, E_Off, E_Images };

    OmCloudButtonQt(OmDBManagerQt* window, QWidget* parent);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    const QIcon& get_image(E_Image image) const { return m_image[image]; }
    // The image on show, for the tests.
    E_Image get_shown() const { return m_shown; }

public Q_SLOTS:
    void update_state();
    void push();

private:
    void show_image(E_Image image);

    OmDBManagerQt* m_window = nullptr;
    QIcon m_image[E_Images];
    E_Image m_shown = E_InSync;
};
