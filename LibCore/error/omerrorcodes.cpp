/*
 * Gives named error codes their registry numbers on demand. Reading a code first tries the number
 * it has kept; on a miss, refresh() asks the library's table, which registers its whole list with
 * the error object if the registry generation has changed, and then answers by position. Both
 * levels are caches keyed by that generation, so a replaced or emptied registry makes them look up
 * again. The core table and its code variables follow, tied together by position alone.
 */
#include "omerrorcodes.h"
#include "omerror.h"

#include <mutex>

// m_entries is declared before m_numbers and so is filled first, which lets the array take its
// size from it. Swapping the two declarations in the class would read the size of a vector not yet
// built.
OmErrCodeTable::OmErrCodeTable(std::vector<Entry> entries)
    : m_entries(std::move(entries)), m_numbers(new std::atomic<int>[m_entries.size()])
{
    // Before C++20, new[] leaves these atomics without a value, so each one is set to -1, the same
    // answer number() gives for a bad position.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_numbers[i].store(-1);
    }
}

// Double-checked lookup: when the generations match, the number comes straight from the array,
// otherwise the table is registered first under the registry's mutex. The table's own generation
// starts at -1, which no registry uses, so the first call registers.
int OmErrCodeTable::number(int position) const
{
    OmError* error = get_omerror();
    if (m_generation.load() != error->registry_generation()) {
        std::lock_guard<std::recursive_mutex> lock(error->registry_mutex());
        // Read again under the lock, as the registry may have changed since the first check, and
        // compared again because another thread may have filled the table while this one waited.
        // Without the second test the entries would be passed to allocate_code() once more.
        const long generation = error->registry_generation();
        if (m_generation.load() != generation) {
            for (std::size_t i = 0; i < m_entries.size(); ++i) {
                m_numbers[i].store(
                    error->allocate_code(m_entries[i].name, m_entries[i].description));
            }
            // Stored last, so that a thread which sees the new generation without taking the lock
            // also sees the numbers written before it. Stored ahead of the loop, it would let such
            // a thread return -1 or a number from the previous registry.
            m_generation.store(generation);
        }
    }
    // Checked after registration, so even a bad position gets the table registered. With the 58
    // core entries, 57 is the last good position and 58 gives -1.
    if (position < 0 || position >= static_cast<int>(m_entries.size())) {
        return -1;
    }
    return m_numbers[static_cast<std::size_t>(position)].load();
}

// Asks for the instance directly, not through get_omerror(), because having none is an ordinary
// answer here: value() and refresh() take -1 to mean that no kept number may be used or stored.
long OmErrCodeVar::om_error_registry_generation()
{
    const OmError* error = OmError::get_instance();
    return error != nullptr ? error->registry_generation() : -1;
}

// Slow path of value(), which passes in the generation it read before the lookup. Comparing that
// with the generation after the lookup shows whether the registry changed in between; if it did,
// the number is not kept, since it might be paired with the wrong registry.
int OmErrCodeVar::refresh(long generation) const
{
    const int number = m_table().number(m_position);
    // Without an error object the number belongs to the one just made for
    // it, which may go again: nothing is kept then.
    if (generation >= 0 && generation == om_error_registry_generation()) {
        // Generation in the upper 32 bits, number in the lower: generation 3 and number 40 give
        // 0x0000000300000028, from which value() compares the 3 and returns 40. The cast to 32
        // bits matters for -1, whose sign extension would otherwise overwrite the generation.
        m_kept.store(stamp_of(generation) << 32 | static_cast<std::uint32_t>(number));
    }
    // Returned even when it was not kept; the next value() simply comes back here.
    return number;
}

// The table is built on the first call, and C++ makes that safe between threads, so a code read
// during another file's static initialisation still finds it complete.
const OmErrCodeTable& om_core_error_codes()
{
    // An entry's place in this list is the position used by the definitions below. Inserting or
    // removing one in the middle shifts every later code onto the wrong name without a compile
    // error, so add new entries at the end, with a matching definition and a declaration in the
    // header.
    static const OmErrCodeTable table({
        {"OmErrC_okEndOfFile", "Reached the end of the file."},
        {"OmErrC_okEndOfRecord", "Reached the end of the current record."},
        {"OmErrC_okFileChanged", "The file was changed."},
        {"OmErrC_okFileNotChanged", "The file was not changed."},
        {"OmErrC_okOK", "The user pressed the OK button."},
        {"OmErrC_okCancel", "The used pressed the Cancel button."},
        {"OmErrC_okCreate", "The user chose to create a new file."},
        {"OmErrC_okEdit", "The used pressed the Edit button."},
        {"OmErrC_okShutdown", "The user pressed the Shutdown button."},
        {"OmErrC_okRestart", "The process needs to be restarted."},
        {"OmErrC_okNext", "The user pressed the Next button."},
        {"OmErrC_okPrevious", "The user pressed the Previous button."},
        {"OmErrC_okDelete", "The user pressed the Delete button."},
        {"OmErrC_okFinished", "The operation is complete."},
        {"OmErrC_okNotFinished", "The operation is not complete."},
        {"OmErrC_okSucceeded", "The operation succeeded."},
        {"OmErrC_okFailed", "The operation failed."},
        {"OmErrC_okHandled", "The error was handled by one of the error handlers."},
        {"OmErrC_Error", "Error."},
        {"OmErrC_Assert", "Assertion failure."},
        {"OmErrC_StringNull", "The supplied string pointer was null."},
        {"OmErrC_StringBounds", "The position is outside the length of the string."},
        {"OmErrC_StringFormat", "The string contains unknown characters."},
        {"OmErrC_ArrayBounds", "The supplied array index is out of bounds."},
        {"OmErrC_ArrayFull", "The array is already full."},
        {"OmErrC_ArrayEmpty", "The array contains no records."},
        {"OmErrC_ArrayWrongLength", "The array is the wrong length for the current operation."},
        {"OmErrC_MapCorrupt", "The map refers to a record that does not exist."},
        {"OmErrC_NullPointer", "Null pointer supplied."},
        {"OmErrC_NullSingleton", "The requested singleton has not been set up."},
        {"OmErrC_DynamicCast", "Dynamic cast failed."},
        {"OmErrC_CaseMissing", "One of the case options is not handled."},
        {"OmErrC_UnknownReturnCode", "Not a recognised return code from the function."},
        {"OmErrC_VirtualOverride", "This function should be overridden the derived class."},
        {"OmErrC_InvalidState", "This object is currently in an invalid state."},
        {"OmErrC_InvalidValue", "This object has an invalid value."},
        {"OmErrC_RecordEdited", "There is already a record being edited."},
        {"OmErrC_RecordNotEdited", "There are no records being edited."},
        {"OmErrC_FileName", "The supplied file name is invalid."},
        {"OmErrC_FileOpen", "Could not open the requested file."},
        {"OmErrC_FileCreate", "Could not create the requested file."},
        {"OmErrC_FileRename", "Could not rename the requested file."},
        {"OmErrC_FileDelete", "Could not delete the requested file."},
        {"OmErrC_FileExists", "The file to write already exists."},
        {"OmErrC_FileNotExist", "The requested files does not exist."},
        {"OmErrC_FileAlreadyOpen", "The file to read is already open."},
        {"OmErrC_FileNotOpen", "The requested file has not been opened yet."},
        {"OmErrC_FileRead", "Could not read from the file."},
        {"OmErrC_FileWrite", "Could not write to the file."},
        {"OmErrC_FileClose", "Could not close the file."},
        {"OmErrC_FileLineInvalid", "The current line from the file is invalid."},
        {"OmErrC_FileLineTooShort", "Expected more data on the supplied file line."},
        {"OmErrC_FileTooShort", "Expected more records in the file."},
        {"OmErrC_FileInvalid", "The file contained unrecognised information."},
        {"OmErrC_FileMissingRecord", "The requested record is missing from the file."},
        {"OmErrC_OutOfMemory", "The system has run out of memory."},
        {"OmErrC_ProcessStart", "Could not start a new thread or process."},
        {"OmErrC_EnvVar", "An environment variable has not been set."},
    });
    return table;
}

// The last argument is the index into the table above, not the code's number. The constructor is
// constexpr and its arguments are constants, so these objects are ready before any dynamic
// initialisation runs. They are const, and it is the header's extern declarations that make them
// visible to other files.
OM_ERROR_CODE(om_core_error_codes, OmErrC_okEndOfFile, 0)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okEndOfRecord, 1)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okFileChanged, 2)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okFileNotChanged, 3)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okOK, 4)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okCancel, 5)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okCreate, 6)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okEdit, 7)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okShutdown, 8)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okRestart, 9)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okNext, 10)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okPrevious, 11)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okDelete, 12)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okFinished, 13)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okNotFinished, 14)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okSucceeded, 15)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okFailed, 16)
OM_ERROR_CODE(om_core_error_codes, OmErrC_okHandled, 17)
OM_ERROR_CODE(om_core_error_codes, OmErrC_Error, 18)
OM_ERROR_CODE(om_core_error_codes, OmErrC_Assert, 19)
OM_ERROR_CODE(om_core_error_codes, OmErrC_StringNull, 20)
OM_ERROR_CODE(om_core_error_codes, OmErrC_StringBounds, 21)
OM_ERROR_CODE(om_core_error_codes, OmErrC_StringFormat, 22)
OM_ERROR_CODE(om_core_error_codes, OmErrC_ArrayBounds, 23)
OM_ERROR_CODE(om_core_error_codes, OmErrC_ArrayFull, 24)
OM_ERROR_CODE(om_core_error_codes, OmErrC_ArrayEmpty, 25)
OM_ERROR_CODE(om_core_error_codes, OmErrC_ArrayWrongLength, 26)
OM_ERROR_CODE(om_core_error_codes, OmErrC_MapCorrupt, 27)
OM_ERROR_CODE(om_core_error_codes, OmErrC_NullPointer, 28)
OM_ERROR_CODE(om_core_error_codes, OmErrC_NullSingleton, 29)
OM_ERROR_CODE(om_core_error_codes, OmErrC_DynamicCast, 30)
OM_ERROR_CODE(om_core_error_codes, OmErrC_CaseMissing, 31)
OM_ERROR_CODE(om_core_error_codes, OmErrC_UnknownReturnCode, 32)
OM_ERROR_CODE(om_core_error_codes, OmErrC_VirtualOverride, 33)
OM_ERROR_CODE(om_core_error_codes, OmErrC_InvalidState, 34)
OM_ERROR_CODE(om_core_error_codes, OmErrC_InvalidValue, 35)
OM_ERROR_CODE(om_core_error_codes, OmErrC_RecordEdited, 36)
OM_ERROR_CODE(om_core_error_codes, OmErrC_RecordNotEdited, 37)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileName, 38)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileOpen, 39)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileCreate, 40)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileRename, 41)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileDelete, 42)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileExists, 43)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileNotExist, 44)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileAlreadyOpen, 45)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileNotOpen, 46)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileRead, 47)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileWrite, 48)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileClose, 49)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileLineInvalid, 50)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileLineTooShort, 51)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileTooShort, 52)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileInvalid, 53)
OM_ERROR_CODE(om_core_error_codes, OmErrC_FileMissingRecord, 54)
OM_ERROR_CODE(om_core_error_codes, OmErrC_OutOfMemory, 55)
OM_ERROR_CODE(om_core_error_codes, OmErrC_ProcessStart, 56)
OM_ERROR_CODE(om_core_error_codes, OmErrC_EnvVar, 57)
