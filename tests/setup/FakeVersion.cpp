#include "FakeVersion.h"

#include "version/ver.h"

#include <cstring>
#include <gtest/gtest.h>

namespace setup_testing {

FakeVersion& fakeVersion()
{
    static FakeVersion version;
    return version;
}

namespace {

// Each test starts with no answers and no calls, whatever the tests before
// it in this process left.
class FreshForEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { fakeVersion() = {}; }
};

const bool g_freshForEachTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshForEachTest);
    return true;
}();

} // namespace

} // namespace setup_testing

using setup_testing::fakeVersion;

namespace {

// Copies the text when it fits with its NUL; *pLength becomes what was
// written, NUL included.
void answer(LPSTR buffer, UINT* pLength, const std::string& text)
{
    // "C:\SYSTEM" needs 10 bytes: a length of 10 takes it, while 9 leaves both buffer and length
    // as they were.
    if (text.size() + 1 > *pLength)
        return;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *pLength = static_cast<UINT>(text.size() + 1);
}

} // namespace

UINT VerFindFile(UINT uFlags, LPCSTR szFileName, LPCSTR szWinDir, LPCSTR szAppDir, LPSTR szCurDir, UINT* lpuCurDirLen,
    LPSTR szDestDir, UINT* lpuDestDirLen)
{
    auto& fake = fakeVersion();
    fake.findCalls.push_back({ uFlags, szFileName, szWinDir, szAppDir, *lpuCurDirLen, *lpuDestDirLen });
    setup_testing::FindAnswer reply;
    if (!fake.finds.empty()) {
        reply = fake.finds.front();
        fake.finds.pop_front();
    }
    answer(szCurDir, lpuCurDirLen, reply.curDir);
    answer(szDestDir, lpuDestDirLen, reply.destDir);
    return reply.result;
}

DWORD VerInstallFile(UINT uFlags, LPCSTR szSrcFileName, LPCSTR szDestFileName, LPCSTR szSrcDir, LPCSTR szDestDir,
    LPCSTR szCurDir, LPSTR szTmpFile, UINT* lpuTmpFileLen)
{
    auto& fake = fakeVersion();
    fake.installCalls.push_back(
        { uFlags, szSrcFileName, szDestFileName, szSrcDir, szDestDir, szCurDir, szTmpFile, *lpuTmpFileLen });
    setup_testing::InstallAnswer reply;
    if (!fake.installs.empty()) {
        reply = fake.installs.front();
        fake.installs.pop_front();
    }
    if (!reply.tmpFile.empty())
        answer(szTmpFile, lpuTmpFileLen, reply.tmpFile);
    return reply.result;
}
