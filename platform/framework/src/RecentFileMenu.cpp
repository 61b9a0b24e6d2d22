// The application's recent-file list: read from the profile at start,
// shown in the menu, opened from it, and written back at exit.
#include "framework/CWinApp.h"

#include "RecentFileList.h"
#include "framework/CDocTemplate.h"
#include "framework/CWnd.h"
#include "framework/afxres.h"
#include "kernel/profile.h"
#include "kernel/winstrings.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kRecentFileSection = "Recent File List";
constexpr std::size_t kRecentFileMenuWidth = 30;

CString recentFileKey(int nIndex)
{
    char szKey[16];
    wsprintf(szKey, "File%d", nIndex + 1);
    return CString(szKey);
}

// The popup holding a recent-file item (or the placeholder), and the item's
// position in it.
bool findRecentFileItem(HMENU hMenu, UINT nFirst, UINT nLast, HMENU& hPopup, int& nPosition)
{
    int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        UINT nID = ::GetMenuItemID(hMenu, i);
        if (nID >= nFirst && nID <= nLast) {
            hPopup = hMenu;
            nPosition = i;
            return true;
        }
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            if (findRecentFileItem(hSub, nFirst, nLast, hPopup, nPosition))
                return true;
        }
    }
    return false;
}

} // namespace

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    std::size_t nIndex = nID - ID_FILE_MRU_FILE1;
    if (!m_recentFiles || nIndex >= m_recentFiles->entries().size())
        return FALSE;
    CString strPath(m_recentFiles->entries()[nIndex].c_str());
    CDocTemplate* pTemplate = GetFirstDocTemplate();
    if (pTemplate == nullptr)
        return FALSE;
    if (pTemplate->OpenDocumentFile(strPath) == nullptr && !pTemplate->m_bOpenCancelled) {
        // The file no longer opens (the failure has been shown).
        m_recentFiles->remove(nIndex);
        UpdateRecentFileMenu(m_pMainWnd != nullptr ? m_pMainWnd->GetMenu() : 0);
    }
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    // The placeholder stays grayed while the list is empty.
    pCmdUI->Enable(m_recentFiles && !m_recentFiles->entries().empty());
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (!m_recentFiles)
        return;
    m_recentFiles->add(lpszPathName);
    UpdateRecentFileMenu(m_pMainWnd != nullptr ? m_pMainWnd->GetMenu() : 0);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_recentFiles = std::make_unique<platform::framework::RecentFileList>(nMaxMRU);
    std::vector<std::string> paths;
    for (UINT i = 0; i < nMaxMRU; ++i)
        paths.emplace_back(GetProfileString(kRecentFileSection, recentFileKey(i)).view());
    m_recentFiles->assign(paths);
    UpdateRecentFileMenu(m_pMainWnd != nullptr ? m_pMainWnd->GetMenu() : 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (!m_recentFiles)
        return;
    // The entries from File1 on, in one write of the whole section: the keys
    // of the empty slots go, so a dropped entry does not come back, and a
    // program ended meanwhile leaves the old list or the new one.
    std::string section;
    const auto& entries = m_recentFiles->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        section.append(recentFileKey(static_cast<int>(i)).view()).append("=").append(entries[i]);
        section.push_back('\0');
    }
    section.push_back('\0');
    ::WritePrivateProfileSection(kRecentFileSection, section.data(), m_pszProfileName);
}

CString CWinApp::GetRecentFile(int nIndex) const
{
    if (!m_recentFiles || nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_recentFiles->entries().size())
        return CString();
    return CString(m_recentFiles->entries()[nIndex].c_str());
}

void CWinApp::UpdateRecentFileMenu(HMENU hMenu)
{
    if (!m_recentFiles || hMenu == 0)
        return;
    UINT nLast = ID_FILE_MRU_FILE1 + static_cast<UINT>(m_recentFiles->capacity()) - 1;
    HMENU hPopup = 0;
    int nPosition = 0;
    if (!findRecentFileItem(hMenu, ID_FILE_MRU_FILE1, nLast, hPopup, nPosition))
        return;
    // The resource's placeholder item ("Recent File") stands in for an empty list.
    char szText[128];
    if (m_strRecentPlaceholder.IsEmpty()
        && ::GetMenuString(hPopup, static_cast<UINT>(nPosition), szText, sizeof szText, MF_BYPOSITION) > 0
        && !(szText[0] == '&' && szText[1] >= '1' && szText[1] <= '9' && szText[2] == ' '))
        m_strRecentPlaceholder = szText;
    for (UINT nID = ID_FILE_MRU_FILE1; nID <= nLast; ++nID)
        ::DeleteMenu(hPopup, nID, MF_BYCOMMAND);

    const auto& entries = m_recentFiles->entries();
    if (entries.empty()) {
        ::InsertMenu(hPopup, static_cast<UINT>(nPosition), MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1,
            m_strRecentPlaceholder);
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::string text = m_recentFiles->menuText(i, kRecentFileMenuWidth);
            ::InsertMenu(hPopup, static_cast<UINT>(nPosition + static_cast<int>(i)), MF_BYPOSITION | MF_STRING,
                ID_FILE_MRU_FILE1 + static_cast<UINT>(i), text.c_str());
        }
    }
    if (m_pMainWnd != nullptr && m_pMainWnd->GetMenu() == hMenu)
        ::DrawMenuBar(m_pMainWnd->m_hWnd);
}
