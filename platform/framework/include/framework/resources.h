// A program's resources, as data. The program keeps them in its own
// resources.cpp (numbers in resource.h) and hands them to the framework by
// defining AfxProgramResources(); the start-up registers them for the
// program's instance before InitInstance: the string table with kernel
// (LoadString, CString::LoadString, AfxMessageBox by number), menus,
// accelerator tables, dialog templates and icons with user (LoadMenu,
// LoadAccelerators, dialogs by number, LoadIcon). A document string is the
// string whose number is the document template's resource number. The
// version block is embedded in the binary by the version module.
//
//   const AFX_RESOURCES& AfxProgramResources()
//   {
//       static const AFX_RESOURCES resources = {
//           .strings = {{AFX_IDS_APP_TITLE, "Ombrelo"}, {IDR_MAINFRAME, "Ombrelo\nplaylst\n..."}},
//           .menus = {{IDR_MAINFRAME, {{"Play &List", 0, MF_POPUP, {{"&New\tCtrl+N", ID_FILE_NEW}}}}}},
//           .accelerators = {{IDR_MAINFRAME, {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW}}}},
//           .dialogs = {{.style = ..., .caption = "About Ombrelo", .controls = {...}, .id = 100}},
//           .icons = {{IDR_MAINFRAME, {{"0000...", ...}}}},
//           .displayName = "Ombrelo",
//       };
//       return resources;
//   }
#pragma once

#include "kernel/instance.h"
#include "user/dialog.h"
#include "user/menu.h"
#include "user/system.h"

#include <vector>

struct AFX_MENU_RESOURCE {
    UINT id;
    MenuTemplate menu;
};

struct AFX_ACCELERATOR_RESOURCE {
    UINT id;
    AcceleratorTable table;
};

struct AFX_ICON_RESOURCE {
    UINT id;
    IconImage image;
};

struct AFX_RESOURCES {
    std::vector<StringResource> strings;
    std::vector<AFX_MENU_RESOURCE> menus;
    std::vector<AFX_ACCELERATOR_RESOURCE> accelerators;
    std::vector<DialogTemplate> dialogs; // each registered under its id
    std::vector<AFX_ICON_RESOURCE> icons;
    // The program's name as its menu entry shows it ("Ombrelo Setup"), by
    // which screen readers announce it.
    const char* displayName = nullptr;
};

// Defined by the program, in its resources.cpp.
const AFX_RESOURCES& AfxProgramResources();

// The framework's own messages (AFX_IDP_*), which every program's string
// table holds: AfxRegisterResources adds them, and a program's string of the
// same number takes the place of the framework's.
const std::vector<StringResource>& AfxStandardStrings();

// The framework's default keys: Ctrl+N, Ctrl+O and Ctrl+S for the file
// commands, F1 and Shift+F1 for help, F6 and Shift+F6 for the panes, and the
// editing keys. A program's main accelerator table starts from them.
AcceleratorTable AfxDefaultAccelerators();

// Registers every resource for the instance, with the framework's strings
// (the start-up does this for the program; tests of a program do it
// themselves).
void AfxRegisterResources(HINSTANCE hInstance, const AFX_RESOURCES& resources);
