// Toolkit-independent base of every window, dialog and page: the help page
// that documents it and a summary of the view it shows, plus the platform
// predicates on which every layer branches (fixed when the system is built).
#pragma once

#include <iosfwd>
#include <string>

class OmWindow
{
public:
    // Marks the reason in the tip of a disabled action; everything from it
    // on is stripped when the action is enabled again.
    static const char* const C_Unavail;

    OmWindow() = default;
    OmWindow(const OmWindow& other) = default;
    OmWindow& operator=(const OmWindow& other) = default;
    virtual ~OmWindow() = default;

    void set_defaults(bool all = true);
    bool operator==(const OmWindow& other) const;
    bool operator!=(const OmWindow& other) const { return !(*this == other); }

    void set_manual(const std::string& page, const std::string& summary);
    const std::string& get_manual() const { return m_manual; }
    const std::string& get_summary() const { return m_summary; }

    static bool is_windows();
    static bool is_osx();
    static bool is_ios();
    static bool is_linux();
    static bool is_android();
    static bool is_mobile() { return is_ios() || is_android(); }
    static bool has_icloud();
    static bool has_gdrive();
    static bool has_cloudshare() { return !is_ios(); }
    // "Linux:" and the processor architecture, for error reports.
    static std::string platform_name();

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    std::string m_manual;
    std::string m_summary;
};

std::ostream& operator<<(std::ostream& os, const OmWindow& window);
