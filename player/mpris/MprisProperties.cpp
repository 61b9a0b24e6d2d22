#include "MprisProperties.h"

#include <QDBusObjectPath>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace mpris {
namespace {

// The name of the installed desktop entry, ombrelo.desktop.
const QString kDesktopEntry = QStringLiteral("ombrelo");

// The playing file, or an empty map when none plays.
QVariantMap metadata(const PlayerState& state, quint64 track)
{
    if (!state.playing || state.file.empty())
        return {};
    const QString file = QString::fromStdString(state.file);
    return {
        { QStringLiteral("mpris:trackid"),
            QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/ombrelo/Track/%1").arg(track))) },
        { QStringLiteral("mpris:length"), QVariant::fromValue(qlonglong(state.lengthMs) * 1000) },
        { QStringLiteral("xesam:url"), QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) },
        { QStringLiteral("xesam:title"), QFileInfo(file).fileName() },
    };
}

} // namespace

QVariantMap rootProperties()
{
    return {
        { QStringLiteral("CanQuit"), true },
        { QStringLiteral("CanRaise"), false },
        { QStringLiteral("HasTrackList"), false },
        { QStringLiteral("Identity"), QStringLiteral("Ombrelo") },
        { QStringLiteral("DesktopEntry"), kDesktopEntry },
        // Play lists are made by Search, not opened from elsewhere.
        { QStringLiteral("SupportedUriSchemes"), QStringList() },
        { QStringLiteral("SupportedMimeTypes"), QStringList() },
    };
}

QVariantMap playerProperties(const PlayerState& state, quint64 track)
{
    return {
        { QStringLiteral("PlaybackStatus"), state.playing ? QStringLiteral("Playing") : QStringLiteral("Stopped") },
        { QStringLiteral("Metadata"), metadata(state, track) },
        // Play and PlayPause press Play Selection, which is disabled while a
        // file plays; a play that runs can be played, as far as clients are
        // concerned (pressing Play then has no effect). Nothing pauses.
        { QStringLiteral("CanPlay"), state.canPlaySelection || state.playing },
        { QStringLiteral("CanPause"), false },
        { QStringLiteral("CanGoNext"), state.canNext },
        { QStringLiteral("CanGoPrevious"), state.canPrevious },
        { QStringLiteral("CanSeek"), false },
        { QStringLiteral("CanControl"), true },
        { QStringLiteral("Rate"), 1.0 },
        { QStringLiteral("MinimumRate"), 1.0 },
        { QStringLiteral("MaximumRate"), 1.0 },
        { QStringLiteral("Volume"), 1.0 },
    };
}

QVariantMap changedProperties(const QVariantMap& before, const QVariantMap& after)
{
    QVariantMap changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    return changed;
}

} // namespace mpris
