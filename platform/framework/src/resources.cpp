/*
 * Registers a program's strings, menus, accelerators, dialog templates and icons under one
 * instance handle, going through the tables of an AFX_RESOURCES one after another; each entry but
 * the strings is registered under its own id.
 */
#include "framework/resources.h"

void AfxRegisterResources(HINSTANCE hInstance, const AFX_RESOURCES& resources)
{
    platform::kernel::registerStringTable(hInstance, resources.strings);
    for (const AFX_MENU_RESOURCE& menu : resources.menus)
        RegisterMenu(hInstance, menu.id, menu.menu);
    for (const AFX_ACCELERATOR_RESOURCE& accelerators : resources.accelerators)
        RegisterAccelerators(hInstance, accelerators.id, accelerators.table);
    for (const DialogTemplate& dialog : resources.dialogs)
        RegisterDialogTemplate(hInstance, dialog.id, dialog);
    for (const AFX_ICON_RESOURCE& icon : resources.icons)
        RegisterIcon(hInstance, icon.id, icon.image);
}
