#pragma once

#include "messages/SenderPass.h"

#include <QString>

namespace messages {

// One cycle of the delegate's polling loop over the two list files: the sender's pass with the
// loop's own texts. After each record is appended to the history it logs "jfiewjoijfwfoji",
// each record sent is announced as "A SMS is sent by Velloro SMS.", and the last line is
// "had comit tobe= %@, his = %@, oper = %@". The due test, the send step, the journal that makes
// each send go once, and the hold of ListFiles::lock() from the first load to the last rewrite
// are the pass's own, so a cycle on a worker thread and any other writer of the list files never
// lose each other's change.
class PollingCycle {
public:
    static PassResult run(const QString& pendingPath, const QString& historyPath);

    // The texts in which a cycle differs from the keep-alive pass.
    static const SenderPass::Options& options();
};

} // namespace messages
