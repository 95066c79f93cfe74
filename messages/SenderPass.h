#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <functional>

namespace messages {

// What a pass reports of itself (tests, the polling loop).
struct PassResult {
    int sent = 0; // records sent and announced
    int kept = 0; // due records that stay pending: their move could not be written, or the
                  // message centre did not take them
    bool pendingLoaded = false;
    bool pendingWritten = false;
};

// One pass of the due-message sender over a pending list file and a sent history file: every
// due record is appended to the history file, sent, announced, and at the end removed from the
// pending list, whose file is rewritten once on every pass. The whole pass holds
// ListFiles::lock().
//
// Exactly once: before a record moves, the pass writes the sends it is about to make to the
// journal (SendJournal), each under an identifier the message centre records with the message.
// A pass cut short anywhere is put right at the start of the next (recover()): the centre says
// which of those messages went; those stand once at the end of the history and leave the
// pending list, the others stay pending and are sent then. A message the centre did not take
// is not announced and stays pending; the log says why.
//
// The history is appended to in place, before its closing tags, when it is in the writer's own
// layout (ListAppender); otherwise it is rewritten once in that layout first. A history that
// cannot be read is set aside under a new name, byte for byte, and a new one is started.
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

    // Puts right what a pass cut short left (run() does so first; the application at start,
    // before anything else writes the lists). True when nothing is left in flight; false, with
    // errors in the log, when the lists could not be written, and then no message is sent
    // until they can.
    static bool recover(const QString& pendingPath, const QString& historyPath);
    static bool recover(const QString& pendingPath, const QString& historyPath,
                        const Options& options);

    // The due test (messages::isDue): a well-formed record whose send time lies before now by
    // more than zero seconds. An interval of zero or less, or one that is not a number, is not due.
    static bool isDue(const plat::Value& record, const plat::Date& now);

    // A local notification presented at once through the application (PassHost.h): the body,
    // the localized "View Details" as its action, the default sound and the badge number -1.
    static void presentNotification(const QString& body);

    // "A SMS is sent to:" localized, one space, the record's number.
    static QString sentToBody(const plat::Value& record);
};

} // namespace messages
