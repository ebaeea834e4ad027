/*
 * Keeps secrets by key, either in a map or in the desktop's secret store, whose asynchronous jobs
 * are run to their end inside a local event loop so that callers see plain blocking calls. The
 * first job that times out or fails sets m_useMemory, and from then on reads and writes go to the
 * memory store. Secrets already in the desktop's store are not carried over, so they read as empty
 * until written again.
 */
#include "omtokenstore.h"

#include "LibCore/error/omerror.h"

#include <QEventLoop>
#include <QTimer>
#include <qt5keychain/keychain.h>

std::string OmMemoryTokenStore::read(const std::string& key)
{
    const auto it = m_value.find(key);
    return it == m_value.end() ? std::string() : it->second;
}

void OmMemoryTokenStore::write(const std::string& key, const std::string& value)
{
    if (value.empty()) {
        m_value.erase(key);
    } else {
        m_value[key] = value;
    }
}

OmKeychainTokenStore::OmKeychainTokenStore(const std::string& service) : m_service(service) {}

namespace
{
// Runs a keychain job to its end, at most ms milliseconds; true when it
// finished without an error other than "no such entry".
bool run_job(QKeychain::Job& job, int ms, bool& missing)
{
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // The job lives on the caller's stack and its error is read after it finishes, so it must not
    // delete itself.
    job.setAutoDelete(false);
    job.start();
    // A job may finish inside start(); quitting a loop that is not yet running has no effect, so
    // exec() would then sit out the whole timeout.
    if (!done) {
        loop.exec();
    }
    missing = done && job.error() == QKeychain::EntryNotFound;
    return done && (job.error() == QKeychain::NoError || missing);
}
} // namespace

std::string OmKeychainTokenStore::read(const std::string& key)
{
    if (m_useMemory) {
        return m_memory.read(key);
    }
    QKeychain::ReadPasswordJob job(QString::fromStdString(m_service));
    job.setKey(QString::fromStdString(key));
    bool missing = false;
    if (!run_job(job, C_WaitMs, missing)) {
        omlog(OMLOC, "The secret store did not answer; sign-in tokens are kept in memory.");
        m_useMemory = true;
        return m_memory.read(key);
    }
    return missing ? std::string() : job.textData().toStdString();
}

void OmKeychainTokenStore::write(const std::string& key, const std::string& value)
{
    if (m_useMemory) {
        m_memory.write(key, value);
        return;
    }
    bool missing = false;
    bool ok;
    if (value.empty()) {
        QKeychain::DeletePasswordJob job(QString::fromStdString(m_service));
        job.setKey(QString::fromStdString(key));
        // Removing a key that does not exist counts as success, so it does not cause the switch to
        // memory.
        ok = run_job(job, C_WaitMs, missing);
    } else {
        QKeychain::WritePasswordJob job(QString::fromStdString(m_service));
        job.setKey(QString::fromStdString(key));
        job.setTextData(QString::fromStdString(value));
        ok = run_job(job, C_WaitMs, missing);
    }
    if (!ok) {
        omlog(OMLOC, "The secret store did not answer; sign-in tokens are kept in memory.");
        m_useMemory = true;
        m_memory.write(key, value);
    }
}
