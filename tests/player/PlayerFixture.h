// Runs the real player inside a test: its resources and names, the bound
// 3-D controls library, InitInstance (a new play list in a shown main
// window) and, at the end, Exit and ExitInstance. Files live below the
// test's own home, which is drive C:.
#pragma once

#include "MainFrame.h"
#include "OmbreloApp.h"
#include "OmbreloDoc.h"
#include "OmbreloVw.h"

#include "framework/testing/ProgramRun.h"
#include "user/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the player with this command line.
    void startPlayer(const char* lpszCmdLine = "");
    // Exit, as the menu command, then ExitInstance.
    void exitPlayer();

    COmbreloDoc* document() const;
    OmbreloVw* view() const;
    CMainFrame* frame() const;
    CWnd* control(int nID) const;
    void command(UINT nID);
    void clickRadio(int nID);

    // The list box's entries, selection and caret.
    std::vector<std::string> entries() const;
    std::vector<int> selected() const;
    int caret() const;
    std::vector<int> disabledTransportButtons() const;

    // A file below the home (created with its directories) and its DOS path.
    std::string writeFile(const std::string& relative, const std::string& bytes);
    static std::string dosPath(const std::string& relative);
    std::string readFile(const std::string& relative) const;
    // The current directory and the program's directory, as DOS paths.
    static std::string currentDirectory();
    static std::string programDirectory();

    platform::user::testing::ScriptedUser m_user;
    std::unique_ptr<COmbreloApp> m_app;
    std::unique_ptr<platform::framework::testing::ProgramRun> m_run;
};
