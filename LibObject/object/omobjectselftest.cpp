// The development check of a class's text form: write, read back, clone and
// compare. Nothing in the program calls it; a class's author does.
#include "LibCore/error/omerror.h"
#include "omobject.h"
#include "omobjectindex.h"
#include "omobjectindexentry.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

namespace
{
std::string selftest_block(const OmObject& object, int version)
{
    std::ostringstream text;
    object.write_class(text, version);
    return text.str();
}
} // namespace

bool OmObject::selftest_serialisation(bool verbose, int version, std::ostream* log,
                                      OmObject* into) const
{
    const auto say = [log](const std::string& text) {
        if (log != nullptr) {
            *log << text;
        }
    };
    // Reading back creates the object through the registry, so a class that is not registered
    // there could not pass.
    if (m_classId < 0 || omclassindex()->find_id(m_classId) == nullptr) {
        say("Object not registered in class index.\n");
        return false;
    }
    const std::string name = get_class_name();
    const std::string file = "omclassST.txt";
    {
        // The scope closes the file before it is opened for reading. The flush brings a failed
        // buffered write to light here instead of as a confusing read error.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (isomwarn(write_class(out, version)) || !out.flush()) {
            std::remove(file.c_str());
            say("Object could not be written to " + file + ".\n");
            return false;
        }
    }
    // Owns just an object created here; one passed as into stays the caller's. read points to
    // whichever of the two was filled.
    std::unique_ptr<OmObject> made;
    OmObject* read = into;
    int r = OmErrC_ok;
    {
        std::ifstream in(file, std::ios::binary);
        if (into != nullptr) {
            r = into->read_class(in, version);
        } else {
            OmObject* fresh = nullptr;
            r = OmObject::read_class(in, fresh, version);
            // Taken over even when r is an error, so a partly read object is still freed.
            made.reset(fresh);
            read = fresh;
        }
    }
    std::remove(file.c_str());
    const std::unique_ptr<OmObject> cloned(clone_class());
    // Equality means equal text: a member that write_class() leaves out is not checked by this
    // test.
    const std::string original = selftest_block(*this, version);
    if (verbose) {
        say("Original Object " + name + "\n" + original);
        if (read != nullptr) {
            say("Read Object " + name + "\n" + selftest_block(*read, version));
        }
        if (cloned != nullptr) {
            say("Cloned Object " + name + "\n" + selftest_block(*cloned, version));
        }
    }
    // Both comparisons run whatever the first one gives, so the log names a failed read and a
    // failed clone in one go. The null tests come first in each condition, since selftest_block()
    // needs an object.
    bool ok = true;
    if (isomwarn(r) || read == nullptr || selftest_block(*read, version) != original) {
        say("Read object " + name + " failed equality test.\n");
        ok = false;
    }
    if (cloned == nullptr || selftest_block(*cloned, version) != original) {
        say("Cloned object " + name + " failed equality test.\n");
        ok = false;
    }
    return ok;
}
