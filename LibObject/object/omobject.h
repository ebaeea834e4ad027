// Base of every object written to and read from the tagged text format:
// class registration and creation by name, the lines of the last block read
// that no field took (written back on the next write), the field operations
// that a class's serialise() calls, text-based clone, compare and assign,
// and the object signals.
//
// A stored class:
//     class DayType : public OmObject {
//     public:
//         DayType() { set_defaults(false); }
//         DayType(const DayType& o) : OmObject(o) { set_defaults(false); *this = o; }
//         void set_defaults(bool full) {
//             if (full) OmObject::set_defaults(true);
//             register_omobject();
//             ... reset own fields ...
//         }
//         static int create_omobject(OmObject*& out, const OmObject* from) {
//             return om_create_object<DayType>(out, from, "DayType");
//         }
//         void register_omobject() override { register_objectname<DayType>("DayType"); }
//         int serialise(std::istream* in, std::ostream* out, const std::string& tag,
//                       int version) override;
//     };
// and its library's registration function calls index.add<DayType>("DayType").
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibCore/ptrarray/omptrarrayindex.h"
#include "omobjecterrors.h"
#include "omobjectindex.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

// OM_PROPAGATE for the field operations and the serialise() functions,
// which run for every field of every record: the values of severity 0
// (success and an absent field's OmErrC_okEndOfFile) pass without a call.
#define OM_SRL_PROPAGATE(expr)                                                                     \
    do {                                                                                           \
        const int om_value_ = (expr);                                                              \
        if (static_cast<unsigned>(om_value_) >= 100000u && isomwarn(om_value_)) {                  \
            omsysinfo_append(OMLOC);                                                               \
            return omerrorvalue();                                                                 \
        }                                                                                          \
    } while (0)

class OmConnectionData;
class OmKeptLines;
class OmLineReader;
class OmObject;
class OmSerialisationEntry;
class OmSignalInt;
class OmSignalObject;
class OmSignalVoid;
class OmSrl;
template <class T> class OmSrlValue;
template <class T> class OmSrlValueVector;

using OmSlotVoid = int (OmObject::*)();
using OmSlotInt = int (OmObject::*)(int);
using OmSlotObject = int (OmObject::*)(OmObject*);

class OmObject
{
public:
    OmObject();
    OmObject(const OmObject& other);
    // Copies the class id and the kept lines. Connections are not copied: a
    // copy starts without them, and assignment keeps the target's own.
    OmObject& operator=(const OmObject& other);
    virtual ~OmObject();

    bool operator==(const OmObject& other) const;
    bool operator!=(const OmObject& other) const { return !(*this == other); }

    // Deletes the kept lines, whatever the argument.
    void set_defaults(bool full);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // Writes (out set) or reads (in set) the fields; version is the file
    // version of the text, passed on to nested objects.
    virtual int serialise(std::istream* in, std::ostream* out, const std::string& tag, int version);
    virtual void register_omobject();

    // --- Registry ---------------------------------------------------------
    void register_objectname(const std::string& name, OmCreateFn create);
    // The same for class C, with the type probe that lets readers check a
    // named class against an expected type before creating it.
    template <class C> void register_objectname(const std::string& name)
    {
        static_assert(std::is_base_of<OmObject, C>::value, "not an OmObject");
        static OmObjectIndex::ClassMemo memo;
        class_index()->append(memo, name, &C::create_omobject, &om_type_probe<C>, m_classId);
    }
    // The usual form, with the name written out at the call.
    template <class C, std::size_t N> void register_objectname(const char (&name)[N])
    {
        static_assert(std::is_base_of<OmObject, C>::value, "not an OmObject");
        static OmObjectIndex::ClassMemo memo;
        class_index()->append(memo, static_cast<const char*>(name), &C::create_omobject,
                              &om_type_probe<C>, m_classId);
    }
    static int get_id_from_name(const std::string& name);
    // The registry, without a call once it exists: every object asks when
    // it is made.
    static OmObjectIndex* class_index()
    {
        OmObjectIndex* index = OmObjectIndex::get_instance();
        return index != nullptr ? index : omclassindex();
    }
    int get_class_index_entry(const std::string& name, OmObjectIndexEntry*& entry) const;
    const std::string& get_class_name() const;
    int get_class_id() const { return m_classId; }
    // A copy of the most derived class through its create function; null on
    // failure. The caller owns it.
    OmObject* clone_class() const;

    // --- Blocks -----------------------------------------------------------
    int write_class(std::ostream& out, int version) const;
    static int read_class(std::istream& in, OmObject*& out, int version);
    int read_class(std::istream& in, int version);
    static int read_class(std::istream& in, OmObject** out, OmObject* into, int version);
    // The creating reader, refusing a named class that is not a T before
    // creating it (OmErrC_DynamicCast, "Object read failed.").
    template <class T> static int read_class_as(std::istream& in, T*& out, int version)
    {
        OmObject* object = nullptr;
        const int r = read_class_checked(in, &object, nullptr, version, &kind_check<T>);
        // Mostly the object is exactly a T: the type test costs less than
        // the cast's walk of the class tree.
        out = object == nullptr              ? nullptr
              : typeid(*object) == typeid(T) ? static_cast<T*>(object)
                                             : dynamic_cast<T*>(object);
        if (object != nullptr && out == nullptr) {
            delete object;
            return omerror(OmErrC_DynamicCast, OMLOC, "Object read failed.");
        }
        return r;
    }
    // Reads entries up to a closing line or the end of the text: whole files
    // without a closing line (a database file, a journal) end with the text.
    // own_text false: nested blocks may stay views into the text read, which
    // the caller then keeps alive while it walks the entries.
    int read_class_entries(std::istream& in, bool own_text = true);
    int object_to_string(std::string& text, int version) const;
    static int object_from_string(const std::string& text, OmObject*& out, int version);
    int object_from_string(const std::string& text, int version);

    // Objects nested deeper than this fail to read.
    static const int C_MaxDepth = 256;

    // --- Kept lines -------------------------------------------------------
    int write_unhandled_data(int classId, std::ostream& out) const;
    int save_unhandled_line(const std::string& line, std::istream& in);
    int get_nserentries() const;
    const OmSerialisationEntry* get_serentry(int index) const;
    int remove_serentry(int index);
    void clear_unhandled_data();

    // Leaving out kept lines ("purge") is a property of one output stream:
    // blocks written to that stream (nested ones included) leave out their
    // kept lines; other writes in the process keep them. Prefer the scope
    // class OmPurgeUnhandled below.
    static void set_purge_unhandled(std::ostream& out, bool purge);
    static bool get_purge_unhandled(const std::ostream& out);

    static void make_ctag(const std::string& outer, std::string_view tag, std::string& result);
    static std::string strip_prefix(const std::string& tag);

    // --- Clone, compare, assign through the text form ---------------------
    bool derived_compare(const OmObject& other, int version) const;
    int derived_assign(const OmObject& source, int version);
    // A development check of a class's text form: the object written to
    // "omclassST.txt" in the working folder, read back (into `into`, or a
    // new object), cloned, and both compared with it. True when both
    // match; `verbose` also writes the three blocks to the log.
    bool selftest_serialisation(bool verbose, int version, std::ostream* log, OmObject* into) const;

    // --- Field operations for serialise() ---------------------------------
    // outer is the tag serialise() received; tag is the field's own.
    int serialise_value(std::istream* in, std::ostream* out, const std::string& outer,
                        std::string_view tag, OmSrl& binder, bool fallback = false);
    // The same for the value binders, whose fields are read without a call
    // through the binder per line (defined in omsrlvalue.h).
    template <class T>
    int serialise_value(std::istream* in, std::ostream* out, const std::string& outer,
                        std::string_view tag, OmSrlValue<T>& binder, bool fallback = false);
    template <class T>
    int serialise_value(std::istream* in, std::ostream* out, const std::string& outer,
                        std::string_view tag, OmSrlValueVector<T>& binder, bool fallback = false);
    int serialise_object(std::istream* in, std::ostream* out, const std::string& outer,
                         std::string_view tag, OmSrl& binder);
    int serialise_string(std::istream* in, std::ostream* out, const std::string& outer,
                         std::string_view tag, std::string& value, bool skip_empty = false);
    int serialise_string_vector(std::istream* in, std::ostream* out, const std::string& outer,
                                std::string_view tag, std::vector<std::string>& values);
    int serialise_string_array(std::istream* in, std::ostream* out, const std::string& outer,
                               std::string_view tag, OmPtrArray<std::string>& values);
    int serialise_string_maparray(std::istream* in, std::ostream* out, const std::string& outer,
                                  std::string_view tag,
                                  OmPtrArrayIndex<std::string, std::string>& map,
                                  bool force_unique);
    int serialise_data(std::istream* in, std::ostream* out, OmPtrArray<std::string>& lines);

    // --- Signals ----------------------------------------------------------
    // Called on the receiver: connects its member to the sender's signal.
    int connect_signal(OmObject* sender, const OmSignalVoid& signal, OmSlotVoid slot);
    int connect_signal(OmObject* sender, const OmSignalInt& signal, OmSlotInt slot);
    int connect_signal(OmObject* sender, const OmSignalObject& signal, OmSlotObject slot);
    template <class R>
    int connect_signal(OmObject* sender, const OmSignalVoid& signal, int (R::*slot)())
    {
        return connect_signal(sender, signal, static_cast<OmSlotVoid>(checked_slot<R>(slot)));
    }
    template <class R>
    int connect_signal(OmObject* sender, const OmSignalInt& signal, int (R::*slot)(int))
    {
        return connect_signal(sender, signal, static_cast<OmSlotInt>(checked_slot<R>(slot)));
    }
    template <class R>
    int connect_signal(OmObject* sender, const OmSignalObject& signal, int (R::*slot)(OmObject*))
    {
        return connect_signal(sender, signal, static_cast<OmSlotObject>(checked_slot<R>(slot)));
    }
    // Called on the sender.
    int emit_signal(const OmSignalVoid& signal);
    int emit_signal(const OmSignalInt& signal, int value);
    int emit_signal(const OmSignalObject& signal, OmObject* value);
    int remove_connections(OmObject* other);
    void block_signals(bool block);
    OmConnectionData* get_connection_data() const { return m_connections; }

    static const std::string C_EmptyString;
    static constexpr char C_PrefixSep = '+';

private:
    // One field line of a value binder's text, the tag combined with outer.
    static int write_field(std::ostream& out, const std::string& outer, std::string_view tag,
                           std::string_view value);
    template <class T> static bool kind_check(const OmObjectIndexEntry& entry)
    {
        return entry.is_kind_of<T>();
    }
    static int read_class_checked(std::istream& in, OmObject** out, OmObject* into, int version,
                                  bool (*accept)(const OmObjectIndexEntry&));
    template <class R, class M> M checked_slot(M slot)
    {
        static_assert(std::is_base_of<OmObject, R>::value, "slot of a non-OmObject class");
        if (dynamic_cast<R*>(this) == nullptr) {
            omerror(OmErrC_DynamicCast, OMLOC, "The receiver has no such slot.");
            return nullptr;
        }
        return slot;
    }
    // The reading side of serialise_value for a field of one value: takes
    // its first kept line (dropping later ones of the tag), or with fallback
    // the first field whose tag's last part is tag. False when there is none.
    bool take_field(const std::string& outer, std::string_view tag, bool fallback,
                    std::string_view& value);
    // For a field of many values: the next kept line of ctag at or after
    // pos, taken; pos moves past it. False when none is left.
    bool take_next_field(std::string_view ctag, int& pos, std::string_view& value);
    // block: the entries of a block opened by its class line, whose end
    // inside the text is required (a text cut off there is truncated).
    int read_entries(OmLineReader& in, bool block);
    OmKeptLines& kept();
    OmConnectionData& connections();

    std::unique_ptr<OmKeptLines> m_kept;
    OmConnectionData* m_connections = nullptr;
    int m_classId = -1;
};

std::ostream& operator<<(std::ostream& os, const OmObject& object);

// Leaves out kept lines of every block written to the stream while in scope
// (the "clean" save of one database), then restores the stream's setting.
class OmPurgeUnhandled
{
public:
    explicit OmPurgeUnhandled(std::ostream& out, bool purge = true);
    ~OmPurgeUnhandled();
    OmPurgeUnhandled(const OmPurgeUnhandled&) = delete;
    OmPurgeUnhandled& operator=(const OmPurgeUnhandled&) = delete;

private:
    std::ostream& m_out;
    bool m_previous;
};

// The create function contract: with from null a new default object, else a
// copy of from, which must be a C ("Dynamic cast to <name> failed.").
template <class C> int om_create_object(OmObject*& out, const OmObject* from, const char* name)
{
    if (from == nullptr) {
        out = new C();
        return OmErrC_ok;
    }
    const C* source = dynamic_cast<const C*>(from);
    if (source == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Dynamic cast to %s failed.", name);
    }
    out = new C(*source);
    return OmErrC_ok;
}
