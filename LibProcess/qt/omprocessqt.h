// The dialog of the command runner: shows the child's output as it arrives,
// the progress and the elapsed time, sends typed lines to the child, asks the
// child's questions in a choice box, and can hide while the command goes on.
// After a failure it stays open with a Close button. It can also live inside
// another window (embedded), which then removes it on processClosed().
#pragma once

#include "LibProcess/process/omprocess.h"

#include <QDialog>
#include <QIcon>
#include <QString>

#include <iosfwd>
#include <memory>

class Ui_OmProcessQt;

class OmProcessQt : public QDialog, public OmProcess
{
    Q_OBJECT

public:
    explicit OmProcessQt(E_CloseType closeType = E_CloseDefault, bool embedded = false,
                         QWidget* parent = nullptr);
    OmProcessQt(const OmProcessQt& other);
    OmProcessQt& operator=(const OmProcessQt& other);
    ~OmProcessQt() override;

    bool operator==(const OmProcessQt& other) const;

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;

    void set_hidden(bool hide) { m_hideDialog = hide; }
    // Runs hidden and shows itself once the command has run longer than this.
    void set_maximise_time(int seconds);
    QIcon get_icon() const;

    Ui_OmProcessQt& form() { return *m_ui; }

Q_SIGNALS:
    void processClosed();
    void processState();

protected:
    void start_blocking() override;
    void on_progress_changed(double progress, const OmDuration& elapsed,
                             const std::string& text) override;
    int on_complete(E_ProcessStatus status) override;
    std::string on_prompt() override;

private Q_SLOTS:
    void on_cancelButton_pressed();
    void on_hideButton_pressed();
    void on_inputField_returnPressed();
    void sliderPressed();

private:
    void show_output(const std::string& text);
    void close_dialog();

    std::unique_ptr<Ui_OmProcessQt> m_ui;
    bool m_embedded = false;
    E_CloseType m_closeType = E_CloseDefault;
    bool m_hideDialog = false;
    bool m_restored = false;
    bool m_sliderPressed = false;
    // The final part of the output shown so far; a last line that may still
    // change follows it in the field.
    QString m_lastOutput;
    std::size_t m_shownStable = 0;
    int m_shownTailChars = 0;
    int m_maximiseTime = 0;
};

std::ostream& operator<<(std::ostream& os, const OmProcessQt& dialog);
