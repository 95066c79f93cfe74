#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

namespace ui_core_test {

// A screen that writes down what the platform sends it.
class RecordingScreen : public plat::ViewController {
public:
    explicit RecordingScreen(QString name = QStringLiteral("screen"),
                             QStringList* journal = nullptr)
        : m_name(std::move(name)), m_journal(journal) {}

    void viewDidLoad() override {
        note("viewDidLoad");
        ++loads;
    }
    void viewDidUnload() override {
        note("viewDidUnload");
        ++unloads;
    }
    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }
    void didReceiveMemoryWarning() override {
        note("didReceiveMemoryWarning");
        plat::ViewController::didReceiveMemoryWarning();
    }

    int loads = 0;
    int unloads = 0;

private:
    void note(const char* what) {
        if (m_journal)
            m_journal->append(m_name + ":" + QString::fromLatin1(what));
    }
    QString m_name;
    QStringList* m_journal;
};

} // namespace ui_core_test
