// The integrity checker of a database. This build holds its binding and its
// check position only; the checks themselves arrive with the checker code.
#pragma once

#include <iosfwd>

class OmDatabase;

class OmDBChecker
{
public:
    OmDBChecker() = default;
    OmDBChecker(const OmDBChecker& other) = default;
    OmDBChecker& operator=(const OmDBChecker& other);
    virtual ~OmDBChecker() = default;

    bool operator==(const OmDBChecker& other) const;
    bool operator!=(const OmDBChecker& other) const { return !(*this == other); }

    void set_defaults(bool full);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_database(OmDatabase* database) { m_database = database; }
    OmDatabase* get_database() const { return m_database; }
    // The next run checks every object, not only those changed since.
    void force_full_check();

private:
    OmDatabase* m_database = nullptr;
    long m_lastCheckTime = 0;
    long m_lastCheckCount = 0;
};
