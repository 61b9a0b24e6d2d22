// The installer's resources as data: string table, the document template's
// menu and accelerators, the eight dialog templates and the icon. The
// version block is embedded by the build.
#include "resource.h"

#include "framework/resources.h"
#include "user/user.h"

namespace {

// Common to the control styles below. Without WS_VISIBLE a control would be created but not shown.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_TABSTOP lets the Tab key reach the button; the static styles leave it out, so Tab passes them
// by.
constexpr DWORD kButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
// Enter presses the default button. The templates below have one each, with IDOK, so Enter gives
// the page's IDOK answer.
constexpr DWORD kDefaultButton = kChild | BS_DEFPUSHBUTTON | WS_TABSTOP;
// SS_NOPREFIX shows an ampersand as it is. kText lacks it, so an ampersand there would underline
// the next letter instead.
constexpr DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX;
constexpr DWORD kText = kChild | SS_LEFT;
constexpr DWORD kCentred = kChild | SS_CENTER;
// With SS_ICON the control's text is the name of an icon resource, not words to show, hence
// kIconName in that place.
constexpr DWORD kIcon = kChild | SS_ICON;
// The pages: modal frames; only the welcome and directory pages and the
// About box have a title bar with a system menu.
constexpr DWORD kPage = DS_MODALFRAME | DS_SETFONT | WS_POPUP;
// The system menu needs the title bar to sit in, so the two styles go together. Pages that use
// plain kPage pass an empty caption, as they have no bar to show it.
constexpr DWORD kTitledPage = kPage | WS_CAPTION | WS_SYSMENU;

// The face that page() gives to every template. Dialog units follow the font, so another face or
// size here rescales the pages as well as their text.
constexpr char kPageFont[] = "Helv";
// A name of "#" and digits stands for a resource number: "#2" is number 2, the value of
// IDR_MAINFRAME, under which the icon is registered below. Change the two together, or the icon
// controls will look for a missing icon.
constexpr char kIconName[] = "#2";
// CSharedFileDlg::OnInitDialog overwrites this text through IDC_FILE_NAME. The shared-file and
// install-error templates both start with it.
constexpr char kFileNamePlaceholder[] = "A simple file name should appear here.";

std::vector<StringResource> setupStrings()
{
    return {
        // The document string: frame title, document name, name for new
        // documents, no file filter, the file type's identifier and name.
        { IDR_MAINFRAME, "Setup Windows Application\nSetup\nSetup Document\n\n\nSetup.Document\nSetup Document" },

        { AFX_IDS_APP_TITLE, "Setup Windows Application" },

        { IDS_VIF_MISMATCH, "New and preexisting files differ in one or more attributes." },
        { IDS_VIF_SRCOLD, "File to install is older than the preexisting file found on the system." },
        { IDS_VIF_DIFFLANG, "File to install has different language than preexisting file found on system." },
        { IDS_VIF_DIFFCODEPG,
            "Requires code page that cannot be displayed by the currently running version of Windows." },
        { IDS_VIF_DIFFTYPE,
            "File to install has different type, subtype, or operating system than the preexisting file found "
            "on system." },
        { IDS_VIF_WRITEPROT, "Preexisting file is write protected. Correct problem and retry." },
        { IDS_VIF_FILEINUSE, "Preexisting version of file is in use and cannot be deleted. Correct and retry." },
        { IDS_VIF_OUTOFSPACE, "Insufficient disk space on destination drive." },
        { IDS_VIF_ACCESSVIOLATION, "The create, delete, or rename operation failed due to an access violation." },
        { IDS_VIF_CANNOTCREATE, "Trouble while creating temporary file." },
        { IDS_VIF_CANNOTDELETE, "Error deleting preexisting version of file." },
        { IDS_VIF_CANNOTRENAME,
            "Temporary copy of new file can not be renamed, and preexisting file has already been deleted." },
        { IDS_VIF_OUTOFMEMORY, "Out of memory." },
        { IDS_VIF_CANNOTREADSRC, "Error reading the new file from source directory." },
        { IDS_VIF_CANNOTREADDST, "Error reading preexisting file during attempt to compare with new file." },
        { IDS_VIF_BUFFTOOSMALL, "Path name of source file was too long to process." },
        { IDS_VIF_SHARINGVIOLATION, "A Create, delete, or rename operation failed due to a sharing violation." },

        { IDS_NO_SOURCE_DIRECTORY, "Internal error: Can not find source directory." },
        { IDS_PROGRAM_GROUP_FAILED,
            "Ombrelo files have been installed correctly, but an error occurred while creating the program group. "
            "You may either attempt to re-install, or create a program group manually." },
        { IDS_DESTINATION_DIRECTORY, "Error creating destination directory." },
    };
}

// A placeholder only: the installer removes the menu bar before its pages.
MenuTemplate mainMenu()
{
    return {
        { "JUNK", 0 },
    };
}

DialogTemplate page(
    UINT id, DWORD style, int x, int y, int cx, int cy, const char* caption, std::vector<DialogControl> controls)
{
    DialogTemplate dialog;
    dialog.style = style;
    dialog.x = x;
    dialog.y = y;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.caption = caption;
    dialog.fontName = kPageFont;
    dialog.pointSize = 8;
    dialog.controls = std::move(controls);
    dialog.id = id;
    return dialog;
}

DialogTemplate welcomeTemplate()
{
    return page(IDD_WELCOME, kTitledPage, 75, 55, 200, 117, "Ombrelo Welcome",
        {
            { "BUTTON", "&Continue", IDOK, kDefaultButton, 49, 97, 40, 14 },
            { "BUTTON", "E&xit", IDCANCEL, kButton, 109, 97, 40, 14 },
            { "STATIC", kIconName, IDC_PAGE_ICON, kIcon, 19, 14, 18, 20 },
            { "STATIC", "Welcome to the Kestrane Software Setup program.", -1, kLabel, 47, 15, 142, 21 },
            { "STATIC", "This program will install the Ombrelo software on your computer.", IDC_PAGE_TEXT, kText, 19,
                50, 169, 21 },
        });
}

DialogTemplate directoryTemplate()
{
    return page(IDD_DIRECTORY, kTitledPage, 75, 55, 200, 110, "Ombrelo Directory",
        {
            { "STATIC", "Path:", -1, kLabel, 12, 36, 20, 8 },
            { "EDIT", "", IDC_DIRECTORY,
                kChild | WS_BORDER | WS_TABSTOP | ES_LOWERCASE | ES_OEMCONVERT | ES_AUTOHSCROLL, 34, 34, 153, 12 },
            { "BUTTON", "&Continue", IDOK, kDefaultButton, 43, 90, 40, 14 },
            { "BUTTON", "&Exit", IDCANCEL, kButton, 115, 90, 40, 14 },
            { "STATIC", "The setup program will copy Ombrelo files into the following directory.", -1, kLabel, 42, 6,
                144, 24 },
            { "STATIC", "A new program group will also be added to the Program Manager.", -1, kLabel, 12, 54, 173, 31 },
            { "STATIC", kIconName, IDC_PAGE_ICON, kIcon, 12, 6, 18, 20 },
        });
}

DialogTemplate sharedFileTemplate()
{
    return page(IDD_SHARED_FILE, kPage, 75, 55, 201, 131, "",
        {
            { "BUTTON", "O&K", IDOK, kDefaultButton, 14, 105, 40, 14 },
            { "BUTTON", "&Exit", IDCANCEL, kButton, 146, 105, 40, 14 },
            { "STATIC",
                "Ombrelo uses the following system file, which may also be shared by other applications on your "
                "system:",
                -1, kLabel, 10, 15, 179, 21 },
            { "STATIC",
                "If an existing version of this file is found on your system, and if it is older than the one "
                "that comes with Ombrelo, setup will replace the old copy with a new one. If an existing version "
                "is not found, it will be added.",
                IDC_PAGE_TEXT, kText, 10, 51, 179, 44 },
            { "STATIC", kFileNamePlaceholder, IDC_FILE_NAME, kCentred, 9, 38, 179, 8 },
            { "BUTTON", "&Don't Update", IDC_DONT_UPDATE, kButton, 75, 105, 50, 14 },
        });
}

DialogTemplate confirmTemplate()
{
    return page(IDD_CONFIRM, kPage, 75, 55, 201, 117, "",
        {
            { "BUTTON", "&Continue", IDOK, kDefaultButton, 49, 97, 40, 14 },
            { "BUTTON", "&Exit", IDCANCEL, kButton, 109, 97, 40, 14 },
            { "STATIC", kIconName, IDC_PAGE_ICON, kIcon, 19, 14, 18, 20 },
            { "STATIC", "Setup will now install Ombrelo into the following directory:", -1, kLabel, 47, 15, 142, 21 },
            { "STATIC", "A directory name should placed here by the program.", IDC_DIRECTORY_NAME, kCentred, 19, 50,
                169, 21 },
        });
}

DialogTemplate installErrorTemplate()
{
    return page(IDD_INSTALL_ERROR, kPage, 75, 55, 201, 131, "",
        {
            { "BUTTON", "&Skip File", IDOK, kDefaultButton, 14, 105, 40, 14 },
            { "BUTTON", "E&xit", IDCANCEL, kButton, 146, 105, 40, 14 },
            { "STATIC", "Exception occurred while installing the file", -1, kLabel, 29, 23, 142, 11 },
            { "STATIC", kFileNamePlaceholder, IDC_FILE_NAME, kCentred, 10, 37, 179, 8 },
            { "STATIC", "Error text should appear here.", IDC_ERROR_TEXT, kCentred, 10, 53, 179, 42 },
            { "BUTTON", "&Copy Anyway", IDC_COPY_ANYWAY, kButton, 75, 105, 50, 14 },
            { "STATIC", "Alert!", -1, kText, 90, 8, 20, 8 },
        });
}

DialogTemplate incompleteTemplate()
{
    return page(IDD_INCOMPLETE, kPage, 88, 68, 217, 96, "",
        {
            { "BUTTON", "&OK", IDOK, kDefaultButton, 88, 72, 40, 14 },
            { "STATIC", "The setup process is not complete. ", -1, kLabel, 40, 10, 164, 24 },
            { "STATIC", "You may run the setup program again at a later time to complete the installation of Ombrelo.",
                IDC_INCOMPLETE_TEXT, kText, 13, 38, 192, 24 },
            { "STATIC", kIconName, IDC_INCOMPLETE_ICON, kIcon, 13, 10, 18, 20 },
        });
}

DialogTemplate successTemplate()
{
    return page(IDD_SUCCESS, kPage, 75, 55, 201, 96, "",
        {
            { "BUTTON", "O&K", IDOK, kDefaultButton, 80, 76, 40, 14 },
            { "STATIC", "Setup Succeeded!", -1, kLabel, 57, 13, 98, 11 },
            { "STATIC", kIconName, IDC_PAGE_ICON, kIcon, 18, 6, 18, 20 },
        });
}

DialogTemplate aboutTemplate()
{
    DialogTemplate about = page(IDD_ABOUTBOX, kTitledPage, 34, 22, 217, 55, "About Setup",
        {
            { "STATIC", kIconName, -1, kIcon, 11, 17, 18, 20 },
            { "STATIC", "Setup Application Version 1.0", -1, kText, 40, 10, 119, 8 },
            { "BUTTON", "OK", IDOK, kDefaultButton | WS_GROUP, 176, 6, 32, 14 },
        });
    about.fontName = "MS Sans Serif";
    return about;
}

// The installer's icon: a blue diskette, a green arrow going into it.
const IconImage kSetupIcon = { {
    "................................",
    "..............AAAA..............",
    "..............A22A..............",
    "..............A22A..............",
    "..............A22A..............",
    "..............A22A..............",
    "...........AAAA22AAAA...........",
    "............A222222A............",
    ".............A2222A.............",
    "..............A22A..............",
    "...............AA...............",
    "....000000000000000000000000....",
    "....0444477777777777777444400...",
    "....04444777777440077774444040..",
    "....044447777774400777744440440.",
    "....044447777774400777744444440.",
    "....044447777777777777744444440.",
    "....044444444444444444444444440.",
    "....044444444444444444444444440.",
    "....044FFFFFFFFFFFFFFFFFFFF4440.",
    "....044FFFFFFFFFFFFFFFFFFFF4440.",
    "....044FF00000000000000FFFF4440.",
    "....044FFFFFFFFFFFFFFFFFFFF4440.",
    "....044FF0000000000FFFFFFFF4440.",
    "....044FFFFFFFFFFFFFFFFFFFF4440.",
    "....044FF000000000000FFFFFF4440.",
    "....044FFFFFFFFFFFFFFFFFFFF4440.",
    "....044FFFFFFFFFFFFFFFFFFFF4440.",
    "....0000000000000000000000000000",
    ".....000000000000000000000000000",
    "................................",
    "................................",
} };

} // namespace

const AFX_RESOURCES& AfxProgramResources()
{
    static const AFX_RESOURCES resources = {
        .strings = setupStrings(),
        .menus = { { IDR_MAINFRAME, mainMenu() } },
        .accelerators = { { IDR_MAINFRAME, AfxDefaultAccelerators() } },
        .dialogs = { welcomeTemplate(), directoryTemplate(), sharedFileTemplate(), confirmTemplate(),
            installErrorTemplate(), incompleteTemplate(), successTemplate(), aboutTemplate() },
        .icons = { { IDR_MAINFRAME, kSetupIcon } },
        .displayName = "Ombrelo Setup",
    };
    return resources;
}
