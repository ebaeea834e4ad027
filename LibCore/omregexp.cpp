/*
 * Matches a whole text against a pattern through QRegExp, as wildcard or regular expression.
 */
#include "omregexp.h"

#include "LibCore/omdump.h"

#include <QRegExp>

bool OmRegExp::match_filespec(const std::string& pattern, const std::string& text)
{
    return match_regex(pattern, text, true, true);
}

bool OmRegExp::match_regex(const std::string& pattern, const std::string& text, bool wildcard,
                           bool case_sensitive)
{
    QRegExp rx(QString::fromStdString(pattern), Qt::CaseSensitive, QRegExp::RegExp);
    if (!case_sensitive) {
        rx.setCaseSensitivity(Qt::CaseInsensitive);
    }
    rx.setPatternSyntax(wildcard ? QRegExp::Wildcard : QRegExp::RegExp);
    // Validity is asked only after the syntax is set, because it depends on it: "a(b" is a fine
    // wildcard but a broken expression. exactMatch needs the whole text to match, so "b" does not
    // match "abc".
    return rx.isValid() && rx.exactMatch(QString::fromStdString(text));
}

std::ostream& OmRegExp::dump(std::ostream& os, int indent) const
{
    OmDump d("OmRegExp", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmRegExp& regexp)
{
    return regexp.dump(os, 0);
}
