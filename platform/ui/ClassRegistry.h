#pragma once

#include "platform/foundation/Object.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

// Maps the class names that interface files use to factories: widget classes of the platform
// ("View", "Window", "Label", "Button", "TableView", "TableViewCell", ...) and counted objects
// ("NavigationController", "Velloro_SMSAppDelegate", "Velloro_SMSViewController", ...). An
// object class appears in a file as a placeholder widget of that class name; the loader makes
// the object and keeps the placeholder out of every view.
//
// Registration is explicit, so that nothing depends on which object files the linker keeps:
// the platform's classes in registerPlatformClasses() (platform/ui/automation/PlatformClasses.h,
// one line per area calling that area's own registration function), the application's in its
// own function; main calls both. The loader registers this folder's own classes
// (registerCoreClasses) once before its first load.
class ClassRegistry {
public:
    using WidgetFactory = std::function<QWidget*(QWidget* parent)>;
    using ObjectFactory = std::function<std::shared_ptr<Object>()>;

    static ClassRegistry& shared();

    void registerWidget(const QString& className, WidgetFactory factory);
    void registerObject(const QString& className, ObjectFactory factory);
    template <class W> void registerWidgetClass(const QString& className) {
        registerWidget(className, [](QWidget* parent) -> QWidget* { return new W(parent); });
    }
    template <class T> void registerObjectClass(const QString& className) {
        registerObject(className, [] { return std::make_shared<T>(); });
    }

    bool hasWidget(const QString& className) const;
    bool hasObject(const QString& className) const;
    // Null when the class is not registered as that kind.
    QWidget* createWidget(const QString& className, QWidget* parent) const;
    std::shared_ptr<Object> createObject(const QString& className) const;

private:
    ClassRegistry() = default;
    struct Entry {
        QString name;
        WidgetFactory widget;
        ObjectFactory object;
    };
    const Entry* find(const QString& className) const;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

// "View", "Window", "ViewController", "NavigationController", and Qt's "QWidget", "QLabel",
// "QPushButton" and "QLineEdit"; safe to call more than once.
void registerCoreClasses();

} // namespace plat
