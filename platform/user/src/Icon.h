// Icons held for their handles.
#pragma once

#include "user/system.h"

#include <QPixmap>

namespace platform::user {

// Icons are square: their width and height in pixels.
constexpr int kIconSize = 32;

// The kIconSize x kIconSize picture of an icon (null for an unknown handle).
QPixmap iconPixmap(HICON icon);
// The picture an icon resource describes.
QPixmap pixmapFromImage(const IconImage& image);

} // namespace platform::user
