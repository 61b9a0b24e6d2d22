#include "DialogFont.h"

#include "user/qtbridge.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace platform::user {

namespace {

bool isClassicSans(const QString& family)
{
    for (const char* classic : { "MS Sans Serif", "Helv", "MS Shell Dlg", "System" })
        if (family.compare(QLatin1String(classic), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The installed family that stands for the classic sans fonts: a
// metric-compatible one where there is one. Naming an installed family
// spares the font machinery a search for a name it does not have.
QString classicSansFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* sans : { "Liberation Sans", "Arimo", "DejaVu Sans" })
            if (installed.contains(QLatin1String(sans), Qt::CaseInsensitive))
                return QString::fromLatin1(sans);
        return QStringLiteral("Sans Serif");
    }();
    return family;
}

QFont sansFont(const QString& family)
{
    QFont font(isClassicSans(family) ? classicSansFamily() : family);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont templateFont(const std::string& name, int pointSize)
{
    QFont font = sansFont(name.empty() ? QStringLiteral("MS Sans Serif") : QString::fromStdString(name));
    // Points at the classic 96 dots an inch, in whole pixels.
    font.setPixelSize(std::max(1, (std::max(1, pointSize) * 96 + 36) / 72));
    return font;
}

void useDialogFamilyForApplication()
{
    QFont font = sansFont(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(QApplication::font().pointSizeF());
    QApplication::setFont(font);
}

BaseUnits baseUnitsOf(const QFont& font)
{
    QFontMetrics metrics(font);
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int width = metrics.horizontalAdvance(letters);
    return BaseUnits { (width / 26 + 1) / 2, metrics.height() };
}

} // namespace platform::user
