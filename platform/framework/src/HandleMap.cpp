#include "HandleMap.h"

#include "framework/CWnd.h"

namespace platform::framework {

HandleMap& HandleMap::instance()
{
    // Never destroyed: a program that exit()s from inside its loop (its
    // display gone) still has windows, and their objects stay theirs.
    static HandleMap* const map = new HandleMap;
    return *map;
}

CWnd* HandleMap::permanent(HWND hWnd) const
{
    auto it = m_permanent.find(hWnd);
    return it != m_permanent.end() ? it->second : nullptr;
}

void HandleMap::bind(HWND hWnd, CWnd* pWnd)
{
    m_permanent[hWnd] = pWnd;
    // A temporary object of the same window would now be stale.
    auto it = m_temporary.find(hWnd);
    if (it != m_temporary.end()) {
        it->second->m_hWnd = 0;
        m_temporary.erase(it);
    }
}

void HandleMap::unbind(HWND hWnd)
{
    m_permanent.erase(hWnd);
}

CWnd* HandleMap::temporary(HWND hWnd)
{
    auto& slot = m_temporary[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

void HandleMap::deleteTemporaries()
{
    for (auto& [hWnd, pWnd] : m_temporary)
        pWnd->m_hWnd = 0; // never destroy a window we do not own
    m_temporary.clear();
}

} // namespace platform::framework
