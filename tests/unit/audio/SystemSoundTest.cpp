#include "platform/audio/SystemSound.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace plat;

QString alertPath() {
    return Bundle::mainBundle().pathForResource("alert", "wav");
}

TEST(SystemSound, TheBundlesAlertIsAShortMonoWaveFile) {
    const QString path = alertPath();
    ASSERT_FALSE(path.isEmpty()) << "resources/sounds/alert.wav is in the bundle";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    auto u16 = [&](int at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
    auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    EXPECT_EQ(u16(20), 1) << "PCM";
    EXPECT_EQ(u16(22), 1) << "mono";
    EXPECT_EQ(u16(34), 16) << "16-bit";
    const double seconds = double(u32(40)) / u32(28);
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 2.0) << "a chime, not a tune";
}

TEST(SystemSound, CreatedFromTheBundlesAlertItPlaysUntilDisposed) {
    LogCapture log;
    SoundCapture sounds;
    SystemSoundID id = 0;
    ASSERT_EQ(AudioServicesCreateSystemSoundID(QUrl::fromLocalFile(alertPath()), &id),
              kAudioServicesNoError);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(SystemSound::isPlayable(id));
    EXPECT_EQ(SystemSound::path(id), alertPath());

    AudioServicesPlaySystemSound(id);
    AudioServicesPlaySystemSound(id);
    testing_support::processEvents(20);
    EXPECT_EQ(sounds.played(), QStringList({alertPath(), alertPath()}));

    EXPECT_EQ(AudioServicesDisposeSystemSoundID(id), kAudioServicesNoError);
    EXPECT_FALSE(SystemSound::exists(id));
    AudioServicesPlaySystemSound(id);
    EXPECT_EQ(AudioServicesDisposeSystemSoundID(id), kAudioServicesSystemSoundUnspecifiedError);
    testing_support::processEvents(20);
    EXPECT_EQ(sounds.count(), 2) << "a disposed sound plays nothing";
    EXPECT_TRUE(log.lines().filter("error:").isEmpty()) << log.lines().join("\n").toStdString();
}

TEST(SystemSound, EachCreateGivesItsOwnIdentifier) {
    SoundCapture sounds;
    const SystemSoundID a = SystemSound::create(alertPath());
    const SystemSoundID b = SystemSound::create(alertPath());
    EXPECT_NE(a, b);
    const int live = SystemSound::liveCount();
    EXPECT_TRUE(SystemSound::dispose(a));
    EXPECT_EQ(SystemSound::liveCount(), live - 1);
    SystemSound::play(b);
    testing_support::processEvents(20);
    EXPECT_EQ(sounds.count(), 1) << "disposing one identifier leaves the other playable";
    EXPECT_TRUE(SystemSound::dispose(b));
}

TEST(SystemSound, ABadFileGivesAnIdentifierThatPlaysNothingAndAnError) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath("notes.wav");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF\x10\0\0\0AVI LIST but not a wave");
    }
    const QString missing = dir.filePath("nowhere/alert.wav");
    struct Case {
        QUrl url;
        OSStatus status;
        QString error;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(missing), kAudioFileNotFoundError,
         "error: system sound: cannot read " + missing + ": no such file"},
        {QUrl::fromLocalFile(dir.path()), kAudioFileNotFoundError,
         "error: system sound: cannot read " + dir.path() + ": not a file"},
        {QUrl::fromLocalFile(text), kAudioFileUnsupportedFileTypeError,
         "error: system sound: " + text + " is not a WAV file"},
        {QUrl("http://example.invalid/alert.wav"), kAudioFileNotFoundError,
         "error: system sound: http://example.invalid/alert.wav is not a file URL"},
        {QUrl(), kAudioFileNotFoundError, "error: system sound: no file given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        LogCapture log;
        SoundCapture sounds;
        SystemSoundID id = 0;
        EXPECT_EQ(AudioServicesCreateSystemSoundID(c.url, &id), c.status);
        EXPECT_NE(id, 0u) << "an identifier all the same";
        EXPECT_TRUE(SystemSound::exists(id));
        EXPECT_FALSE(SystemSound::isPlayable(id));
        ASSERT_EQ(log.lines().size(), 1) << log.lines().join("\n").toStdString();
        EXPECT_TRUE(log.lines().first().startsWith(c.error)) << log.lines().first().toStdString();
        AudioServicesPlaySystemSound(id);
        testing_support::processEvents(10);
        EXPECT_EQ(sounds.count(), 0);
        EXPECT_EQ(log.lines().size(), 1) << "playing it is silent, not another error";
        EXPECT_EQ(AudioServicesDisposeSystemSoundID(id), kAudioServicesNoError);
    }
}

TEST(SystemSound, UnknownIdentifiersAreIgnored) {
    SoundCapture sounds;
    AudioServicesPlaySystemSound(0);
    AudioServicesPlaySystemSound(0xffffffffu);
    EXPECT_FALSE(SystemSound::exists(0));
    EXPECT_EQ(sounds.count(), 0);
    SystemSoundID id = 0;
    EXPECT_EQ(AudioServicesCreateSystemSoundID(QUrl::fromLocalFile(alertPath()), nullptr),
              kAudioServicesNoError)
        << "no place for the identifier is no crash";
    EXPECT_EQ(id, 0u);
}

// The polling loop creates, plays and disposes of its sound on a worker thread every cycle.
TEST(SystemSound, WorksFromWorkerThreads) {
    LogCapture log;
    SoundCapture sounds;
    const int live = SystemSound::liveCount();
    constexpr int kCycles = 20;
    for (int i = 0; i < kCycles; ++i) {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [] {
            SystemSoundID id = 0;
            AudioServicesCreateSystemSoundID(QUrl::fromLocalFile(alertPath()), &id);
            AudioServicesPlaySystemSound(id);
            AudioServicesDisposeSystemSoundID(id);
        });
    }
    ASSERT_TRUE(waitForGlobalQueues(20000));
    testing_support::processEvents(50); // the main thread's share of the work
    EXPECT_EQ(sounds.count(), kCycles);
    EXPECT_EQ(SystemSound::liveCount(), live);
    EXPECT_TRUE(log.lines().filter("error:").isEmpty()) << log.lines().join("\n").toStdString();
}

bool spinUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i)
        testing_support::processEvents(10);
    return done();
}

// Only where a sound server runs (a desktop, or a null sink): what the device really plays.
TEST(SoundPlayer, PlaysThroughTheSoundSystemAndLetsADisposedSoundFinish) {
    SoundPlayer& player = SoundPlayer::instance();
    if (!player.hasAudioOutput())
        GTEST_SKIP() << "no audio output on this machine";
    LogCapture log;
    // Sounds of earlier tests that are still being let finish go first.
    ASSERT_TRUE(spinUntil([&] { return player.liveEffects() == player.effectCount(); }));
    const int before = player.liveEffects();
    // A file of its own, so that no identifier of another test shares its effect.
    QTemporaryDir dir;
    const QString path = dir.filePath("chime.wav");
    ASSERT_TRUE(QFile::copy(alertPath(), path));
    const SystemSoundID id = SystemSound::create(path);
    SystemSound::play(id);
    ASSERT_TRUE(spinUntil([&] { return player.isPlaying(path); }))
        << log.lines().join("\n").toStdString();
    SystemSound::dispose(id);
    testing_support::processEvents();
    EXPECT_EQ(player.liveEffects(), before + 1) << "still playing: it is let finish";
    EXPECT_TRUE(spinUntil([&] { return player.liveEffects() == before; })) << "then it goes";
    EXPECT_TRUE(log.lines().filter("error:").isEmpty()) << log.lines().join("\n").toStdString();
}

TEST(SoundCapture, SeesOnlyThePlaysMadeWhileItLives) {
    const SystemSoundID id = SystemSound::create(alertPath());
    SoundCapture outer;
    SystemSound::play(id);
    {
        SoundCapture inner;
        SystemSound::play(id);
        EXPECT_EQ(inner.count(), 1);
        inner.clear();
        EXPECT_EQ(inner.count(), 0);
    }
    EXPECT_EQ(outer.count(), 2);
    SystemSound::dispose(id);
    testing_support::processEvents(10);
}

} // namespace
