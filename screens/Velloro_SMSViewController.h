#pragma once

#include "platform/ui/ViewController.h"

#include <QString>

// The list screen: the root of the navigation stack.
class Velloro_SMSViewController : public plat::ViewController {
public:
    Velloro_SMSViewController() = default;

    void viewDidLoad() override;

    // The list files, computed anew on each call.
    QString dataFilePathInvelloroctler() const;
    QString dataHistory() const;
    // This screen's pass of the due-message sender over the two list files.
    void backgroundHandlerInfsc();
};
