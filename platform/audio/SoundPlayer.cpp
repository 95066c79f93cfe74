/*
 * Plays local sound files through QSoundEffect objects, which m_effects holds by path. A play
 * starts a loaded effect or marks it as pending, and then the statusChanged handler starts it when
 * loading ends. A release takes the path out of the map at once, but the effect lives on as a
 * child of the player until it is neither playing nor pending.
 */
#include "platform/audio/SoundPlayer.h"

#include "platform/foundation/Log.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QUrl>
#include <QVariant>

namespace plat {
namespace {
constexpr const char* kPending = "velloroPlayPending"; // play asked for while still loading
constexpr const char* kReleased = "velloroReleased";   // no identifier names it any more
} // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer& SoundPlayer::instance() {
    // Owned by the application object, so the effects go before the sound system does.
    static QPointer<SoundPlayer> player;
    // The QPointer turns null when the application object deletes the player, so a later call does
    // not use a dangling pointer.
    if (!player)
        player = new SoundPlayer(QCoreApplication::instance());
    return *player;
}

bool SoundPlayer::hasAudioOutput() {
    // The first answer is kept; devices plugged in or removed later do not change it.
    if (!m_hasOutput)
        m_hasOutput = !QMediaDevices::audioOutputs().isEmpty();
    return *m_hasOutput;
}

void SoundPlayer::play(const QString& path) {
    if (!hasAudioOutput())
        return;
    if (auto* effect = effectFor(path))
        start(effect);
}

bool SoundPlayer::isPlaying(const QString& path) const {
    auto it = m_effects.find(path);
    return it != m_effects.end() && it->second && it->second->isPlaying();
}

void SoundPlayer::release(const QString& path) {
    auto it = m_effects.find(path);
    if (it == m_effects.end())
        return;
    QPointer<QSoundEffect> effect = it->second;
    // With the entry gone, a later play of the same path makes a fresh effect, even while this one
    // is finishing.
    m_effects.erase(it);
    if (effect) {
        effect->setProperty(kReleased, true);
        dropWhenQuiet(effect);
    }
}

QSoundEffect* SoundPlayer::effectFor(const QString& path) {
    auto& slot = m_effects[path];
    if (slot)
        return slot;
    auto* effect = new QSoundEffect(this);
    slot = effect;
    connect(effect, &QSoundEffect::statusChanged, effect, [effect, path] {
        if (effect->status() == QSoundEffect::Error) {
            logError(QStringLiteral("system sound: the sound system cannot play %1").arg(path));
            effect->setProperty(kPending, false);
            dropWhenQuiet(effect);
        } else if (effect->status() == QSoundEffect::Ready && effect->property(kPending).toBool()) {
            // Cleared here because a mark left set would stop dropWhenQuiet from deleting a
            // released effect.
            effect->setProperty(kPending, false);
            effect->play();
        }
    });
    connect(effect, &QSoundEffect::playingChanged, effect, [effect] { dropWhenQuiet(effect); });
    // Set after both connections, so no status change of the load is missed.
    effect->setSource(QUrl::fromLocalFile(path));
    return effect;
}

void SoundPlayer::start(QSoundEffect* effect) {
    if (effect->status() != QSoundEffect::Ready) {
        // A failed effect gets no mark: no Ready would come to clear it.
        effect->setProperty(kPending, effect->status() != QSoundEffect::Error);
        return;
    }
    if (effect->isPlaying())
        effect->stop();
    effect->play();
}

void SoundPlayer::dropWhenQuiet(QSoundEffect* effect) {
    if (!effect->property(kReleased).toBool())
        return;
    if (effect->isPlaying() || effect->property(kPending).toBool())
        return;
    // Deferred, since this can run inside one of the effect's own signals.
    effect->deleteLater();
}

} // namespace plat
