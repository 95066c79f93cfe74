/*
 * Runs a sender pass with one fixed set of options, built at the first call and reused afterwards.
 */
#include "messages/PollingCycle.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace messages {

const SenderPass::Options& PollingCycle::options() {
    static const SenderPass::Options cycle = [] {
        SenderPass::Options o;
        o.beforeSend = [](const plat::Value&) { plat::NSLog("jfiewjoijfwfoji"); };
        // The record is ignored, so each notification reads the same; the text is looked up at
        // every call.
        o.notificationBody = [](const plat::Value&) {
            return plat::localized("A SMS is sent by Velloro SMS.");
        };
        o.commitFormat = "had comit tobe= %@, his = %@, oper = %@";
        return o;
    }();
    return cycle;
}

PassResult PollingCycle::run(const QString& pendingPath, const QString& historyPath) {
    return SenderPass::run(pendingPath, historyPath, options());
}

} // namespace messages
