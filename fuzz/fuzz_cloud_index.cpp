// The index file of a shared folder: any input read as an index, the records
// written, read into a fresh service and written again; both writes must be
// the same text.
#include "LibComms/cloud/omcfile.h"
#include "LibComms/cloud/omcloudservice.h"
#include "fuzzsupport.h"

#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

std::string in_dir(const char* name)
{
    static QTemporaryDir dir;
    return dir.filePath(name).toStdString();
}

std::string read_back(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_register_cloud_classes(), true);
    (void)ready;
    const std::string input = omfuzz::text_of(data, size);
    const std::string source = in_dir("index.txt");
    const std::string first_out = in_dir("first.txt");
    const std::string second_out = in_dir("second.txt");
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out << input;
    }

    OmCloudService first;
    first.set_index_file(source);
    const int read = first.read_index_file();
    omfuzz::clear_errors();
    // A refused index merges nothing; only what was taken must round-trip.
    if (read != OmErrC_ok) {
        return 0;
    }
    first.set_index_file(first_out);
    if (first.write_index_file() != OmErrC_ok) {
        omfuzz::fail("cloud index: the records could not be written", input, first_out);
    }
    const std::string written = read_back(first_out);

    OmCloudService second;
    second.set_index_file(first_out);
    const int again = second.read_index_file();
    omfuzz::clear_errors();
    if (again != OmErrC_ok) {
        omfuzz::fail("cloud index: the written index does not read back", input, written);
    }
    second.set_index_file(second_out);
    second.write_index_file();
    omfuzz::clear_errors();
    omfuzz::same_or_abort("cloud index", input, written, read_back(second_out));
    return 0;
}
