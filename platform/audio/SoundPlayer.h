#pragma once

#include <QObject>
#include <QPointer>
#include <QSoundEffect>
#include <QString>

#include <map>
#include <optional>

namespace plat {

// The sound system's side of system sounds: one QSoundEffect per file, made on the first play.
// Main thread only; SystemSound marshals its calls here.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    static SoundPlayer& instance();

    bool hasAudioOutput();
    // Starts the file from its beginning (again, when it is playing); silently nothing where
    // there is no audio output.
    void play(const QString& path);
    // No identifier names the file any more: its effect goes once it has finished playing.
    void release(const QString& path);
    // Tests: effects named by an identifier; effects alive, also those let finish playing.
    int effectCount() const { return int(m_effects.size()); }
    int liveEffects() const { return int(findChildren<QSoundEffect*>().size()); }
    bool isPlaying(const QString& path) const;

private:
    explicit SoundPlayer(QObject* parent);
    QSoundEffect* effectFor(const QString& path);
    static void start(QSoundEffect* effect);
    static void dropWhenQuiet(QSoundEffect* effect);

    std::map<QString, QPointer<QSoundEffect>> m_effects;
    std::optional<bool> m_hasOutput;
};

} // namespace plat
