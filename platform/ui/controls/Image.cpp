#include "platform/ui/controls/Image.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QFileInfo>
#include <QImageReader>

#include <map>
#include <mutex>

namespace plat {

namespace {

QString findResource(const QString& name) {
    const Bundle& bundle = Bundle::mainBundle();
    QStringList candidates{name};
    if (QFileInfo(name).suffix().isEmpty())
        candidates.prepend(name + QStringLiteral(".png"));
    for (const QString& candidate : candidates) {
        for (const QString& folder : {QString(), QStringLiteral("images/")}) {
            const QString path = bundle.pathForResource(folder + candidate, QString());
            if (!path.isEmpty())
                return path;
        }
    }
    return QString();
}

} // namespace

Image Image::imageNamed(const QString& name) {
    static std::mutex mutex;
    static std::map<QString, QImage> cache;
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(name); it != cache.end())
            return Image(it->second);
    }
    const QString path = name.isEmpty() ? QString() : findResource(name);
    if (path.isEmpty()) {
        logError(QStringLiteral("no image named \"%1\" in the resources").arg(name));
        return Image();
    }
    QImage image = readFile(path);
    if (image.isNull()) {
        logError(QStringLiteral("the image \"%1\" cannot be read (%2)").arg(name, path));
        return Image();
    }
    std::lock_guard lock(mutex);
    cache[name] = image;
    return Image(image);
}

QImage Image::readFile(const QString& path) {
    const QByteArray type = QFileInfo(path).suffix().toLower().toLatin1();
    QImageReader reader(path, type);
    // The type is the file's: left to find it, the reader loads every image plugin Qt has (gif,
    // ico, jpeg, ...) to ask each whether it reads the type, even PNG, which Qt reads itself.
    if (!type.isEmpty())
        reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace plat
