#include "platform/ui/device/LaunchOptions.h"

#include <QDir>
#include <QFileInfo>

namespace plat::device {

namespace {

LaunchOptions g_options;

// Qt's own options, which it also takes with two dashes.
const QStringList& qtOptions() {
    static const QStringList names = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "qwindowtitle",
                                      "qwindowicon",
                                      "reverse",
                                      "session",
                                      "style",
                                      "stylesheet",
                                      "widgetcount",
                                      "display",
                                      "geometry",
                                      "title",
                                      "name",
                                      "visual",
                                      "ncols",
                                      "cmap",
                                      "nograb",
                                      "dograb",
                                      "sync",
                                      "qmljsdebugger",
                                      "dialogs",
                                      "fontengine"};
    return names;
}

QString absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString usage() {
    return QStringLiteral(
        "usage: velloro-sms [--container DIR] [--contacts FILE] [--automation FILE]\n"
        "  --container DIR    the application's container (default $VELLORO_SMS_CONTAINER,\n"
        "                     else $XDG_DATA_HOME/velloro-sms)\n"
        "  --contacts FILE    the address book, a vCard file (default\n"
        "                     <container>/Contacts/contacts.vcf)\n"
        "  --automation FILE  plays the steps of FILE, prints each, and exits 0 when every\n"
        "                     expectation held, 1 otherwise\n");
}

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine result;
    auto fail = [&result](const QString& text) {
        result.exitStatus = 2;
        result.message = QStringLiteral("velloro-sms: %1 (try --help)").arg(text);
        return result;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--help" || argument == u"-h") {
            result.exitStatus = 0;
            result.message = usage();
            return result;
        }
        if (!argument.startsWith(u"--") || argument == u"--")
            continue; // Qt's single-dash options and their values
        QString name = argument.mid(2);
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        QString* target = nullptr;
        if (name == u"container")
            target = &result.options.container;
        else if (name == u"contacts")
            target = &result.options.contacts;
        else if (name == u"automation")
            target = &result.options.automation;
        else if (qtOptions().contains(name))
            continue;
        else
            return fail(QStringLiteral("unknown option --%1").arg(name));
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("--%1 needs a value").arg(name));
            value = arguments[++i];
        }
        if (value.isEmpty())
            return fail(QStringLiteral("--%1 needs a value").arg(name));
        *target = absolute(value);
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
    for (const QString& a : arguments)
        if (a == u"-platform" || a == u"--platform" || a.startsWith(u"--platform=") ||
            a.startsWith(u"-platform="))
            return DisplayChoice::AsConfigured;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!environment(name).isEmpty())
            return DisplayChoice::AsConfigured;
    return automation ? DisplayChoice::Offscreen : DisplayChoice::Missing;
}

QString noDisplayMessage() {
    return QStringLiteral("velloro-sms: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                          "run it under a virtual display: xvfb-run -a bash scripts/run.sh");
}

} // namespace plat::device
