// The properties of the two MPRIS interfaces, made from the player's state:
// what Get and GetAll answer and what PropertiesChanged announces.
#pragma once

#include "MediaPlayer.h"

#include <QString>
#include <QVariantMap>

namespace mpris {

inline const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// org.mpris.MediaPlayer2: none of them changes while the player runs.
QVariantMap rootProperties();

// org.mpris.MediaPlayer2.Player but Position, which clients ask for rather
// than being told. track numbers the play, so that each has its own id.
QVariantMap playerProperties(const PlayerState& state, quint64 track);

// The entries of after that are new or differ from before.
QVariantMap changedProperties(const QVariantMap& before, const QVariantMap& after);

} // namespace mpris
