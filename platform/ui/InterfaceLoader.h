#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/InterfaceBindings.h"
#include "platform/ui/OwnedWidget.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace plat {

// One top-level object of an interface file: a widget, or a counted object made from a
// placeholder.
struct InterfaceObject {
    QString className;
    QString objectName;
    QPointer<QWidget> widget;       // null for a counted object
    std::shared_ptr<Object> object; // null for a widget
};

// The top-level objects of a loaded file, in file order. Top-level widgets belong to this
// result until taken or given a Qt parent; the rest are deleted with it.
class InterfaceObjects {
public:
    InterfaceObjects() = default;
    InterfaceObjects(InterfaceObjects&&) = default;
    InterfaceObjects& operator=(InterfaceObjects&&) = default;

    bool isEmpty() const { return m_objects.empty(); }
    std::size_t size() const { return m_objects.size(); }
    const InterfaceObject& at(std::size_t index) const { return m_objects.at(index); }

    // The widget at index, still owned here (null when out of range or not a W).
    template <class W> W* widget(std::size_t index) const {
        return index < m_objects.size() ? qobject_cast<W*>(m_objects[index].widget.data())
                                        : nullptr;
    }
    // The widget at index, given up: the caller parents it (a table adopts the cell it gets).
    template <class W> W* take(std::size_t index) {
        W* w = widget<W>(index);
        if (w)
            m_owned[index].release();
        return w;
    }
    template <class T> std::shared_ptr<T> object(std::size_t index) const {
        return index < m_objects.size() ? std::dynamic_pointer_cast<T>(m_objects[index].object)
                                        : nullptr;
    }

    void append(InterfaceObject object, OwnedWidget owned);

private:
    std::vector<InterfaceObject> m_objects;
    std::vector<OwnedWidget> m_owned; // parallel to m_objects
};

// Loads Qt Designer interface files (interface/<name>.ui in the bundle's resources) with the
// class registry.
//
// File layout: the root widget is the file's single top-level object, unless its class is
// "Objects": then each direct child of the root is a top-level object, in order (a main file
// with a delegate, a window and a navigation controller; a cell file with its cell).
// Placeholders of counted objects may nest: a NavigationController placeholder's children are
// its stack, root first; a view controller placeholder may carry "title" and "nibName".
//
// Binding, after every object is made: the owner's declared outlets are filled from the file's
// objects by object name (an outlet named "view" on a view controller owner takes the root),
// then every bindable object the file created (a counted object that is an InterfaceOwner)
// gets its own outlets filled the same way; actions and delegate roles then connect the
// controls that name them. Unknown classes, missing files and broken XML give an error in the
// log and an empty result; the program goes on.
class InterfaceLoader {
public:
    static QString pathForInterface(const QString& name); // empty when there is no such file
    static bool exists(const QString& name) { return !pathForInterface(name).isEmpty(); }

    // loadNibNamed:owner:options:. The owner may be null. The owner object is given as a
    // shared_ptr-owned Object when it has one, so actions can hold it weakly.
    static InterfaceObjects load(const QString& name, InterfaceOwner* owner);
    static InterfaceObjects loadFile(const QString& path, InterfaceOwner* owner);
    // A view controller's view: the root widget of its file, outlets and actions bound to it.
    static QWidget* loadView(const QString& name, InterfaceOwner* owner);
};

// The bundle's loadNibNamed:owner:options: (options are not used).
inline InterfaceObjects loadNibNamed(const QString& name, InterfaceOwner* owner) {
    return InterfaceLoader::load(name, owner);
}

} // namespace plat
