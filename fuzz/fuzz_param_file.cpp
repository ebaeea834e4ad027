// Parameter files: the input as the user configuration file, read, written
// anew, read and written again; both written files must be the same.
#include "fuzzparam.h"
#include "fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{

std::string config_path()
{
    static std::string path;
    if (path.empty()) {
        std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/omfuzz-param-XXXXXX";
        if (mkdtemp(&dir[0]) == nullptr) {
            std::abort();
        }
        path = dir + "/FuzzProg.cfg";
        static std::string folder = dir;
        std::atexit([] {
            std::remove(path.c_str());
            std::remove((path + ".tmp").c_str());
            rmdir(folder.c_str());
        });
    }
    return path;
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the file as the program does at start and writes it anew; the text
// written, or false when the parse or the write failed.
bool load_and_rewrite(const std::string& path, std::string& values, std::string& text)
{
    std::unique_ptr<OmParam> param = omfuzz::fuzz_param(path, {});
    OmParamCmdLine::reset_show_flags();
    if (param->parse(nullptr) != OmErrC_ok) {
        return false;
    }
    values = omfuzz::parsed_values(param->get_params());
    if (param->write_user_config() != OmErrC_ok) {
        return false;
    }
    text = read_file(path);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    if (size > 8192) {
        return 0;
    }
    const std::string input = omfuzz::text_of(data, size);
    const std::string path = config_path();
    write_file(path, input);
    std::string values1, first, values2, second;
    if (!load_and_rewrite(path, values1, first)) {
        omfuzz::clear_errors();
        return 0;
    }
    if (!load_and_rewrite(path, values2, second)) {
        omfuzz::fail("parameter file: the written file does not read back", input, first);
    }
    omfuzz::clear_errors();
    omfuzz::same_or_abort("parameter file", input, first, second);
    omfuzz::same_or_abort("parameter file values", input, values1, values2);
    std::remove(path.c_str());
    return 0;
}
