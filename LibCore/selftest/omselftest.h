// Checks of the system the program runs on, and the regression harness of
// test drivers: registered test functions run in order and write a trace of
// checkpoints to result files, which are then compared with reference
// ("gold") files; an external differ can show each difference and accept
// the new result as the reference.
#pragma once

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// True when the system locale measures in metric units; false for the
// imperial systems.
bool locale_metric();

class OmSelftestData;

class OmSelftest
{
public:
    using TestFunction = std::function<int(OmSelftest&)>;

    static const char* const C_ParamCheckFn;
    static const char* const C_ParamCheckFnName;
    static const char* const C_ParamCheckFnSect;
    static const char* const C_ParamDiff;

    OmSelftest(const std::string& directory, bool silent);
    OmSelftest(const OmSelftest& other);
    OmSelftest& operator=(const OmSelftest& other);
    virtual ~OmSelftest();
    // Tests compare by name only: two functions are alike when they have the same name.
    bool operator==(const OmSelftest& other) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);

    void set_resfiles(const std::string& result, const std::string& reference,
                      const std::string& stream_ext, const std::string& trace_ext);
    std::string get_localfile(const std::string& name) const;
    static std::string strip_path(const std::string& path);
    void add_compare_file(const std::string& result, const std::string& reference);
    void register_function(const std::string& name, TestFunction function);
    void record_result(const std::string& name, bool passed);

    std::ostream* get_stream();
    std::FILE* get_fhandle();
    bool is_silent() const;
    const std::string& get_section() const;
    const std::vector<std::pair<std::string, std::string>>& get_compare_files() const;

    int openfiles();
    int closefiles();
    static void make_check_string(std::string& out, const std::string& section,
                                  const std::string& name, bool entering);
    int start_fn_check(const std::string& names);
    int end_fn_check(const std::string& names);
    int check_function(const std::string& section, const std::string& name);
    int compare(const std::string& result, const std::string& reference);
    bool display_results(std::ostream& os, bool summary, bool failed, bool passed) const;
    int diff();
    int run(bool no_compare);

private:
    void write_checks(const std::string& names, bool entering);
    int fail_run(int value);

    std::unique_ptr<OmSelftestData> m_data;
};
