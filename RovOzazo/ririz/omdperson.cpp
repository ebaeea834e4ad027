#include "omdperson.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omdateutils.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibObject/object/omsrlvalue.h"
#include "omsrlrepeatrule.h"
#include "zazorad.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <ostream>

const std::string OmDPerson::C_URLFirstName = "$<FirstName>";
const std::string OmDPerson::C_URLLastName = "$<LastName>";
const std::string OmDPerson::C_URLFullName = "$<FullName>";
const std::string OmDPerson::C_URLEmail = "$<Email>";
const std::string OmDPerson::C_URLDetails = "$<Details>";

// The rule starts as the blank one of this kind (its capability is a
// constant) and the other fields start as set_defaults leaves them, so only
// the class is registered: the reset would compare the whole rule to find
// nothing to change.
OmDPerson::OmDPerson() : m_encouragement(OmSrlRepeatRule::blank(*this)), m_ruleAsMade(true)
{
    register_omobject();
}

OmDPerson::OmDPerson(const OmDPerson& other) : OmDEntry(other)
{
    set_defaults(false);
    *this = other;
}

OmDPerson& OmDPerson::operator=(const OmDPerson& other)
{
    if (this != &other) {
        OmDEntry::operator=(other);
        m_firstName = other.m_firstName;
        m_surname = other.m_surname;
        m_email = other.m_email;
        m_contactURL = other.m_contactURL;
        m_group = other.m_group;
        m_contact = other.m_contact;
        m_ruleAsMade = false;
        m_encouragement = other.m_encouragement;
        m_encouragement.initialise(this);
        m_reminder = other.m_reminder;
        m_lastContact = other.m_lastContact;
    }
    return *this;
}

OmDPerson::~OmDPerson() = default;

bool OmDPerson::operator==(const OmDPerson& other) const
{
    return OmDEntry::operator==(other) && m_firstName == other.m_firstName &&
           m_surname == other.m_surname && m_email == other.m_email &&
           m_contactURL == other.m_contactURL && m_group == other.m_group &&
           m_contact == other.m_contact && m_encouragement == other.m_encouragement &&
           m_reminder == other.m_reminder && m_lastContact == other.m_lastContact;
}

void OmDPerson::set_defaults(bool full)
{
    if (full) {
        OmDEntry::set_defaults(true);
    }
    m_firstName.clear();
    m_surname.clear();
    m_email.clear();
    m_contactURL.clear();
    m_group.clear();
    m_contact = true;
    m_reminder = OmDate::C_Blank;
    m_lastContact = OmDate::C_Blank;
    register_omobject();
    m_ruleAsMade = false;
    OmSrlRepeatRule::reset(m_encouragement, *this);
}

void OmDPerson::register_omobject()
{
    // The first name of older files is registered with the library.
    register_objectname<OmDPerson>("OmDPerson");
}

int OmDPerson::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDPerson>(out, from, "OmDPerson");
}

int OmDPerson::get_capability() const
{
    return static_cast<int>(
        OmDateRepeat::encode_capability(OmDateRepeat::Range_StartEnd, OmDateRepeat::Level_Time));
}

std::ostream& OmDPerson::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerPerson", os, indent);
    d.add("m_firstName", m_firstName);
    d.add("m_surname", m_surname);
    d.add("m_email", m_email);
    d.add("m_contactURL", m_contactURL);
    for (std::size_t i = 0; i < m_group.size(); ++i) {
        d.add("m_group", m_group[i], static_cast<int>(i));
    }
    d.add("m_contact", m_contact);
    d.add("m_encouragement", m_encouragement);
    d.add("m_reminder", m_reminder);
    d.add("m_lastContact", m_lastContact);
    d.write_heading("Base Class");
    return OmDEntry::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDPerson& person)
{
    return person.dump(os, 0);
}

int OmDPerson::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                         int version)
{
    const bool current = version >= 10;
    OM_PROPAGATE(serialise_string(in, out, prefix, current ? "n" : "name", m_firstName, true));
    OM_PROPAGATE(serialise_string(in, out, prefix, current ? "s" : "surname", m_surname, true));
    OM_PROPAGATE(serialise_string(in, out, prefix, current ? "e" : "email", m_email, true));
    OM_PROPAGATE(serialise_string(in, out, prefix, current ? "cu" : "cURL", m_contactURL, true));
    OmSrlValueVector<int> groups(m_group);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "g" : "group", groups));
    if (current) {
        OmSrlValue<bool> contact(m_contact, true, -1);
        OM_PROPAGATE(serialise_value(in, out, prefix, "cn", contact));
    }
    const bool as_made = m_ruleAsMade;
    if (in != nullptr) {
        m_ruleAsMade = false;
    }
    OmSrlRepeatRule rule(m_encouragement, *this);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "en" : "enc", rule));
    OmSrlValue<OmDate> reminder(m_reminder, OmDate::C_Blank, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "rm" : "rem", reminder));
    if (current) {
        OmSrlValue<OmDate> last(m_lastContact, OmDate::C_Blank, -1);
        OM_PROPAGATE(serialise_value(in, out, prefix, "lc", last));
        OM_PROPAGATE(OmDEntry::serialise(in, out, "D", version));
    } else {
        OM_PROPAGATE(OmDBObject::serialise(in, out, "OmDBObject", version));
        if (in != nullptr) {
            remap_container("R", ZaZorad::C_PersonTag);
        }
    }
    if (in != nullptr) {
        OM_PROPAGATE(rule.finish_read(as_made));
    }
    return OmErrC_ok;
}

int OmDPerson::remap_id(int old_id, int new_id)
{
    const int r = OmDEntry::remap_id(old_id, new_id);
    if (in_group(old_id)) {
        std::replace(m_group.begin(), m_group.end(), old_id, new_id);
        mark_changed(OM_CHANGELOC, true);
    }
    return r;
}

void OmDPerson::add_referenced_ids(std::vector<int>& ids) const
{
    OmDEntry::add_referenced_ids(ids);
    ids.insert(ids.end(), m_group.begin(), m_group.end());
}

bool OmDPerson::in_group(int id) const
{
    return std::find(m_group.begin(), m_group.end(), id) != m_group.end();
}

void OmDPerson::set_firstname(const std::string& text)
{
    set_value(m_firstName, om_clean_string(text, true, true, true, true), OM_CHANGELOC, true);
}

void OmDPerson::set_surname(const std::string& text)
{
    set_value(m_surname, om_clean_string(text, true, true, true, true), OM_CHANGELOC, true);
}

int OmDPerson::set_email(const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "An e-mail address cannot contain a line break.");
    }
    set_value(m_email, text, OM_CHANGELOC, true);
    return OmErrC_ok;
}

int OmDPerson::set_contacturl(const std::string& text)
{
    if (!is_contact_url(text)) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, C_NotAContactURL, text.c_str());
    }
    set_value(m_contactURL, text, OM_CHANGELOC, true);
    return OmErrC_ok;
}

// The program's own scheme leads into another of its windows.
const char* const OmDPerson::C_URLSchemes[5] = {"http", "https", "mailto", "tel",
                                                OmHtmlRenderer::C_AppScheme};

const char* const OmDPerson::C_NotAContactURL =
    "The contact address %s is not an http, https, mailto, tel or radarudidizar address.";

bool OmDPerson::is_contact_url(const std::string& url)
{
    if (url.empty()) {
        return true;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(C_URLSchemes), std::end(C_URLSchemes), scheme) !=
           std::end(C_URLSchemes);
}

void OmDPerson::set_contact(bool on)
{
    set_value(m_contact, on, OM_CHANGELOC, true);
}

void OmDPerson::set_groups(const std::vector<int>& groups)
{
    set_value(m_group, groups, OM_CHANGELOC, true);
}

void OmDPerson::add_group(int id)
{
    if (!in_group(id)) {
        m_group.push_back(id);
        mark_changed(OM_CHANGELOC, true);
    }
}

std::string OmDPerson::get_name() const
{
    if (m_surname.empty()) {
        return m_firstName;
    }
    if (m_firstName.empty()) {
        return m_surname;
    }
    return m_firstName + " " + m_surname;
}

namespace
{
std::string url_encoded(const std::string& value)
{
    return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
}
} // namespace

std::string OmDPerson::populate_url(const std::string& fallback, const std::string& details) const
{
    std::string url = m_contactURL.empty() ? fallback : m_contactURL;
    if (!is_contact_url(url)) {
        return std::string();
    }
    url = om_replace_substr(url, C_URLFirstName, url_encoded(m_firstName), false);
    url = om_replace_substr(url, C_URLLastName, url_encoded(m_surname), false);
    url = om_replace_substr(url, C_URLFullName, url_encoded(get_name()), false);
    url = om_replace_substr(url, C_URLEmail, url_encoded(m_email), false);
    url = om_replace_substr(url, C_URLDetails, url_encoded(details), false);
    return url;
}

std::string OmDPerson::url_guide()
{
    return "A URL that can be opened to contact a person, including these substitutes.\n"
           "$<FirstName> The person's first name.\n"
           "$<LastName>  The person's last name.\n"
           "$<FullName>  The person's full name.\n"
           "$<Email>     The person's email address.\n"
           "$<Details>   Additional details including an event name.\n";
}

void OmDPerson::mark_reminder()
{
    if (!m_contact) {
        return;
    }
    const OmDate today = OmDateUtils::start_day(OmDateUtils::now());
    if (m_reminder != today) {
        m_reminder = today;
        mark_changed(OM_CHANGELOC, false);
    }
}

void OmDPerson::initialise_reminder()
{
    if (m_encouragement.is_repeating()) {
        if (!m_reminder.is_ok()) {
            mark_reminder();
        }
    } else if (!m_reminder.is_blank()) {
        m_reminder = OmDate::C_Blank;
        mark_changed(OM_CHANGELOC, true);
    }
}

bool OmDPerson::has_reminder() const
{
    return m_reminder.is_ok() && m_contact && OmDateUtils::now() > m_reminder;
}

void OmDPerson::set_reminder(const OmDate& date)
{
    m_reminder = date.is_ok() ? OmDateUtils::start_day(date) : OmDate::C_Blank;
}

void OmDPerson::complete_reminder()
{
    const OmDate now = OmDateUtils::now();
    m_ruleAsMade = false;
    m_reminder =
        m_encouragement.is_repeating() ? m_encouragement.next_date(now, this) : OmDate::C_Blank;
    m_lastContact = now;
    mark_changed(OM_CHANGELOC, true);
}

bool OmDPerson::contacted_today() const
{
    return m_lastContact.is_ok() && m_lastContact >= OmDateUtils::start_day(OmDateUtils::now());
}
