// Where the cloud drive's sign-in tokens are kept: the desktop's secret store
// when it answers, otherwise memory for the running program. Never the
// configuration file, a log or a dump.
#pragma once

#include <map>
#include <string>

class OmTokenStore
{
public:
    virtual ~OmTokenStore() = default;
    // Empty when there is no such secret.
    virtual std::string read(const std::string& key) = 0;
    // An empty value removes the secret.
    virtual void write(const std::string& key, const std::string& value) = 0;
};

class OmMemoryTokenStore : public OmTokenStore
{
public:
    std::string read(const std::string& key) override;
    void write(const std::string& key, const std::string& value) override;

private:
    std::map<std::string, std::string> m_value;
};

// The desktop's secret store through QtKeychain; falls back to memory for
// the rest of the run when the store does not answer.
class OmKeychainTokenStore : public OmTokenStore
{
public:
    explicit OmKeychainTokenStore(const std::string& service);
    std::string read(const std::string& key) override;
    void write(const std::string& key, const std::string& value) override;
    bool is_using_memory() const { return m_useMemory; }

    static constexpr int C_WaitMs = 3000;

private:
    std::string m_service;
    bool m_useMemory = false;
    OmMemoryTokenStore m_memory;
};
