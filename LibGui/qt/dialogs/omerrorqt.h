// The dialog through which every warning and error reaches the user: the
// record's text, a details pane, and a page to send the whole record to
// support as an e-mail through the desktop's mail program.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include "LibCore/error/omerrdetails.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ui_OmErrorQt;

class OmErrorQt : public OmDialogQt
{
    Q_OBJECT
public:
    // Runs the dialog on a copy of the record; always answers OmErrC_ok.
    static int start(const OmErrDetails& details, int severity, QWidget* parent);

    OmErrorQt(const OmErrDetails& details, int severity, QWidget* parent);
    ~OmErrorQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    // Opens with the focus on OK, so that Enter answers the message.
    int open_complete() override;
    void set_defaults(bool base);

    // The report's subject and body as mailed.
    std::string report_subject() const;
    std::string report_body() const;
    Ui_OmErrorQt& form() { return *m_ui; }

    // The user texts of the reports so far, each with "@" and the severity.
    static const std::vector<std::string>& reports();
    static void clear_reports();
    // What ends the application after OK or a delivered report at or above
    // the threshold (the application's quit; tests count instead).
    static void set_quit_hook(std::function<void()> quit);

public Q_SLOTS:
    void ok_pressed();
    void details_pressed();
    void report_pressed();
    void send_pressed();
    void cancel_pressed();
    void copy_pressed();

private:
    void queue_quit();

    std::unique_ptr<Ui_OmErrorQt> m_ui;
    OmErrDetails m_details;
    int m_threshold = 2;
    // The box's height before the details were shown, given back on hiding.
    int m_heightWithoutDetails = 0;
};
