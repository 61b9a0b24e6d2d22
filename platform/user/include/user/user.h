// The whole window system API in one include.
#pragma once

#include "user/dialog.h"
#include "user/loop.h"
#include "user/menu.h"
#include "user/messagebox.h"
#include "user/messages.h"
#include "user/styles.h"
#include "user/system.h"
#include "user/types.h"
#include "user/window.h"
