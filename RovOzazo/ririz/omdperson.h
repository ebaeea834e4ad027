// A person (or place, or group of people) the user prays for or keeps in
// touch with: names, e-mail address, contact URL template, group membership
// and the contact reminder. The planner's resources derive from it.
#pragma once

#include "LibDate/calendar/omdaterepeat.h"
#include "omdentry.h"

#include <string>
#include <vector>

class OmDPerson : public OmDEntry
{
public:
    OmDPerson();
    OmDPerson(const OmDPerson& other);
    OmDPerson& operator=(const OmDPerson& other);
    ~OmDPerson() override;

    bool operator==(const OmDPerson& other) const;
    bool operator!=(const OmDPerson& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;
    void add_referenced_ids(std::vector<int>& ids) const override;
    char get_entrytype() const override { return 'P'; }
    int get_capability() const override;

    std::string get_firstname() const { return m_firstName; }
    const std::string& get_surname() const { return m_surname; }
    const std::string& get_email() const { return m_email; }
    const std::string& get_contacturl() const { return m_contactURL; }
    const std::vector<int>& get_groups() const { return m_group; }
    const OmDateRepeat& get_encouragement() const { return m_encouragement; }
    const OmDate& get_reminder() const { return m_reminder; }
    const OmDate& get_lastcontact() const { return m_lastContact; }
    bool get_contact() const { return m_contact; }
    bool in_group(int id) const;

    void set_firstname(const std::string& text);
    void set_surname(const std::string& text);
    // An address holding a line break could add mail headers wherever it is
    // used: it is refused (a warning to the user) and the stored address stays.
    int set_email(const std::string& text);
    // A template that opens anything but a web page, a mail or a call is
    // refused (a warning to the user) and the stored one stays.
    int set_contacturl(const std::string& text);
    void set_contact(bool on);
    void set_groups(const std::vector<int>& groups);
    void add_group(int id);
    OmDateRepeat& edit_encouragement()
    {
        m_ruleAsMade = false;
        return m_encouragement;
    }

    std::string get_name() const;
    // The template (the person's own, else fallback) with its variables
    // filled in. Every substituted value is percent-encoded, so a name, an
    // address or a detail can never add parameters, recipients or a scheme
    // to the link.
    // A template whose scheme is not one of C_URLSchemes (a stored one read
    // from a file) gives no link at all.
    std::string populate_url(const std::string& fallback, const std::string& details) const;
    static std::string url_guide();
    // True for no template and for one that starts with a scheme of
    // C_URLSchemes written out (not a variable that fills it in).
    static bool is_contact_url(const std::string& url);
    static const char* const C_URLSchemes[5];
    // The refusal of another address, with the address for its %s.
    static const char* const C_NotAContactURL;

    void mark_reminder();
    void initialise_reminder();
    bool has_reminder() const;
    void set_reminder(const OmDate& date);
    void complete_reminder();
    bool contacted_today() const;

    static const std::string C_URLFirstName;
    static const std::string C_URLLastName;
    static const std::string C_URLFullName;
    static const std::string C_URLEmail;
    static const std::string C_URLDetails;

private:
    std::string m_firstName;
    std::string m_surname;
    std::string m_email;
    std::string m_contactURL;
    std::vector<int> m_group;
    bool m_contact = true;
    OmDateRepeat m_encouragement;
    // As in OmDEvent: the rule is still the blank one it was made with.
    bool m_ruleAsMade = false;
    // As set_defaults leaves them, so a new person needs no reset.
    OmDate m_reminder = OmDate::C_Blank;
    OmDate m_lastContact = OmDate::C_Blank;
};

std::ostream& operator<<(std::ostream& os, const OmDPerson& person);
