// The field binder interface: adapts one member (a value, a collection, a
// nested object) to the field operations of OmObject, which write it as
// field lines or nested blocks and read it back.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

class OmSrl
{
public:
    OmSrl() = default;
    OmSrl(const OmSrl&) = default;
    OmSrl& operator=(const OmSrl&) = default;
    virtual ~OmSrl();

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // True when the field takes any number of values (one line or block each).
    virtual bool handle_multiple() const { return false; }
    virtual int get_nentries() const { return 1; }
    // True when the member holds the binder's default, so nothing is written.
    virtual bool is_default() const { return false; }
    virtual void set_to_default() {}
    // Prepares the member for reading (collections are emptied).
    virtual int start_read();
    // Reads one value from the text of one line or one block.
    virtual int read(std::istream& in);
    virtual int write(std::ostream& out, int index) const;

    // The field operations go through these two. The defaults wrap the text
    // in a stream and call read() or write(); value binders convert directly.
    virtual int read_text(const std::string& text);
    // The same from a view of the text; the default copies it for read_text.
    virtual int read_view(std::string_view text);
    virtual int write_text(std::string& text, int index) const;
};
