#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace plat::device {

// What the command line chose:
//   velloro-sms [--container DIR] [--contacts FILE] [--telephony modem|outbox] [--background]
//               [--automation FILE] [--help] [--version]
// (also --name=VALUE); Qt's own options (-platform, --style, ...) are left to Qt. Any other
// argument, and an option without its value, is an error.
struct LaunchOptions {
    QString container;       // absolute; empty = $VELLORO_SMS_CONTAINER or the default
    QString contacts;        // absolute; empty = <container>/Contacts/contacts.vcf
    QString automation;      // absolute path of the script; empty = an ordinary run
    QString telephony;       // "modem", "outbox", or empty: chosen by what the machine offers
    bool background = false; // to the home screen as soon as it has launched
};

struct CommandLine {
    LaunchOptions options;
    int exitStatus = -1; // -1: go on; else end at once with it, printing message
    QString message;     // usage or version (standard output) or the error (standard error)
};

CommandLine parseCommandLine(const QStringList& arguments);
QString usage();
QString version(); // "velloro-sms 1.0"

// The options of this run, as the device's start-up read them (others read them: the
// address book takes its file from here).
const LaunchOptions& launchOptions();
void setLaunchOptions(const LaunchOptions& options);

// Which display the run gets. Without DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM (or a
// -platform option) there is none: an automation run takes the offscreen platform, an ordinary
// run ends with noDisplayMessage().
enum class DisplayChoice { AsConfigured, Offscreen, Missing };
using Environment = std::function<QString(const char* name)>;
DisplayChoice chooseDisplay(const QStringList& arguments, bool automation,
                            const Environment& environment);
QString noDisplayMessage();

} // namespace plat::device
