// One run of the Open or Save As dialog on a caller's OPENFILENAME. The
// dialog's directory is always the process's current directory: moving to a
// drive or directory changes it through the DOS services, so it stays
// current when the dialog ends.
#pragma once

#include "FileFilters.h"
#include "StandardTemplate.h"
#include "commdlg/commdlg.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::commdlg {

class FileDialog {
public:
    FileDialog(OPENFILENAME& ofn, DialogKind kind);
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // TRUE when the user chose a name; otherwise error() is 0 for Cancel or
    // a CDERR_/FNERR_ code.
    BOOL run();
    DWORD error() const { return m_error; }

    // The running dialog of that window, nullptr when there is none.
    static FileDialog* fromWindow(HWND dialog);
    // OK as the dialog does it; TRUE when the name was accepted.
    BOOL processOK();

private:
    static BOOL dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LPOFNHOOKPROC hook() const;
    void initialize();
    void onCommand(int id, WORD code);

    void fillFilters();
    void selectFilter(int index);
    void refresh();
    void fillDrives(int currentDrive);
    void fillDirectories(const std::string& current);
    void fillFiles(const std::string& current);

    // What a move that fails does: tell the person, or nothing (the
    // dialog's start in a directory that is gone).
    enum class OnFailure { Report, StaySilent };
    bool moveTo(const std::string& dosDirectory, OnFailure onFailure);
    void openSelectedDirectory();
    void changeToSelectedDrive();
    void takeSelectedFile();
    bool applyWildcards(const std::string& text);
    bool accept(const std::string& fullName);
    bool writeResults(const std::string& path);

    std::string itemText(int id) const;
    void setItemText(int id, const std::string& text);
    bool hasControl(int id) const;
    int message(const std::string& text, UINT style) const;

    OPENFILENAME& m_ofn;
    DialogKind m_kind;
    HWND m_dialog = 0;
    DWORD m_error = 0;
    FileFilters m_filters;
    int m_filterIndex = 0;                  // 0-based into m_filters
    std::vector<std::string> m_patterns;    // what the file list shows
    std::vector<std::string> m_directories; // DOS path of each directory list entry
    int m_currentDirectoryEntry = -1;
};

} // namespace platform::commdlg
