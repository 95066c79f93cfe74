#include "platform/ui/InterfaceTranslator.h"

#include "platform/foundation/Bundle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace plat {

namespace {

// Every context is the bundle's one table; a text without an entry comes back as itself.
class BundleTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(context);
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!sourceText || !*sourceText)
            return QString();
        return Bundle::mainBundle().localizedStringForKey(QString::fromUtf8(sourceText));
    }
};

} // namespace

void installInterfaceTranslator() {
    static QPointer<QTranslator> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed)
        return;
    auto* translator = new BundleTranslator(app); // the application owns it
    if (QCoreApplication::installTranslator(translator))
        installed = translator;
    else
        delete translator;
}

} // namespace plat
