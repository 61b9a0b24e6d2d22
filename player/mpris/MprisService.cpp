#include "MprisService.h"

#include "MprisProperties.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <optional>

namespace mpris {
namespace {

// MPRIS fixes this path, and clients look for the player nowhere else. The registration, the
// signal and the removal in the destructor must agree on it.
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.ombrelo");

// Written by hand and tied to the code by nothing: a property added to rootProperties or
// playerProperties, or a method added to call, needs its line here. The types must match what is
// sent, as with "x" for Position, which withPosition makes a qlonglong.
const QString kIntrospection = QStringLiteral(R"(
<interface name="org.mpris.MediaPlayer2">
  <method name="Raise"/>
  <method name="Quit"/>
  <property name="CanQuit" type="b" access="read"/>
  <property name="CanRaise" type="b" access="read"/>
  <property name="HasTrackList" type="b" access="read"/>
  <property name="Identity" type="s" access="read"/>
  <property name="DesktopEntry" type="s" access="read"/>
  <property name="SupportedUriSchemes" type="as" access="read"/>
  <property name="SupportedMimeTypes" type="as" access="read"/>
</interface>
<interface name="org.mpris.MediaPlayer2.Player">
  <method name="Next"/>
  <method name="Previous"/>
  <method name="Pause"/>
  <method name="PlayPause"/>
  <method name="Stop"/>
  <method name="Play"/>
  <method name="Seek"><arg name="Offset" type="x" direction="in"/></method>
  <method name="SetPosition">
    <arg name="TrackId" type="o" direction="in"/><arg name="Position" type="x" direction="in"/>
  </method>
  <method name="OpenUri"><arg name="Uri" type="s" direction="in"/></method>
  <signal name="Seeked"><arg name="Position" type="x"/></signal>
  <property name="PlaybackStatus" type="s" access="read"/>
  <property name="Rate" type="d" access="read"/>
  <property name="Metadata" type="a{sv}" access="read"/>
  <property name="Volume" type="d" access="read"/>
  <property name="Position" type="x" access="read"/>
  <property name="MinimumRate" type="d" access="read"/>
  <property name="MaximumRate" type="d" access="read"/>
  <property name="CanGoNext" type="b" access="read"/>
  <property name="CanGoPrevious" type="b" access="read"/>
  <property name="CanPlay" type="b" access="read"/>
  <property name="CanPause" type="b" access="read"/>
  <property name="CanSeek" type="b" access="read"/>
  <property name="CanControl" type="b" access="read"/>
</interface>
)");

} // namespace

// The object at /org/mpris/MediaPlayer2. It answers every call itself (Qt
// adds introspection from the text above), so it needs no meta-object code.
class MprisObject final : public QDBusVirtualObject {
public:
    // m_published is built from m_state and m_track, so these two must stay declared before it.
    // The starting point is a stopped player with no button enabled; the first publishChanges
    // announces the difference from that.
    MprisObject(MediaPlayer& player, QDBusConnection connection)
        : m_player(player)
        , m_connection(std::move(connection))
        , m_published(playerProperties(m_state, m_track))
    {
    }

    // An object that got no name has an empty m_name and gives none back. The name goes before the
    // object, so that no client finds the name without the object behind it.
    ~MprisObject() override
    {
        if (!m_name.isEmpty())
            m_connection.unregisterService(m_name);
        m_connection.unregisterObject(kObjectPath);
    }

    // The object is registered before the name, so that a client that sees the name appear can
    // call it at once.
    bool registerOnBus()
    {
        if (!m_connection.registerVirtualObject(kObjectPath, this))
            return false;
        // With process id 4321 the second choice is org.mpris.MediaPlayer2.ombrelo.instance4321.
        // The word before the number is needed, as no part of a bus name may begin with a digit.
        const QString instance = kServiceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        for (const QString& name : { kServiceName, instance }) {
            if (m_connection.registerService(name)) {
                m_name = name;
                return true;
            }
        }
        return false;
    }

    QString name() const { return m_name; }

    QString introspect(const QString&) const override { return kIntrospection; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const QString interface = message.interface();
        if (interface == kPropertiesInterface)
            return answerProperties(message);
        if (interface.isEmpty() || interface == kPlayerInterface || interface == kRootInterface)
            return call(message);
        return false; // introspection, which Qt answers
    }

    // Announces what changed: the state is read afresh at every idle time
    // and before every answer.
    void publishChanges()
    {
        const PlayerState state = m_player.state();
        if (state == m_state)
            return;
        if (state.playing && (!m_state.playing || state.file != m_state.file))
            ++m_track; // a new play
        m_state = state;
        const QVariantMap now = playerProperties(state, m_track);
        const QVariantMap changed = changedProperties(m_published, now);
        m_published = now;
        if (changed.isEmpty())
            return;
        QDBusMessage signal
            = QDBusMessage::createSignal(kObjectPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"));
        signal << kPlayerInterface << changed << QStringList();
        m_connection.send(signal);
    }

private:
    void reply(const QDBusMessage& message, const QVariantList& arguments = {})
    {
        m_connection.send(message.createReply(arguments));
    }

    void fail(const QDBusMessage& message, const QString& error, const QString& text)
    {
        m_connection.send(message.createErrorReply(error, text));
    }

    bool answerProperties(const QDBusMessage& message)
    {
        publishChanges();
        const QVariantList arguments = message.arguments();
        const QString member = message.member();
        const QString interface = arguments.value(0).toString();
        QVariantMap properties;
        if (interface == kRootInterface)
            properties = rootProperties();
        else if (interface == kPlayerInterface)
            properties = withPosition(m_published);
        else if (member == QLatin1String("Get") || member == QLatin1String("GetAll")) {
            fail(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                QStringLiteral("No such interface: ") + interface);
            return true;
        }

        if (member == QLatin1String("GetAll") && arguments.size() == 1) {
            reply(message, { properties });
        } else if (member == QLatin1String("Get") && arguments.size() == 2) {
            const QString property = arguments.value(1).toString();
            if (properties.contains(property))
                reply(message, { QVariant::fromValue(QDBusVariant(properties.value(property))) });
            else
                fail(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                    QStringLiteral("No such property: ") + property);
        } else if (member == QLatin1String("Set")) {
            // Volume, rate and the rest follow the player: nothing is set from outside.
            fail(message, QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                QStringLiteral("The player's properties are read-only"));
        } else {
            fail(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                QStringLiteral("No such method: ") + member);
        }
        return true;
    }

    // Works on a copy, so Position stays out of m_published. MPRIS counts in microseconds: 1500 ms
    // becomes 1500000.
    QVariantMap withPosition(QVariantMap properties) const
    {
        properties.insert(QStringLiteral("Position"), QVariant::fromValue(qlonglong(m_player.positionMs()) * 1000));
        return properties;
    }

    bool call(const QDBusMessage& message)
    {
        const QString member = message.member();
        publishChanges();
        // A method whose button is disabled has no effect and is no error, as
        // with a click on it; the Can properties tell beforehand.
        std::optional<Button> button;
        if (member == QLatin1String("Play") || member == QLatin1String("PlayPause")) {
            if (m_state.canPlaySelection)
                button = Button::PlaySelection;
        } else if (member == QLatin1String("Stop")) {
            if (m_state.canStop)
                button = Button::Stop;
        } else if (member == QLatin1String("Next")) {
            if (m_state.canNext)
                button = Button::Next;
        } else if (member == QLatin1String("Previous")) {
            if (m_state.canPrevious)
                button = Button::Previous;
        } else if (member == QLatin1String("Quit")) {
            reply(message);
            later([this] { m_player.quit(); });
            return true;
        } else if (member == QLatin1String("OpenUri")) {
            fail(message, QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                QStringLiteral("The player opens no URIs"));
            return true;
        } else if (member != QLatin1String("Pause") && member != QLatin1String("Seek")
            && member != QLatin1String("SetPosition") && member != QLatin1String("Raise")) {
            fail(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                QStringLiteral("No such method: ") + member);
            return true;
        }
        // Pause, Seek, SetPosition and Raise: CanPause, CanSeek and CanRaise
        // are false, so they have no effect.
        reply(message);
        if (button)
            later([this, pressed = *button] { m_player.press(pressed); });
        return true;
    }

    // Runs the action from the event loop. With this object as the context, Qt drops a queued
    // action when the object is destroyed first, so the captured pointer does not dangle.
    template <typename Action>
    void later(Action action)
    {
        QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    }

    MediaPlayer& m_player;
    QDBusConnection m_connection;
    QString m_name;
    PlayerState m_state;     // as last read
    quint64 m_track = 0;     // the number of plays seen
    QVariantMap m_published; // the Player properties as last announced
};

std::unique_ptr<MprisService> MprisService::start(MediaPlayer& player)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    // On a failed registration the object is destroyed on return, and its destructor takes back
    // what had been registered.
    auto object = std::make_unique<MprisObject>(player, bus);
    if (!object->registerOnBus())
        return nullptr;
    return std::unique_ptr<MprisService>(new MprisService(std::move(object)));
}

MprisService::MprisService(std::unique_ptr<MprisObject> object)
    : m_object(std::move(object))
{
}

// Defined here because the header knows MprisObject by name alone, and unique_ptr needs the whole
// type to delete it.
MprisService::~MprisService() = default;

void MprisService::publishChanges()
{
    m_object->publishChanges();
}

std::string MprisService::busName() const
{
    return m_object->name().toStdString();
}

} // namespace mpris
