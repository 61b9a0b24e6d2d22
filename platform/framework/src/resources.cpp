#include "framework/resources.h"

#include "framework/afxres.h"

const std::vector<StringResource>& AfxStandardStrings()
{
    static const std::vector<StringResource> strings = {
        { AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document." },
        { AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document." },
        { AFX_IDP_ASK_TO_SAVE, "Save Changes to %1?" },
        { AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document." },
        { AFX_IDP_FILE_TOO_LARGE, "The file is too large to open." },
        { AFX_IDP_PARSE_INT, "Please enter an integer." },
        { AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2." },
        { AFX_IDP_FAILED_INVALID_FORMAT, "Unexpected file format." },
        { AFX_IDP_FAILED_INVALID_PATH,
            "%1\nCannot find this file.\nPlease verify that the correct path and file name are given." },
        { AFX_IDP_FAILED_DISK_FULL, "Destination disk drive is full." },
        { AFX_IDP_FAILED_ACCESS_READ, "Unable to read from %1, it is opened by someone else." },
        { AFX_IDP_FAILED_ACCESS_WRITE, "Unable to write to %1, it is read-only or opened by someone else." },
        { AFX_IDP_FAILED_IO_ERROR_READ, "An unexpected error occured while reading %1." },
        { AFX_IDP_FAILED_IO_ERROR_WRITE, "An unexpected error occured while writing %1." },
    };
    return strings;
}

AcceleratorTable AfxDefaultAccelerators()
{
    return {
        { FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW },
        { FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN },
        { FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE },
        { FVIRTKEY, VK_F1, ID_HELP },
        { FVIRTKEY | FSHIFT, VK_F1, ID_CONTEXT_HELP },
        { FVIRTKEY, VK_F6, ID_NEXT_PANE },
        { FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE },
        { FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY },
        { FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY },
        { FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT },
        { FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT },
        { FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE },
        { FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE },
        { FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO },
        { FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO },
    };
}

void AfxRegisterResources(HINSTANCE hInstance, const AFX_RESOURCES& resources)
{
    // The program's strings come last, so that they win over the framework's.
    std::vector<StringResource> strings = AfxStandardStrings();
    strings.insert(strings.end(), resources.strings.begin(), resources.strings.end());
    platform::kernel::registerStringTable(hInstance, strings);
    for (const AFX_MENU_RESOURCE& menu : resources.menus)
        RegisterMenu(hInstance, menu.id, menu.menu);
    for (const AFX_ACCELERATOR_RESOURCE& accelerators : resources.accelerators)
        RegisterAccelerators(hInstance, accelerators.id, accelerators.table);
    for (const DialogTemplate& dialog : resources.dialogs)
        RegisterDialogTemplate(hInstance, dialog.id, dialog);
    for (const AFX_ICON_RESOURCE& icon : resources.icons)
        RegisterIcon(hInstance, icon.id, icon.image);
}
