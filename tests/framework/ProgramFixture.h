// The sample program started on a drive of its own, for tests that drive it.
#pragma once

#include "SampleApp.h"
#include "SampleDoc.h"
#include "SampleLog.h"
#include "SampleView.h"
#include "dos/testing/TempDrives.h"
#include "framework/testing/ProgramRun.h"
#include "resource.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// Where the sample's program file is taken to be.
inline const char* const kSampleModule = "C:\\SAMPLE\\SAMPLE.EXE";

inline CString windowText(HWND hWnd)
{
    char szText[512] = {};
    ::GetWindowText(hWnd, szText, sizeof szText);
    return CString(szText);
}

// Puts the Windows directory (where the program's .INI lives) on drive C:
// for as long as it lives.
class WindowsDirectoryOnDrive {
public:
    explicit WindowsDirectoryOnDrive(const platform::dos::testing::TempDrives& drives)
    {
        if (const char* saved = std::getenv("XDG_CONFIG_HOME"))
            m_saved = saved;
        ::setenv("XDG_CONFIG_HOME", drives.linuxPath('C', "WINDOWS").c_str(), 1);
    }
    ~WindowsDirectoryOnDrive()
    {
        if (m_saved.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
    }

private:
    std::string m_saved;
};

class SampleProgram : public testing::Test {
protected:
    void SetUp() override
    {
        sampleLog().clear();
        m_app = std::make_unique<CSampleApp>();
        m_run
            = std::make_unique<platform::framework::testing::ProgramRun>(*m_app, AfxProgramResources(), kSampleModule);
        ASSERT_TRUE(m_run->InitInstance());
    }

    void TearDown() override
    {
        m_run.reset();
        m_app.reset();
    }

    // Starts the program again on a new application object.
    void restart()
    {
        m_run.reset();
        m_app = std::make_unique<CSampleApp>();
        m_run
            = std::make_unique<platform::framework::testing::ProgramRun>(*m_app, AfxProgramResources(), kSampleModule);
        ASSERT_TRUE(m_run->InitInstance());
    }

    CFrameWnd* frame() const { return m_run->MainFrame(); }
    CSampleView* view() const { return dynamic_cast<CSampleView*>(frame()->GetActiveView()); }
    CSampleDoc* document() const { return dynamic_cast<CSampleDoc*>(frame()->GetActiveDocument()); }
    CStatusBar* statusBar() const
    {
        return dynamic_cast<CStatusBar*>(frame()->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE));
    }

    platform::dos::testing::TempDrives m_drives { "C" };
    WindowsDirectoryOnDrive m_windowsDirectory { m_drives };
    std::unique_ptr<CSampleApp> m_app;
    std::unique_ptr<platform::framework::testing::ProgramRun> m_run;
};
