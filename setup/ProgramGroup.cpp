// The program group that starts the installed player.
#include "Progman.h"
#include "SetupView.h"
#include "resource.h"

BOOL CSetupView::CreateProgramGroup()
{
    const CString strGroup = "Ombrelo";
    const CString strCmdLine = m_strInstallDir + "\\ombrelo";

    BOOL bOk = ProgmanInitialize();
    if (bOk)
        bOk = ProgmanCreateGroup(strGroup);
    if (bOk) {
        // An item of that name from an earlier installation gives way; when
        // there is none, nothing is lost.
        ProgmanReplaceItem(strGroup);
        bOk = ProgmanAddItem(strCmdLine, strGroup, m_strInstallDir);
    }
    if (bOk)
        ProgmanShowGroup(strGroup);
    ProgmanUninitialize();

    if (!bOk) {
        AfxMessageBox(IDS_PROGRAM_GROUP_FAILED, MB_OK);
        return FALSE;
    }
    return TRUE;
}
