// The prayer module's manager: its registry of prayers, types and shortcuts
// (omprayermgr.cpp), the recalculation and daily automatic selection
// (omprayermgrselect.cpp), the lists the screens show (omprayermgrlists.cpp)
// and the prayer text, shortcuts and notifications (omprayermgrtext.cpp).
// It keeps no state of its own: everything lives in the prayer data block
// and the stored objects.
#pragma once

#include "LibDate/date/omdate.h"
#include "RovOzazo/ririz/zazoradmgr.h"

#include <string>
#include <vector>

class OmDPerson;
class OmDPrayer;
class OmDPrayerShortcut;
class OmDPrayerType;
class OmIdList;
class OmIdString;
class OmPersonData;
class OmPrayerData;
struct OmPrayerDay;

class OmPrayerMgr : public ZaZoradMgr
{
public:
    OmPrayerMgr(ZaZorad& ririz, OmPersonData& person, OmPrayerData& prayer);
    OmPrayerMgr(const OmPrayerMgr& other);
    OmPrayerMgr& operator=(const OmPrayerMgr& other);
    ~OmPrayerMgr() override;

    void set_defaults(bool init);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // --- Manager interface ------------------------------------------------
    int recalculate(OmDatabase::E_RecalcLevel level) override;
    int upgrade_appfileversion() override;
    OmPtrArray<OmNotifyItem> generate_notify() const override;
    int pull_db_data(const ZaZorad& other) override;

    // --- Prayers ------------------------------------------------------------
    int get_nprayers() const;
    OmDPrayer* get_prayer_no(int n) const;
    const OmDPrayer* get_prayer_id(int id) const;
    OmDPrayer* edit_prayer_id(int id);
    // A negative type is the default type. The prayer is in the database
    // from the moment it is added, also when a later step fails.
    int add_prayer(OmDPrayer*& prayer, int type);
    int delete_prayer(const OmDPrayer& prayer);
    void mark_prayed(double maxscore, OmDPrayer& prayer);

    // --- Prayer types ---------------------------------------------------------
    int get_ntypes() const;
    OmDPrayerType* get_type_no(int n) const;
    const OmDPrayerType* get_type_id(int id) const;
    OmDPrayerType* edit_type_id(int id);
    const OmDPrayerType* get_type_name(const std::string& name) const;
    int type_id_for_name(const std::string& name) const;
    std::string type_name_for_id(int id) const;
    int type_use_count(int id) const;
    int add_type(OmDPrayerType*& type);
    int delete_type(const OmDPrayerType& type);

    // --- Prayer shortcuts -------------------------------------------------------
    int get_nshortcuts() const;
    OmDPrayerShortcut* get_shortcut_no(int n) const;
    const OmDPrayerShortcut* get_shortcut_id(int id) const;
    OmDPrayerShortcut* edit_shortcut_id(int id);
    std::string shortcut_name_for_id(int id) const;
    int shortcut_use_count(int id) const;
    int add_shortcut(OmDPrayerShortcut*& shortcut);
    int delete_shortcut(int shortcut, int type);

    // --- Settings ---------------------------------------------------------------
    int get_delay() const;
    void set_delay(int seconds);
    int get_defaulttype() const;
    void set_defaulttype(int id);
    int get_focusdays() const;
    // Kept within 1 to 365.
    void set_focusdays(int days);
    bool get_showprayer() const;
    void set_showprayer(bool on);
    bool get_combinefocus() const;
    void set_combinefocus(bool on);
    bool get_eventcontact() const;
    void set_eventcontact(bool on);

    int cleanup_db();

    // --- Recalculation and automatic selection (omprayermgrselect.cpp) ----------
    int update_autoselect();
    int number_to_pray(int type) const;
    int number_to_review(int type) const;
    bool type_needs_review(int type) const;
    bool type_needs_prayer(int type, bool keep_chosen, bool keep_counted, bool with_review) const;
    bool type_reminder_triggered(int type) const;
    bool review_setup() const;
    int skip_review(int type);
    bool any_prayed() const;
    OmDate get_focus_end() const;
    void set_autoselected(bool on, OmDPrayer& prayer);
    void set_manualselected(int choice, OmDPrayer& prayer);
    void set_contact(bool on, OmDPrayer& prayer);
    void process_contact(const OmDPrayer& prayer, bool force);

    // --- Lists (omprayermgrlists.cpp) ----------------------------------------------
    // Not owning; every prayer for a negative type.
    int prayer_list_by_type(int type, OmPtrArray<OmDPrayer>& out) const;
    OmIdList prayer_list(int type) const;
    OmIdList prayer_list(const std::vector<int>& types) const;
    OmIdList review_list(int type) const;
    OmIdList focus_list() const;
    OmIdString get_types(const std::string& extra) const;
    OmPtrArray<OmDPrayerType> get_prayer_types() const;
    OmPtrArray<OmDPerson> get_contacts() const;
    OmIdString get_shortcuts_for_prayer(int id) const;
    OmIdString get_shortcuts_for_type(int id) const;

    // --- Text, shortcuts and notifications (omprayermgrtext.cpp) --------------------
    std::string get_text(const OmDPrayer& prayer, bool html) const;
    std::string describe_shortcut(const OmDPrayerShortcut& shortcut) const;
    int apply_shortcut(OmDPrayer& prayer, const OmDPrayerShortcut& shortcut);

private:
    int number_for(int type, bool review) const;
    OmIdString shortcut_rows(const OmDPrayerType* type) const;
    void process_contact(const OmDPrayer& prayer, bool force, const OmPrayerDay& day);
    int select_type(const OmDPrayerType& type, OmDPrayer* const* prayers, int count,
                    const OmPrayerDay& day);
    int select_all(bool quiet);
    // True when what the prayers learned from their children in earlier
    // passes may be used: nothing changed since the last pass ended, or the
    // prayers whose children changed were told to forget it. False when the
    // changes are not known: every prayer reads its children again.
    bool begin_pass();
    void end_pass();
    // Marks the ririz changed, so the next save writes its record.
    void settings_changed();

    OmPersonData& m_persondata;
    OmPrayerData& m_data;
};

std::ostream& operator<<(std::ostream& os, const OmPrayerMgr& mgr);
