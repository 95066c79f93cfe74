/*
 * Keeps a table of sound identifiers and passes plays and releases on to SoundPlayer on the main
 * thread. Creating a sound checks its file once and stores the path with the result, so a play
 * needs only a lookup. One mutex guards the identifiers and the captures, and it is let go before
 * work is handed to the main thread. The C calls and the SystemSound methods share the same
 * helpers and table. A SoundCapture is an entry in that table, to which each play of a playable
 * sound adds its path.
 */
#include "platform/audio/SystemSound.h"

#include "platform/audio/SoundPlayer.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace plat {
namespace {

struct Sound {
    QString path;
    bool playable = false;
};

// A SoundCapture object holds just the id; the list lives here, where play() can reach it under
// the registry's mutex.
struct Capture {
    std::uint64_t id;
    QStringList played;
};

// Identifiers and captures; any thread. The players live on the main thread (SoundPlayer).
struct Registry {
    std::mutex mutex;
    std::map<SystemSoundID, Sound> sounds;
    SystemSoundID next = 4096; // low identifiers are the device's own sounds
    std::vector<Capture> captures;
    std::uint64_t nextCapture = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Checks the file the way the sound system will read it: a RIFF file of form WAVE.
OSStatus checkWaveFile(const QString& path) {
    // An empty path gets its own message, since the later ones name the file.
    if (path.isEmpty()) {
        logError(QStringLiteral("system sound: no file given"));
        return kAudioFileNotFoundError;
    }
    const QFileInfo info(path);
    QFile file(path);
    QString why;
    if (!info.exists())
        why = QStringLiteral("no such file");
    else if (!info.isFile())
        why = QStringLiteral("not a file");
    else if (!file.open(QIODevice::ReadOnly))
        why = file.errorString();
    // An empty reason means that the file exists, is a regular file and is now open for the read
    // below.
    if (!why.isEmpty()) {
        logError(QStringLiteral("system sound: cannot read %1: %2").arg(path, why));
        return kAudioFileNotFoundError;
    }
    // Bytes 0 to 3 must be RIFF and bytes 8 to 11 WAVE; the four between hold a size and are not
    // checked. A file of 11 bytes fails on its length. The audio data itself is not looked at, so
    // a file that passes can still fail to load in SoundPlayer.
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") {
        logError(QStringLiteral("system sound: %1 is not a WAV file").arg(path));
        return kAudioFileUnsupportedFileTypeError;
    }
    return kAudioServicesNoError;
}

OSStatus createSound(const QUrl& url, SystemSoundID* out) {
    QString path;
    OSStatus status;
    // An empty URL goes to the other branch, where the empty path is logged as no file given.
    if (!url.isEmpty() && !url.isLocalFile()) {
        logError(QStringLiteral("system sound: %1 is not a file URL").arg(url.toString()));
        status = kAudioFileNotFoundError;
    } else {
        path = url.toLocalFile();
        status = checkWaveFile(path);
    }
    SystemSoundID id;
    {
        // The file was checked before the lock is taken, so a slow disk does not hold up other
        // threads. The entry is made for a failed check too, with playable false: the first sound
        // gets 4096 and the next 4097, whatever their files hold.
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        id = r.next++;
        r.sounds[id] = Sound{path, status == kAudioServicesNoError};
    }
    if (out)
        *out = id;
    return status;
}

} // namespace

SystemSoundID SystemSound::create(const QString& path) {
    return create(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
}

SystemSoundID SystemSound::create(const QUrl& fileUrl) {
    SystemSoundID id = 0;
    // The status is dropped here; a caller can learn of a failure through isPlayable().
    createSound(fileUrl, &id);
    return id;
}

void SystemSound::play(SystemSoundID sound) {
    QString path;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.sounds.find(sound);
        if (it == r.sounds.end() || !it->second.playable)
            return;
        path = it->second.path;
        // Noted before the main thread is asked, so a capture shows the play as soon as this call
        // returns, even if the sound is silent.
        for (auto& c : r.captures)
            c.played.append(path);
    }
    // The closure owns a copy of the path, so it does not need the table entry, which may be
    // disposed of before it runs.
    runOnMainThread([path] { SoundPlayer::instance().play(path); });
}

bool SystemSound::dispose(SystemSoundID sound) {
    QString path;
    bool lastOfFile = false;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.sounds.find(sound);
        if (it == r.sounds.end())
            return false;
        path = it->second.path;
        r.sounds.erase(it);
        // Identifiers can share a file, and so one effect. If 4096 and 4097 name the same path,
        // disposing of 4096 leaves the effect alone and disposing of 4097 releases it. The entry
        // must be erased first, or it would find itself here.
        lastOfFile = std::none_of(r.sounds.begin(), r.sounds.end(),
                                  [&](const auto& entry) { return entry.second.path == path; });
    }
    if (lastOfFile && !path.isEmpty())
        runOnMainThread([path] { SoundPlayer::instance().release(path); });
    return true;
}

bool SystemSound::exists(SystemSoundID sound) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.sounds.count(sound) != 0;
}

bool SystemSound::isPlayable(SystemSoundID sound) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.sounds.find(sound);
    return it != r.sounds.end() && it->second.playable;
}

QString SystemSound::path(SystemSoundID sound) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.sounds.find(sound);
    return it == r.sounds.end() ? QString() : it->second.path;
}

int SystemSound::liveCount() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return int(r.sounds.size());
}

bool SystemSound::hasAudioOutput() {
    bool has = false;
    // Capturing the local by reference is sound only because this call waits for the closure to
    // finish.
    runOnMainThreadAndWait([&] { has = SoundPlayer::instance().hasAudioOutput(); });
    return has;
}

OSStatus AudioServicesCreateSystemSoundID(const QUrl& fileUrl, SystemSoundID* outSoundID) {
    return createSound(fileUrl, outSoundID);
}

void AudioServicesPlaySystemSound(SystemSoundID sound) {
    SystemSound::play(sound);
}

OSStatus AudioServicesDisposeSystemSoundID(SystemSoundID sound) {
    return SystemSound::dispose(sound) ? kAudioServicesNoError
                                       : kAudioServicesSystemSoundUnspecifiedError;
}

SoundCapture::SoundCapture() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // The id finds the entry again; a position in the vector would shift when an earlier capture
    // ends.
    m_id = r.nextCapture++;
    r.captures.push_back(Capture{m_id, {}});
}

SoundCapture::~SoundCapture() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.captures, [&](const Capture& c) { return c.id == m_id; });
}

// Gives a copy made under the lock, so the caller can go through it while other threads play
// sounds.
QStringList SoundCapture::played() const {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& c : r.captures)
        if (c.id == m_id)
            return c.played;
    return {};
}

int SoundCapture::count() const {
    return int(played().size());
}

void SoundCapture::clear() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& c : r.captures)
        if (c.id == m_id)
            c.played.clear();
}

} // namespace plat
