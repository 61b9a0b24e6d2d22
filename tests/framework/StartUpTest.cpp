#include "ProgramFixture.h"

#include "framework/AfxWinMain.h"
#include "kernel/loader.h"
#include "user/testing/ScriptedUser.h"

using platform::user::testing::ScriptedUser;

namespace {

// This test program declares an import that no library offers.
void* g_missingEntry = nullptr;
const platform::kernel::ImportRegistration missingImport("nosuch.dll", {{7, &g_missingEntry}});

TEST(StartUp, AMissingLibraryIsReportedAndTheProgramDoesNotStart)
{
    platform::dos::TempDrives drives("C");
    CSampleApp app;
    ScriptedUser user;
    user.expectMessageBox("Sample", "Cannot find the library nosuch.dll, which this program needs.",
        MB_OK | MB_ICONSTOP, IDOK);
    char program[] = "sample";
    char argument[] = "-x";
    char* argv[] = {program, argument, nullptr};
    EXPECT_EQ(AfxRunProgram(2, argv, AfxProgramResources()), 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr);  // InitInstance never ran
    EXPECT_EQ(app.GetFirstDocTemplate(), nullptr);
    EXPECT_STREQ(app.m_pszAppName, "Sample");
}

} // namespace
