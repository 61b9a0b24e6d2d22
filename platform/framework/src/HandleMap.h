// Which CWnd object belongs to which window handle. Permanent entries are the
// objects bound for a window's life; temporary ones are made by FromHandle
// for windows no object owns and are freed in idle time. GUI thread only.
#pragma once

#include "kernel/wintypes.h"

#include <memory>
#include <unordered_map>

class CWnd;

namespace platform::framework {

class HandleMap {
public:
    static HandleMap& instance();

    CWnd* permanent(HWND hWnd) const;
    void bind(HWND hWnd, CWnd* pWnd);
    void unbind(HWND hWnd);

    // The temporary object of a window, made on first use.
    CWnd* temporary(HWND hWnd);
    void deleteTemporaries();
    std::size_t temporaryCount() const { return m_temporary.size(); }

private:
    std::unordered_map<HWND, CWnd*> m_permanent;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> m_temporary;
};

} // namespace platform::framework
