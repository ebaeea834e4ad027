// The base of the small dialogs laid out as a button bar on top, the body,
// and a button bar at the bottom that takes over the top one's buttons.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

class OmButtonBoxQt;
class OmSlotQt;
class QFrame;
class QVBoxLayout;

class OmBarDialogQt : public OmDialogQt
{
    Q_OBJECT
public:
    explicit OmBarDialogQt(QWidget* parent = nullptr);

    OmButtonBoxQt* mButtonBox = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

    // A raised panel, as the bars and the body frames are drawn.
    static QFrame* make_panel(QWidget* parent, const char* name);

protected:
    // Names and sizes the window and lays out the top bar. The body goes
    // into the returned layout, then end_bars adds the bottom bar; widgets
    // made in that order keep the focus order top to bottom.
    QVBoxLayout* begin_bars(const char* name, int width, int height, const char* title = "Dialog");
    void end_bars(QVBoxLayout* layout);

    // OK and Cancel run the class's ok_pressed and cancel_pressed slots;
    // Ctrl+Return (and a scripted OK) confirms as the OK button does.
    template <class T> void add_okcancel(T* self)
    {
        add_okcancel_buttons();
        connect(self, &OmDialogQt::accept_dialog, self, &T::ok_pressed, Qt::UniqueConnection);
    }

    // Escape from a field (which passes it up) runs answer_escape; the
    // dialogs that answer it as Cancel override that.
    void keyPressEvent(QKeyEvent* event) override;
    virtual bool answer_escape() { return false; }

    // Connects the caller's slot to the dialog's signal and runs the dialog;
    // a refused connection deletes the dialog unshown.
    static int exec_connected(OmDialogQt* dialog, const OmSlotQt& slot, const char* signal);

private:
    void add_okcancel_buttons();
};
