// The one editor dialog of the personal entries: a start function finds or
// creates the entry, opens its edit transaction and runs the dialog, which
// builds the pages that suit the entry's class. OK reads every page and
// commits, Cancel reverts; the caller's slot receives the outcome.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDEntry;
class OmDEntryEditDetailsQt;
class OmDEntryEditPageQt;
class OmDEntryEditRepeatQt;
class OmDGroupEditQt;
class OmDMeasurementEditQt;
class OmDPersonEditQt;
class OmDPrayerEditQt;
class OmDRecordEditQt;
class OmDTransEditQt;
class OmDTransaction;
class OmSlotQt;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;
class ZaZorad;

class OmDEntryEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDEntryEditQt(ZaZorad& ririz, OmDEntry& entry, bool new_entry, const std::string& person_text,
                   QWidget* parent);

    static int start(ZaZorad& ririz, int id, bool embed, const OmSlotQt& slot, QWidget* parent);
    static int start_journal(ZaZorad& ririz, int id, int parent_id, bool embed,
                             const OmSlotQt& slot, QWidget* parent);
    static int start_event(ZaZorad& ririz, int id, int parent_id, bool embed, const OmSlotQt& slot,
                           QWidget* parent);
    static int start_person(ZaZorad& ririz, int id, const std::string& name,
                            const std::string& intro, bool embed, const OmSlotQt& slot,
                            QWidget* parent);
    static int start_group(ZaZorad& ririz, int& id, bool embed, const OmSlotQt& slot,
                           QWidget* parent);
    // Id -1 adds a prayer of the type (negative: the default type) for the
    // person (negative: none); another id must name a prayer. Without any
    // prayer type the type editor opens first, on a new type, and the prayer
    // is edited only once a type exists.
    static int start_prayer(ZaZorad& ririz, int id, int type, int person, bool embed,
                            const OmSlotQt& slot, QWidget* parent);
    // A negative id adds a transaction of the type ("I", "E", "A" or "B");
    // an open account or budget named by selected becomes its side for an
    // expense or an income, and a template gives its details, organisation,
    // time and amount.
    static int start_transaction(ZaZorad& ririz, int id, const std::string& type, int selected,
                                 bool embed, const OmDTransaction* templ, const OmSlotQt& slot,
                                 QWidget* parent);
    // A calorie record; the id must name one.
    static int start_record(ZaZorad& ririz, int id, bool embed, const OmSlotQt& slot,
                            QWidget* parent);
    // A negative id adds a measurement of the target at the calorie day
    // page's date, with the target's present value.
    static int start_measurement(ZaZorad& ririz, int id, int target, bool embed,
                                 const OmSlotQt& slot, QWidget* parent);
    static int get_last_entry() { return m_lastEntry; }

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    bool validate_display() override;
    int read_display(bool save) override;

    OmButtonBoxQt* get_toolbar() const { return buttonBox; }
    bool allow_sequence() const;

    OmDEntryEditDetailsQt* get_details() const { return m_details; }
    OmDEntryEditRepeatQt* get_repeat() const { return m_repeat; }
    OmDPersonEditQt* get_person() const { return m_person; }
    OmDGroupEditQt* get_group() const { return m_group; }
    OmDPrayerEditQt* get_prayer() const { return m_prayer; }
    OmDTransEditQt* get_transaction() const { return m_trans; }
    OmDRecordEditQt* get_record() const { return m_record; }
    OmDMeasurementEditQt* get_measurement() const { return m_measurement; }

    QStackedWidget* stack = nullptr;
    QWidget* tabPage = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QTabWidget* tabWidget = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void create_sequence(int count);
    void sequence_created();
    void dialog_open();
    void dialog_rendered();
    void summary_to_details();
    void initialise_repeat();
    void show_hide_toolbar(bool visible);
    // Ctrl+Return and a scripted OK: the OK of the main page.
    void accept_pressed();

private:
    static int open(ZaZorad& ririz, OmDEntry& entry, bool created, const std::string& person_text,
                    bool embed, const OmSlotQt& slot, QWidget* parent);
    int handle_journal();
    int handle_event();
    int handle_person();
    int handle_group();
    int handle_prayer();
    int handle_transaction();
    int handle_record();
    int handle_measurement();
    void show_calorie_page(OmDEntryEditPageQt* page);
    void calorie_ok();
    std::vector<OmDEntryEditPageQt*> all_pages() const;
    int add_details(bool in_tabs);
    void show_alone(QWidget* page);
    void add_okcancel_buttons();

    ZaZorad& m_ririz;
    OmDEntry& m_entry;
    OmDEntryEditDetailsQt* m_details = nullptr;
    OmDEntryEditRepeatQt* m_repeat = nullptr;
    OmDPersonEditQt* m_person = nullptr;
    OmDGroupEditQt* m_group = nullptr;
    OmDPrayerEditQt* m_prayer = nullptr;
    OmDTransEditQt* m_trans = nullptr;
    OmDRecordEditQt* m_record = nullptr;
    OmDMeasurementEditQt* m_measurement = nullptr;
    bool m_new = false;
    std::string m_personText;

    static int m_lastEntry;
};

std::ostream& operator<<(std::ostream& os, const OmDEntryEditQt& dialog);
