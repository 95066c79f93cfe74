#include "screens/Velloro_SMSViewController.h"

#include "messages/ListFiles.h"
#include "messages/SenderPass.h"
#include "platform/ui/Application.h"

void Velloro_SMSViewController::viewDidLoad() {
    plat::ViewController::viewDidLoad();
    auto self = plat::retained(this); // held by the handler for as long as it is installed
    plat::Application::sharedApplication().setKeepAliveTimeout(
        600.0, [self] { self->backgroundHandlerInfsc(); });
}

QString Velloro_SMSViewController::dataFilePathInvelloroctler() const {
    return messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
}

QString Velloro_SMSViewController::dataHistory() const {
    return messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
}

void Velloro_SMSViewController::backgroundHandlerInfsc() {
    messages::SenderPass::run(dataFilePathInvelloroctler(), dataHistory());
}
