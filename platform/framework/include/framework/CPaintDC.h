// Device contexts. CPaintDC begins painting a window when constructed and
// ends it when destroyed, so a paint handler that draws nothing still
// validates the window and the paint message does not repeat.
#pragma once

#include "framework/CWnd.h"

class CDC {
public:
    HDC m_hDC = 0;

    CDC() = default;
    virtual ~CDC() = default;

private:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
