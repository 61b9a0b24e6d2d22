#include "FakeDde.h"

#include "dde/ddeml.h"

#include <cstring>
#include <gtest/gtest.h>

namespace setup_testing {

FakeDde& fakeDde()
{
    static FakeDde dde;
    return dde;
}

namespace {

// Each test starts with a Program Manager that answers and an empty log,
// whatever the tests before it in this process left.
class FreshForEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { fakeDde() = {}; }
};

const bool g_freshForEachTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshForEachTest);
    return true;
}();

} // namespace

} // namespace setup_testing

using setup_testing::fakeDde;

namespace {

constexpr DWORD kInstance = 7;
constexpr HCONV kConversation = 11;

// Kept outside FakeDde, so assigning a fresh FakeDde does not clear it and handles go on counting
// up.
std::vector<std::string>& stringHandles()
{
    static std::vector<std::string> names;
    return names;
}

// Handles count from 1, so handle 1 is names[0], and 0 or a number past the end gives "<bad
// handle>". Freeing removes nothing, so a freed handle still has its name.
std::string nameOf(HSZ hsz)
{
    auto& names = stringHandles();
    return hsz >= 1 && hsz <= names.size() ? names[hsz - 1] : "<bad handle>";
}

// "CreateGroup" of "[CreateGroup(Ombrelo)]".
std::string commandName(const std::string& text)
{
    // For "[CreateGroup(Ombrelo)]" the parenthesis is at index 12, so 11 characters from index 1
    // are taken. Text without a parenthesis comes back whole.
    const auto open = text.find('(');
    return text.size() > 1 && open != std::string::npos ? text.substr(1, open - 1) : text;
}

} // namespace

UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes)
{
    const bool good
        = pidInst != nullptr && *pidInst == 0 && pfnCallback != nullptr && afCmd == APPCMD_CLIENTONLY && ulRes == 0;
    fakeDde().log.push_back(good ? "initialize" : "initialize with wrong arguments");
    if (fakeDde().initializeFails || !good)
        return DMLERR_DLL_NOT_INITIALIZED;
    // The callback serves nothing and answers nothing.
    if (pfnCallback(XTYP_EXECUTE, CF_TEXT, 0, 0, 0, 0, 0, 0) != 0)
        fakeDde().log.push_back("callback answered");
    *pidInst = kInstance;
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD idInst)
{
    fakeDde().log.push_back(idInst == kInstance ? "uninitialize" : "uninitialize " + std::to_string(idInst));
    return idInst == kInstance;
}

HSZ DdeCreateStringHandle(DWORD idInst, LPCSTR psz, int iCodePage)
{
    const bool good = idInst == kInstance && iCodePage == CP_WINANSI;
    fakeDde().log.push_back(std::string(good ? "string " : "string with wrong arguments ") + psz);
    stringHandles().push_back(psz);
    return static_cast<HSZ>(stringHandles().size());
}

BOOL DdeFreeStringHandle(DWORD, HSZ hsz)
{
    fakeDde().log.push_back("free " + nameOf(hsz));
    return TRUE;
}

HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, CONVCONTEXT* pCC)
{
    fakeDde().log.push_back("connect " + nameOf(hszService) + " " + nameOf(hszTopic)
        + (idInst == kInstance && pCC == nullptr ? "" : " with wrong arguments"));
    return fakeDde().serverRunning ? kConversation : 0;
}

BOOL DdeDisconnect(HCONV hConv)
{
    fakeDde().log.push_back(hConv == kConversation ? "disconnect" : "disconnect a stranger");
    return TRUE;
}

HDDEDATA DdeClientTransaction(
    void* pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt, UINT wType, DWORD dwTimeout, DWORD* pdwResult)
{
    const std::string text(static_cast<const char*>(pData));
    const bool good = hConv == kConversation && cbData == text.size() + 1 && hszItem == 0 && wFmt == CF_TEXT
        && wType == XTYP_EXECUTE && dwTimeout == 1000 && pdwResult != nullptr;
    fakeDde().log.push_back((good ? "execute " : "execute with wrong arguments ") + text);
    fakeDde().commands.push_back(text);
    const bool accepted = fakeDde().refused.count(commandName(text)) == 0;
    if (pdwResult != nullptr)
        *pdwResult = accepted ? DDE_FACK : DDE_FNOTPROCESSED;
    return accepted ? 1 : 0;
}
