// Error codes of the core runtime. A code's number is given by the registry
// when its library's table is first used, so code compares against these
// names, never against literals (only OmErrC_ok is fixed at 0).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OmErrCodeTable;

// A named error code: converts to its registry number, registering its
// library's table on first use, so no static initialisation order or dropped
// object file can leave a code at 0.
class OmErrCodeVar
{
public:
    constexpr OmErrCodeVar(const OmErrCodeTable& (*table)(), int position)
        : m_table(table), m_position(position)
    {
    }
    operator int() const { return value(); }
    // Reading loops compare against codes all the time: the number is kept
    // with the registry generation it belongs to, in one word so the two
    // always agree, and looked up again only when the registry changed.
    int value() const
    {
        const long generation = om_error_registry_generation();
        const std::uint64_t kept = m_kept.load();
        if (generation >= 0 && kept >> 32 == stamp_of(generation)) {
            return static_cast<int>(static_cast<std::uint32_t>(kept));
        }
        return refresh(generation);
    }

    // The generation of the installed error object's registry, -1 when none
    // is installed.
    static long om_error_registry_generation();

private:
    // Generations start at 1, so the empty word matches none.
    static std::uint64_t stamp_of(long generation)
    {
        return static_cast<std::uint32_t>(generation);
    }
    int refresh(long generation) const;

    const OmErrCodeTable& (*m_table)();
    int m_position;
    mutable std::atomic<std::uint64_t> m_kept{0};
};

// The codes one library allocates, in order.
class OmErrCodeTable
{
public:
    struct Entry {
        const char* name;
        const char* description;
    };
    explicit OmErrCodeTable(std::vector<Entry> entries);
    OmErrCodeTable(const OmErrCodeTable&) = delete;
    OmErrCodeTable& operator=(const OmErrCodeTable&) = delete;

    // The registry number of the entry at the position, allocating the whole
    // table when the registry does not hold it yet. Lock-free once allocated:
    // reading loops compare against codes all the time.
    int number(int position) const;
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    std::unique_ptr<std::atomic<int>[]> m_numbers;
    mutable std::atomic<long> m_generation{-1};
};

constexpr int OmErrC_ok = 0;

// The core table, for tests that check all codes are distinct.
const OmErrCodeTable& om_core_error_codes();

#define OM_CORE_CODE(name) extern const OmErrCodeVar name;
OM_CORE_CODE(OmErrC_okEndOfFile)
OM_CORE_CODE(OmErrC_okEndOfRecord)
OM_CORE_CODE(OmErrC_okFileChanged)
OM_CORE_CODE(OmErrC_okFileNotChanged)
OM_CORE_CODE(OmErrC_okOK)
OM_CORE_CODE(OmErrC_okCancel)
OM_CORE_CODE(OmErrC_okCreate)
OM_CORE_CODE(OmErrC_okEdit)
OM_CORE_CODE(OmErrC_okShutdown)
OM_CORE_CODE(OmErrC_okRestart)
OM_CORE_CODE(OmErrC_okNext)
OM_CORE_CODE(OmErrC_okPrevious)
OM_CORE_CODE(OmErrC_okDelete)
OM_CORE_CODE(OmErrC_okFinished)
OM_CORE_CODE(OmErrC_okNotFinished)
OM_CORE_CODE(OmErrC_okSucceeded)
OM_CORE_CODE(OmErrC_okFailed)
OM_CORE_CODE(OmErrC_okHandled)
OM_CORE_CODE(OmErrC_Error)
OM_CORE_CODE(OmErrC_Assert)
OM_CORE_CODE(OmErrC_StringNull)
OM_CORE_CODE(OmErrC_StringBounds)
OM_CORE_CODE(OmErrC_StringFormat)
OM_CORE_CODE(OmErrC_ArrayBounds)
OM_CORE_CODE(OmErrC_ArrayFull)
OM_CORE_CODE(OmErrC_ArrayEmpty)
OM_CORE_CODE(OmErrC_ArrayWrongLength)
OM_CORE_CODE(OmErrC_MapCorrupt)
OM_CORE_CODE(OmErrC_NullPointer)
OM_CORE_CODE(OmErrC_NullSingleton)
OM_CORE_CODE(OmErrC_DynamicCast)
OM_CORE_CODE(OmErrC_CaseMissing)
OM_CORE_CODE(OmErrC_UnknownReturnCode)
OM_CORE_CODE(OmErrC_VirtualOverride)
OM_CORE_CODE(OmErrC_InvalidState)
OM_CORE_CODE(OmErrC_InvalidValue)
OM_CORE_CODE(OmErrC_RecordEdited)
OM_CORE_CODE(OmErrC_RecordNotEdited)
OM_CORE_CODE(OmErrC_FileName)
OM_CORE_CODE(OmErrC_FileOpen)
OM_CORE_CODE(OmErrC_FileCreate)
OM_CORE_CODE(OmErrC_FileRename)
OM_CORE_CODE(OmErrC_FileDelete)
OM_CORE_CODE(OmErrC_FileExists)
OM_CORE_CODE(OmErrC_FileNotExist)
OM_CORE_CODE(OmErrC_FileAlreadyOpen)
OM_CORE_CODE(OmErrC_FileNotOpen)
OM_CORE_CODE(OmErrC_FileRead)
OM_CORE_CODE(OmErrC_FileWrite)
OM_CORE_CODE(OmErrC_FileClose)
OM_CORE_CODE(OmErrC_FileLineInvalid)
OM_CORE_CODE(OmErrC_FileLineTooShort)
OM_CORE_CODE(OmErrC_FileTooShort)
OM_CORE_CODE(OmErrC_FileInvalid)
OM_CORE_CODE(OmErrC_FileMissingRecord)
OM_CORE_CODE(OmErrC_OutOfMemory)
OM_CORE_CODE(OmErrC_ProcessStart)
OM_CORE_CODE(OmErrC_EnvVar)
#undef OM_CORE_CODE

// How another library adds its codes: its header declares each one as
//     extern const OmErrCodeVar OmErrC_ClassUnknown;
// and one .cpp file holds the table and the definitions:
//     const OmErrCodeTable& om_object_error_codes()
//     {
//         static const OmErrCodeTable table({{"OmErrC_ClassUnknown", "..."}, ...});
//         return table;
//     }
//     OM_ERROR_CODE(om_object_error_codes, OmErrC_ClassUnknown, 0)
#define OM_ERROR_CODE(table_fn, name, position) const OmErrCodeVar name(&table_fn, position);
