// What the window does when the user copies, cuts or cancels: the clipboard's
// lists filled straight from ids, for the clipboard tests.
#pragma once

#include "LibDatabase/db/engine/omdbclipboard.h"

#include <vector>

class WindowClipboard : public OmDBClipboard
{
public:
    using OmDBClipboard::OmDBClipboard;
    void copy(const std::vector<int>& ids)
    {
        m_wereCopied = true;
        m_id.clear();
        m_cutID.clear();
        for (int id : ids) {
            m_id.add(id, -1, -1);
        }
    }
    void cut(const std::vector<int>& ids)
    {
        m_wereCopied = false;
        m_id.clear();
        m_cutID.clear();
        for (int id : ids) {
            m_id.add(id, -1, -1);
            m_cutID.add(id, -1, -1);
        }
    }
};
