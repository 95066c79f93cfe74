#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>

namespace plat {

using SystemSoundID = std::uint32_t;
using OSStatus = std::int32_t;

inline constexpr OSStatus kAudioServicesNoError = 0;
inline constexpr OSStatus kAudioServicesUnsupportedPropertyError = 0x7074793f; // 'pty?'
inline constexpr OSStatus kAudioServicesBadSpecifierSizeError = 0x73697a3f;    // 'siz?'
inline constexpr OSStatus kAudioServicesSystemSoundUnspecifiedError = -1500;
inline constexpr OSStatus kAudioServicesSystemSoundClientTimedOutError = -1501;
inline constexpr OSStatus kAudioFileNotFoundError = -43;
inline constexpr OSStatus kAudioFileUnsupportedFileTypeError = 0x7479703f; // 'typ?'

// Short sounds played through the sound system (Qt Multimedia), from any thread: the calls
// return at once and the work is done on the main thread. Where there is no audio output a sound
// is still created and "played", silently.
class SystemSound {
public:
    // A new identifier for the WAV file at path. A file that is missing or is not a WAV file
    // still gives an identifier (one that plays nothing), with an error in the log.
    static SystemSoundID create(const QString& path);
    static SystemSoundID create(const QUrl& fileUrl);
    // Plays the sound; a sound still playing from an earlier call starts again. An unknown or
    // disposed identifier, or one whose file could not be read, plays nothing.
    static void play(SystemSoundID sound);
    // Forgets the identifier; a sound that is playing is let finish. False for an unknown one.
    static bool dispose(SystemSoundID sound);

    static bool exists(SystemSoundID sound);
    static bool isPlayable(SystemSoundID sound); // created from a readable WAV file
    static QString path(SystemSoundID sound);
    static int liveCount(); // identifiers created and not disposed
    // False: plays are silent. Asks the main thread and waits for its answer.
    static bool hasAudioOutput();
};

// The platform's C calls, as the application makes them.
// Writes a new identifier to *outSoundID (when it is not null) and returns kAudioServicesNoError,
// or an error for a file that is missing or not a WAV file, with the identifier still written.
OSStatus AudioServicesCreateSystemSoundID(const QUrl& fileUrl, SystemSoundID* outSoundID);
void AudioServicesPlaySystemSound(SystemSoundID sound);
OSStatus AudioServicesDisposeSystemSoundID(SystemSoundID sound);

// Catches the sounds played while it lives (tests): one entry a play of a playable sound, the
// file's path, whether or not an audio output exists. Safe from any thread.
class SoundCapture {
public:
    SoundCapture();
    ~SoundCapture();
    SoundCapture(const SoundCapture&) = delete;
    SoundCapture& operator=(const SoundCapture&) = delete;
    QStringList played() const;
    int count() const;
    void clear();

private:
    std::uint64_t m_id;
};

} // namespace plat
