/*
 * Holds one class's id, name and functions, and answers whether that class is a kind of a given
 * type. is_kind_of<T>() in the header passes check_kind() a type and a test that runs the probe
 * and catches what it throws. The answer is kept in m_kinds under m_kindMutex, so a later question
 * about the same type is a short list search.
 */
#include "omobjectindexentry.h"

namespace
{
std::string indent_text(int indent)
{
    if (indent < 0) {
        indent = 0;
    }
    if (indent > 100) {
        indent = 100;
    }
    return std::string(static_cast<std::size_t>(indent) * 4, ' ');
}
} // namespace

OmObjectIndexEntry::OmObjectIndexEntry() = default;

OmObjectIndexEntry::OmObjectIndexEntry(int id, const std::string& name, OmCreateFn create,
                                       OmTypeProbeFn probe)
    : m_id(id), m_name(name), m_create(create), m_probe(probe)
{
}

// The mutex cannot be copied, and the answers are left behind; the copy finds its own when asked.
OmObjectIndexEntry::OmObjectIndexEntry(const OmObjectIndexEntry& other)
    : m_id(other.m_id), m_name(other.m_name), m_create(other.m_create), m_probe(other.m_probe)
{
}

OmObjectIndexEntry& OmObjectIndexEntry::operator=(const OmObjectIndexEntry& other)
{
    if (this != &other) {
        m_id = other.m_id;
        m_name = other.m_name;
        m_create = other.m_create;
        m_probe = other.m_probe;
        std::lock_guard<std::mutex> lock(m_kindMutex);
        // These answers came from the previous probe and may be wrong for the new one.
        m_kinds.clear();
    }
    return *this;
}

OmObjectIndexEntry::~OmObjectIndexEntry() = default;

bool OmObjectIndexEntry::operator==(const OmObjectIndexEntry& other) const
{
    return m_name == other.m_name && m_id == other.m_id && m_create == other.m_create;
}

bool OmObjectIndexEntry::check_kind(const std::type_info& type, bool (*test)(OmTypeProbeFn)) const
{
    if (m_probe == nullptr) {
        return true;
    }
    const std::type_index key(type);
    // Held while the probe runs too, so test must not ask this entry again: the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(m_kindMutex);
    for (const auto& k : m_kinds) {
        if (k.first == key) {
            return k.second;
        }
    }
    const bool answer = test(m_probe);
    m_kinds.emplace_back(key, answer);
    return answer;
}

void OmObjectIndexEntry::print(FILE* file, int indent) const
{
    if (file == nullptr) {
        return;
    }
    const std::string pad = indent_text(indent);
    std::fprintf(file, "%sOmObjectIndexEntry Object:\n", pad.c_str());
    std::fprintf(file, "%s ID   = %d\n", pad.c_str(), m_id);
    std::fprintf(file, "%s Name = %s\n", pad.c_str(), m_name.c_str());
}
