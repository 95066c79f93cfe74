// The delegate's second background mode: a background task that renews itself through its
// expiration handler, and a loop on a worker thread that moves the due messages once a second
// until the stop flag is up.
#include "app/Velloro_SMSAppDelegate.h"

#include "messages/PollingCycle.h"
#include "messages/SenderPass.h"

#include "platform/audio/SystemSound.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QUrl>

#include <unistd.h>

#include <utility>

namespace {

// The C library's sleep, in whole seconds; a signal that cuts it short does not shorten it.
void sleepWholeSeconds(unsigned seconds) {
    while (seconds > 0)
        seconds = ::sleep(seconds);
}

// The sound of each cycle, from the bundle's "alert"."wav". Each cycle makes its own identifier
// and gives it up right after playing it (the platform lets a playing sound finish), so no
// identifier outlives its cycle. A bundle without the sound is reported once a loop, and the
// cycles go on without it.
class AlertSound {
public:
    void play() {
        const QString path = plat::Bundle::mainBundle().pathForResource(QStringLiteral("alert"),
                                                                        QStringLiteral("wav"));
        if (path.isEmpty()) {
            if (!m_missingReported)
                plat::logError(QStringLiteral("the polling loop plays no sound: the bundle holds "
                                              "no alert.wav"));
            m_missingReported = true;
            return;
        }
        plat::SystemSoundID sound = 0;
        plat::AudioServicesCreateSystemSoundID(QUrl::fromLocalFile(path), &sound);
        plat::AudioServicesPlaySystemSound(sound);
        plat::AudioServicesDisposeSystemSoundID(sound);
    }

private:
    bool m_missingReported = false;
};

} // namespace

void Velloro_SMSAppDelegate::setPollingPause(PollingPause pause) {
    m_pollingPause = std::move(pause);
}

void Velloro_SMSAppDelegate::hadlerexp() {
    plat::Application& application = plat::Application::sharedApplication();
    messages::SenderPass::presentNotification(plat::localized("enter."));
    messages::SenderPass::presentNotification(plat::format("ifbgdstor=%d", ifBgdStop.load()));

    application.endBackgroundTask(bgTask);
    // Both closures hold the delegate for as long as the platform keeps them.
    auto self = plat::retained(this);
    bgTask = application.beginBackgroundTaskWithExpirationHandler([self] { self->hadlerexp(); });

    // The loop takes its pause with it, so it reads nothing of the delegate's but the flag.
    PollingPause pause = m_pollingPause ? m_pollingPause : PollingPause(sleepWholeSeconds);
    plat::dispatch_async(plat::dispatch_get_global_queue(plat::DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                         [self, pause = std::move(pause)] { self->pollingLoop(pause); });
}

void Velloro_SMSAppDelegate::pollingLoop(const PollingPause& pause) {
    if (ifBgdStop)
        return;
    AlertSound alert;
    do {
        alert.play();
        messages::PollingCycle::run(dataFilePathIndelegate(), historydataFilePath());
        pause(1);
    } while (!ifBgdStop);
}
