/*
 * Turns the command line into options, or into a message and an exit status, and chooses how the
 * program gets its display. The parser walks the arguments once, steps over those meant for Qt and
 * stops at the first error or request for help. It does not store its result: that takes a call to
 * setLaunchOptions(), after which launchOptions() gives the same values to the whole process. The
 * display choice is separate and looks at the raw arguments, since the parser drops Qt's.
 */
#include "platform/ui/device/LaunchOptions.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace plat::device {

namespace {

// Has no lock, so it must be set before other threads read it. launchOptions() returns a reference
// to this object, and a later set shows through references already held.
LaunchOptions g_options;

// Qt's own options, which it also takes with two dashes, and whether each takes a value.
const std::map<QString, bool>& qtOptions() {
    // Names stand without dashes, because the parser strips one or two before it looks them up.
    static const std::map<QString, bool> options = {
        {"platform", true},        {"platformpluginpath", true},
        {"platformtheme", true},   {"plugin", true},
        {"qwindowgeometry", true}, {"qwindowtitle", true},
        {"qwindowicon", true},     {"session", true},
        {"style", true},           {"stylesheet", true},
        {"display", true},         {"geometry", true},
        {"title", true},           {"name", true},
        {"visual", true},          {"ncols", true},
        {"reverse", false},        {"widgetcount", false},
        {"cmap", false},           {"nograb", false},
        {"dograb", false},         {"sync", false},
        {"qmljsdebugger", false},  {"dialogs", false},
        {"fontengine", false}};
    return options;
}

QString absolute(const QString& path) {
    // Resolved against the working directory at the time of parsing, so a later change of
    // directory does not move it. From /home/u, "../data/./sms" becomes "/home/data/sms". The path
    // need not exist, and symbolic links are left as they are.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString version() {
    return QStringLiteral("velloro-sms " VELLORO_VERSION);
}

QString usage() {
    // The defaults described here are not filled in by parseCommandLine(), which leaves an option
    // that was not given untouched.
    return QStringLiteral(
        "usage: velloro-sms [--container DIR] [--contacts FILE] [--telephony modem|outbox]\n"
        "                   [--background] [--automation FILE] [--help] [--version]\n"
        "  --container DIR    the application's container (default $VELLORO_SMS_CONTAINER,\n"
        "                     else $XDG_DATA_HOME/velloro-sms)\n"
        "  --contacts FILE    the address book, a vCard file (default\n"
        "                     <container>/Contacts/contacts.vcf)\n"
        "  --telephony WHICH  where messages go: modem (through ModemManager) or outbox\n"
        "                     (<container>/Telephony/outbox.jsonl); default: the modem when\n"
        "                     ModemManager is on the system bus, else the outbox (automation\n"
        "                     runs: the outbox)\n"
        "  --background       starts in the background: the home screen at once (the login's\n"
        "                     autostart entry uses it)\n"
        "  --automation FILE  plays the steps of FILE, prints each, and exits 0 when every\n"
        "                     expectation held, 1 otherwise\n"
        "  --help, --version  print this, or the version, and end\n");
}

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine result;
    // Returns a copy of result, including options read before the error, so that "return
    // fail(...)" ends the parse in one statement.
    auto fail = [&result](const QString& text) {
        result.exitStatus = 2;
        result.message = QStringLiteral("velloro-sms: %1 (try --help)").arg(text);
        return result;
    };
    auto end = [&result](const QString& text) {
        result.exitStatus = 0;
        result.message = text;
        return result;
    };
    // Starts at 1 because the first argument is the program's name. Order matters: "--help
    // --bogus" prints the help, while "--bogus --help" fails. When an option is repeated, the last
    // value wins.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--help" || argument == u"-h")
            return end(usage());
        if (argument == u"--version")
            return end(version());
        if (!argument.startsWith(u'-') || argument == u"-" || argument == u"--")
            return fail(QStringLiteral("unexpected argument \"%1\"").arg(argument));
        const bool twoDashes = argument.startsWith(u"--");
        QString name = argument.mid(twoDashes ? 2 : 1);
        QString value;
        bool hasValue = false;
        // Splits at the first '=' only, so "--contacts=/a=b.vcf" keeps "/a=b.vcf" whole. The value
        // is copied out before name is cut short.
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        const QString shown = (twoDashes ? QStringLiteral("--") : QStringLiteral("-")) + name;
        // Qt's options are passed over, not stored. The separate value has to be skipped too: in
        // "-platform offscreen --background", "offscreen" would otherwise be refused as an
        // unexpected argument.
        if (const auto qt = qtOptions().find(name); qt != qtOptions().end()) {
            if (qt->second && !hasValue) {
                if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(u'-'))
                    return fail(QStringLiteral("%1 needs a value").arg(shown));
                ++i;
            }
            continue;
        }
        // The application's own long options need both dashes: "-background" ends here.
        if (!twoDashes)
            return fail(QStringLiteral("unknown option %1").arg(shown));
        if (name == u"background") {
            if (hasValue)
                return fail(QStringLiteral("--background takes no value"));
            result.options.background = true;
            continue;
        }
        QString* target = nullptr;
        if (name == u"container")
            target = &result.options.container;
        else if (name == u"contacts")
            target = &result.options.contacts;
        else if (name == u"automation")
            target = &result.options.automation;
        else if (name == u"telephony")
            target = &result.options.telephony;
        else
            return fail(QStringLiteral("unknown option %1").arg(shown));
        // Only a separate value is barred from starting with a dash: "--container --background"
        // fails, while "--container=-x" is accepted.
        if (!hasValue) {
            // An option in the place of the value is a value left out, never a folder or file
            // of that name.
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-'))
                value = arguments[++i];
        }
        // Catches a value left out, an empty argument and a bare "--container=" alike.
        if (value.isEmpty())
            return fail(QStringLiteral("%1 needs a value").arg(shown));
        // The telephony value is a keyword, matched by exact case, and must not go through
        // absolute(), which would turn "modem" into a path.
        if (target == &result.options.telephony) {
            if (value != u"modem" && value != u"outbox")
                return fail(
                    QStringLiteral("--telephony takes modem or outbox, not \"%1\"").arg(value));
            *target = value;
        } else {
            *target = absolute(value);
        }
    }
    return result;
}
const LaunchOptions& launchOptions() {
    return g_options;
}
void setLaunchOptions(const LaunchOptions& options) {
    g_options = options;
}

DisplayChoice chooseDisplay(const QStringList& arguments, bool automation,
                            const Environment& environment) {
    // An explicit platform argument settles the matter before the environment is consulted, even
    // for an automation run.
    for (const QString& a : arguments)
        if (a == u"-platform" || a == u"--platform" || a.startsWith(u"--platform=") ||
            a.startsWith(u"-platform="))
            return DisplayChoice::AsConfigured;
    // A variable that is set but empty counts as not set.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!environment(name).isEmpty())
            return DisplayChoice::AsConfigured;
    // With no display configured, only an automation run can go on, since nobody needs to see its
    // windows.
    return automation ? DisplayChoice::Offscreen : DisplayChoice::Missing;
}

QString noDisplayMessage() {
    return QStringLiteral("velloro-sms: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                          "run it under a virtual display: xvfb-run -a bash scripts/run.sh");
}

} // namespace plat::device
