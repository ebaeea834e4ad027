// Dialogs, pages and windows used by the framework tests: they count their
// display hooks and end themselves the way every dialog class does.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibGui/qt/framework/omdbwindowqt.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/framework/omwidgetqt.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace guitest
{

// Public counters and result fields make the framework's calls visible, so a test drives a dialog,
// page or window and then reads what happened. TestDialog wires the base class's accept and reject
// signals to its own slots: accepting reads the edit field first and may refuse to close, while
// rejecting closes without reading. Caller gathers answers through slots that can be found by
// name. ManagedWindow puts a TestPage inside a widget manager and logs each enabled notice.
// Nothing here resets the counters, so expectations count from construction.
class TestDialog : public OmDialogQt
{
    Q_OBJECT
public:
    explicit TestDialog(QWidget* parent = nullptr, const char* name = "TestDialog")
        : OmDialogQt(parent)
    {
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        m_edit = new QLineEdit(this);
        m_edit->setObjectName("edit");
        layout->addWidget(m_edit);
        connect(this, &OmDialogQt::reject_dialog, this, &TestDialog::cancel_pressed);
        connect(this, &OmDialogQt::accept_dialog, this, &TestDialog::ok_pressed);
    }
    int update_display() override
    {
        ++m_updates;
        return OmErrC_ok;
    }
    int read_display(bool final) override
    {
        ++m_reads;
        // The failure is raised before the text is copied, so a failed read leaves m_value as it
        // was, although m_reads has already counted it.
        if (m_failRead) {
            return omwarning(OmErrC_InvalidValue, OMLOC, "Bad input");
        }
        if (final) {
            m_value = m_edit->text().toStdString();
        }
        return OmErrC_ok;
    }

    int m_updates = 0;
    int m_reads = 0;
    int m_rejects = 0;
    bool m_failRead = false;
    std::string m_value;
    QLineEdit* m_edit = nullptr;

public Q_SLOTS:
    void ok_pressed()
    {
        // Only a handled level below 2 ends the dialog; from 2 up it stays open, so the input can
        // be corrected and accepted again.
        if (omhandle_error(read_display(true), 2) < 2) {
            dialog_done(OmErrC_ok, false);
        }
    }
    void cancel_pressed()
    {
        ++m_rejects;
        dialog_done(OmErrC_okCancel, false);
    }
};

// The caller of a dialog: its named slot receives the result.
class Caller : public QObject
{
    Q_OBJECT
public:
    std::vector<int> m_results;
    std::vector<std::string> m_texts;
    std::vector<int> m_ids;
public Q_SLOTS:
    void edit_completed(int result) { m_results.push_back(result); }
    void confirm_filename(const std::string& name) { m_texts.push_back(name); }
    void choice_made(int id) { m_ids.push_back(id); }
};

class TestPage : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit TestPage(QWidget* parent = nullptr) : OmWidgetQt(parent) {}
    int update_display() override
    {
        ++m_updates;
        return OmErrC_ok;
    }
    bool validate_display() override { return false; }
    int read_display(bool) override
    {
        ++m_reads;
        // A test sets m_readResult to make the page's read fail; the count goes up either way.
        return m_readResult;
    }
    int m_updates = 0;
    int m_reads = 0;
    int m_readResult = OmErrC_ok;
};

// A main window whose central area is a widget manager with a base page.
class ManagedWindow : public OmDBWindowQt
{
    Q_OBJECT
public:
    ManagedWindow()
    {
        setObjectName("ManagedWindow");
        // Each widget gets its parent here, so Qt deletes the manager with the window and the page
        // with the manager; the raw pointers own nothing.
        m_mgr = new OmWidgetMgrQt(this);
        m_mgr->setObjectName("centralwidget");
        auto* layout = new QHBoxLayout(m_mgr);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_page = new TestPage(m_mgr);
        m_page->setObjectName("mainWidget");
        layout->addWidget(m_page, 1);
        setCentralWidget(m_mgr);
        // Passing this as the context ends the connection with the window, so the lambda cannot
        // write to a list that is gone.
        connect(m_mgr, &OmWidgetMgrQt::widgetmgr_enabled, this,
                [this](bool enabled, bool menus) { m_enabled.emplace_back(enabled, menus); });
    }
    bool is_db_loaded() const override { return true; }
    int update_display() override
    {
        ++m_updates;
        return OmErrC_ok;
    }
    OmWidgetMgrQt* m_mgr = nullptr;
    TestPage* m_page = nullptr;
    int m_updates = 0;
    std::vector<std::pair<bool, bool>> m_enabled;
};

} // namespace guitest
