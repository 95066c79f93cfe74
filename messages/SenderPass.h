#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <functional>

namespace messages {

// What a pass reports of itself (tests, the polling loop).
struct PassResult {
    int sent = 0; // records sent and announced
    int kept = 0; // due records held back because the move could not be written
    bool pendingLoaded = false;
    bool pendingWritten = false;
};

// One pass of the due-message sender over a pending list file and a sent history file:
// every due record is appended to the history (whose file is rewritten at once), sent,
// announced, and at the end removed from the pending list, whose file is rewritten on every
// pass. The whole pass holds ListFiles::lock().
//
// A record is sent only once its move is on disk: the history file holding it (when the history
// was loaded) and then the pending list file without it are written. When the second write
// fails, the record is taken out of the history file again and stays pending. So a folder that
// cannot be written, a full disk or a pass cut short never makes a later pass send a message
// again, and nothing is lost; at worst (the history cannot be put back) a record stands in the
// history once more than it was sent.
class SenderPass {
public:
    // The parts in which the keep-alive pass and the polling loop differ.
    struct Options {
        // Called after a record's move is written and before it is sent.
        std::function<void(const plat::Value& record)> beforeSend;
        // The notification body of a record sent.
        std::function<QString(const plat::Value& record)> notificationBody;
        // The last log line, with the pending list, the sent history and the index list.
        const char* commitFormat = "comit tobe= %@, his = %@, oper = %@";
    };

    static PassResult run(const QString& pendingPath, const QString& historyPath);
    static PassResult run(const QString& pendingPath, const QString& historyPath,
                          const Options& options);

    // The due test (messages::isDue): a well-formed record whose send time lies before now by
    // more than zero seconds. An interval of zero or less, or one that is not a number, is not due.
    static bool isDue(const plat::Value& record, const plat::Date& now);
    static bool isDue(const plat::Value& record) { return isDue(record, plat::Date::now()); }

    // The send step: the record's text to the record's number, with no service centre, through
    // the shared message centre. The result is not examined: the centre logs a failure.
    static void sendRecord(const plat::Value& record);

    // A local notification presented at once through the application (PassHost.h): the body,
    // the localized "View Details" as its action, the default sound and the badge number -1.
    static void presentNotification(const QString& body);

    // "A SMS is sent to:" localized, one space, the record's number.
    static QString sentToBody(const plat::Value& record);
};

} // namespace messages
