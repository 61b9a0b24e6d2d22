// Runs the real installer inside a test, from a distribution disk in the
// test's home (C:\disk, with setup.exe and small payload files). Its whole
// run happens in InitInstance, so a test first tells the scripted user what
// to answer on each page, then runs it. The drive C: is the test's home.
#pragma once

#include "SetupApp.h"
#include "SetupView.h"

#include "framework/testing/ProgramRun.h"
#include "user/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the installer from lpszModule (a DOS path on C:) with the command
    // line, to its end; the main window is gone afterwards.
    void runSetup(const char* lpszCmdLine = "", const char* lpszModule = "C:\\disk\\setup.exe");

    // The pages of a run, as the scripted user answers them.
    void answerWelcome(int nAnswer);
    void answerDirectory(int nAnswer, const char* lpszTyped = nullptr);
    void answerSharedFile(int nAnswer);
    void answerConfirm(int nAnswer, const char* lpszDirectory = "c:\\ombrelo");
    void expectInstallError(UINT nIDError, const char* lpszFileName, bool bCanForce, int nAnswer);
    void expectMessage(const char* lpszText);
    void expectIncomplete();
    void expectSuccess();
    // Welcome, directory (proposal kept), shared file OK, confirm.
    void answerPagesUpToInstall();

    // A payload file on the disk: bytes, with a version block of that file
    // version when one is given (and of that language and type).
    void writePayload(const std::string& name, const char* lpszVersion, WORD wLanguage = 0x0409, DWORD dwFileType = 1);
    static void writeVersionedFile(const std::filesystem::path& path, const char* lpszVersion, WORD wLanguage = 0x0409,
        DWORD dwFileType = 1, const std::string& filler = "payload");

    static std::filesystem::path home();
    static std::filesystem::path systemDirectory();
    static std::string readFile(const std::filesystem::path& path);
    // The file names in a directory, sorted.
    static std::vector<std::string> listDirectory(const std::filesystem::path& path);

    platform::user::testing::ScriptedUser m_user;
    std::unique_ptr<CSetupApp> m_app;
    // The instance of each program path a run took, kept for the test.
    std::map<std::string, HINSTANCE> m_instances;
};
