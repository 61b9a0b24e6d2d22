#include "StandardTemplate.h"

#include "commdlg/commdlg.h"
#include "user/styles.h"

namespace platform::commdlg {

DialogTemplate standardTemplate(DialogKind kind)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    constexpr DWORD list = child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;
    constexpr DWORD dropDown = child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    constexpr DWORD button = child | WS_TABSTOP | WS_GROUP;

    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.x = 36;
    t.y = 24;
    t.cx = 264;
    t.cy = 134;
    t.caption = kind == DialogKind::Open ? "Open" : "Save As";
    t.fontName = "Helv";
    t.pointSize = 8;
    t.id = FILEOPENORD;
    t.controls = {
        { "STATIC", "File &Name:", stc3, child | SS_LEFT, 6, 6, 76, 9 },
        { "EDIT", "", edt1, child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_OEMCONVERT, 6, 16, 90, 12 },
        { "LISTBOX", "", lst1, list, 6, 32, 90, 68 },
        { "STATIC", "&Directories:", -1, child | SS_LEFT, 110, 6, 92, 9 },
        { "STATIC", "", stc1, child | SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9 },
        { "LISTBOX", "", lst2, list, 110, 32, 92, 68 },
        { "STATIC", kind == DialogKind::Open ? "List Files of &Type:" : "Save File as &Type:", stc2, child | SS_LEFT, 6,
            104, 90, 9 },
        { "COMBOBOX", "", cmb1, dropDown, 6, 114, 90, 36 },
        { "STATIC", "Dri&ves:", stc4, child | SS_LEFT, 110, 104, 92, 9 },
        { "COMBOBOX", "", cmb2, dropDown, 110, 114, 92, 68 },
        { "BUTTON", "OK", 1, button | BS_DEFPUSHBUTTON, 208, 6, 50, 14 },
        { "BUTTON", "Cancel", 2, button | BS_PUSHBUTTON, 208, 24, 50, 14 },
        { "BUTTON", "&Help", pshHelp, button | BS_PUSHBUTTON, 208, 46, 50, 14 },
        { "BUTTON", "&Read Only", chx1, button | BS_AUTOCHECKBOX, 208, 68, 50, 12 },
    };
    return t;
}

} // namespace platform::commdlg
