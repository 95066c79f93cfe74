#include "platform/foundation/NotificationCenter.h"

#include <QStringList>

namespace plat {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserverEntry(std::weak_ptr<void> observer, const QString& selector,
                                          const QString& name, std::function<void()> call) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [](const Entry& e) { return e.observer.expired(); });
    m_entries.push_back(Entry{std::move(observer), selector, name, std::move(call)});
}

void NotificationCenter::postNotificationName(const QString& name) {
    // Calls are made outside the lock, on a copy of the entries, so that an observer may add
    // observers or post again; one destroyed meanwhile is skipped by its own weak reference.
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [](const Entry& e) { return e.observer.expired(); });
        for (const Entry& e : m_entries)
            if (e.name == name)
                calls.push_back(e.call);
    }
    for (const auto& call : calls)
        call();
}

int NotificationCenter::observerCount(const QString& name) const {
    std::lock_guard lock(m_mutex);
    int count = 0;
    for (const Entry& e : m_entries)
        if (e.name == name && !e.observer.expired())
            ++count;
    return count;
}

QStringList NotificationCenter::selectorsObserving(const QString& name) const {
    std::lock_guard lock(m_mutex);
    QStringList selectors;
    for (const Entry& e : m_entries)
        if (e.name == name && !e.observer.expired())
            selectors.append(e.selector);
    return selectors;
}

} // namespace plat
