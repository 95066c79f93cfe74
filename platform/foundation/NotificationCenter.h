#pragma once

#include "platform/foundation/Object.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

// Observers are held without ownership: an observer that has been destroyed is never reached
// and its entry is dropped. A post reaches every live observer of the name, in the order they
// were added, on the posting thread, before it returns.
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    // Usually written with PLAT_SELECTOR, which gives the method and its name:
    //   center.addObserver(self, PLAT_SELECTOR(Velloro_SMSViewController, reloadData), name);
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, void (T::*selector)(),
                     const char* selectorName, const QString& name) {
        std::weak_ptr<T> weak = observer;
        addObserverEntry(weak, QString::fromUtf8(selectorName), name, [weak, selector] {
            if (auto strong = weak.lock())
                ((*strong).*selector)();
        });
    }
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, void (T::*selector)(),
                     const QString& name) {
        addObserver(observer, selector, "", name);
    }

    void postNotificationName(const QString& name);

    // Observers of the name that are still alive (tests, description).
    int observerCount(const QString& name) const;
    QStringList selectorsObserving(const QString& name) const;

private:
    struct Entry {
        std::weak_ptr<void> observer;
        QString selector;
        QString name;
        std::function<void()> call;
    };
    void addObserverEntry(std::weak_ptr<void> observer, const QString& selector,
                          const QString& name, std::function<void()> call);
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace plat

// Names a selector: PLAT_SELECTOR(Velloro_SMSViewController, reloadData)
#define PLAT_SELECTOR(Class, method) &Class::method, #method
