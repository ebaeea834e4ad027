// The base of every dialog: ties QDialog to the window, gesture and
// animated-panel mix-ins and fixes the life cycle: a start function creates
// it, the widget manager runs or embeds it, the class's OK and Cancel
// handlers end it with dialog_done, and finished_closing carries the result
// to the caller's slot. Dialogs delete themselves when they close.
#pragma once

#include "omanimatedqt.h"
#include "omgesturehandlerqt.h"
#include "omwindowqt.h"

#include <QDialog>
#include <QTimer>

class OmDialogQt : public QDialog, public OmWindowQt, public OmGestureHandlerQt, public OmAnimatedQt
{
    Q_OBJECT
public:
    explicit OmDialogQt(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OmDialogQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    QWidget* get_widget() override { return this; }
    virtual int show_dialog();
    int open_complete() override;
    virtual int exec_dialog();
    virtual int hide_dialog();
    virtual int close_dialog();
    int update_display() override;
    void mark_update_display() override;
    virtual bool validate_display();
    virtual int read_display(bool final);
    virtual int cancel_display();
    int do_window_update() override;
    bool handle_swipe(const OmSwipeGesture& gesture) override;

    void set_defaults(bool all);
    int dialog_done(int result, bool immediate);
    int update_all_display();
    void set_delete_close(bool on) { m_deleteClose = on; }
    bool get_delete_close() const { return m_deleteClose; }
    void set_restore_geom(bool on) { m_restoreGeom = on; }
    void handle_delete_close();
    void raise_window(int delay);
    void set_window_theme(const std::string& theme);
    int get_result() const { return m_result; }
    // How many slots a signal ("2accept_dialog()") reaches.
    int signal_receivers(const char* signal) const { return receivers(signal); }
    bool is_update_pending() const { return m_updateTimer.isActive(); }

Q_SIGNALS:
    void finish_opening();
    void finish_opening100();
    void start_closing(OmDialogQt* dialog);
    void finished_closing(int result);
    void closed_dialog(OmDialogQt* dialog);
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();
    void reject_dialog();
    void accept_dialog();

public Q_SLOTS:
    void swipe_close();
    void help_called();
    void dialog_finished(int result);
    void close_complete();
    void do_update();
    void dialog_rejected();
    void finished_opening_100();
    void do_raise();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // The opening steps shared by show_dialog and exec_dialog.
    int prepare_open();

private:
    // prepare_open; a dialog that fails to open and deletes on close goes.
    int open_or_drop();

    int m_result = 0;
    bool m_deleteClose = true;
    bool m_restoreGeom = true;
    QTimer m_updateTimer;
};
