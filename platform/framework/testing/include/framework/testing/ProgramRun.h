// Test support: a whole program inside a test. ProgramRun does what the
// start-up does for a program's application object, without the message
// loop: registers the resources for the program's instance, sets the names
// that derive from the program file (profile, help file) and the command
// line, and runs InitInstance. The test then drives the program as a person
// would, through commands, the scripted user and pending messages, and ends
// it with Exit (the Exit command, then ExitInstance).
//
//   platform::dos::testing::TempDrives drives("C");
//   ScriptedUser user;
//   CSampleApp app;
//   ProgramRun run(app, AfxProgramResources(), "C:\\SAMPLE\\SAMPLE.EXE");
//   ASSERT_TRUE(run.InitInstance());
//   run.Command(ID_FILE_SAVE);
//   run.Idle();
//   EXPECT_EQ(run.Exit(), 0);
//
// A second ProgramRun on a new application object is a restart: what the
// first left in the profile is read again.
#pragma once

#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/resources.h"

namespace platform::framework::testing {

class ProgramRun {
public:
    // modulePath is the DOS path the program file is taken to have.
    ProgramRun(CWinApp& app, const AFX_RESOURCES& resources, const char* modulePath, const char* cmdLine = "");
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    BOOL InitInstance();
    // The command as the main window's menu sends it.
    void Command(UINT nID);
    // Delivers what is waiting in the queue.
    void ProcessMessages();
    // One idle time, as the message loop runs it when the queue is empty.
    void Idle();
    // Exit as the menu's Exit does; the main window asks what it asks and
    // closes unless the user cancels. Then, when it is gone, ExitInstance.
    // Returns ExitInstance's result, or -1 when the program is still running.
    int Exit();

    CFrameWnd* MainFrame() const;
    BOOL IsRunning() const;

private:
    CWinApp& m_app;
    bool m_exited = false;
};

} // namespace platform::framework::testing
