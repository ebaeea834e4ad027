/*
 * Holds a program's identity, command line and configuration files, and turns them into one set of
 * parameter values. The definitions have to be handed in with set_cmdline and add_config_file
 * before parse runs. parse checks them, collects the options, reads the files and then the command
 * line into impl->params, where get_value and get_nvalues look them up. parse_standard answers
 * requests for help, version and similar pages. The "System" settings are read and stored under
 * settingsMutex, and set_system_value also writes them to the user configuration file.
 */
#include "omparam.h"
#include "omparamerrhandler.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrquiet.h"
#include "LibCore/omdump.h"

#include <cstring>
#include <mutex>
#include <ostream>
#include <sstream>

// Built on the first call, so static objects elsewhere can use it whatever the order of
// initialisation. A row's position is the index given to the OmErrCodeVar constants below; a row
// inserted in the middle would shift them.
const OmErrCodeTable& om_param_error_codes()
{
    static const OmErrCodeTable table({
        {"OmErrC_ParamAmbiguous", "Ambiguous parameter specification."},
        {"OmErrC_ParamInvalid", "Invalid parameter specification."},
        {"OmErrC_ParamMissing", "Missing parameter."},
        {"OmErrC_okNotHandled", "The supplied parameter was not handled in this context."},
    });
    return table;
}

const OmErrCodeVar OmParam::OmErrC_ParamAmbiguous(&om_param_error_codes, 0);
const OmErrCodeVar OmParam::OmErrC_ParamInvalid(&om_param_error_codes, 1);
const OmErrCodeVar OmParam::OmErrC_ParamMissing(&om_param_error_codes, 2);
const OmErrCodeVar OmParam::OmErrC_okNotHandled(&om_param_error_codes, 3);

const std::string OmParam::C_ParamEditor = "Editor";

struct OmParam::Impl {
    int argc = 0;
    // Kept as a pointer and not copied, so the caller's array must outlive this object and its
    // copies.
    char** argv = nullptr;
    std::string exePath;
    std::string programName;
    std::string programVersion;
    std::string programDesc;
    std::string programVendor;
    std::string programAuthors;
    std::string buildDate;
    std::string releaseTag;
    std::string buildTag;
    std::string manPage;
    OmParamCmdLine cmdLine;
    OmPtrArray<OmParamFile> configFile{true};
    OmParamSet params;
    // Guards the "System" settings, which the background thread reads
    // while the GUI thread stores them.
    mutable std::recursive_mutex settingsMutex;
};

OmParam::OmParam() : impl(std::make_unique<Impl>())
{
    set_defaults(true);
}

// The order settles the program name: set_defaults clears it, set_exe_details fills it from
// argv[0], and a non-empty name then replaces that.
OmParam::OmParam(int argc, char** argv, const std::string& name, const std::string& version,
                 const std::string& description, const std::string& vendor,
                 const std::string& authors, const std::string& build_date,
                 const std::string& release_tag, const std::string& build_tag)
    : impl(std::make_unique<Impl>())
{
    set_defaults(true);
    impl->argc = argc;
    impl->argv = argv;
    if (argc > 0 && argv != nullptr && argv[0] != nullptr) {
        set_exe_details(argv[0]);
    }
    if (!name.empty()) {
        impl->programName = name;
    }
    impl->programVersion = version;
    impl->programDesc = description;
    impl->programVendor = vendor;
    impl->programAuthors = authors;
    impl->buildDate = build_date;
    impl->releaseTag = release_tag;
    impl->buildTag = build_tag;
}

OmParam::OmParam(const OmParam& other) : impl(std::make_unique<Impl>())
{
    set_defaults(true);
    *this = other;
}

// Copies the identity and the argv pointer. The command-line definition, configuration files,
// parameter values and mutex stay the target's own, so a newly constructed copy starts with
// default definitions.
OmParam& OmParam::operator=(const OmParam& other)
{
    if (this != &other) {
        impl->argc = other.impl->argc;
        impl->argv = other.impl->argv;
        impl->exePath = other.impl->exePath;
        impl->programName = other.impl->programName;
        impl->programVersion = other.impl->programVersion;
        impl->programDesc = other.impl->programDesc;
        impl->programVendor = other.impl->programVendor;
        impl->programAuthors = other.impl->programAuthors;
        impl->buildDate = other.impl->buildDate;
        impl->releaseTag = other.impl->releaseTag;
        impl->buildTag = other.impl->buildTag;
        impl->manPage = other.impl->manPage;
    }
    return *this;
}

// Withdraws the object if it is the registered instance, so that no pointer to a destroyed object
// stays registered.
OmParam::~OmParam()
{
    if (get_instance() == this) {
        detach(this);
    }
}

bool OmParam::operator==(const OmParam& other) const
{
    if (impl->argc != other.impl->argc) {
        return false;
    }
    // Arguments are compared by text, not by pointer. A null argv counts as argc null entries; two
    // nulls are equal, while a null and an empty string differ.
    for (int i = 0; i < impl->argc; ++i) {
        const char* a = impl->argv ? impl->argv[i] : nullptr;
        const char* b = other.impl->argv ? other.impl->argv[i] : nullptr;
        if ((a == nullptr) != (b == nullptr) || (a != nullptr && std::strcmp(a, b) != 0)) {
            return false;
        }
    }
    return impl->exePath == other.impl->exePath && impl->programName == other.impl->programName &&
           impl->programVersion == other.impl->programVersion &&
           impl->programDesc == other.impl->programDesc &&
           impl->programVendor == other.impl->programVendor &&
           impl->programAuthors == other.impl->programAuthors &&
           impl->buildDate == other.impl->buildDate && impl->manPage == other.impl->manPage;
}

void OmParam::set_defaults(bool)
{
    impl->argc = 0;
    impl->argv = nullptr;
    impl->exePath.clear();
    impl->programName.clear();
    impl->programVersion.clear();
    impl->programDesc = "1.0";
    impl->programVendor.clear();
    impl->programAuthors.clear();
    impl->buildDate.clear();
    impl->releaseTag.clear();
    impl->buildTag.clear();
    impl->manPage.clear();
    impl->cmdLine.set_defaults(true);
    impl->configFile.clear();
    impl->params.set_defaults(true);
}

std::ostream& OmParam::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParam", os, indent);
    d.add("impl->m_argc", impl->argc);
    for (int i = 0; i < impl->argc && impl->argv != nullptr; ++i) {
        d.add_entry("impl->m_argv", impl->argv[i] ? impl->argv[i] : "", i);
    }
    d.add_entry("impl->m_exePath", impl->exePath);
    d.add_entry("impl->m_programName", impl->programName);
    d.add_entry("impl->m_programVersion", impl->programVersion);
    d.add_entry("impl->m_programDesc", impl->programDesc);
    d.add_entry("impl->m_programVendor", impl->programVendor);
    d.add_entry("impl->m_programAuthors", impl->programAuthors);
    d.add_entry("impl->m_buildDate", impl->buildDate);
    d.add_entry("impl->m_releaseTag", impl->releaseTag);
    d.add_entry("impl->m_buildTag", impl->buildTag);
    d.add_entry("impl->m_manPage", impl->manPage);
    for (int i = 0; i < impl->configFile.size(); ++i) {
        d.write_heading("impl->m_configFile", i);
        impl->configFile[i]->dump(os, indent + 1);
    }
    d.write_heading("impl->m_params");
    impl->params.dump(os, indent + 1);
    return os;
}

// Splits at the last slash or backslash: "C:\bin\prog.exe" gives exePath "C:\bin\" and the name
// "prog". The separator stays in exePath, so a file name can be appended directly; a bare name
// gives "./".
void OmParam::set_exe_details(const std::string& path)
{
    const auto sep = path.find_last_of("/\\");
    std::string base;
    if (sep != std::string::npos) {
        impl->exePath = path.substr(0, sep + 1);
        base = path.substr(sep + 1);
    } else {
        impl->exePath = "./";
        base = path;
    }
    // A name that is already set is kept, though the path above has been updated.
    if (!impl->programName.empty()) {
        return;
    }
    const auto exe = base.find(".exe");
    impl->programName = exe == std::string::npos ? base : base.substr(0, exe);
}

void OmParam::set_manpg(const std::string& text)
{
    impl->manPage = text;
}
void OmParam::set_cmdline(const OmParamCmdLine& definition)
{
    impl->cmdLine = definition;
}
// Stores its own copy of file. The order of calls matters: parse reads the files in that order,
// and get_user_config takes the first one that qualifies.
void OmParam::add_config_file(const OmParamFile& file)
{
    impl->configFile.push_back(new OmParamFile(file));
}
int OmParam::argc() const
{
    return impl->argc;
}
char** OmParam::argv() const
{
    return impl->argv;
}

// The caller owns the result and must delete[] each of the argc strings and then the array. No
// null pointer closes the array, unlike main's argv, so its length has to come from argc(). Null
// entries become empty strings.
char** OmParam::clone_argv() const
{
    if (impl->argc <= 0) {
        return nullptr;
    }
    char** copy = new char*[static_cast<std::size_t>(impl->argc)];
    for (int i = 0; i < impl->argc; ++i) {
        const char* a = (impl->argv && impl->argv[i]) ? impl->argv[i] : "";
        const std::size_t n = std::strlen(a);
        copy[i] = new char[n + 1];
        std::memcpy(copy[i], a, n + 1);
    }
    return copy;
}

// Puts a space after each word, the last included. Nothing is quoted, so an argument holding a
// space looks like two.
std::string OmParam::get_commandline() const
{
    std::string text;
    for (int i = 0; i < impl->argc && impl->argv != nullptr; ++i) {
        text += (impl->argv[i] ? impl->argv[i] : "");
        text += ' ';
    }
    return text;
}

const std::string& OmParam::get_exe_path() const
{
    return impl->exePath;
}
const std::string& OmParam::get_program_name() const
{
    return impl->programName;
}

// Stops at the first definition that yields a warning, command line before files, and adds this
// location to the system information before passing the error on.
int OmParam::validate()
{
    int v = impl->cmdLine.validate();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    for (OmParamFile* f : impl->configFile) {
        v = f->validate();
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    return OmErrC_ok;
}

void OmParam::get_all_options(OmParamSet& set)
{
    for (OmParamFile* f : impl->configFile) {
        f->get_all_options(set);
    }
    impl->cmdLine.get_all_options(set);
}

// Values are assigned only after a parse in which the handler counted nothing. OmErrC_okShutdown
// can come back only when a stream is given, because parse_standard is skipped without one.
int OmParam::parse(std::ostream* os)
{
    std::ostringstream usage;
    // The usage is rendered first because the error handler takes the text when it is constructed.
    display_usage(usage);

    int handled = 0;
    std::string message;
    std::string userInfo;
    {
        OmErrHandlerPtr guard(new OmParamErrHandler(usage.str(), os, true, false, true, true));
        // A plain view of the object guard owns, valid only inside this block; that is why the
        // count and both texts are copied out before it ends.
        const auto* handler = static_cast<const OmParamErrHandler*>(guard.get());

        OM_PROPAGATE(validate());
        // The options have to be in impl->params before the files and the command line are read,
        // since both reads work on this set.
        get_all_options(impl->params);
        for (OmParamFile* f : impl->configFile) {
            OM_PROPAGATE(f->read_file(impl->params));
        }
        OmPtrArray<std::string> words;
        for (int i = 1; i < impl->argc && impl->argv != nullptr; ++i) {
            const std::string word = impl->argv[i] ? impl->argv[i] : "";
            // Only this word is dropped; those after it are still parsed.
            if (word != "-extra-args") {
                words.push_back(new std::string(word));
            }
        }
        OM_PROPAGATE(impl->cmdLine.parse_cmdline(words, impl->params));
        handled = handler->handled_count();
        message = handler->first_message();
        userInfo = handler->user_info();
    }
    if (handled > 0) {
        // The handler has written "Error: " and the message; the usage
        // completes it, and the start-up fails.
        if (os != nullptr) {
            *os << userInfo << std::flush;
        }
        // Declared outside the inner block because quiet must end there while v is still needed
        // for the return.
        int v = OmErrC_ok;
        {
            // Printed once, above: the record climbing the start-up must not
            // print it again on the error stream at each step.
            OmErrQuiet quiet([told = os != nullptr] { return told; });
            // The message goes through "%s", so a percent sign in it is not read as a format.
            v = omwarnuser(OmErrC_ParamInvalid, OMLOC, "%s", message.c_str());
        }
        if (os != nullptr) {
            if (OmErrDetails* record = get_omerror()->error_details()) {
                record->set_told(true);
            }
        }
        // The usage stays with the record as its user information, so a
        // caller without a stream can still show it.
        omuserinfo_set("%s%s", omuserinfo_get().c_str(), userInfo.c_str());
        return v;
    }
    impl->params.assign_values();
    if (os == nullptr) {
        return OmErrC_ok;
    }
    return parse_standard(*os);
}

// Writes at most one page: the first request in this order wins, so the manual page goes before
// help and help before version. OmErrC_okShutdown tells the caller that a page was written,
// OmErrC_ok that none was asked for.
int OmParam::parse_standard(std::ostream& os)
{
    if (OmParamCmdLine::show_man_page()) {
        display_manpg(os);
    } else if (OmParamCmdLine::show_help_page()) {
        display_usage(os);
    } else if (OmParamCmdLine::show_version()) {
        display_version(os);
    } else if (OmParamCmdLine::show_tag()) {
        display_tag(os);
    } else if (OmParamCmdLine::show_release()) {
        display_release(os);
    } else {
        return OmErrC_ok;
    }
    return OmErrC_okShutdown;
}

void OmParam::display_usage(std::ostream& os) const
{
    impl->cmdLine.display_usage(impl->programName, os);
}

// Takes the last four characters, which suits a build date that ends in the year: "Mmm dd yyyy"
// gives "yyyy". A shorter text gives an empty string.
std::string OmParam::year() const
{
    const std::string& d = impl->buildDate;
    return d.size() >= 4 ? d.substr(d.size() - 4) : std::string();
}

// Sets the text from set_manpg between sections built from the program's fields, with
// display_usage as the synopsis and the configuration files listed in the order they were added.
void OmParam::display_manpg(std::ostream& os) const
{
    os << "NAME" << std::endl;
    os << "        " << impl->programName << " - " << impl->programDesc << std::endl;
    os << std::endl;
    os << "SYNOPSIS" << std::endl;
    display_usage(os);
    os << std::endl;
    os << "DESCRIPTION" << std::endl;
    os << std::endl;
    os << impl->manPage << std::endl;
    os << "FILES" << std::endl;
    os << std::endl;
    for (const OmParamFile* f : impl->configFile) {
        os << "    " << f->get_name() << std::endl;
    }
    os << std::endl;
    os << "AUTHORS" << std::endl;
    os << "        " << impl->programAuthors << std::endl;
    os << std::endl;
    os << "COPYRIGHT" << std::endl;
    os << "Copyright (c) " << year() << " " << impl->programVendor << std::endl;
    os << std::endl;
    os << impl->programName << "  " << impl->programVersion << " (" << impl->buildTag << ") "
       << impl->buildDate << std::endl;
}

void OmParam::display_version(std::ostream& os) const
{
    os << impl->programName << " " << impl->programVersion << "\n";
    os << "\n";
    os << "  Build Tag:  " << impl->buildTag << "\n";
    os << "  Build Date: " << impl->buildDate << "\n";
    os << "\n";
    os << "Copyright (c) " << year() << " " << impl->programVendor << "\n";
    os << "\n";
    os << "Written by " << impl->programAuthors << "\n" << std::flush;
}

void OmParam::display_tag(std::ostream& os) const
{
    os << impl->buildTag << "\n" << std::flush;
}

void OmParam::display_release(std::ostream& os) const
{
    os << impl->releaseTag << "\n" << std::flush;
}

// Returns a reference, so an unknown name needs the lasting C_EmptyString; a local string would be
// gone by then. An unknown name and an empty value look alike here, while get_nvalues gives 0 for
// the unknown name.
const std::string& OmParam::get_value(const std::string& name, int index) const
{
    const OmParamBase* p = impl->params.get_param_by_name(name);
    return p ? p->get_value(index) : OmParamBase::C_EmptyString;
}

int OmParam::get_nvalues(const std::string& name) const
{
    const OmParamBase* p = impl->params.get_param_by_name(name);
    return p ? p->get_nvalues() : 0;
}

const OmParamSet& OmParam::get_params() const
{
    return impl->params;
}

// Only builds the path and adds nothing to configFile. programName is part of it and has to be set
// by then.
std::string OmParam::default_user_config() const
{
    return omapplication().get_config_dir() + "/" + impl->programName + ".cfg";
}

// The result points to the entry held in configFile, so the caller must not delete it. It is null
// when no added file is a user configuration.
OmParamFile* OmParam::get_user_config() const
{
    for (OmParamFile* f : impl->configFile) {
        if (f->is_user_config()) {
            return f;
        }
    }
    return nullptr;
}

// Having no user configuration counts as success here, whereas set_system_value warns about it.
int OmParam::write_user_config()
{
    std::lock_guard<std::recursive_mutex> lock(impl->settingsMutex);
    OmParamFile* file = get_user_config();
    if (file == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(file->rewrite_file());
    return OmErrC_ok;
}

// Stores the setting in up to three places, in this order: the user configuration, the "System"
// parameter that get_system_value reads, and, for tags that is_system_option_allowed accepts, the
// parameter of the same name. A failed write to disk is reported, but the other steps still run
// and the result can be OmErrC_ok.
int OmParam::set_system_value(const std::string& tag, const std::string& value)
{
    // Both text checks come before the lock and before any change, so a refused setting leaves
    // everything as it was.
    if (tag.find_first_of("\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
        // A line break would become a configuration line of its own.
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The setting %s holds a line break and was not stored.", tag.c_str());
    }
    // Tag "a=b" with value "c" would read back as tag "a" with value "b=c". The value itself may
    // hold "=", as the tag has ended by then.
    if (tag.find('=') != std::string::npos) {
        // The tag ends at the first "=": such a setting would read back under
        // a shorter tag and overwrite another setting.
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The setting tag %s holds \"=\" and was not stored.", tag.c_str());
    }
    // A unique_lock rather than a lock_guard, because it is released and taken again further down.
    std::unique_lock<std::recursive_mutex> lock(impl->settingsMutex);
    OmParamFile* file = get_user_config();
    if (file == nullptr) {
        return omwarning(OmErrC_FileNotExist, OMLOC, "No user config file set.");
    }
    OM_PROPAGATE(file->set_tag_value(OmParamBase::C_System, tag, value));
    if (file->needs_write()) {
        const int v = file->rewrite_file();
        // Reported, but the setting is still held for this run. A report may
        // wait for the user, so readers are not kept waiting meanwhile.
        lock.unlock();
        get_omerror()->handle_last_warning(v);
        // Taken again before impl->params changes; until then readers still get the old value. The
        // "System" parameter is looked up only after this, so no pointer to it is held across the
        // unlocked gap.
        lock.lock();
    }
    OmParamBase* system = impl->params.get_param_by_name(OmParamBase::C_System);
    if (system == nullptr) {
        return omwarning(OmErrC_ParamMissing, OMLOC, "Could not get the system parameters.");
    }
    system->set_tag_value(tag, value);
    if (OmParamFile::is_system_option_allowed(tag)) {
        impl->params.set_value(tag, value, "User");
    }
    return OmErrC_ok;
}

// The returned string is made while the lock is held, so a later store by another thread does not
// alter what the caller got.
std::string OmParam::get_system_value(const std::string& tag) const
{
    std::lock_guard<std::recursive_mutex> lock(impl->settingsMutex);
    const OmParamBase* system = impl->params.get_param_by_name(OmParamBase::C_System);
    return system ? system->get_tag_value(tag) : std::string();
}

// Asks for the tag itself, so the answer does not depend on whether its value is empty.
bool OmParam::is_system_value_set(const std::string& tag) const
{
    std::lock_guard<std::recursive_mutex> lock(impl->settingsMutex);
    const OmParamBase* system = impl->params.get_param_by_name(OmParamBase::C_System);
    return system != nullptr && system->has_tag(tag);
}

std::ostream& operator<<(std::ostream& os, const OmParam& param)
{
    return param.dump(os, 0);
}

// The factory passed here makes a default OmParam, which has no arguments and no configuration
// files until they are supplied.
OmParam* omparam()
{
    return OmParam::get_or_create([] { return new OmParam(); });
}
