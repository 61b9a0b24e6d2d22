#include "ProgramFixture.h"

#include "DeferredIconStyle.h"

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
    platform::dos::testing::TempDrives drives("C");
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

namespace {

// A frame whose creation fails in its own OnCreate.
class CFailingFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CFailingFrame)
public:
    int OnCreate(LPCREATESTRUCT) { return -1; }

protected:
    CFailingFrame() = default;
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CFailingFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CFailingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CFailingApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CSampleDoc), RUNTIME_CLASS(CFailingFrame),
            RUNTIME_CLASS(CSampleView)));
        OnFileNew();
        return TRUE;
    }
};

TEST(StartUp, AFrameThatCannotBeCreatedIsReportedAndLeavesNoMainWindow)
{
    platform::dos::testing::TempDrives drives("C");
    CFailingApp app;
    platform::framework::testing::ProgramRun run(app, AfxProgramResources(), kSampleModule);
    ScriptedUser user;
    user.expectMessageBox("Sample", "Failed to create empty document.", MB_OK, IDOK);
    EXPECT_TRUE(run.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetFirstDocTemplate()->GetOnlyDocument(), nullptr);
}

TEST(StartUp, TheDeferredIconIsTheStylesOwnWhenDrawn)
{
    DeferredIconStyle style;
    QStyle* base = style.baseStyle();
    const QIcon direct = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(direct.isNull());
    const QIcon deferred = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_FALSE(deferred.isNull());
    EXPECT_EQ(deferred.pixmap(16).toImage(), direct.pixmap(16).toImage());
    EXPECT_EQ(deferred.actualSize(QSize(64, 64)), direct.actualSize(QSize(64, 64)));
    // Every other icon is the base style's, as it is.
    EXPECT_EQ(style.standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage(),
        base->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage());
}

} // namespace
