/*
 * Prints one registry entry as indented text, or nothing when the file is null.
 */
#include "omerrcode.h"

void OmErrCode::print(FILE* file, int indent) const
{
    if (file == nullptr) {
        return;
    }
    // The cap bounds the padding at 400 spaces; an indent of 3 gives 12, and zero or a negative
    // indent gives none.
    const int level = indent > 100 ? 100 : indent;
    const std::string pad =
        level > 0 ? std::string(static_cast<std::size_t>(level) * 4, ' ') : std::string();
    fprintf(file, "%sOmErrCode Object:\n", pad.c_str());
    fprintf(file, "%s code = %d\n", pad.c_str(), m_code);
    fprintf(file, "%s name = %s\n", pad.c_str(), m_name.c_str());
    fprintf(file, "%s description = %s\n", pad.c_str(), m_description.c_str());
}
