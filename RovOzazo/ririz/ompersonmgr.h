// The persons-and-groups manager: counts, finds, adds and deletes persons
// and groups (refusing those still in use), searches persons by name, builds
// the choice lists of groups and members, and keeps the ririz's default
// contact-URL template.
#pragma once

#include "zazoradmgr.h"

#include <string>

class OmDBObject;
class OmDGroup;
class OmDPerson;
class OmIdString;
class OmPersonData;
class OmPrayerData;

class OmPersonMgr : public ZaZoradMgr
{
public:
    OmPersonMgr(ZaZorad& ririz, OmPersonData& data, OmPrayerData& prayer)
        : ZaZoradMgr(ririz), m_data(data), m_prayerdata(prayer)
    {
    }
    OmPersonMgr(const OmPersonMgr& other) = default;
    OmPersonMgr& operator=(const OmPersonMgr& other)
    {
        ZaZoradMgr::operator=(other);
        return *this;
    }

    std::ostream& dump(std::ostream& os, int indent) const override;
    // A template that differs from this file's is taken from a shared copy
    // only when it is a contact address and the user agrees; after a replace
    // the user declined it for, the file's own is put back.
    int pull_db_data(const ZaZorad& other) override;
    int pull_replacing(const ZaZorad& copy) override;
    int pull_complete() override;

    // --- Persons --------------------------------------------------------------
    int get_npeople() const;
    OmDPerson* get_person_no(int index) const;
    OmDPerson* edit_person_id(int id);
    const OmDPerson* get_person_id(int id) const;
    const OmDPerson* get_person_name(const std::string& name) const;
    std::string person_name_for_id(int id) const;
    // On a refusal the database did not take, person is null again.
    int add_person(OmDPerson*& person, const std::string& name);
    int person_use_count(int id) const;
    int delete_person(const OmDPerson& person);
    OmIdString find_people(const std::string& text) const;

    // --- Groups ---------------------------------------------------------------
    int get_ngroups() const;
    OmDGroup* get_group_no(int index) const;
    OmDGroup* edit_group_id(int id);
    const OmDGroup* get_group_id(int id) const;
    int add_group(OmDGroup*& group);
    std::string group_name_for_id(int id) const;
    int group_use_count(int id) const;
    int delete_group(int id);
    OmIdString get_groups(bool with_none) const;
    OmIdString get_group_people(int id) const;

    // --- Contact URL ------------------------------------------------------------
    const std::string& get_contacturl() const;
    // Refuses (a warning to the user) what OmDPerson::set_contacturl refuses.
    int set_contacturl(const std::string& url);
    std::string fill_contact_url(const OmDPerson& person, const std::string& details) const;

private:
    bool take_template(const std::string& theirs) const;

    OmPersonData& m_data;
    OmPrayerData& m_prayerdata;
    // This file's template while a replace the user declined the copy's for
    // is under way.
    std::string m_keptURL;
    bool m_restoreURL = false;
};
