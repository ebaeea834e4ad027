// The manager through which every dialog is run (exec_dialog, show_dialog,
// embed), and the area of a window that shows embedded dialogs as sliding
// columns beside its base page. In test mode modal runs take scripted
// answers instead of waiting for a user.
#pragma once

#include "omwidgetqt.h"

#include "LibCore/ptrarray/omptrarray.h"

#include <QHash>

#include <functional>
#include <string>
#include <vector>

class OmDialogQt;
class QBoxLayout;

class OmWidgetMgrQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit OmWidgetMgrQt(QWidget* parent = nullptr);
    ~OmWidgetMgrQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);

    // Running dialogs.
    static int exec_dialog(OmDialogQt& dialog);
    static int show_dialog(OmDialogQt& dialog);
    static int embed(OmDialogQt& dialog, bool fullscreen, bool replace);
    static QWidget* get_last_widget(QWidget* widget);
    static OmDialogQt* get_last_dialog(QWidget* widget);
    static void push_autoclose();
    static bool pop_autoclose();

    int embed_dialog(OmDialogQt& dialog, bool fullscreen, bool replace, QWidget* parent);
    int rearrange(bool closing);
    int available_columns() const;
    // Columns that fit a window of the given width in millimetres.
    static int columns_for_mm(double mm, int max_columns);
    int ensure_visible();
    int remove_widget(OmAnimatedQt* panel, bool keep);
    int close_all();
    int update_all_display();

    int count() const { return m_widget.size(); }
    OmAnimatedQt* get_panel(int i) const { return m_widget[i]; }
    int get_maxcolumns() const { return m_maxColumns; }
    void set_maxcolumns(int n) { m_maxColumns = n; }
    const std::string& get_theme() const { return m_theme; }
    void set_theme(const std::string& theme) { m_theme = theme; }
    OmDialogQt* get_last_dialog() const;
    QWidget* get_parent_of(OmAnimatedQt* panel) const;
    bool is_setup() const { return m_setup; }

    // Test mode: modal dialogs, message boxes, file choosers and select boxes
    // take the next scripted answer of their kind instead of blocking.
    enum E_Modal { E_ModalDialog = 0, E_ModalMessage = 1, E_ModalFile = 2, E_ModalSelect = 3 };
    struct Answer {
        E_Modal kind = E_ModalDialog;
        // The dialog's result (OK 0, Cancel okCancel), the message answer
        // (true as 1) or the chosen id of a select box.
        int result = 0;
        // The chosen file or folder.
        std::string text;
        // Fills a dialog's controls before it is answered.
        std::function<void(OmDialogQt&)> act;
    };
    static void set_test_mode(bool on);
    static bool is_test_mode();
    static void script(const Answer& answer);
    // The next answer of the kind; false outside test mode. A run with no
    // answer left is logged as unscripted and answered as cancelled.
    static bool take_answer(E_Modal kind, const std::string& what, Answer& answer);
    // One line per run in test mode: the kind's number, a colon, the title or name.
    static const std::vector<std::string>& test_log();
    static int unscripted_count();
    static int pending_answers();

Q_SIGNALS:
    void trigger_update();
    void widgetmgr_enabled(bool enabled, bool enableMenus);

public Q_SLOTS:
    void start_closing(OmDialogQt* dialog);
    void dialog_closed(OmDialogQt* dialog);
    void open_finished();
    void delayed_update();
    void update_all();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void track(OmAnimatedQt* panel);
    void forget(QObject* object);
    int close_panel(OmAnimatedQt* panel);
    static void enable_rule(QWidget* w);
    static int exec_scripted(OmDialogQt& dialog);

    bool m_setup = false;
    QBoxLayout* m_layout = nullptr;
    OmPtrArray<OmAnimatedQt> m_widget{false};
    QHash<QObject*, OmAnimatedQt*> m_objects;
    int m_maxColumns = 3;
    std::string m_theme;
};
