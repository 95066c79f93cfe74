#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QCoreApplication>
#include <QThread>

#include <thread>
#include <vector>

using namespace ui_core_test;

using NotificationsTest = UiCoreTest;

TEST_F(NotificationsTest, KeptInOrderLoggedOnceAndAnnouncedOnTheMainThreadLater) {
    std::vector<QString> announced;
    bool allOnMain = true;
    QObject receiver;
    QObject::connect(&app(), &plat::Application::notificationPresented, &receiver,
                     [&](const plat::LocalNotification& n) {
                         announced.push_back(n.alertBody);
                         allOnMain = allOnMain && QThread::currentThread() ==
                                                      QCoreApplication::instance()->thread();
                     });
    plat::Clock::freeze(plat::Date::fromUnixSeconds(1800000000));
    plat::LocalNotification first;
    first.alertBody = QStringLiteral("A SMS is sent to: 123");
    app().presentLocalNotificationNow(first);
    std::thread worker([this] {
        plat::LocalNotification second;
        second.alertBody = QStringLiteral("enter.");
        app().presentLocalNotificationNow(second);
    });
    worker.join();
    EXPECT_TRUE(announced.empty()) << "announced through a queued call, not from the caller";

    const auto kept = app().presentedNotifications();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].alertBody, QStringLiteral("A SMS is sent to: 123"));
    EXPECT_EQ(kept[1].alertBody, QStringLiteral("enter."));
    EXPECT_EQ(kept[0].presentedAt, plat::Date::fromUnixSeconds(1800000000));
    EXPECT_EQ(log.lines().filter(QStringLiteral("A SMS is sent to: 123")).size(), 1);

    testing_support::processEvents(20);
    EXPECT_EQ(announced, (std::vector<QString>{QStringLiteral("A SMS is sent to: 123"),
                                               QStringLiteral("enter.")}));
    EXPECT_TRUE(allOnMain);

    app().clearPresentedNotifications();
    EXPECT_TRUE(app().presentedNotifications().empty());
}
