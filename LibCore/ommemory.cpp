#include "ommemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const C_Tunables = "GLIBC_TUNABLES";
const char* const C_LargePages = "glibc.malloc.hugetlb";
// Set for the second start only: the user's own tunables, if any.
const char* const C_Restarted = "OM_LARGE_PAGES";
const char* const C_UserTunables = "OM_USER_TUNABLES";
bool s_onLargePages = false;

bool large_pages_on_request()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    return modes.find("[always]") != std::string::npos ||
           modes.find("[madvise]") != std::string::npos;
}

// The arguments the process was started with, as the kernel keeps them.
std::vector<std::string> own_arguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = all.find('\0', start);
        const std::size_t stop = end == std::string::npos ? all.size() : end;
        args.push_back(all.substr(start, stop - start));
        start = stop + 1;
    }
    return args;
}
// The program file this process runs; "" when it cannot be told.
std::string own_path()
{
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
        return std::string();
    }
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}
} // namespace

void om_keep_freed_memory()
{
    // Large blocks come from the heap like small ones (not from their own
    // mappings, which are unmapped when freed), and the free end of the heap
    // is given back only past this size. When the heap cannot grow, the C
    // library still maps memory for a request.
    const int C_KeepFree = 512 << 20;
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, C_KeepFree);
    // One heap for every thread: what one thread freed serves the next
    // request of any thread. With a heap per thread, the memory a save or
    // a load freed on the window's thread stays idle while the
    // recalculation thread grows a heap of its own for its copy, and the
    // process holds both.
    mallopt(M_ARENA_MAX, 1);
}

void om_use_large_pages()
{
    // The C library reads its tunables only when a program starts.
    if (std::getenv(C_Restarted) != nullptr) {
        const char* user = std::getenv(C_UserTunables);
        if (user != nullptr) {
            setenv(C_Tunables, user, 1);
        } else {
            unsetenv(C_Tunables);
        }
        unsetenv(C_UserTunables);
        unsetenv(C_Restarted);
        s_onLargePages = true;
        return;
    }
    const char* old = std::getenv(C_Tunables);
    const std::string before = old != nullptr ? old : "";
    if (before.find(C_LargePages) != std::string::npos || !large_pages_on_request()) {
        return;
    }
    const std::vector<std::string> args = own_arguments();
    if (args.empty()) {
        return;
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const std::string value = (before.empty() ? "" : before + ":") + C_LargePages + "=1";
    setenv(C_Tunables, value.c_str(), 1);
    setenv(C_Restarted, "1", 1);
    if (old != nullptr) {
        setenv(C_UserTunables, before.c_str(), 1);
    }
    // By its own path, not the kernel's link to it: the process keeps its
    // name in process lists.
    const std::string self = own_path();
    if (!self.empty()) {
        execv(self.c_str(), argv.data());
    }
    // Not started again: go on as before.
    if (old != nullptr) {
        setenv(C_Tunables, before.c_str(), 1);
    } else {
        unsetenv(C_Tunables);
    }
    unsetenv(C_UserTunables);
    unsetenv(C_Restarted);
}

bool om_runs_on_large_pages()
{
    return s_onLargePages;
}
