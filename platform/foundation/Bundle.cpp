/*
 * Finds the program's resources folder and serves files, settings and translated strings from it.
 * mainBundle builds the single Bundle on first use, and its constructor loads at once: the folder
 * is chosen, then Info.plist and the translation file are read from it. setResourcePath and reload
 * run the same load again. One mutex guards the path, the settings and the translator. Missing
 * settings leave an empty dictionary and missing translations leave the English keys, so lookups
 * still answer.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <algorithm>
#include <memory>
#include <mutex>

namespace plat {
namespace {

// Must equal the context that the entries carry in the .qm files, else lookups miss and fall back
// to the key.
const char* const kTranslationContext = "Velloro";

QString environment(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

// Where an installed program's resources lie: <prefix>/share/velloro-sms/resources beside
// <prefix>/bin, whatever prefix it was installed under. Empty when they are not there.
QString resourcesBesideProgram() {
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (program.isEmpty())
        return {};
    // A program at /opt/x/bin/app gives /opt/x/bin/../share/velloro-sms/resources, which cleanPath
    // shortens to /opt/x/share/velloro-sms/resources.
    const QString installed = QDir::cleanPath(QFileInfo(program).absolutePath() +
                                              QStringLiteral("/../share/velloro-sms/resources"));
    // The folder counts only when it holds Info.plist; otherwise the search goes on to the build
    // tree.
    return QFileInfo(installed + QStringLiteral("/Info.plist")).isFile() ? installed : QString();
}

QString defaultResourcePath() {
    // The variable wins without a check that the folder exists; a relative path is taken from the
    // current directory.
    const QString fromEnvironment = environment("VELLORO_SMS_RESOURCES");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(QDir(fromEnvironment).absolutePath());
    if (const QString installed = resourcesBesideProgram(); !installed.isEmpty())
        return installed;
    const QString buildTree = QStringLiteral(VELLORO_RESOURCES_BUILD_DIR);
    if (QFileInfo(buildTree).isDir())
        return buildTree;
    // The last resort is returned unchecked; loadInfo logs an error when no Info.plist is there.
    return QStringLiteral(VELLORO_RESOURCES_INSTALL_DIR);
}

// The messages locale as POSIX picks it: LC_ALL, then LC_MESSAGES, then LANG; "de_DE.UTF-8"
// gives "de_DE". Empty for the C locale.
QString messagesLocale() {
    QString name;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // Unset and empty variables both give an empty string, so an empty LC_ALL passes the
        // choice on to LC_MESSAGES.
        name = environment(variable);
        if (!name.isEmpty())
            break;
    }
    // A search for two characters, not a regular expression: that would start pcre2 (half a
    // megabyte) at every launch for this one line.
    const auto cut =
        std::find_if(name.cbegin(), name.cend(), [](QChar c) { return c == u'.' || c == u'@'; });
    name.truncate(cut - name.cbegin());
    // Compared after the cut, so "C.UTF-8" counts as the C locale too.
    if (name == QStringLiteral("C") || name == QStringLiteral("POSIX"))
        return QString();
    return name;
}

} // namespace

struct Bundle::Private {
    // Not recursive: a method that holds it must not call another that locks it, such as
    // resourcePath().
    mutable std::mutex mutex;
    QString resourcePath;
    bool explicitPath = false;
    Value info;
    std::unique_ptr<QTranslator> translator;

    // The caller holds the mutex, except for the constructor, whose object no other thread can see
    // yet. The path must be settled before the two readers run, since they build their file names
    // from it.
    void load() {
        // A path given to setResourcePath survives reload(); otherwise the search runs again and
        // sees a changed environment.
        if (!explicitPath)
            resourcePath = defaultResourcePath();
        loadInfo();
        loadTranslations();
    }

    void loadInfo() {
        // Set first, so the early returns below leave an empty dictionary and not the settings of
        // an earlier load.
        info = Value(Dictionary{});
        const QString file = resourcePath + QStringLiteral("/Info.plist");
        if (!FileManager::fileExistsAtPath(file)) {
            logError(QStringLiteral("the bundle has no settings file %1").arg(file));
            return;
        }
        std::optional<Value> read = PropertyList::readFile(file);
        if (!read || !read->isDictionary()) {
            logError(QStringLiteral("the bundle settings %1 are not a dictionary").arg(file));
            return;
        }
        info = std::move(*read);
    }

    void loadTranslations() {
        // Dropped first, so a change to a locale without a file goes back to English.
        translator.reset();
        const QString locale = messagesLocale();
        if (locale.isEmpty())
            return;
        const QString folder = resourcePath + QStringLiteral("/translations");
        QStringList candidates{locale};
        const qsizetype underscore = locale.indexOf(u'_');
        // "de_DE" tries velloro_de_DE.qm, then velloro_de.qm. The test is for more than 0, so a
        // name that starts with an underscore adds no empty candidate.
        if (underscore > 0)
            candidates.append(locale.left(underscore));
        for (const QString& candidate : candidates) {
            const QString file =
                folder + QStringLiteral("/velloro_") + candidate + QStringLiteral(".qm");
            if (!QFileInfo(file).isFile())
                continue;
            auto t = std::make_unique<QTranslator>();
            if (t->load(file)) {
                translator = std::move(t);
                return;
            }
            // After a file that cannot be read the loop goes on, so the plain language file may
            // still serve.
            logError(QStringLiteral("cannot read the translations %1").arg(file));
        }
        // No file for this language: English, the keys themselves, is what the user reads.
    }
};

Bundle::Bundle() : d(std::make_unique<Private>()) {
    d->load();
}

Bundle::~Bundle() = default;

Bundle& Bundle::mainBundle() {
    static Bundle bundle;
    return bundle;
}

QString Bundle::resourcePath() const {
    std::lock_guard lock(d->mutex);
    return d->resourcePath;
}

QString Bundle::pathForResource(const QString& name, const QString& type) const {
    if (name.isEmpty())
        return QString();
    const QString fileName = type.isEmpty() ? name : name + u'.' + type;
    // A copy taken under the lock; the file checks below run without it.
    const QString root = resourcePath();
    const QString direct = root + u'/' + fileName;
    if (QFileInfo(direct).isFile())
        return direct;
    // A name that carries a folder is looked up from the root only, not again inside each folder.
    if (fileName.contains(u'/'))
        return QString();
    // Resources are sorted into folders by kind (images, sounds, interface, ...).
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The folders come sorted by name, so of two files with the same name the one in the first
    // folder wins. The search goes one level deep.
    for (const QString& folder : folders) {
        const QString candidate = root + u'/' + folder + u'/' + fileName;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

const Value& Bundle::infoDictionary() const {
    std::lock_guard lock(d->mutex);
    return d->info;
}

Value Bundle::objectForInfoDictionaryKey(const QString& key) const {
    std::lock_guard lock(d->mutex);
    return d->info[key];
}

QString Bundle::displayName() const {
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"})
        if (QString name = objectForInfoDictionaryKey(QLatin1String(key)).toString();
            !name.isEmpty())
            return name;
    return QCoreApplication::applicationName();
}

QString Bundle::localizedStringForKey(const QString& key, const QString& value,
                                      const QString& table) const {
    Q_UNUSED(table);
    {
        // Held through translate(), since a reload() on another thread would destroy the
        // translator in use.
        std::lock_guard lock(d->mutex);
        if (d->translator) {
            const QByteArray source = key.toUtf8();
            const QString translated =
                d->translator->translate(kTranslationContext, source.constData());
            if (!translated.isEmpty())
                return translated;
        }
    }
    return value.isEmpty() ? key : value;
}

void Bundle::setResourcePath(const QString& path) {
    std::lock_guard lock(d->mutex);
    // An empty path clears the flag, so load() searches for the default folder again.
    d->explicitPath = !path.isEmpty();
    d->resourcePath = path;
    d->load();
}

void Bundle::reload() {
    std::lock_guard lock(d->mutex);
    d->load();
}

} // namespace plat
