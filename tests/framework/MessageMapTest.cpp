#include "framework/CCmdTarget.h"
#include "framework/CCmdUI.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr UINT ID_ALPHA = 100;
constexpr UINT ID_BETA = 101;
constexpr UINT ID_GAMMA = 102;
constexpr UINT ID_LIST = 105;
constexpr UINT WM_PING = WM_USER + 50;

std::vector<std::string> calls;

class CBaseTarget : public CCmdTarget {
public:
    void OnAlpha() { calls.push_back("base alpha"); }
    void OnBeta() { calls.push_back("base beta"); }
    void OnUpdateBeta(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(FALSE);
        calls.push_back("base update beta");
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(ID_ALPHA, OnAlpha)
    ON_COMMAND(ID_BETA, OnBeta)
    ON_UPDATE_COMMAND_UI(ID_BETA, OnUpdateBeta)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    // Calls a window-message entry the way a window would.
    LRESULT deliver(UINT message, WPARAM wParam, LPARAM lParam)
    {
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
        // No entry in either map gives -1, which the tests tell apart from the handler's result.
        return entry != nullptr ? CallEntry(*entry, wParam, lParam, nullptr) : -1;
    }

private:
    // OnAlpha is not virtual, so this version is reached through the derived class's map entry,
    // not by overriding.
    void OnAlpha() { calls.push_back("derived alpha"); }
    void OnGamma() { calls.push_back("derived gamma"); }
    void OnDblclkList() { calls.push_back("list double-click"); }
    // Weights the parameters differently so that a swap would show: 3 and 4 give 3004, swapped
    // they would give 4003.
    LRESULT OnPing(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) * 1000 + lParam; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(ID_ALPHA, OnAlpha)
    ON_BN_CLICKED(ID_GAMMA, OnGamma)
    ON_COMMAND(ID_BETA, CBaseTarget::OnBeta)
    ON_LBN_DBLCLK(ID_LIST, OnDblclkList)
    ON_MESSAGE(WM_PING, OnPing)
END_MESSAGE_MAP()

class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
    // Stays -1 until Enable is called, which keeps "never touched" distinct from FALSE and TRUE.
    int enabled = -1;
};

class MessageMap : public testing::Test {
protected:
    void SetUp() override { calls.clear(); }
};

TEST_F(MessageMap, DerivedEntryWinsAndBaseEntriesStayReachable)
{
    CDerivedTarget target;
    EXPECT_TRUE(target.OnCmdMsg(ID_ALPHA, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(ID_BETA, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(ID_GAMMA, BN_CLICKED, nullptr, nullptr));
    EXPECT_EQ(calls, (std::vector<std::string> { "derived alpha", "base beta", "derived gamma" }));
}

TEST_F(MessageMap, UnknownCommandsAndOtherCodesAreNotHandled)
{
    CDerivedTarget target;
    EXPECT_FALSE(target.OnCmdMsg(999, CN_COMMAND, nullptr, nullptr));
    // The list box's double-click entry does not answer a selection change.
    EXPECT_FALSE(target.OnCmdMsg(ID_LIST, LBN_SELCHANGE, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(ID_LIST, LBN_DBLCLK, nullptr, nullptr));
    EXPECT_EQ(calls, (std::vector<std::string> { "list double-click" }));
}

TEST_F(MessageMap, UpdateCommandUiReachesItsHandler)
{
    CDerivedTarget target;
    RecordingCmdUI cmdUI;
    cmdUI.m_nID = ID_BETA;
    EXPECT_TRUE(cmdUI.DoUpdate(&target, TRUE));
    EXPECT_EQ(cmdUI.enabled, FALSE);
    EXPECT_EQ(calls, (std::vector<std::string> { "base update beta" }));
}

TEST_F(MessageMap, WithoutUpdateHandlerTheItemIsEnabledByTheCommandHandler)
{
    CDerivedTarget target;
    RecordingCmdUI handled;
    handled.m_nID = ID_ALPHA;
    // The result says whether an update handler was found, not whether the item was enabled: here
    // it is FALSE although the item becomes enabled.
    EXPECT_FALSE(handled.DoUpdate(&target, TRUE));
    EXPECT_EQ(handled.enabled, TRUE);

    RecordingCmdUI unhandled;
    unhandled.m_nID = 999;
    EXPECT_FALSE(unhandled.DoUpdate(&target, TRUE));
    EXPECT_EQ(unhandled.enabled, FALSE);

    RecordingCmdUI leftAlone;
    leftAlone.m_nID = 999;
    // With FALSE as the second argument, an item without a handler is not disabled, so Enable is
    // never called.
    leftAlone.DoUpdate(&target, FALSE);
    EXPECT_EQ(leftAlone.enabled, -1);
    // Asking whether a handler exists never runs it.
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageMap, HandlerInfoNamesTheTargetWithoutCalling)
{
    CDerivedTarget target;
    AFX_CMDHANDLERINFO info {};
    EXPECT_TRUE(target.OnCmdMsg(ID_BETA, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    ASSERT_NE(info.pEntry, nullptr);
    EXPECT_EQ(info.pEntry->nID, ID_BETA);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageMap, MessageEntryPassesParametersAndResult)
{
    CDerivedTarget target;
    EXPECT_EQ(target.deliver(WM_PING, 3, 4), 3004);
    EXPECT_EQ(target.deliver(WM_PING + 1, 3, 4), -1);
}

} // namespace
