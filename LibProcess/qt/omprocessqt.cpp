/*
 * Shows a running command in a dialog and passes the user's input back to it. start_blocking()
 * clears the last run's display and then either runs hidden through the base or waits in exec().
 * During the run on_progress_changed() refreshes the log, the bar and the time, and on_prompt()
 * puts questions through the installed hooks. on_complete() closes the dialog or leaves it open,
 * and hiding it is what ends exec(). m_restored records that the stored geometry was applied in
 * this run, and only then is it stored again.
 */
#include "omprocessqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omduration.h"
#include "omprocessqthooks.h"
#include "ui_omprocessqt.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <ostream>

// Outside any namespace, as the resource macro needs: the icons live in a
// static library and are registered before a dialog's form uses them.
static void om_process_init_images()
{
    Q_INIT_RESOURCE(omprocess_images);
}

OmProcessQt::OmProcessQt(E_CloseType closeType, bool embedded, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui_OmProcessQt>())
{
    om_process_init_images();
    m_ui->setupUi(this);
    // Must come before the two assignments below, since it resets both members. The argument false
    // leaves the OmProcess part as its own constructor made it.
    set_defaults(false);
    m_embedded = embedded;
    m_closeType = closeType;
}

OmProcessQt::OmProcessQt(const OmProcessQt& other)
    : QDialog(other.parentWidget()), OmProcess(other), m_ui(std::make_unique<Ui_OmProcessQt>())
{
    om_process_init_images();
    // Widgets cannot be shared, so the copy builds a form of its own and takes over only the
    // state.
    m_ui->setupUi(this);
    set_defaults(false);
    *this = other;
}

OmProcessQt& OmProcessQt::operator=(const OmProcessQt& other)
{
    if (this == &other) {
        return *this;
    }
    m_embedded = other.m_embedded;
    m_closeType = other.m_closeType;
    m_hideDialog = other.m_hideDialog;
    m_restored = other.m_restored;
    m_sliderPressed = other.m_sliderPressed;
    m_lastOutput = other.m_lastOutput;
    return *this;
}

OmProcessQt::~OmProcessQt() = default;

bool OmProcessQt::operator==(const OmProcessQt& other) const
{
    return m_embedded == other.m_embedded && m_closeType == other.m_closeType &&
           m_hideDialog == other.m_hideDialog && m_restored == other.m_restored &&
           m_sliderPressed == other.m_sliderPressed && m_lastOutput == other.m_lastOutput;
}

void OmProcessQt::set_defaults(bool base)
{
    if (base) {
        OmProcess::set_defaults(true);
    }
    m_embedded = false;
    m_closeType = E_CloseDefault;
    m_hideDialog = false;
    m_restored = false;
    m_sliderPressed = false;
    m_lastOutput.clear();
    m_shownStable = 0;
    m_shownTailChars = 0;
    m_maximiseTime = 0;
    // set_defaults() can be called again on the same dialog. Qt::UniqueConnection keeps the slot
    // from then running twice for one press.
    connect(m_ui->logField->verticalScrollBar(), &QScrollBar::sliderPressed, this,
            &OmProcessQt::sliderPressed, Qt::UniqueConnection);
}

std::ostream& OmProcessQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmProcessQt", os, indent);
    d.add("m_embedded", m_embedded);
    d.add("m_closeType", static_cast<int>(m_closeType));
    d.add("m_hideDialog", m_hideDialog);
    d.add("m_restored", m_restored);
    d.add("m_sliderPressed", m_sliderPressed);
    d.add_entry("m_lastOutput", m_lastOutput.toStdString());
    d.write_heading("Base Class");
    OmProcess::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmProcessQt& dialog)
{
    return dialog.dump(os, 0);
}

void OmProcessQt::set_maximise_time(int seconds)
{
    // Hiding makes start_blocking() take the path without exec(). The dialog is shown later by
    // on_progress_changed(), once the elapsed time has passed the limit.
    m_hideDialog = true;
    m_maximiseTime = seconds;
}

QIcon OmProcessQt::get_icon() const
{
    return QIcon(get_status() == E_Failed ? ":images/16/Alert.png" : ":images/16/Command.png");
}

void OmProcessQt::start_blocking()
{
    m_restored = false;
    m_ui->logField->clear();
    m_lastOutput.clear();
    m_shownStable = 0;
    m_shownTailChars = 0;
    m_ui->progressBar->hide();
    m_ui->hideButton->hide();
    if (m_hideDialog) {
        OmProcess::start_blocking();
        return;
    }
    if (!m_embedded) {
        om_process_qt_hooks().restore_geometry(*this);
        m_restored = true;
    }
    // Ends when the dialog hides: at the end of the command or by a button.
    exec();
}

void OmProcessQt::on_progress_changed(double progress, const OmDuration& elapsed,
                                      const std::string& text)
{
    // Nothing is shown until some time has elapsed, so a report at zero neither opens the dialog
    // nor adds output.
    if (!(elapsed > 0)) {
        return;
    }
    // Works once per call of set_maximise_time(), because the limit is zeroed after use. A limit
    // of 5 is passed only by a report later than 5 seconds, and 0 means no limit.
    if (m_maximiseTime > 0 && elapsed > m_maximiseTime) {
        om_process_qt_hooks().restore_geometry(*this);
        show();
        m_maximiseTime = 0;
    }
    if (!m_hideDialog && !isVisible() && !m_embedded) {
        om_process_qt_hooks().restore_geometry(*this);
        m_restored = true;
        show();
    } else if (m_embedded) {
        m_ui->hideButton->hide();
    }
    setWindowTitle(QString::fromStdString(om_filename(get_command())));

    QScrollBar* bar = m_ui->logField->verticalScrollBar();
    const int position = bar->value();
    // The view follows new output unless the user has pressed the slider and left it away from the
    // end. With a maximum of 200, position 199 follows, while 150 after a press stays at 150.
    // Coming back to the end clears the press, so following starts again.
    const bool follow = position >= bar->maximum() - 1 || !m_sliderPressed;
    if (follow) {
        m_sliderPressed = false;
    }
    // Painting is held back while text is removed and inserted, so the steps in between are not
    // seen.
    m_ui->logField->setUpdatesEnabled(false);
    show_output(text);
    bar->setValue(follow ? bar->maximum() : position);
    m_ui->logField->setUpdatesEnabled(true);
    // The maximum is read anew here, as it may have changed once updates were allowed again.
    if (follow) {
        bar->setValue(bar->maximum());
    }

    // Zero is taken as no progress known, so the bar is hidden. Other values lose their fraction:
    // 42.9 is shown as 42.
    if (progress == 0) {
        m_ui->progressBar->hide();
    } else {
        m_ui->progressBar->show();
        m_ui->progressBar->setValue(static_cast<int>(progress));
    }
    m_ui->elapsedTime->setText("Elapsed Time: " + QString::fromStdString(elapsed.to_string(true)));
}

// Appends only what is new. The runner's last line may still change (it has
// no line feed yet), so it is shown apart and replaced on every report.
void OmProcessQt::show_output(const std::string& text)
{
    std::size_t stable = std::min(get_parsed_stable_length(), text.size());
    // The addresses are compared, not the contents: the stable length describes the runner's own
    // string and means nothing for another one. Foreign text is therefore treated as all tail and
    // is replaced whole at the next report.
    if (stable < m_shownStable || &text != &get_parsed_output()) {
        // Not the runner's own text, or it lost final lines (a new run):
        // whatever the field holds is replaced.
        if (&text != &get_parsed_output()) {
            stable = 0;
        }
        m_ui->logField->clear();
        m_lastOutput.clear();
        m_shownStable = 0;
        m_shownTailChars = 0;
    }
    QTextDocument* doc = m_ui->logField->document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // The old tail is taken off first, since new final text has to follow directly on the final
    // text already shown. Its length is counted in document characters, because bytes would not
    // do: an accented letter can be two bytes in UTF-8 but one character here.
    if (m_shownTailChars > 0) {
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor,
                            m_shownTailChars);
        cursor.removeSelectedText();
        m_shownTailChars = 0;
    }
    // With 10 bytes shown as final, a stable length of 25 and a text of 30 bytes, bytes 10 to 24
    // are added here for good and bytes 25 to 29 become the new tail below.
    if (stable > m_shownStable) {
        const QString part = QString::fromUtf8(text.data() + m_shownStable,
                                               static_cast<int>(stable - m_shownStable));
        cursor.insertText(part);
        m_lastOutput += part;
        m_shownStable = stable;
    }
    if (text.size() > stable) {
        const int before = doc->characterCount();
        cursor.insertText(
            QString::fromUtf8(text.data() + stable, static_cast<int>(text.size() - stable)));
        m_shownTailChars = doc->characterCount() - before;
    }
}

// Returns OmErrC_ok when the dialog was closed and OmErrC_okNotFinished when it stays. A cancelled
// command closes it whatever the close type, a finished one unless the type is E_CloseStayOpen,
// and any other status leaves it open.
int OmProcessQt::on_complete(E_ProcessStatus status)
{
    if (!get_error_text().empty()) {
        om_process_qt_hooks().information("Process Error", get_error_text(), this);
    }
    Q_EMIT processState();
    if (status == E_Cancelled || (status == E_Finished && m_closeType != E_CloseStayOpen)) {
        close_dialog();
        return OmErrC_ok;
    }
    // Stays until the user closes it, so the failure and its output are seen.
    m_ui->cancelButton->setText("Close");
    if (!m_hideDialog && !m_embedded && !isVisible()) {
        show();
    }
    return OmErrC_okNotFinished;
}

void OmProcessQt::close_dialog()
{
    // Without a restore in this run the window has no placing worth keeping, so the stored
    // geometry is left as it was.
    if (m_restored && !m_embedded) {
        om_process_qt_hooks().store_geometry(*this);
    }
    if (m_embedded) {
        Q_EMIT processClosed();
    } else {
        hide();
    }
    m_restored = false;
}

std::string OmProcessQt::on_prompt()
{
    // A question without text or without options is not put to the user. The empty string returned
    // in either case is not the answer: the choice arrives through prompt_result(), perhaps much
    // later.
    if (get_prompt().empty() || get_nprompt_options() == 0) {
        return std::string();
    }
    std::vector<std::string> options;
    for (int i = 0; i < get_nprompt_options(); ++i) {
        options.push_back(get_prompt_option(i));
    }
    // The answer may come after the dialog has been destroyed. The QPointer is then null and the
    // choice is dropped.
    QPointer<OmProcessQt> self(this);
    om_process_qt_hooks().select("Process", get_prompt(), options, this,
                                 [self](const std::string& choice) {
                                     if (self) {
                                         self->prompt_result(choice);
                                     }
                                 });
    return std::string();
}

void OmProcessQt::on_inputField_returnPressed()
{
    // The line feed is added because the input field yields the text without one, and a child
    // reading by lines would go on waiting.
    send_data((m_ui->inputField->text() + "\n").toUtf8().toStdString());
    m_ui->inputField->clear();
}

void OmProcessQt::on_cancelButton_pressed()
{
    // Qt does not support exceptions leaving a slot, so they are caught and reported here.
    try {
        Q_EMIT processState();
        if (m_restored && !m_embedded) {
            om_process_qt_hooks().store_geometry(*this);
        }
        const int r = cancel();
        // A failed cancel is only reported; the dialog still closes below.
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            omhandle_error(omerrorvalue(), OmErrSev_Warning);
        }
        if (m_embedded) {
            Q_EMIT processClosed();
        } else {
            hide();
        }
        m_restored = false;
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), OmErrSev_Warning);
    }
}

void OmProcessQt::on_hideButton_pressed()
{
    if (m_embedded) {
        return;
    }
    // Fetched before setParent() cuts the link, so the window the user came from can be brought to
    // the front afterwards.
    QWidget* former = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    setModal(false);
    setParent(nullptr, windowFlags());
    // Ends a running exec(), so its caller goes on. The dialog, now without parent and not modal,
    // is then shown again minimised.
    done(0);
    showMinimized();
    if (former != nullptr) {
        former->activateWindow();
    }
}

void OmProcessQt::sliderPressed()
{
    m_sliderPressed = true;
}
