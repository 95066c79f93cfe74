/*
 * Keeps one list of class names, each with a factory for either a widget or a counted object.
 * Registering adds or replaces an entry; creating looks the name up and runs its factory. One
 * mutex guards the list throughout.
 */
#include "platform/ui/ClassRegistry.h"

#include "platform/foundation/Log.h"

#include <utility>

namespace plat {

ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

// Call with m_mutex held and use the pointer before releasing it: a later registration may
// reallocate m_entries and leave it dangling.
const ClassRegistry::Entry* ClassRegistry::find(const QString& className) const {
    for (const auto& e : m_entries)
        if (e.name == className)
            return &e;
    return nullptr;
}

void ClassRegistry::registerWidget(const QString& className, WidgetFactory factory) {
    std::lock_guard lock(m_mutex);
    for (auto& e : m_entries)
        if (e.name == className) {
            e.widget = std::move(factory);
            // A name has one kind at a time, the last registered, so createObject() now returns
            // null for it.
            e.object = nullptr;
            return;
        }
    m_entries.push_back({className, std::move(factory), nullptr});
}

void ClassRegistry::registerObject(const QString& className, ObjectFactory factory) {
    std::lock_guard lock(m_mutex);
    for (auto& e : m_entries)
        if (e.name == className) {
            e.object = std::move(factory);
            e.widget = nullptr;
            return;
        }
    m_entries.push_back({className, nullptr, std::move(factory)});
}

bool ClassRegistry::hasWidget(const QString& className) const {
    std::lock_guard lock(m_mutex);
    const Entry* e = find(className);
    return e && e->widget;
}

bool ClassRegistry::hasObject(const QString& className) const {
    std::lock_guard lock(m_mutex);
    const Entry* e = find(className);
    return e && e->object;
}

QWidget* ClassRegistry::createWidget(const QString& className, QWidget* parent) const {
    WidgetFactory factory;
    {
        std::lock_guard lock(m_mutex);
        if (const Entry* e = find(className))
            factory = e->widget;
    }
    // Runs a copy after the lock is released: m_mutex is not recursive, so a factory that used the
    // registry under it would deadlock.
    return factory ? factory(parent) : nullptr;
}

std::shared_ptr<Object> ClassRegistry::createObject(const QString& className) const {
    ObjectFactory factory;
    {
        std::lock_guard lock(m_mutex);
        if (const Entry* e = find(className))
            factory = e->object;
    }
    return factory ? factory() : nullptr;
}

} // namespace plat
