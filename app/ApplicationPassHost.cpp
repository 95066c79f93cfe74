#include "app/ApplicationPassHost.h"

#include "messages/PassHost.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Application.h"

namespace {

class ApplicationPassHost final : public messages::PassHost {
public:
    void presentNotification(const QString& body) override {
        plat::LocalNotification notification;
        notification.alertBody = body;
        notification.alertAction = plat::localized("View Details");
        notification.soundName = plat::UILocalNotificationDefaultSoundName;
        notification.applicationIconBadgeNumber = -1;
        plat::Application::sharedApplication().presentLocalNotificationNow(notification);
    }
    double backgroundTimeRemaining() const override {
        return plat::Application::sharedApplication().backgroundTimeRemaining();
    }
};

} // namespace

void installApplicationPassHost() {
    static ApplicationPassHost host;
    messages::setPassHost(&host);
}
