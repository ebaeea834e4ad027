// Runs this test program again as a child process limited to one disabled
// test, for tests that kill or fault a process part-way through a file
// operation. The child reports to the parent through "CRASH:key value"
// lines on its standard output.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace omtest
{

// The value of an environment variable; "" when it is not set.
inline std::string env_value(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The child's side: one "CRASH:key value" line, flushed at once so that a
// kill right after it still leaves it with the parent.
inline void report_to_parent(const char* key, const std::string& value)
{
    std::printf("CRASH:%s %s\n", key, value.c_str());
    std::fflush(stdout);
}

struct ChildResult {
    // False when it was still running after a minute (it is killed then).
    bool finished = false;
    bool crashed = false;
    // The key and value of each "CRASH:" line, in order.
    std::vector<std::pair<std::string, std::string>> reports;

    // The value of the key's last report; "" when there is none.
    std::string last(const std::string& key) const
    {
        std::string value;
        for (const auto& r : reports) {
            if (r.first == key) {
                value = r.second;
            }
        }
        return value;
    }
    // The same as a number; fallback when there is no such report.
    int last_int(const std::string& key, int fallback) const
    {
        int value = fallback;
        for (const auto& r : reports) {
            if (r.first == key) {
                value = std::atoi(r.second.c_str());
            }
        }
        return value;
    }
    // How many reports of the key carry the value.
    int count(const std::string& key, const std::string& value) const
    {
        int n = 0;
        for (const auto& r : reports) {
            n += r.first == key && r.second == value ? 1 : 0;
        }
        return n;
    }
};

// The parent's side: runs the disabled test (its full name) in a child with
// the given variables added to this process's environment (an empty value
// removes the variable) and waits up to a minute for it.
inline ChildResult run_test_child(const char* test,
                                  const std::vector<std::pair<const char*, std::string>>& env)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& v : env) {
        if (v.second.empty()) {
            environment.remove(v.first);
        } else {
            environment.insert(v.first, QString::fromStdString(v.second));
        }
    }
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=") + test, "--gtest_also_run_disabled_tests"});
    ChildResult result;
    result.finished = child.waitForFinished(60000);
    if (!result.finished) {
        child.kill();
        child.waitForFinished();
    }
    result.crashed = child.exitStatus() == QProcess::CrashExit;
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        if (!line.startsWith("CRASH:")) {
            continue;
        }
        const int space = line.indexOf(' ');
        if (space < 0) {
            continue;
        }
        result.reports.emplace_back(line.mid(6, space - 6).toStdString(),
                                    line.mid(space + 1).toStdString());
    }
    return result;
}

} // namespace omtest
