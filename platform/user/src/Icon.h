// Icons held for their handles.
#pragma once

#include "user/system.h"

#include <QPixmap>

namespace platform::user {

// The 32 x 32 picture of an icon (null for an unknown handle).
QPixmap iconPixmap(HICON icon);
// The picture an icon resource describes.
QPixmap pixmapFromImage(const IconImage& image);

} // namespace platform::user
