// Information and question boxes as far as the framework needs them; in the
// widget manager's test mode they take scripted answers.
#pragma once

#include <string>

class QWidget;

class OmMessageBoxQt
{
public:
    // True for "Yes".
    static bool question(QWidget* parent, const std::string& title, const std::string& text);
    static int information(QWidget* parent, const std::string& title, const std::string& text);
};
