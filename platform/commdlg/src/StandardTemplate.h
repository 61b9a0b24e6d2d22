// The standard template of the Open and Save As dialogs, in dialog units: the
// file name with its files on the left, the directories on the right, file
// types and drives below them, the buttons down the right-hand side.
#pragma once

#include "user/dialog.h"

namespace platform::commdlg {

enum class DialogKind { Open, Save };

DialogTemplate standardTemplate(DialogKind kind);

} // namespace platform::commdlg
