#include "DialogFont.h"

#include <QFontMetrics>
#include <QStringList>

#include <strings.h>

namespace platform::user {

QFont templateFont(const std::string& name, int pointSize)
{
    static const bool substituted = [] {
        const QStringList sans { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
            QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif") };
        for (const char* classic : { "MS Sans Serif", "Helv", "MS Shell Dlg", "System" })
            QFont::insertSubstitutions(QString::fromLatin1(classic), sans);
        return true;
    }();
    (void)substituted;
    QFont font(QString::fromStdString(name.empty() ? std::string("MS Sans Serif") : name));
    font.setStyleHint(QFont::SansSerif);
    // Points at the classic 96 dots an inch, in whole pixels.
    font.setPixelSize(std::max(1, (std::max(1, pointSize) * 96 + 36) / 72));
    return font;
}

BaseUnits baseUnitsOf(const QFont& font)
{
    QFontMetrics metrics(font);
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int width = metrics.horizontalAdvance(letters);
    return BaseUnits { (width / 26 + 1) / 2, metrics.height() };
}

} // namespace platform::user
