#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The automation verbs: `velloro-sms --automation FILE` plays one step a line, each through the
// handler registered for its verb. The device's own verbs (home, open, tap, clock, ...) live in
// platform/ui/automation/DeviceVerbs.cpp; every other area registers the verbs of its controls
// the same way.
//
// Registering a verb set: one function per area, beside the runner in this folder, called once
// at start-up before the script is checked by registerPlatformClasses()
// (platform/ui/automation/PlatformClasses.cpp), or, for a library outside the platform, from
// the program's own registration. For example platform/ui/automation/ControlVerbs.cpp:
//
//     #include "platform/ui/automation/Lookup.h"
//     #include "platform/ui/automation/VerbRegistry.h"
//
//     namespace {
//     using namespace plat::automation;
//     StepResult typeText(const Step& step) {
//         auto* field = findControl(step.args[0]);       // outlet name on the screen shown
//         if (!field)
//             return StepResult::fail("no control named " + quoted(step.args[0]));
//         ...                                            // act as the user would
//         return StepResult::ok();
//     }
//     } // namespace
//
//     void plat::registerControlVerbs() {
//         registerVerb("type", "NAME TEXT", typeText);   // two arguments, from the usage
//         registerVerb("return", "NAME", [](const Step& s) { ... });
//         registerBusyTest("text caret", [] { return ...; }); // work still in flight
//     }
//
// The runner checks every step's verb and argument count against the usage (one word per
// argument) before the first step runs, so a handler may index step.args freely. A handler
// acts and returns at once; the runner then lets the device settle (events processed, no busy
// test true, timers that came due fired) before the next step, so there is no waiting inside
// handlers. An expectation that does not hold returns StepResult::fail with what was seen
// ("the title is \"History\", not \"Sending List\""): the runner prints it and exits 1.

namespace plat::automation {

// One line of a script, parsed: the verb, its arguments (quotes removed, escapes resolved),
// and where it came from.
struct Step {
    int line = 0; // 1-based line number in the script
    QString verb;
    QStringList args;
    QString text;      // the line as written, without its comment
    QString scriptDir; // folder of the script, for relative paths
};

// What a step came to: it held, or it failed with the reason the runner prints.
class StepResult {
public:
    static StepResult ok() { return StepResult(true, QString()); }
    static StepResult fail(const QString& reason) { return StepResult(false, reason); }
    bool held() const { return m_held; }
    const QString& reason() const { return m_reason; }

private:
    StepResult(bool held, QString reason) : m_held(held), m_reason(std::move(reason)) {}
    bool m_held;
    QString m_reason;
};

using VerbHandler = std::function<StepResult(const Step&)>;

struct Verb {
    QString name;
    QString usage; // the arguments, one word each: "NAME TEXT"; empty for none
    int argumentCount = 0;
    VerbHandler handler;
};

// Registers a verb; a second registration under the same name replaces the first (so a test
// can stand in for a verb). The usage names the arguments, one word each.
void registerVerb(const QString& name, const QString& usage, VerbHandler handler);
// The verb by name, or null.
const Verb* findVerb(const QString& name);

// Settling: besides Qt's own events, an area with work in flight (animations, transitions)
// registers a test that says whether it is still busy; the runner waits until none is.
using BusyTest = std::function<bool()>;
void registerBusyTest(const QString& name, BusyTest busy);
// True when any registered busy test says so (the runner and tests).
bool anyBusy(QString* who = nullptr);

} // namespace plat::automation
