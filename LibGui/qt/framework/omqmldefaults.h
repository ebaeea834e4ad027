// Display defaults of declarative screens: a scaling factor from the primary
// screen's resolution, three colours and four sizes, read through accessors
// that apply the scaling. Reached through omqmldefaults().
#pragma once

#include "LibCore/omsingleton.h"

#include <QString>

#include <iosfwd>
#include <string>

class OmQmlDefaults : public OmSingleton<OmQmlDefaults>
{
public:
    OmQmlDefaults();
    OmQmlDefaults(const OmQmlDefaults& other) = default;
    OmQmlDefaults& operator=(const OmQmlDefaults& other) = default;
    ~OmQmlDefaults() override = default;

    bool operator==(const OmQmlDefaults& other) const;
    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // The factor for a screen of the given dots per inch: above 120, dpi / 120.
    static double scaling_for_dpi(double dpi);

    bool get_mobile() const { return false; }
    double get_scaling() const { return m_scaling; }
    void set_scaling(double s) { m_scaling = s; }
    QString get_fontcolour() const { return QString::fromLatin1(m_fontColour.c_str()); }
    void set_fontcolour(const QString& c) { m_fontColour = c.toUtf8().toStdString(); }
    QString get_buttonfontcolour() const { return QString::fromLatin1(m_buttonFontColour.c_str()); }
    void set_buttonfontcolour(const QString& c) { m_buttonFontColour = c.toUtf8().toStdString(); }
    QString get_toolbarcolour() const { return QString::fromLatin1(m_toolbarColour.c_str()); }
    void set_toolbarcolour(const QString& c) { m_toolbarColour = c.toUtf8().toStdString(); }
    int get_toolbarheight() const { return static_cast<int>(m_toolbarHeight * m_scaling); }
    void set_toolbarheight(int h) { m_toolbarHeight = h; }
    int get_fontmedium() const { return static_cast<int>(m_fontMedium * m_scaling); }
    void set_fontmedium(int s) { m_fontMedium = s; }
    int get_fontlarge() const { return static_cast<int>(m_fontLarge * m_scaling); }
    void set_fontlarge(int s) { m_fontLarge = s; }
    // The small size is scaled when it is set, the others when they are read.
    int get_fontsmall() const { return m_fontSmall; }
    void set_fontsmall(int s) { m_fontSmall = static_cast<int>(s * m_scaling); }

private:
    double m_scaling = 1.0;
    std::string m_fontColour;
    std::string m_buttonFontColour;
    int m_toolbarHeight = 40;
    std::string m_toolbarColour;
    int m_fontSmall = 10;
    int m_fontMedium = 14;
    int m_fontLarge = 18;
};

OmQmlDefaults* omqmldefaults();
