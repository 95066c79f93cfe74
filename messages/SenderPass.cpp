#include "messages/SenderPass.h"

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/ui/Application.h"

#include <mutex>
#include <optional>

namespace messages {
namespace {

// The pending list without the records at the given positions (ascending) and without one
// more position, as it would be written once those are sent.
plat::Array without(const plat::Array& list, const std::vector<std::size_t>& positions,
                    std::size_t also) {
    plat::Array out;
    out.reserve(list.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (next < positions.size() && positions[next] == i) {
            ++next;
            continue;
        }
        if (i != also)
            out.push_back(list[i]);
    }
    return out;
}

plat::Value orNone(const std::optional<plat::Array>& list) {
    return list ? plat::Value(*list) : plat::Value();
}

} // namespace

bool SenderPass::isDue(const plat::Value& record, const plat::Date& now) {
    return messages::isDue(record, now);
}

void SenderPass::sendRecord(const plat::Value& record) {
    plat::MessageCenter::sharedMessageCenter().sendSMSWithText(
        recordString(record, kText), QString(), recordString(record, kNumber));
}

void SenderPass::presentNotification(const QString& body) {
    plat::LocalNotification notification;
    notification.alertBody = body;
    notification.alertAction = plat::localized("View Details");
    notification.soundName = plat::UILocalNotificationDefaultSoundName;
    notification.applicationIconBadgeNumber = -1;
    plat::Application::sharedApplication().presentLocalNotificationNow(notification);
}

QString SenderPass::sentToBody(const plat::Value& record) {
    return plat::format("%@ %@", plat::localized("A SMS is sent to:"),
                        recordString(record, kNumber));
}

PassResult SenderPass::run(const QString& pendingPath, const QString& historyPath) {
    return run(pendingPath, historyPath, Options{});
}

PassResult SenderPass::run(const QString& pendingPath, const QString& historyPath,
                           const Options& options) {
    std::lock_guard guard(ListFiles::lock());
    PassResult result;

    std::optional<plat::Array> pending = ListFiles::loadChangeable(pendingPath);
    plat::NSLog("savearray=%@", orNone(pending));
    std::optional<plat::Array> history = ListFiles::loadChangeable(historyPath);
    std::vector<std::size_t> sentPositions;

    if (pending) {
        result.pendingLoaded = true;
        for (std::size_t i = 0; i < pending->size(); ++i) {
            const plat::Value& record = (*pending)[i];
            if (!isDue(record, plat::Date::now()))
                continue;
            // The move is written before the send, so that no pass sends it again.
            if (history) {
                history->push_back(record);
                if (!ListFiles::rewrite(historyPath, *history)) {
                    history->pop_back();
                    plat::logError(QStringLiteral("the message to %1 is not sent: the sent history "
                                                  "%2 cannot be written; it stays pending")
                                       .arg(recordString(record, kNumber), historyPath));
                    ++result.kept;
                    continue;
                }
            } else if (!ListFiles::rewrite(pendingPath, without(*pending, sentPositions, i))) {
                plat::logError(QStringLiteral("the message to %1 is not sent: the pending list %2 "
                                              "cannot be written; it stays pending")
                                   .arg(recordString(record, kNumber), pendingPath));
                ++result.kept;
                continue;
            }
            if (options.beforeSend)
                options.beforeSend(record);
            sendRecord(record);
            presentNotification(options.notificationBody ? options.notificationBody(record)
                                                         : sentToBody(record));
            sentPositions.push_back(i);
            ++result.sent;
        }
        *pending = without(*pending, sentPositions, pending->size());
        result.pendingWritten = ListFiles::rewrite(pendingPath, *pending);
        if (!result.pendingWritten && !sentPositions.empty())
            plat::logError(QStringLiteral("the pending list %1 cannot be written: %2 message(s) "
                                          "sent in this pass still stand in it")
                               .arg(pendingPath)
                               .arg(sentPositions.size()));
    }

    plat::Array indexList; // the positions sent, as the 32-bit integers the log shows
    indexList.reserve(sentPositions.size());
    for (std::size_t position : sentPositions)
        indexList.emplace_back(static_cast<int>(position));
    plat::NSLog("%f", plat::Application::sharedApplication().backgroundTimeRemaining());
    plat::NSLog(options.commitFormat, orNone(pending), orNone(history), indexList);
    return result;
}

} // namespace messages
