// The command line: the input's lines as the words. What a successful parse
// took is written back as words ("--user", "bob", ..., the file), parsed
// again and must give the same values.
#include "fuzzparam.h"
#include "fuzzsupport.h"

#include "LibCore/ptrarray/omptrarray.h"

#include <vector>

namespace
{

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

bool parse(const std::vector<std::string>& list, std::string& values)
{
    OmParamCmdLine cmdline = omfuzz::fuzz_cmdline();
    OmPtrArray<std::string> words;
    for (const std::string& w : list) {
        words.push_back(new std::string(w));
    }
    OmParamSet set;
    OmParamCmdLine::reset_show_flags();
    const int r = cmdline.parse_cmdline(words, set);
    values = omfuzz::parsed_values(set);
    return r == OmErrC_ok;
}

// The words that give the values back: each option's values behind its
// switch, then the file.
std::vector<std::string> words_of(const std::string& values)
{
    std::vector<std::string> words;
    std::string file;
    for (const std::string& line : split_lines(values)) {
        const std::size_t eq = line.find('=');
        const std::string name = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (name == "file") {
            file = value;
            continue;
        }
        words.push_back("--" + name);
        words.push_back(value);
    }
    if (!file.empty()) {
        words.push_back(file);
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    if (size > 4096) {
        return 0;
    }
    const std::string input = omfuzz::text_of(data, size);
    std::string first;
    if (!parse(split_lines(input), first)) {
        omfuzz::clear_errors();
        return 0;
    }
    // A value with a line break cannot come back through the line split.
    std::string second;
    if (!parse(words_of(first), second)) {
        omfuzz::fail("command line: the values written as words do not parse", input, first);
    }
    omfuzz::clear_errors();
    omfuzz::same_or_abort("command line", input, first, second);
    return 0;
}
