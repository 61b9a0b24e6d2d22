#include "framework/resources.h"

#include "commdlg/commdlg.h"
#include "resource.h"

namespace {

DialogControl label(const char* text, int x, int y, int cx, int cy, DWORD style = SS_LEFT)
{
    return { "STATIC", text, -1, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy };
}

DialogTemplate formTemplate()
{
    DialogTemplate form;
    form.id = IDR_MAINFRAME;
    form.style = WS_CHILD | DS_SETFONT;
    form.cx = 210;
    form.cy = 122;
    form.controls = {
        label("&Count:", 6, 6, 30, 8),
        { "EDIT", "", IDC_COUNT, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 4, 40, 12 },
        label("&Name:", 6, 22, 30, 8),
        { "EDIT", "", IDC_NAME, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 20, 100, 12 },
        { "BUTTON", "Mode &A", IDC_MODE_A, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 6, 40,
            50, 10 },
        { "BUTTON", "Mode &B", IDC_MODE_B, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 60, 40, 50, 10 },
        { "BUTTON", "&Loud", IDC_LOUD, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 120, 40, 40,
            10 },
        { "LISTBOX", "", IDC_LINES, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 6, 56,
            150, 60 },
        { "BUTTON", "A&pply", IDC_APPLY, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 162, 56, 40, 14 },
    };
    return form;
}

DialogTemplate aboutTemplate()
{
    DialogTemplate about;
    about.id = IDD_ABOUTBOX;
    about.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    about.x = 34;
    about.y = 22;
    about.cx = 180;
    about.cy = 50;
    about.caption = "About Sample";
    about.controls = {
        label("Sample, Version 1.0", 10, 10, 120, 8),
        { "BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 135, 28, 36, 14 },
    };
    return about;
}

// The Find dialog: the common dialog's directory, drive and type lists,
// its file name box and file list hidden.
DialogTemplate findTemplate()
{
    DialogTemplate find;
    find.id = IDD_FIND;
    find.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    find.x = 36;
    find.y = 24;
    find.cx = 213;
    find.cy = 134;
    find.caption = "Find";
    find.fontName = "Helv";
    find.controls = {
        { "STATIC", "File &Name:", stc3, WS_CHILD | SS_LEFT, 133, 89, 8, 9 },
        { "EDIT", "", edt1, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_OEMCONVERT, 118, 109, 30, 12 },
        { "LISTBOX", "", lst1, WS_CHILD | LBS_NOTIFY, 107, 95, 8, 9 },
        label("Start From &Directory:", 7, 7, 92, 9),
        { "STATIC", "", stc1, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 7, 18, 92, 9 },
        { "LISTBOX", "", lst2, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 7, 33, 92,
            68 },
        label("Find Files of &Type:", 113, 7, 93, 9),
        { "COMBOBOX", "", cmb1, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 113, 18, 93, 36 },
        label("Dri&ves:", 7, 102, 92, 9),
        { "COMBOBOX", "", cmb2, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 7, 114,
            92, 68 },
        { "BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 156, 73, 50, 14 },
        { "BUTTON", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 156, 91, 50, 14 },
        { "BUTTON", "&Help", pshHelp, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 156, 113, 50, 14 },
        { "BUTTON", "&Read Only", chx1, WS_CHILD | BS_AUTOCHECKBOX, 114, 81, 14, 12 },
        { "BUTTON", "S&earch All Subdirectories", IDC_SUBDIRS, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
            113, 42, 93, 12 },
    };
    return find;
}

} // namespace

const AFX_RESOURCES& AfxProgramResources()
{
    static const AFX_RESOURCES resources = {
        .strings =
            {
                {IDR_MAINFRAME, "Sample\nnotes\nNotes\nNotes (*.txt)\n.txt\nSample.Notes\nSample Notes"},
                {AFX_IDS_APP_TITLE, "Sample"},
                {AFX_IDS_IDLEMESSAGE, "For Help, press F1"},
                {AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help"},
                {ID_FILE_NEW, "Create new notes"},
                {ID_FILE_OPEN, "Open existing notes"},
                {ID_FILE_SAVE, "Save the notes"},
                {ID_FILE_SAVE_AS, "Save the notes with a new name"},
                {ID_NOTES_FIND, "Find a directory"},
                {ID_FILE_MRU_FILE1, "Open these notes"},
                {ID_FILE_MRU_FILE2, "Open these notes"},
                {ID_FILE_MRU_FILE3, "Open these notes"},
                {ID_FILE_MRU_FILE4, "Open these notes"},
                {ID_APP_EXIT, "Quit Sample; prompts to save notes"},
                {ID_HELP_INDEX, "List Help topics"},
                {ID_APP_ABOUT, "Display program information"},
                {0xEF00, "Change the window size"},
                {0xEF01, "Change the window position"},
                {0xEF06, "Close the active window and prompts to save the notes"},
                {ID_INDICATOR_LENGTH, "99999 bytes"},
                {AFX_IDS_OPENFILE, "File Open"},
                {AFX_IDS_SAVEFILE, "File Save As"},
                {AFX_IDS_ALLFILTER, "All Files (*.*)"},
            },
        .menus =
            {
                {IDR_MAINFRAME,
                    {
                        {"&File", 0, MF_POPUP,
                            {
                                {"&New\tCtrl+N", ID_FILE_NEW},
                                {"&Open...\tCtrl+O", ID_FILE_OPEN},
                                {"&Save\tCtrl+S", ID_FILE_SAVE},
                                {"Save &As...", ID_FILE_SAVE_AS},
                                {"&Find...", ID_NOTES_FIND},
                                {"&Print", ID_NOTES_PRINT},
                                {"", 0, MF_SEPARATOR},
                                {"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED},
                                {"", 0, MF_SEPARATOR},
                                {"E&xit", ID_APP_EXIT},
                            }},
                        {"&Help", 0, MF_POPUP,
                            {
                                {"&Index", ID_HELP_INDEX},
                                {"&Using Help", ID_HELP_USING},
                                {"", 0, MF_SEPARATOR},
                                {"&About Sample...", ID_APP_ABOUT},
                            }},
                    }},
            },
        .accelerators = {{IDR_MAINFRAME, AfxDefaultAccelerators()}},
        .dialogs = {formTemplate(), aboutTemplate(), findTemplate()},
        .icons = {{IDR_MAINFRAME, {{
                 "................................",
                 "................................",
                 "..0000000000000000000000000000..",
                 "..0000000000000000000000000000..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00999999FFFFFF999999FFFFFF00..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..00FFFFFF999999FFFFFF99999900..",
                 "..0000000000000000000000000000..",
                 "..0000000000000000000000000000..",
                 "................................",
                 "................................"
            }}}},
    };
    return resources;
}
