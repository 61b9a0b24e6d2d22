#include "Icon.h"

#include "user/qtbridge.h"

#include "HandleTable.h"
#include "ResourceRegistry.h"
#include "Window.h"

#include <QApplication>
#include <QImage>
#include <QStyle>

#include <cstring>
#include <map>

using namespace platform::user;

namespace {

// The 16 colours of the standard palette, by index, eight a row.
// clang-format off
constexpr QRgb kPalette[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};
// clang-format on

struct Icon {
    QPixmap pixmap;
};

HandleTable<Icon>& icons()
{
    static HandleTable<Icon> instance;
    return instance;
}

ResourceRegistry<IconImage>& iconResources()
{
    static ResourceRegistry<IconImage> instance;
    return instance;
}

// Each resource loads to one handle, as on the original platform.
std::map<std::pair<HINSTANCE, UINT>, HICON>& loaded()
{
    static std::map<std::pair<HINSTANCE, UINT>, HICON> instance;
    return instance;
}

// The standard icons (LoadIcon(0, IDI_...)) and the pictures that show them.
struct StandardIcon {
    LPCSTR name;
    QStyle::StandardPixmap picture;
};

const StandardIcon kStandardIcons[] = {
    { IDI_APPLICATION, QStyle::SP_DesktopIcon },
    { IDI_HAND, QStyle::SP_MessageBoxCritical },
    { IDI_QUESTION, QStyle::SP_MessageBoxQuestion },
    { IDI_EXCLAMATION, QStyle::SP_MessageBoxWarning },
    { IDI_ASTERISK, QStyle::SP_MessageBoxInformation },
};

// The standard icon of that resource number; nullptr when it names none.
const StandardIcon* findStandardIcon(UINT id)
{
    for (const StandardIcon& icon : kStandardIcons) {
        // Compares pointers, not text: these names are resource numbers carried in a pointer and
        // must not be read as strings.
        if (icon.name == MAKEINTRESOURCE(id))
            return &icon;
    }
    return nullptr;
}

// Reads one hexadecimal digit in either case, so 'A' gives 10, the bright green of kPalette. Any
// other character gives -1, which imageOfIcon leaves transparent.
int paletteIndex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

namespace platform::user {

QImage imageOfIcon(const IconImage& image)
{
    QImage picture(kIconSize, kIconSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the loops skip missing rows, the rest of short rows
    // and characters that are no digit, so all of these depend on this fill.
    picture.fill(Qt::transparent);
    for (int y = 0; y < kIconSize; ++y) {
        const char* row = image.rows[static_cast<std::size_t>(y)];
        if (row == nullptr)
            continue;
        std::size_t length = std::strlen(row);
        for (int x = 0; x < kIconSize && static_cast<std::size_t>(x) < length; ++x) {
            int index = paletteIndex(row[x]);
            if (index >= 0)
                picture.setPixel(x, y, kPalette[index]);
        }
    }
    return picture;
}

QPixmap pixmapFromImage(const IconImage& image)
{
    return QPixmap::fromImage(imageOfIcon(image));
}

QPixmap iconPixmap(HICON icon)
{
    Icon* i = icons().find(icon);
    return i != nullptr ? i->pixmap : QPixmap();
}

} // namespace platform::user

void RegisterIcon(HINSTANCE instance, UINT id, const IconImage& image)
{
    iconResources().add(instance, id, image);
    // Forgets the remembered handle so that the next LoadIcon draws the new picture. The old
    // handle stays live and keeps its old pixmap.
    loaded().erase(std::pair { instance, id });
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    UINT id = 0;
    if (!resourceNumber(name, id))
        return 0;
    auto key = std::pair { instance, id };
    // A remembered handle counts only while it is live; a stale one falls through and is replaced
    // below.
    if (auto it = loaded().find(key); it != loaded().end() && icons().isLive(it->second))
        return it->second;
    QPixmap pixmap;
    // Standard icons are looked up for instance 0 only. A number that is not among them still gets
    // a chance in the registered resources.
    if (const StandardIcon* standard = instance == 0 ? findStandardIcon(id) : nullptr) {
        pixmap = QApplication::style()->standardIcon(standard->picture).pixmap(kIconSize, kIconSize);
    } else if (const IconImage* image = iconResources().find(instance, name)) {
        pixmap = pixmapFromImage(*image);
    } else {
        return 0;
    }
    // add returns 0 when no handle is free. That 0 is remembered too, but it never counts as live,
    // so the next call tries again.
    HICON handle = icons().add(std::make_unique<Icon>(Icon { pixmap }));
    loaded()[key] = handle;
    return handle;
}

// Returns the previous handle; 0 means that there was none, that the window is unknown or that it
// is a child window, which is left unchanged.
HICON SetWindowIcon(HWND hwnd, HICON icon)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->isChild())
        return 0;
    HICON previous = w->icon;
    w->icon = icon;
    // Without a frame only the handle is stored. An unknown icon handle yields a null pixmap and
    // so clears the frame's own icon.
    if (w->frame != nullptr)
        w->frame->setWindowIcon(QIcon(iconPixmap(icon)));
    return previous;
}
