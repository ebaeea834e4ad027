// Value binders: one value (OmSrlValue), a vector of values
// (OmSrlValueVector) and an owning array of values (OmSrlValueArray), each
// written as one field line per value. T needs an omsrl::append_value and
// read_value: numbers, bool and char have their own, any other type uses
// its stream operators.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "omkeptlines.h"
#include "omobject.h"
#include "omsrl.h"
#include "omsrltext.h"

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace omsrl
{
// The rest of a stream as text, for the stream forms of read().
inline std::string rest_of(std::istream& in)
{
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace omsrl

// The stream forms of a binder that converts values to and from text.
class OmSrlTextBinder : public OmSrl
{
public:
    int read(std::istream& in) override { return read_text(omsrl::rest_of(in)); }
    int write(std::ostream& out, int index) const override
    {
        std::string text;
        const int r = write_text(text, index);
        out << text;
        return r;
    }
};

template <class T> class OmSrlValue final : public OmSrlTextBinder
{
public:
    // Without a default: an absent field leaves the member unchanged and the
    // value is always written. precision > 0: that many decimals, fixed.
    explicit OmSrlValue(T& member, int precision = -1) : m_member(&member), m_precision(precision)
    {
    }
    // With a default: the member is not written while it equals the default,
    // and is set to it before reading.
    OmSrlValue(T& member, const T& def, int precision)
        : m_member(&member), m_default(def), m_hasDefault(true), m_precision(precision)
    {
    }

    bool is_default() const override { return m_hasDefault && *m_member == m_default; }
    void set_to_default() override
    {
        if (m_hasDefault) {
            *m_member = m_default;
        }
    }
    int read_text(const std::string& text) override { return read_view(text); }
    int read_view(std::string_view text) override
    {
        omsrl::read_value(text, *m_member);
        return OmErrC_ok;
    }
    int write_text(std::string& text, int) const override
    {
        omsrl::append_value(text, *m_member, m_precision);
        return OmErrC_ok;
    }
    const T& value() const { return *m_member; }
    int precision() const { return m_precision; }

private:
    T* m_member;
    T m_default{};
    bool m_hasDefault = false;
    int m_precision = -1;
};

template <class T> class OmSrlValueVector final : public OmSrlTextBinder
{
public:
    explicit OmSrlValueVector(std::vector<T>& member) : m_member(&member) {}

    bool handle_multiple() const override { return true; }
    int get_nentries() const override { return static_cast<int>(m_member->size()); }
    int start_read() override
    {
        m_member->clear();
        return OmErrC_ok;
    }
    int read_text(const std::string& text) override { return read_view(text); }
    int read_view(std::string_view text) override
    {
        if (m_member->capacity() == 0) {
            // The smallest block the heap hands out holds this many, so a
            // list of two or three values is not moved while it is read.
            m_member->reserve(sizeof(T) < 24 ? 24 / sizeof(T) : 1);
        }
        m_member->emplace_back();
        omsrl::read_value(text, m_member->back());
        return OmErrC_ok;
    }
    int write_text(std::string& text, int index) const override
    {
        if (index < 0 || index >= get_nentries()) {
            return omerror(OmErrC_ArrayBounds, OMLOC, "Index %d out of range %d", index,
                           get_nentries());
        }
        omsrl::append_value(text, static_cast<T>((*m_member)[static_cast<std::size_t>(index)]), -1);
        return OmErrC_ok;
    }
    const std::vector<T>& values() const { return *m_member; }

private:
    std::vector<T>* m_member;
};

template <class T> class OmSrlValueArray final : public OmSrlTextBinder
{
public:
    explicit OmSrlValueArray(OmPtrArray<T>& member) : m_member(&member) {}

    std::ostream& dump(std::ostream& os, int indent) const override
    {
        OmDump d("OmSrlValueArray", os, indent);
        d.write_heading("Base Class");
        OmSrlTextBinder::dump(os, indent + 1);
        return os;
    }
    bool handle_multiple() const override { return true; }
    int get_nentries() const override { return m_member->size(); }
    int start_read() override
    {
        m_member->clear();
        return OmErrC_ok;
    }
    int read_text(const std::string& text) override { return read_view(text); }
    int read_view(std::string_view text) override
    {
        T* value = new T();
        OM_PROPAGATE(m_member->push_back(value));
        omsrl::read_value(text, *value);
        return OmErrC_ok;
    }
    int write_text(std::string& text, int index) const override
    {
        if (index < 0 || index >= get_nentries()) {
            return omerror(OmErrC_ArrayBounds, OMLOC, "Index %d out of range %d", index,
                           get_nentries());
        }
        const T* value = (*m_member)[index];
        if (value != nullptr) {
            omsrl::append_value(text, *value, -1);
        }
        return OmErrC_ok;
    }

private:
    OmPtrArray<T>* m_member;
};

// The writing side is made here for each type: a field that holds its
// default costs a comparison, and the others are written without a call
// through the binder or a stream.
template <class T>
int OmObject::serialise_value(std::istream* in, std::ostream* out, const std::string& outer,
                              std::string_view tag, OmSrlValue<T>& binder, bool fallback)
{
    if (out != nullptr) {
        if (binder.is_default()) {
            return OmErrC_ok;
        }
        const omsrl::FieldText<T> text(binder.value(), binder.precision());
        return write_field(*out, outer, tag, text.view());
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    binder.set_to_default();
    // Most fields a record could hold are absent from it.
    if (!fallback &&
        (!m_kept || m_kept->surely_absent(OmSerialisationEntry::E_TagValue, outer, tag))) {
        return OmErrC_okEndOfFile;
    }
    std::string_view text;
    if (!take_field(outer, tag, fallback, text)) {
        return fallback ? OmErrC_ok : OmErrC_okEndOfFile;
    }
    return binder.read_view(text);
}

template <class T>
int OmObject::serialise_value(std::istream* in, std::ostream* out, const std::string& outer,
                              std::string_view tag, OmSrlValueVector<T>& binder, bool fallback)
{
    if (out != nullptr) {
        for (const auto& value : binder.values()) {
            const omsrl::FieldText<T> text(static_cast<T>(value), -1);
            const int r = write_field(*out, outer, tag, text.view());
            if (r != OmErrC_ok) {
                return r;
            }
        }
        return OmErrC_ok;
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    binder.start_read();
    if (!m_kept || m_kept->surely_absent(OmSerialisationEntry::E_TagValue, outer, tag)) {
        return OmErrC_ok;
    }
    std::string storage;
    if (!outer.empty()) {
        make_ctag(outer, tag, storage);
        tag = storage;
    }
    std::string_view text;
    for (int pos = 0; take_next_field(tag, pos, text);) {
        OM_PROPAGATE(binder.read_view(text));
    }
    return OmErrC_ok;
}
