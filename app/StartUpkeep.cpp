#include "app/StartUpkeep.h"

#include "messages/ListFiles.h"
#include "messages/SenderPass.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/ApplicationMain.h"

void runStartUpkeep() {
    plat::Container::makePrivate();
    messages::ListFiles::removeStaleTemporaries();
    messages::SenderPass::recover(
        messages::ListFiles::pathInDocuments(messages::kPendingListFileName),
        messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName));
}

void registerStartUpkeep() {
    // After the platform's own hooks of that phase, the instance guard among them: a launch
    // that hands over to a running instance ends before this.
    plat::addLaunchHook(plat::LaunchPhase::BeforeLaunch, [](const QStringList&) {
        runStartUpkeep();
        return -1;
    });
}
