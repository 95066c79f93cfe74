#pragma once

#include <QString>

namespace messages {

// What a sender pass needs of the application it runs in, which installs one at start
// (app/ApplicationPassHost.h): presenting the notification that announces a send, and the
// background time the pass logs. Main thread.
class PassHost {
public:
    virtual ~PassHost() = default;
    // A local notification presented at once with this body.
    virtual void presentNotification(const QString& body) = 0;
    // Seconds of background time left, as the application counts them.
    virtual double backgroundTimeRemaining() const = 0;
};

// The host passes use; not owned. With none, passes present nothing and log no time left.
void setPassHost(PassHost* host);
PassHost* passHost();

} // namespace messages
