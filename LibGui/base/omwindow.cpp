/*
 * Keeps the help page and summary together as one pair and answers the platform questions with
 * constants for desktop Linux. Callers branch on these answers at run time, so the header's
 * is_mobile comes out false and has_cloudshare true here.
 */
#include "omwindow.h"

#include "LibCore/omdump.h"

#include <QString>
#include <QSysInfo>

#include <ostream>

const char* const OmWindow::C_Unavail = " - Unavailable: ";

void OmWindow::set_defaults(bool)
{
    m_manual.clear();
}

bool OmWindow::operator==(const OmWindow& other) const
{
    return m_manual == other.m_manual && m_summary == other.m_summary;
}

void OmWindow::set_manual(const std::string& page, const std::string& summary)
{
    m_manual = page;
    m_summary = summary;
}

bool OmWindow::is_windows()
{
    return false;
}

bool OmWindow::is_osx()
{
    return false;
}

bool OmWindow::is_ios()
{
    return false;
}

bool OmWindow::is_linux()
{
    return true;
}

bool OmWindow::is_android()
{
    return false;
}

bool OmWindow::has_icloud()
{
    return false;
}

bool OmWindow::has_gdrive()
{
    return true;
}

std::string OmWindow::platform_name()
{
    // Qt reports the processor the program is running on, so the result reads for example
    // Linux:x86_64.
    return "Linux:" + QSysInfo::currentCpuArchitecture().toStdString();
}

std::ostream& OmWindow::dump(std::ostream& os, int indent) const
{
    OmDump d("OmWindow", os, indent);
    d.add("m_manual", m_manual);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmWindow& window)
{
    return window.dump(os, 0);
}
