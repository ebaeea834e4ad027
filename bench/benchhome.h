// Benchmarks that write side files (journals, copies, settings) do so below
// a home of their own, as the tests do.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// Points HOME and the configuration, cache and data folders below `home`.
inline void om_bench_private_home(const QTemporaryDir& home)
{
    const QByteArray h = QFile::encodeName(home.path());
    setenv("HOME", h.constData(), 1);
    for (const char* sub : {"config", "cache", "data"}) {
        QDir(home.path()).mkpath(sub);
    }
    setenv("XDG_CONFIG_HOME", (h + "/config").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/cache").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/data").constData(), 1);
}
