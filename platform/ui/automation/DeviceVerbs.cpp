/*
 * Gives automation scripts their verbs for the device and the screen it shows. The handlers read a
 * Step's text arguments, act on or inspect the device window, the Application, the clock, the
 * outbox or a widget, and return a StepResult that either holds or carries a reason.
 * registerDeviceVerbs enters them in the registry, where the Runner looks them up by name.
 * Handlers that need the device share one slot, filled by setCurrentDevice, and fail while it is
 * empty; others, such as clock and the outbox checks, work without it. Runner::check compares
 * argument counts before the first step plays, so handlers index step.args directly.
 */
#include "platform/ui/automation/DeviceVerbs.h"

#include "platform/foundation/Date.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Transition.h"
#include "platform/ui/automation/Lookup.h"
#include "platform/ui/automation/VerbRegistry.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "platform/ui/device/DeviceWindow.h"
#include "platform/ui/device/HomeScreen.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QToolButton>

#include <cmath>

namespace plat::automation {

namespace {

// The slot does not own the window. QPointer turns null when the window is destroyed, so a verb
// that runs later fails through noDevice() instead of using a dangling pointer.
QPointer<device::DeviceWindow>& deviceSlot() {
    static QPointer<device::DeviceWindow> slot;
    return slot;
}

Application& app() {
    return Application::sharedApplication();
}

StepResult noDevice() {
    return StepResult::fail(QStringLiteral("there is no device window"));
}

// NotRunning leaves the switch and shares the final return, so every path yields a text. With no
// default label, a compiler can still point out an enumerator that is added later and not handled.
QString stateName(ApplicationState state) {
    switch (state) {
    case ApplicationState::Active:
        return QStringLiteral("active");
    case ApplicationState::Inactive:
        return QStringLiteral("inactive");
    case ApplicationState::Background:
        return QStringLiteral("in the background");
    case ApplicationState::NotRunning:
        break;
    }
    return QStringLiteral("not running");
}

StepResult home(const Step&) {
    auto* device = currentDevice();
    if (!device)
        return noDevice();
    device->pressHome();
    // The state is read straight after pressHome(), with no wait in between, so the move to the
    // background has to be complete by the time that call returns.
    if (app().applicationState() != ApplicationState::Background)
        return StepResult::fail(QStringLiteral("the application is %1, not in the background")
                                    .arg(stateName(app().applicationState())));
    return StepResult::ok();
}

StepResult open(const Step&) {
    auto* device = currentDevice();
    if (!device)
        return noDevice();
    // The icon sits on the home screen, so the application must be in the background and the home
    // screen must be showing. Running open while the application is already active therefore fails
    // rather than passing without doing anything.
    if (app().applicationState() != ApplicationState::Background || !device->showsHomeScreen())
        return StepResult::fail(
            QStringLiteral("the application is %1: there is no home screen to tap its icon on")
                .arg(stateName(app().applicationState())));
    QString why;
    // The icon goes through the same tap() as a control does, so an icon that is hidden or covered
    // fails here with that reason.
    if (!tap(device->homeScreen()->iconButton(), &why))
        return StepResult::fail(QStringLiteral("the icon could not be tapped: ") + why);
    if (app().applicationState() != ApplicationState::Active)
        return StepResult::fail(QStringLiteral("after the icon's tap the application is %1")
                                    .arg(stateName(app().applicationState())));
    return StepResult::ok();
}

StepResult memoryWarning(const Step&) {
    auto* device = currentDevice();
    if (!device)
        return noDevice();
    device->simulateMemoryWarning();
    return StepResult::ok();
}

StepResult keepAlive(const Step&) {
    // Checked first, so that a script cannot pass this step when there is nothing to run. No
    // device window is needed, since the handler is the application's.
    if (!app().hasKeepAliveHandler())
        return StepResult::fail(QStringLiteral("no keep-alive handler is installed"));
    app().runKeepAliveHandlerNow();
    return StepResult::ok();
}

StepResult clock(const Step& step) {
    const std::optional<Date> when = parseTime(step.args[0]);
    if (!when)
        return StepResult::fail(
            QStringLiteral("%1 is not a time (write 2027-03-28T09:30, with Z or an "
                           "offset such as +02:00 for an instant)")
                .arg(quoted(step.args[0])));
    // The clock changes before the application is told, so whatever reacts to the notice already
    // reads the new time. advance keeps the same order.
    Clock::set(*when);
    app().deviceClockChanged();
    return StepResult::ok();
}

StepResult advance(const Step& step) {
    bool ok = false;
    const double seconds = step.args[0].toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0)
        return StepResult::fail(
            QStringLiteral("%1 is not a number of seconds of 0 or more").arg(quoted(step.args[0])));
    Clock::advance(seconds);
    app().deviceClockChanged();
    return StepResult::ok();
}

StepResult tapNamed(const Step& step) {
    // While the application is in the background this finds nothing, because both lookups behind
    // it start from the top screen. The fallback on the device's own children is then the only way
    // to reach a widget by name.
    QWidget* target = findTappable(step.args[0]);
    // Else what the device itself shows over the application (notificationBanner).
    if (!target && currentDevice())
        if (auto* own = currentDevice()->findChild<QWidget*>(step.args[0]); own && own->isVisible())
            target = own;
    if (!target)
        return StepResult::fail(
            QStringLiteral("no control or bar button named %1 on the screen shown")
                .arg(quoted(step.args[0])));
    QString why;
    if (!tap(target, &why))
        return StepResult::fail(why);
    return StepResult::ok();
}

StepResult back(const Step&) {
    NavigationBar* bar = navigationBarShown();
    QWidget* button = bar ? bar->backButton() : nullptr;
    // isVisibleTo(bar) asks only whether the button is hidden within the bar, which tells a
    // missing back button from one that cannot be reached. tap() checks the rest, such as whether
    // something covers it.
    if (!button || !button->isVisibleTo(bar))
        return StepResult::fail(QStringLiteral("the navigation bar shows no back button"));
    QString why;
    if (!tap(button, &why))
        return StepResult::fail(why);
    return StepResult::ok();
}

StepResult expectTitle(const Step& step) {
    NavigationBar* bar = navigationBarShown();
    if (!bar)
        return StepResult::fail(QStringLiteral("no navigation bar is shown"));
    // The whole title has to match, case included, so "inbox" does not hold for "Inbox".
    if (bar->title() != step.args[0])
        return StepResult::fail(QStringLiteral("the title is %1, not %2")
                                    .arg(quoted(bar->title()), quoted(step.args[0])));
    return StepResult::ok();
}

StepResult expectOutbox(const Step& step) {
    bool ok = false;
    const int expected = step.args[0].toInt(&ok);
    // 0 is a valid expectation and means that nothing has been sent; only negative numbers and
    // text that is no integer are refused.
    if (!ok || expected < 0)
        return StepResult::fail(QStringLiteral("%1 is not a count").arg(quoted(step.args[0])));
    const auto sends = MessageCenter::readOutbox();
    if (int(sends.size()) != expected)
        return StepResult::fail(
            QStringLiteral("the outbox holds %1 sends, not %2").arg(sends.size()).arg(expected));
    return StepResult::ok();
}

StepResult expectSent(const Step& step) {
    bool ok = false;
    const int index = step.args[0].toInt(&ok);
    if (!ok || index < 1)
        return StepResult::fail(
            QStringLiteral("%1 is not a send's place (1 is the first)").arg(quoted(step.args[0])));
    // The time is not rounded down to a full minute: 09:30:20 opens a window of sixty seconds that
    // starts at 09:30:20.
    const std::optional<Date> minute = parseTime(step.args[1]);
    if (!minute)
        return StepResult::fail(QStringLiteral("%1 is not a time").arg(quoted(step.args[1])));
    const auto sends = MessageCenter::readOutbox();
    if (int(sends.size()) < index)
        return StepResult::fail(QStringLiteral("the outbox holds %1 sends, so no send %2")
                                    .arg(sends.size())
                                    .arg(index));
    // Scripts count sends from 1 and the container from 0. Both ends were checked above: with 3
    // sends, place 3 reads sends[2], while place 4 has already failed.
    const OutboxEntry& sent = sends[std::size_t(index - 1)];
    const QDateTime at = QDateTime::fromString(sent.time, Qt::ISODate);
    // A recorded time that cannot be read becomes NaN, which carries through the subtraction and
    // is caught by the range test below.
    const double seconds = at.isValid() ? double(at.toSecsSinceEpoch()) : std::nan("");
    // The outbox records whole seconds; the send belongs to the minute that starts at TIME.
    const double after = seconds - minute->unixSeconds();
    // Negating the range makes NaN fail too, since every comparison with NaN is false; testing for
    // after < 0 or after >= 60 would let it pass. For a TIME of 09:30, a send at 09:30:59 gives 59
    // and holds, while 09:31:00 gives 60 and 09:29:59 gives -1, and both fail.
    if (!(after >= 0 && after < 60))
        return StepResult::fail(QStringLiteral("send %1 went out at %2, not in the minute from %3")
                                    .arg(index)
                                    .arg(sent.time, QDateTime::fromSecsSinceEpoch(
                                                        qint64(minute->unixSeconds()), Qt::UTC)
                                                        .toString(Qt::ISODate)));
    // Address and text are compared exactly as recorded, so a number written with other spacing
    // does not match. The checks run in the order time, address, text, and the first mismatch is
    // the one reported.
    if (sent.address != step.args[2])
        return StepResult::fail(QStringLiteral("send %1 went to %2, not %3")
                                    .arg(index)
                                    .arg(quoted(sent.address), quoted(step.args[2])));
    if (sent.text != step.args[3])
        return StepResult::fail(QStringLiteral("send %1 says %2, not %3")
                                    .arg(index)
                                    .arg(quoted(sent.text), quoted(step.args[3])));
    return StepResult::ok();
}

StepResult expectNotification(const Step& step) {
    const auto shown = app().presentedNotifications();
    if (shown.empty())
        return StepResult::fail(QStringLiteral("no notification has been presented"));
    // back() needs at least one entry, which the test above ensures. An earlier notification with
    // the expected text does not count once a newer one has been presented.
    const QString& body = shown.back().alertBody;
    if (body != step.args[0])
        return StepResult::fail(QStringLiteral("the newest notification says %1, not %2")
                                    .arg(quoted(body), quoted(step.args[0])));
    return StepResult::ok();
}

StepResult screenshot(const Step& step) {
    auto* device = currentDevice();
    if (!device)
        return noDevice();
    // Made absolute first, so a failure message shows where the file was meant to go. Run from
    // /work, "out/a.png" becomes "/work/out/a.png" and its folder "/work/out".
    const QString path = QFileInfo(step.args[0]).absoluteFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath creates missing parent folders too and succeeds when the folder already exists, so a
    // script can write several screenshots to one place.
    if (!QDir().mkpath(folder))
        return StepResult::fail(QStringLiteral("cannot make the folder %1").arg(folder));
    const QImage image = device->screenshot();
    // The format is given explicitly, so the file is a PNG whatever its suffix says.
    if (image.isNull() || !image.save(path, "PNG"))
        return StepResult::fail(QStringLiteral("cannot write %1").arg(path));
    return StepResult::ok();
}

} // namespace

void setCurrentDevice(device::DeviceWindow* device) {
    deviceSlot() = device;
}
device::DeviceWindow* currentDevice() {
    return deviceSlot().data();
}

void registerDeviceVerbs() {
    registerVerb(QStringLiteral("home"), QString(), home);
    registerVerb(QStringLiteral("open"), QString(), open);
    registerVerb(QStringLiteral("memory-warning"), QString(), memoryWarning);
    registerVerb(QStringLiteral("keep-alive"), QString(), keepAlive);
    registerVerb(QStringLiteral("clock"), QStringLiteral("TIME"), clock);
    registerVerb(QStringLiteral("advance"), QStringLiteral("SECONDS"), advance);
    registerVerb(QStringLiteral("tap"), QStringLiteral("NAME"), tapNamed);
    registerVerb(QStringLiteral("back"), QString(), back);
    registerVerb(QStringLiteral("expect-title"), QStringLiteral("TEXT"), expectTitle);
    registerVerb(QStringLiteral("expect-outbox"), QStringLiteral("N"), expectOutbox);
    // The usage names the arguments in the order the handler indexes them: N is args[0], TIME
    // args[1], NUMBER args[2] and TEXT args[3]. Change both together.
    registerVerb(QStringLiteral("expect-sent"), QStringLiteral("N TIME NUMBER TEXT"), expectSent);
    registerVerb(QStringLiteral("expect-notification"), QStringLiteral("TEXT"), expectNotification);
    registerVerb(QStringLiteral("screenshot"), QStringLiteral("FILE"), screenshot);
    // These tests make the Runner wait after a step until animations and transitions are over, so
    // the next step does not act on a screen that is still moving.
    registerBusyTest(QStringLiteral("view animations"), [] { return !ViewAnimation::isSettled(); });
    registerBusyTest(QStringLiteral("screen transitions"), [] { return runningTransitions() > 0; });
}

} // namespace plat::automation
