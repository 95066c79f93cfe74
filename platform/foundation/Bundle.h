#pragma once

#include "platform/foundation/Value.h"

#include <QString>

#include <memory>

namespace plat {

// The application bundle: its resources folder (an installed program's is
// <prefix>/share/velloro-sms/resources beside its <prefix>/bin, whatever the prefix; else
// resources/ in the build tree; $VELLORO_SMS_RESOURCES wins), its
// settings (Info.plist) and its localized strings (Qt translation files under
// translations/, English text as the key).
class Bundle {
public:
    static Bundle& mainBundle();

    QString resourcePath() const;
    // Full path of NAME.TYPE in the resources (TYPE may be empty, or NAME may carry it), or an
    // empty string when there is no such file.
    QString pathForResource(const QString& name, const QString& type) const;
    // Info.plist as a dictionary (empty when missing or unreadable, with an error in the log).
    const Value& infoDictionary() const;
    Value objectForInfoDictionaryKey(const QString& key) const;
    // The name the user sees: Info.plist's CFBundleDisplayName, else its CFBundleName, else the
    // program's name.
    QString displayName() const;

    // The translation of key for the current locale (LANG/LC_ALL/LC_MESSAGES); a missing entry
    // gives value when it is not empty, else the key itself. table is ignored (one table).
    QString localizedStringForKey(const QString& key, const QString& value = QString(),
                                  const QString& table = QString()) const;

    // Tests: point the bundle elsewhere / load the translations again for the current locale.
    void setResourcePath(const QString& path);
    void reload();

    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

private:
    Bundle();
    struct Private;
    std::unique_ptr<Private> d;
};

// The lookup every screen uses: the English text as the key, "" as the default, no table.
inline QString localized(const char* key) {
    return Bundle::mainBundle().localizedStringForKey(QString::fromUtf8(key), QString(), QString());
}

} // namespace plat
