#include "omdatesetendindex.h"

namespace
{

// Fills the places past the last entry: greater than every key searched
// for, so they never count as before it.
const std::uint64_t C_Pad = UINT64_MAX;

} // namespace

void OmDateSetEndIndex::begin(int n)
{
    m_copies = false;
    m_size = n;
    m_added = 0;
    const std::size_t leaves = (static_cast<std::size_t>(n) + C_Fan - 1) / C_Fan;
    m_leaves.resize(leaves);
    if (leaves > 0) {
        Leaf& last = m_leaves.back();
        for (int k = 0; k < C_Fan; ++k) {
            last.key[k] = C_Pad;
        }
    }
}

void OmDateSetEndIndex::finish(bool copies)
{
    m_copies = copies;
    m_last = m_size > 0 ? m_leaves[static_cast<std::size_t>(m_size - 1) / C_Fan]
                              .key[static_cast<std::size_t>(m_size - 1) % C_Fan]
                        : 0;
    m_nodes.clear();
    m_levels.clear();
    std::size_t below = m_leaves.size();
    std::size_t from = 0; // first node of the level below, when not leaves
    bool leaves = true;
    while (below > 1) {
        const std::size_t count = (below + C_Fan - 1) / C_Fan;
        const std::size_t start = m_nodes.size();
        m_levels.push_back(start);
        m_nodes.resize(start + count);
        for (std::size_t m = 0; m < count; ++m) {
            Node& node = m_nodes[start + m];
            for (std::size_t k = 0; k < C_Fan; ++k) {
                const std::size_t child = m * C_Fan + k;
                if (child >= below) {
                    node.key[k] = C_Pad;
                } else if (leaves) {
                    node.key[k] = m_leaves[child].key[C_Fan - 1];
                } else {
                    node.key[k] = m_nodes[from + child].key[C_Fan - 1];
                }
            }
        }
        from = start;
        below = count;
        leaves = false;
    }
}

int OmDateSetEndIndex::count_before(std::uint64_t key) const
{
    if (m_size == 0 || key > m_last) {
        return m_size;
    }
    // Each level goes down to the first child whose last key is not less
    // than the key; there is one, as the last entry's is not.
    std::size_t node = 0;
    for (std::size_t l = m_levels.size(); l-- > 0;) {
        node = node * C_Fan +
               static_cast<std::size_t>(count_less(m_nodes[m_levels[l] + node].key, key));
    }
    const Leaf& leaf = m_leaves[node];
    const int k = count_less(leaf.key, key);
    const int index = static_cast<int>(node) * C_Fan + k;
    // The caller reads the slots around the place next, which may reach
    // into the leaves on either side: asking for their lines together lets
    // the cache misses overlap instead of queueing.
    if (m_copies) {
        const std::size_t first = node > 0 ? node - 1 : 0;
        const std::size_t last = node + 1 < m_leaves.size() ? node + 1 : node;
        om_prefetch_lines(&m_leaves[first], (last - first + 1) * sizeof(Leaf) / C_CacheLine);
    }
    return index;
}
