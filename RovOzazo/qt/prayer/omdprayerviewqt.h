// The entry viewer's page for a prayer: summary, type, person, schedule,
// today's selection and count, details and the history of its events and
// updates, with the prayer list's quick actions and the type's shortcuts as
// buttons. Showing a prayer here counts as reviewing it. The page changes
// the live prayer in place; full edits go through the entry editor.
#pragma once

#include "RovOzazo/qt/omdentryviewbaseqt.h"

#include <QTimer>

#include <iosfwd>
#include <string>
#include <vector>

class OmButtonBoxQt;
class OmDate;
class OmDPrayer;
class OmDPrayerShortcut;
class OmLabelQt;
class OmLineEditQt;
class OmTextBrowserQt;
class OmTreeWidgetQt;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

class OmDPrayerViewQt : public OmDEntryViewBaseQt
{
    Q_OBJECT
public:
    explicit OmDPrayerViewQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    void dialog_opened() override;
    void set_defaults(bool all);
    int initialise(ZaZorad& ririz, OmDPrayer& prayer, int position, int count,
                   OmDEntryViewQt* viewer);
    // The review step: an automatically chosen prayer that needed review is
    // chosen by hand, the prayer is marked reviewed and "Prayer Review" ends.
    int adjust();
    // Adds the type's prayers due for review to the viewer's list.
    int add_extras();

    bool is_email_pending() const { return m_emailPending; }
    OmDPrayer* get_prayer() const { return m_prayer; }
    OmButtonBoxQt* get_shortcut_box() const { return m_shortcutBox; }
    OmButtonBoxQt* get_command_box() const { return m_commandBox; }
    QMenu* get_shortcut_menu() const { return m_menu; }
    QTimer& get_focus_timer() { return m_focusTimer; }

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    OmLabelQt* summaryField = nullptr;
    OmLabelQt* typeLabel = nullptr;
    OmLabelQt* typeField = nullptr;
    OmLabelQt* personLabel = nullptr;
    QFrame* personFrame = nullptr;
    OmLabelQt* personField = nullptr;
    QPushButton* goPersonButton = nullptr;
    QPushButton* contactButton = nullptr;
    OmLabelQt* scheduleLabel = nullptr;
    QFrame* urgencyFrame = nullptr;
    OmLabelQt* scheduleField = nullptr;
    QPushButton* subtractButton = nullptr;
    QPushButton* addButton = nullptr;
    OmLabelQt* prayLabel = nullptr;
    QFrame* prayFrame = nullptr;
    QCheckBox* prayCheckbox = nullptr;
    OmLineEditQt* countField = nullptr;
    QLabel* countLabel = nullptr;
    QPushButton* focusButton = nullptr;
    OmTextBrowserQt* detailsField = nullptr;
    OmTreeWidgetQt* historyList = nullptr;
    QFrame* historyArea = nullptr;
    QPushButton* urlButton = nullptr;
    QPushButton* emailButton = nullptr;
    QPushButton* addJournalButton = nullptr;
    QPushButton* addEventButton = nullptr;
    OmLabelQt* creationLabel = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void edit_pressed();
    void journal_pressed();
    void event_pressed();
    void email_pressed();
    void email_closed(int result);
    void url_pressed();
    void count_set(const QString& text);
    void focus_pressed();
    void focus_set(OmDate date);
    void focus_timer();
    void contact_pressed();
    void go_person_pressed();
    void on_subtractButton_pressed();
    void on_addButton_pressed();
    void on_prayCheckbox_toggled(bool checked);
    void history_selected();
    void shortcut_triggered();
    void shortcut_update();
    void shortcut_go_next();
    void update_needed();
    void quick_note();

private:
    void setup_form();
    bool bound() const { return is_initialised(m_prayer); }
    int fill_history();
    int fill_shortcuts();
    void apply_shortcut(const OmDPrayerShortcut& shortcut);
    QWidget* editor_parent() const;

    bool m_emailPending = false;
    OmDPrayer* m_prayer = nullptr;
    int m_type = -1;
    std::vector<int> m_email;
    OmButtonBoxQt* m_shortcutBox = nullptr;
    OmButtonBoxQt* m_commandBox = nullptr;
    const OmDPrayerShortcut* m_shortcut = nullptr;
    QTimer m_focusTimer;
    QMenu* m_menu = nullptr;
    // True while a shortcut button's press is handled: its row must not be
    // rebuilt under it.
    bool m_inShortcut = false;
    // The shortcuts the buttons were made for (ids, names, tips).
    std::string m_shownShortcuts;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerViewQt& page);
