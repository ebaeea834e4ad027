// The base of every top-level main window: geometry restored on show and
// stored on hide or close, redraw requests coalesced into one update 100 ms
// after the last, and the application's foreground status shown in a panel
// laid over the whole window.
#pragma once

#include "omslotqt.h"
#include "omwindowqt.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class OmAppStatusQt;

class OmMainWindowQt : public QMainWindow, public OmWindowQt
{
    Q_OBJECT
public:
    explicit OmMainWindowQt(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OmMainWindowQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    virtual int show_dialog();
    virtual int update_display();
    void mark_update_display() override;
    virtual int cancel_display();
    virtual int update_all_display();
    int do_window_update() override;

    void set_defaults(bool all);
    void raise_window(int msec);
    OmSlotQt mkslot(const std::string& name) { return OmSlotQt(this, name); }
    void app_status();
    OmAppStatusQt* get_status_panel() const;
    bool is_update_pending() const { return m_updateTimer.isActive(); }

public Q_SLOTS:
    void do_update();
    void do_raise();

protected:
    void hideEvent(QHideEvent* e) override;
    // A window about to show that would lie exactly over another open
    // window of its kind moves aside, so neither hides the other.
    void step_past_twins();
    static constexpr int C_CascadeStep = 32;
    void closeEvent(QCloseEvent* e) override;

private:
    void store_on_leave();

    QTimer m_updateTimer;
    QPointer<OmAppStatusQt> m_status;
};
