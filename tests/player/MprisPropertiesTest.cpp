// The media controls' properties as the desktop reads them: D-Bus types
// that clients check (an object path for the track id, 64-bit microseconds
// for the length), the playing file as a URL, and which changes are told.
#include "mpris/MprisProperties.h"

#include <QDBusObjectPath>

#include <gtest/gtest.h>

using namespace mpris;

namespace {

PlayerState playing()
{
    PlayerState state;
    state.playing = true;
    state.file = "/home/user/music/b b.wav";
    state.lengthMs = 1500;
    state.canStop = true;
    return state;
}

QVariantMap metadataOf(const QVariantMap& properties)
{
    return properties.value(QStringLiteral("Metadata")).toMap();
}

} // namespace

TEST(MprisProperties, APlayingFileIsTheTrackWithItsUrlTitleAndLength)
{
    const QVariantMap properties = playerProperties(playing(), 7);
    EXPECT_EQ(properties.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));

    const QVariantMap metadata = metadataOf(properties);
    const QVariant trackId = metadata.value(QStringLiteral("mpris:trackid"));
    ASSERT_EQ(trackId.metaType(), QMetaType::fromType<QDBusObjectPath>());
    EXPECT_EQ(trackId.value<QDBusObjectPath>().path(), QStringLiteral("/org/ombrelo/Track/7"));
    const QVariant length = metadata.value(QStringLiteral("mpris:length"));
    ASSERT_EQ(length.metaType(), QMetaType::fromType<qlonglong>());
    EXPECT_EQ(length.toLongLong(), 1500000);
    EXPECT_EQ(
        metadata.value(QStringLiteral("xesam:url")).toString(), QStringLiteral("file:///home/user/music/b%20b.wav"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("b b.wav"));
}

TEST(MprisProperties, WithNothingPlayingThereIsNoTrack)
{
    PlayerState idle;
    idle.canPlaySelection = idle.canNext = true;
    const QVariantMap properties = playerProperties(idle, 7);
    EXPECT_EQ(properties.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    EXPECT_TRUE(metadataOf(properties).isEmpty());
}

TEST(MprisProperties, TheCanPropertiesFollowTheButtons)
{
    struct Case {
        const char* name;
        PlayerState state;
        bool canPlay, canGoNext, canGoPrevious;
    };
    PlayerState idle;
    idle.canPlaySelection = idle.canNext = true; // caret on the first entry
    PlayerState empty;
    const Case cases[] = {
        { "idle", idle, true, true, false },
        // Play Selection is disabled while a file plays, yet a playing
        // player can play: Play then has no effect.
        { "playing", playing(), true, false, false },
        { "empty play list", empty, false, false, false },
    };
    for (const Case& c : cases) {
        const QVariantMap properties = playerProperties(c.state, 1);
        EXPECT_EQ(properties.value(QStringLiteral("CanPlay")).toBool(), c.canPlay) << c.name;
        EXPECT_EQ(properties.value(QStringLiteral("CanGoNext")).toBool(), c.canGoNext) << c.name;
        EXPECT_EQ(properties.value(QStringLiteral("CanGoPrevious")).toBool(), c.canGoPrevious) << c.name;
        EXPECT_FALSE(properties.value(QStringLiteral("CanPause")).toBool()) << c.name;
        EXPECT_TRUE(properties.value(QStringLiteral("CanControl")).toBool()) << c.name;
    }
}

TEST(MprisProperties, OnlyWhatChangedIsTold)
{
    PlayerState idle;
    idle.canPlaySelection = idle.canNext = idle.canPrevious = true;
    const QVariantMap before = playerProperties(idle, 1);
    EXPECT_TRUE(changedProperties(before, before).isEmpty());

    const QVariantMap started = playerProperties(playing(), 2);
    EXPECT_EQ(changedProperties(before, started).keys(),
        (QStringList { QStringLiteral("CanGoNext"), QStringLiteral("CanGoPrevious"), QStringLiteral("Metadata"),
            QStringLiteral("PlaybackStatus") }));

    // The next file of a run: only the track.
    PlayerState next = playing();
    next.file = "/home/user/music/c.wav";
    EXPECT_EQ(changedProperties(started, playerProperties(next, 3)).keys(), QStringList { QStringLiteral("Metadata") });
}
