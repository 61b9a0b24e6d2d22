// Writes one of a program's icon resources as the pictures of a freedesktop
// icon theme, so that the desktop shows the icon the program itself carries:
//
//   <tool> ICON-ID NAME THEME-DIR SIZE...
//
// writes THEME-DIR/<SIZE>x<SIZE>/apps/NAME.png for each size. The tool is
// built once a program, linked with that program's resources
// (cmake/OmbreloThemeIcons.cmake).
#include "framework/resources.h"
#include "user/qtbridge.h"

#include <QDir>
#include <QImage>

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

bool parseNumber(const char* text, int& value)
{
    const char* end = text + std::strlen(text);
    auto [last, error] = std::from_chars(text, end, value);
    return error == std::errc() && last == end && value > 0;
}

// The icon's pixels stay square blocks: enlarged by the whole factor that
// reaches the size, then smoothed down where the size is no multiple.
QImage scaled(const QImage& icon, int size)
{
    int factor = (size + icon.width() - 1) / icon.width();
    QImage blocks
        = icon.scaled(icon.width() * factor, icon.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (blocks.width() == size)
        return blocks;
    return blocks.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

int main(int argc, char** argv)
{
    int id = 0;
    if (argc < 5 || !parseNumber(argv[1], id)) {
        std::fprintf(stderr, "usage: %s ICON-ID NAME THEME-DIR SIZE...\n", argv[0]);
        return 2;
    }
    const AFX_RESOURCES& resources = AfxProgramResources();
    const IconImage* image = nullptr;
    for (const AFX_ICON_RESOURCE& icon : resources.icons) {
        if (icon.id == static_cast<UINT>(id))
            image = &icon.image;
    }
    if (image == nullptr) {
        std::fprintf(stderr, "%s: the program has no icon %d\n", argv[0], id);
        return 1;
    }
    QImage icon = platform::user::imageOfIcon(*image);
    for (int i = 4; i < argc; ++i) {
        int size = 0;
        if (!parseNumber(argv[i], size)) {
            std::fprintf(stderr, "%s: %s is no size\n", argv[0], argv[i]);
            return 2;
        }
        QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[3])).arg(size);
        QString file = QStringLiteral("%1/%2.png").arg(dir, QString::fromLocal8Bit(argv[2]));
        if (!QDir().mkpath(dir) || !scaled(icon, size).save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
