// The player's resources as data: string table, menu and accelerators of
// the main frame, the form, the About box and the search dialog templates,
// and the two icons. The version block is embedded by the build.
#include "resource.h"

#include "framework/resources.h"
#include "user/user.h"

namespace {

// The base style of the controls that show as soon as their dialog does; the templates add the
// style of the control's class to it.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Without WS_VISIBLE the control is created with its dialog and can be reached by its id, but does
// not appear.
constexpr DWORD kHidden = WS_CHILD;

std::vector<StringResource> playerStrings()
{
    return {
        // The document string: window title, document name, type name, the
        // file dialogs' filter and its extension, and two registry names.
        { IDR_MAINFRAME, "Ombrelo\nplaylst\nPlay List\nPlay Lists (*.omb)\n.omb\nOmbPlaylist\nOmbrelo Play List" },

        { AFX_IDS_APP_TITLE, "Ombrelo" },
        { AFX_IDS_IDLEMESSAGE, "For Help, press F1" },
        { AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help" },

        // Command prompts.
        { ID_FILE_NEW, "Create a new Play List" },
        { ID_FILE_OPEN, "Open an existing Play List" },
        { ID_FILE_SAVE, "Save the active Play List" },
        { ID_FILE_SAVE_AS, "Save the active Play List with a new name" },
        { ID_PLAYLIST_SEARCH, "Search for multimedia files and add them to the playlist." },
        { ID_FILE_MRU_FILE1, "Open this Play List" },
        { ID_FILE_MRU_FILE2, "Open this Play List" },
        { ID_FILE_MRU_FILE3, "Open this Play List" },
        { ID_FILE_MRU_FILE4, "Open this Play List" },
        { ID_APP_EXIT, "Quit Ombrelo; prompts to save Play Lists" },
        { ID_HELP_INDEX, "List Help topics" },
        { ID_HELP_USING, "Display instructions about how to use help" },
        { ID_APP_ABOUT, "Display program information, version number and copyright" },
        { ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows" },
        { ID_HELP, "Display help for current task or command" },

        // Prompts of the system menu.
        { 61184, "Change the window size" },
        { 61185, "Change the window position" },
        { 61186, "Reduce the window to an icon" },
        { 61187, "Enlarge the window to full size" },
        { 61190, "Close the active window and prompts to save the Play Lists" },
        { 61202, "Restore the window to normal size" },
        { 61203, "Activate Task List" },

        // The status bar's time pane, sized by this text.
        { ID_INDICATOR_TIME, "10:30+extra" },

        // The file dialogs.
        { AFX_IDS_OPENFILE, "File Open" },
        { AFX_IDS_SAVEFILE, "File Save As" },
        { AFX_IDS_ALLFILTER, "All Files (*.*)" },

        // The player's own messages ("prgram" is the message's own spelling).
        { IDS_KSERR_NO_ERROR_TEXT, "KSError: An Error occurred, and error text could not be retrieved." },
        { IDS_KSERR_INTERNAL, "KSError: Internal prgram error." },
        { IDS_KSERR_MCI_ERROR, "KSError: Multimedia Control Interface reports the following error: \n%1" },
        { IDS_KSERR_EMPTY_PLAYLIST, "KSError: Play list is not open, or is empty." },
        { IDS_KSERR_NOTIFY_FAILURE, "KSError: MCI driver reports a \"notify\" error: %1" },
        { IDS_KSERR_NO_MATCH, "KSError: No matching files were found by Search." },
        { IDS_KSERR_PLAYLIST_FULL, "KSError: Play list exceeded maximum size of %1. List truncated." },
    };
}

MenuTemplate mainMenu()
{
    return {
        { "Play &List", 0, MF_POPUP,
            {
                { "&New\tCtrl+N", ID_FILE_NEW },
                { "&Open...\tCtrl+O", ID_FILE_OPEN },
                { "&Save\tCtrl+S", ID_FILE_SAVE },
                { "Save &As...", ID_FILE_SAVE_AS },
                { "Sea&rch...", ID_PLAYLIST_SEARCH },
                { "", 0, MF_SEPARATOR },
                { "Recent File", ID_FILE_MRU_FILE1, MF_GRAYED },
                { "", 0, MF_SEPARATOR },
                { "E&xit", ID_APP_EXIT },
            } },
        { "&Help", 0, MF_POPUP,
            {
                { "&Index", ID_HELP_INDEX },
                { "&Using Help", ID_HELP_USING },
                { "", 0, MF_SEPARATOR },
                { "&About OMBRELO...", ID_APP_ABOUT },
            } },
    };
}

// The play list form that fills the main window.
DialogTemplate formTemplate()
{
    DialogTemplate form;
    form.style = WS_CHILD | DS_SETFONT;
    form.cx = 297;
    form.cy = 227;
    form.fontName = "MS Sans Serif";
    form.pointSize = 8;
    form.id = IDD_OMBRELO_FORM;
    form.controls = {
        { "STATIC", "Play List:", -1, kChild | SS_LEFT | WS_GROUP, 6, 4, 61, 8 },
        { "LISTBOX", "", IDC_PLAYLIST,
            kChild | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_EXTENDEDSEL
                | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
            5, 15, 203, 175 },
        { "BUTTON", "&Play Selection", IDC_PLAY_SELECTION, kChild | BS_PUSHBUTTON | WS_TABSTOP, 219, 15, 63, 14 },
        { "BUTTON", "S&top", IDC_STOP, kChild | BS_PUSHBUTTON | WS_TABSTOP, 219, 36, 63, 14 },
        { "BUTTON", "Play &File", IDC_PLAY_FILE, kChild | BS_PUSHBUTTON | WS_TABSTOP, 219, 57, 63, 14 },
        { "BUTTON", "&Next", IDC_NEXT, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 225, 90, 50, 14 },
        { "BUTTON", "P&revious", IDC_PREVIOUS, kChild | BS_PUSHBUTTON | WS_TABSTOP, 225, 110, 50, 14 },
        { "BUTTON", "Play Duration", IDC_PLAY_DURATION_GROUP, kChild | BS_GROUPBOX, 219, 136, 63, 76 },
        { "BUTTON", "Entire File", IDC_ENTIRE_FILE, kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 228, 151, 51,
            10 },
        { "BUTTON", "Partial", IDC_PARTIAL, kChild | BS_AUTORADIOBUTTON, 228, 167, 35, 10 },
        { "STATIC", "Duration:", IDC_DURATION_LABEL, kChild | SS_LEFT, 228, 183, 32, 10 },
        { "BUTTON", "Select &All", IDC_SELECT_ALL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 4, 198, 207, 14 },
        { "COMBOBOX", "", IDC_DURATION, kChild | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 229, 195,
            45, 47, { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "30", "40", "50", "60" } },
        { "BUTTON", "Selected Files", -1, kChild | BS_GROUPBOX, 219, 75, 63, 56 },
    };
    return form;
}

DialogTemplate aboutTemplate()
{
    DialogTemplate about;
    about.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    about.x = 34;
    about.y = 22;
    about.cx = 217;
    about.cy = 82;
    about.caption = "About Ombrelo";
    about.fontName = "MS Sans Serif";
    about.pointSize = 8;
    about.id = IDD_ABOUTBOX;
    about.controls = {
        { "STATIC", "#3", -1, kChild | SS_ICON, 11, 17, 18, 20 },
        { "STATIC", "Ombrelo, Version 1.0", -1, kChild | SS_LEFT | SS_NOPREFIX, 40, 10, 165, 8 },
        { "BUTTON", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 155, 60, 32, 14 },
    };
    return about;
}

// The search dialog: the common Open dialog with the file name and the file
// list hidden and a check box for subdirectories.
DialogTemplate searchTemplate()
{
    DialogTemplate search;
    search.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    search.x = 36;
    search.y = 24;
    search.cx = 213;
    search.cy = 134;
    search.caption = "Search";
    search.fontName = "Helv";
    search.pointSize = 8;
    search.id = IDD_SEARCH;
    search.controls = {
        { "STATIC", "File &Name:", 1090, kHidden | SS_LEFT, 133, 89, 8, 9 },
        { "EDIT", "", 1152, kChild | WS_BORDER | ES_AUTOHSCROLL | ES_OEMCONVERT, 118, 109, 30, 12 },
        { "LISTBOX", "", 1120, kHidden | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 107, 95, 8, 9 },
        { "STATIC", "Start From &Directory:", -1, kChild | SS_LEFT, 7, 7, 92, 9 },
        { "STATIC", "", 1088, kChild | SS_LEFT | SS_NOPREFIX, 7, 18, 92, 9 },
        // The lists notify and take the focus by Tab, so a person can reach
        // and open directories from the keyboard.
        { "LISTBOX", "", 1121,
            kChild | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 33, 92,
            68 },
        { "STATIC", "Find Files of &Type:", 1089, kChild | SS_LEFT, 113, 7, 93, 9 },
        { "COMBOBOX", "", 1136, kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 113, 18, 93, 36 },
        { "STATIC", "Dri&ves:", 1091, kChild | SS_LEFT, 7, 102, 92, 9 },
        { "COMBOBOX", "", 1137,
            kChild | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 7,
            114, 92, 68 },
        { "BUTTON", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 156, 73, 50, 14 },
        { "BUTTON", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 156, 91, 50, 14 },
        { "BUTTON", "&Help", 1038, kChild | BS_PUSHBUTTON | WS_TABSTOP, 156, 113, 50, 14 },
        { "BUTTON", "&Read Only", 1040, kHidden | BS_AUTOCHECKBOX, 114, 81, 14, 12 },
        { "BUTTON", "S&earch All Subdirectories", IDC_SEARCH_SUBDIRS, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 113, 42,
            93, 12 },
    };
    return search;
}

// The program's icon: an umbrella with a note.
const IconImage kUmbrellaWithNote = { {
    "................................",
    "...............00...............",
    "...............00...............",
    "............00000000............",
    ".........00099FC99CC000.........",
    "........099999FF99CCCCC0........",
    "......00FF999CFC999CCCCC00......",
    ".....09FFF999CCC999CCCCCCC0.....",
    "....099FFF99CCCC9999CCCCCCC0....",
    "....0999999CCCCC99999CCCCCC0....",
    "...09999999CCCCC99999CCCCCCC0...",
    "...0999999CCCCCC999999CCCCCC0...",
    "..0999999CCCCCCC9999999CCCCCC0..",
    "..0000099CC000CC9900099CC00000..",
    "..0....0C00...0800...0090....0..",
    ".......00......80......00.......",
    "...............80...............",
    "...............80...............",
    "...............80.........00....",
    "...............80.........0.0...",
    "...............80.........0..0..",
    "...............80.........0..0..",
    "...............80.........0.0...",
    "...............80.........0.....",
    "...............80.........0.....",
    "...............80.........0.....",
    "...............80.......000.....",
    "............0..00......0000.....",
    "............0...0.....0000......",
    ".............000.......00.......",
    "................................",
    "................................",
} };

// The About box's picture: the umbrella alone.
const IconImage kUmbrella = { {
    "................................",
    "...............00...............",
    "...............00...............",
    "............00000000............",
    ".........00099FC99CC000.........",
    "........099999FF99CCCCC0........",
    "......00FF999CFC999CCCCC00......",
    ".....09FFF999CCC999CCCCCCC0.....",
    "....099FFF99CCCC9999CCCCCCC0....",
    "....0999999CCCCC99999CCCCCC0....",
    "...09999999CCCCC99999CCCCCCC0...",
    "...0999999CCCCCC999999CCCCCC0...",
    "..0999999CCCCCCC9999999CCCCCC0..",
    "..0000099CC000CC9900099CC00000..",
    "..0....0C00...0800...0090....0..",
    ".......00......80......00.......",
    "...............80...............",
    "...............80...............",
    "...............80...............",
    "...............80...............",
    "...............80...............",
    "...............80...............",
    "...............80...............",
    "...............80...............",
    "...............80...............",
    "...............80...............",
    "...............80...............",
    "............0..00...............",
    "............0...0...............",
    ".............000................",
    "................................",
    "................................",
} };

} // namespace

const AFX_RESOURCES& AfxProgramResources()
{
    static const AFX_RESOURCES resources = {
        .strings = playerStrings(),
        .menus = { { IDR_MAINFRAME, mainMenu() } },
        .accelerators = { { IDR_MAINFRAME, AfxDefaultAccelerators() } },
        .dialogs = { formTemplate(), aboutTemplate(), searchTemplate() },
        .icons = { { IDR_MAINFRAME, kUmbrellaWithNote }, { IDI_UMBRELLA, kUmbrella } },
        .displayName = "Ombrelo",
    };
    return resources;
}
