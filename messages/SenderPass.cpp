#include "messages/SenderPass.h"

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "messages/PassHost.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/telephony/MessageCenter.h"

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
    if (PassHost* host = passHost())
        host->presentNotification(body);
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

    // A record is sent only once its move is on disk in both files: the history holds it (when
    // one was loaded) and the pending list file no longer does. Otherwise a pass that cannot
    // write the pending list (a full disk, a crash after the history's rewrite) would leave it
    // there, and the next pass would send it again.
    auto writeMove = [&](const plat::Value& record, std::size_t position) {
        const QString number = recordString(record, kNumber);
        if (history) {
            history->push_back(record);
            if (!ListFiles::rewrite(historyPath, *history)) {
                history->pop_back();
                plat::logError(QStringLiteral("the message to %1 is not sent: the sent history "
                                              "%2 cannot be written; it stays pending")
                                   .arg(number, historyPath));
                ++result.kept;
                return false;
            }
        }
        if (!ListFiles::rewrite(pendingPath, without(*pending, sentPositions, position))) {
            // Take it out of the history again, so that it stands there once when it is sent.
            if (history) {
                history->pop_back();
                if (!ListFiles::rewrite(historyPath, *history))
                    plat::logError(QStringLiteral("the message to %1 stands in the sent history "
                                                  "%2 but was not sent")
                                       .arg(number, historyPath));
            }
            plat::logError(QStringLiteral("the message to %1 is not sent: the pending list %2 "
                                          "cannot be written; it stays pending")
                               .arg(number, pendingPath));
            ++result.kept;
            return false;
        }
        return true;
    };

    if (pending) {
        result.pendingLoaded = true;
        for (std::size_t i = 0; i < pending->size(); ++i) {
            const plat::Value& record = (*pending)[i];
            if (!isDue(record, plat::Date::now()))
                continue;
            if (!writeMove(record, i))
                continue;
            if (options.beforeSend)
                options.beforeSend(record);
            sendRecord(record);
            presentNotification(options.notificationBody ? options.notificationBody(record)
                                                         : sentToBody(record));
            sentPositions.push_back(i);
            ++result.sent;
        }
        *pending = without(*pending, sentPositions, pending->size());
        // Every record sent is already gone from the file; this rewrite also makes the file
        // when there was none.
        result.pendingWritten = ListFiles::rewrite(pendingPath, *pending);
    }

    plat::Array indexList; // the positions sent, as the 32-bit integers the log shows
    indexList.reserve(sentPositions.size());
    for (std::size_t position : sentPositions)
        indexList.emplace_back(static_cast<int>(position));
    plat::NSLog("%f", passHost() ? passHost()->backgroundTimeRemaining() : 0.0);
    plat::NSLog(options.commitFormat, orNone(pending), orNone(history), indexList);
    return result;
}

} // namespace messages
