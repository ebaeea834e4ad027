// The error report dialog as far as start-up and the error hook need it: it
// takes an error record and a severity and answers once the user has seen
// it. Here it records the report and writes the user's text to the error
// stream; the application-dialog layer gives it its window.
#pragma once

#include <string>
#include <vector>

class OmErrDetails;
class QWidget;

class OmErrorQt
{
public:
    static int start(const OmErrDetails& details, int severity, QWidget* parent);

    // The user texts of the reports so far, each with "@" and the severity.
    static const std::vector<std::string>& reports();
    static void clear_reports();
};
