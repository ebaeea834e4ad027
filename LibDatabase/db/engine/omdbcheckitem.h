// One finding of the database checker: the object it is about, the code of
// its kind, a few words for a notification and the full explanation.
#pragma once

#include <iosfwd>
#include <string>

class OmDBObject;

class OmDBCheckItem
{
public:
    OmDBCheckItem();
    OmDBCheckItem(const OmDBObject& object, int code, const std::string& short_message,
                  const std::string& message);
    OmDBCheckItem(const OmDBCheckItem& other) = default;
    OmDBCheckItem& operator=(const OmDBCheckItem& other) = default;
    virtual ~OmDBCheckItem() = default;

    bool operator==(const OmDBCheckItem& other) const;
    bool operator!=(const OmDBCheckItem& other) const { return !(*this == other); }

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int get_id() const { return m_id; }
    int get_error_code() const { return m_errorCode; }
    const std::string& get_short_message() const { return m_shortMessage; }
    const std::string& get_message() const { return m_message; }

private:
    int m_id = -1;
    int m_errorCode = -1;
    std::string m_shortMessage;
    std::string m_message;
};

std::ostream& operator<<(std::ostream& os, const OmDBCheckItem& item);
