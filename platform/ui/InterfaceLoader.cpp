/*
 * Builds the objects an interface file describes and connects them to the owner and to one
 * another. Every load goes through loadTree: InterfaceReader parses the file and calls makeObject
 * for its widget elements, then a Binder indexes the results by name, configures the counted
 * objects, fills outlets and connects the controls. Counted objects travel through the widget tree
 * inside hidden Placeholders, each holding one reference until the tree is deleted. The callers of
 * loadTree look at the root and then call awake, which has to happen while that tree still exists,
 * as the Binder keeps bare pointers to its placeholders.
 */
#include "platform/ui/InterfaceLoader.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ActionRelay.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/InterfaceReader.h"
#include "platform/ui/InterfaceTranslator.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaClassInfo>

#include <map>
#include <utility>

namespace plat {

namespace {

const QString kObjectsClass = QStringLiteral("Objects");

// Stands in an interface file for a counted object; never shown, deleted after the load.
class Placeholder : public QWidget {
public:
    Placeholder(QString className, std::shared_ptr<Object> object, QWidget* parent)
        : QWidget(parent), m_className(std::move(className)), m_object(std::move(object)) {
        // A widget hidden explicitly stays hidden when its parent is shown, so a placeholder
        // inside a visible view does not appear.
        hide();
    }
    const QString& className() const { return m_className; }
    // The placeholder's reference goes when the tree is deleted; after that the object lives only
    // through a copy someone kept, such as an outlet, a parent's stack or the result of the load.
    const std::shared_ptr<Object>& object() const { return m_object; }

private:
    QString m_className;
    std::shared_ptr<Object> m_object;
};

// Makes a file's objects: widgets and counted objects (as placeholders) of the registry, which
// holds our classes and the few of Qt's own that files name, and the "Objects" grouping root.
// Null, with the reason in the log, for a class it does not know.
QWidget* makeObject(const QString& file, const QString& className, QWidget* parent,
                    const QString& name) {
    auto& registry = ClassRegistry::shared();
    QWidget* made = nullptr;
    if (className == kObjectsClass) {
        made = new QWidget(parent);
        // loadTree reads this mark from the root alone; on a nested element it has no effect.
        made->setProperty("plat.objects", true);
    } else if (registry.hasWidget(className)) {
        // Widgets are tried first, so a class name registered both ways makes a widget. A null
        // result falls through to the unknown-class message below.
        made = registry.createWidget(className, parent);
    } else if (registry.hasObject(className)) {
        auto object = registry.createObject(className);
        if (!object) {
            logError(QStringLiteral("interface %1: class %2 made no object for %3")
                         .arg(file, className, name));
            return nullptr;
        }
        made = new Placeholder(className, std::move(object), parent);
    }
    if (!made) {
        logError(QStringLiteral("interface %1: unknown class %2 (object %3)")
                     .arg(file, className, name));
        return nullptr;
    }
    made->setObjectName(name);
    // Kept for classNameOf, because the registered name need not be the C++ class name that the
    // meta-object gives.
    made->setProperty("plat.className", className);
    return made;
}

// Everything a file made, by object name.
struct Named {
    QWidget* widget = nullptr;      // null for a counted object
    std::shared_ptr<Object> object; // null for a widget
};

QString classNameOf(const QWidget* w) {
    const QString registered = w->property("plat.className").toString();
    return registered.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : registered;
}

// The signal a control sends its action through.
QMetaMethod actionSignal(QObject* control) {
    const QMetaObject* meta = control->metaObject();
    QByteArray signature = control->property("actionSignal").toByteArray();
    if (signature.isEmpty()) {
        // The lookup covers base classes too, so a control inherits the signal its base class
        // names unless it names its own.
        const int info = meta->indexOfClassInfo("actionSignal");
        signature = info >= 0 ? QByteArray(meta->classInfo(info).value()) : "clicked()";
    }
    // indexOfSignal matches only the normalised form: a property written as "valueChanged( int )"
    // is looked up as "valueChanged(int)". An unknown signal gives an invalid QMetaMethod, which
    // connectAction logs.
    const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signature.constData()));
    return index >= 0 ? meta->method(index) : QMetaMethod();
}

// Holds the names and bindings of one load. The calls go collect, configureObjects, bindAll,
// awake, since the later steps work on the lists that collect fills. Its pointers to placeholders
// and widgets own nothing, so it must not be used once the tree is gone.
class Binder {
public:
    Binder(QString file, InterfaceOwner* owner) : m_file(std::move(file)), m_owner(owner) {}

    void collect(QWidget* root) {
        // findChildren goes through the whole tree but leaves out the root, which is therefore
        // added by hand, and in front, so that it wins a name clash.
        QList<QWidget*> all = root->findChildren<QWidget*>();
        all.prepend(root);
        for (QWidget* w : all) {
            // An object without a name is not recorded at all, so it gets no outlets, no action or
            // delegate connection and no awake call.
            if (w->objectName().isEmpty())
                continue;
            Named n;
            if (auto* p = dynamic_cast<Placeholder*>(w))
                n.object = p->object();
            else
                n.widget = w;
            if (m_named.count(w->objectName()))
                logError(QStringLiteral("interface %1: more than one object named %2; the first "
                                        "is bound")
                             .arg(m_file, w->objectName()));
            else
                m_named.emplace(w->objectName(), n);
            // An object with a duplicate name still reaches these lists: only the lookup by name
            // is limited to the first, while a later control's own action is connected as usual.
            if (n.object)
                m_placeholders.push_back(dynamic_cast<Placeholder*>(w));
            else
                m_widgets.push_back(w);
        }
    }

    // Counted objects with properties and nesting from the file: a view controller's title
    // and nib name, a navigation controller's stack.
    void configureObjects() {
        // All objects take their properties in a first pass, so a navigation controller that
        // receives its stack below gets view controllers that already have theirs.
        for (Placeholder* p : m_placeholders)
            if (auto* owner = dynamic_cast<InterfaceOwner*>(p->object().get()))
                owner->takeInterfaceProperties(*p);
        for (Placeholder* p : m_placeholders) {
            auto* owner = dynamic_cast<InterfaceOwner*>(p->object().get());
            if (!owner)
                continue;
            std::vector<NestedObject> children;
            // Only direct children count; a placeholder nested deeper is offered to its own
            // parent. They come in creation order, which is the file's order, and an object with
            // none gets an empty list.
            for (QObject* child : p->children())
                if (auto* cp = dynamic_cast<Placeholder*>(child))
                    children.push_back({cp->objectName(), cp->object()});
            owner->takeInterfaceChildren(m_file, p->objectName(), children);
        }
    }

    // Declares and fills first, connects second. A control may name any bindable object of the
    // file as its target, so m_objectBindings has to be complete before the first connectAction,
    // and delegate roles run with the outlets already filled.
    void bindAll(QWidget* root) {
        if (m_owner) {
            m_owner->declareBindings(m_ownerBindings);
            fillOutlets(QStringLiteral("owner"), m_ownerBindings, root);
        }
        for (Placeholder* p : m_placeholders)
            if (auto* bindable = dynamic_cast<InterfaceOwner*>(p->object().get())) {
                auto& b = m_objectBindings[p->objectName()];
                bindable->declareBindings(b);
                fillOutlets(p->objectName(), b, nullptr);
            }
        for (QWidget* w : m_widgets) {
            connectAction(w);
            connectDelegate(w);
        }
    }

    // The file's objects wake before the owner, so the owner's hook can count on theirs having
    // run.
    void awake() {
        for (Placeholder* p : m_placeholders)
            if (auto* bindable = dynamic_cast<InterfaceOwner*>(p->object().get()))
                bindable->awakeFromInterface();
        if (m_owner)
            m_owner->awakeFromInterface();
    }

private:
    void fillOutlets(const QString& who, const InterfaceBindings& b, QWidget* root) {
        for (const auto& outlet : b.outlets()) {
            auto it = m_named.find(outlet.name);
            if (it == m_named.end()) {
                // Reached only when no object in the file is called "view"; such an object would
                // take the outlet instead. bindAll passes the root for the owner alone, so for
                // other objects the error below is logged.
                if (root && outlet.name == QStringLiteral("view")) {
                    outlet.fill(root, nullptr);
                    continue;
                }
                logError(QStringLiteral("interface %1: no object named %2 for the outlet of %3")
                             .arg(m_file, outlet.name, who));
                continue;
            }
            if (!outlet.fill(it->second.widget, it->second.object))
                logError(QStringLiteral("interface %1: %2 does not fit the outlet of %3")
                             .arg(m_file, outlet.name, who));
        }
    }

    // An empty target means the owner, so a plain action needs no target property. The name
    // "owner" is reserved: an object of the file with that name cannot be reached here. Null means
    // there is no owner or no such bindable object, and the callers log it.
    const InterfaceBindings* bindingsFor(const QString& target) const {
        if (target.isEmpty() || target == QStringLiteral("owner"))
            return m_owner ? &m_ownerBindings : nullptr;
        auto it = m_objectBindings.find(target);
        return it == m_objectBindings.end() ? nullptr : &it->second;
    }

    void connectAction(QWidget* control) {
        const QString action = control->property("action").toString();
        if (action.isEmpty())
            return;
        const QString target = control->property("target").toString();
        const InterfaceBindings* b = bindingsFor(target);
        const InterfaceBindings::Action* found = nullptr;
        // The loop does not stop at a match, so of two actions with one name the last declared is
        // used.
        if (b)
            for (const auto& a : b->actions())
                if (a.name == action)
                    found = &a;
        if (!found) {
            logError(QStringLiteral("interface %1: %2 sends %3, which %4 does not declare")
                         .arg(m_file, control->objectName(), action,
                              target.isEmpty() ? QStringLiteral("the owner") : target));
            return;
        }
        const QMetaMethod signal = actionSignal(control);
        if (!signal.isValid()) {
            logError(QStringLiteral("interface %1: %2 has no signal to send %3 through")
                         .arg(m_file, control->objectName(), action));
            return;
        }
        auto* relay = new ActionRelay(found->call, control);
        // The signal is known only at run time, so the connection is made from two QMetaMethods.
        // fire() takes no arguments, and Qt lets a slot ignore those of the signal, so
        // toggled(bool) fits as well as clicked().
        const int slot = relay->metaObject()->indexOfSlot("fire()");
        QObject::connect(control, signal, relay, relay->metaObject()->method(slot));
    }

    void connectDelegate(QWidget* control) {
        const QString target = control->property("delegate").toString();
        if (target.isEmpty())
            return;
        const InterfaceBindings* b = bindingsFor(target);
        // Roles are tried in the order declared and the first that accepts the control wins, so a
        // role for a base class hides a later one for its subclass.
        if (b)
            for (const auto& role : b->delegates())
                if (role.apply(control))
                    return;
        logError(QStringLiteral("interface %1: %2 names %3 as its delegate, which declares no "
                                "role for a %4")
                     .arg(m_file, control->objectName(), target, classNameOf(control)));
    }

    QString m_file;
    InterfaceOwner* m_owner;
    InterfaceBindings m_ownerBindings;
    std::map<QString, InterfaceBindings> m_objectBindings;
    std::map<QString, Named> m_named;
    std::vector<Placeholder*> m_placeholders;
    std::vector<QWidget*> m_widgets;
};

// What loadTree gives back. An empty root means the load failed, and the binder is then still
// null, so callers test the root before they use either.
struct Loaded {
    OwnedWidget root;
    bool objects = false;
};

Loaded loadTree(const QString& path, InterfaceOwner* owner, std::unique_ptr<Binder>& binder) {
    registerCoreClasses();
    installInterfaceTranslator();
    Loaded result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("interface %1: cannot be read").arg(path));
        return result;
    }
    const QString fileName = QFileInfo(path).fileName();
    InterfaceReader reader(
        [&fileName](const QString& className, QWidget* parent, const QString& name) {
            return makeObject(fileName, className, parent, name);
        });
    std::unique_ptr<QWidget> read = reader.read(file.readAll());
    // Logged also when a tree came back, since the reader passes over much of what it cannot read
    // and goes on.
    for (const QString& problem : reader.problems())
        logError(QStringLiteral("interface %1: %2").arg(path, problem));
    if (!read)
        return result;
    QWidget* root = read.get();
    result.root.reset(read.release());
    result.objects = root->property("plat.objects").toBool();
    binder = std::make_unique<Binder>(fileName, owner);
    binder->collect(root);
    binder->configureObjects();
    binder->bindAll(root);
    return result;
}

} // namespace

// Adds to both lists together, since take() uses one index for m_objects and m_owned. A counted
// object gets an empty OwnedWidget to keep the places aligned.
void InterfaceObjects::append(InterfaceObject object, OwnedWidget owned) {
    m_objects.push_back(std::move(object));
    m_owned.push_back(std::move(owned));
}

QString InterfaceLoader::pathForInterface(const QString& name) {
    if (name.isEmpty())
        return QString();
    // A name that is itself the path of an existing .ui file is used as it stands; otherwise
    // "Main" and "Main.ui" both lead to interface/Main.ui in the bundle's resources.
    if (name.endsWith(QStringLiteral(".ui")) && QFileInfo::exists(name))
        return name;
    const QString path = Bundle::mainBundle().resourcePath() + QStringLiteral("/interface/") +
                         name + (name.endsWith(QStringLiteral(".ui")) ? "" : ".ui");
    return QFileInfo::exists(path) ? path : QString();
}

InterfaceObjects InterfaceLoader::load(const QString& name, InterfaceOwner* owner) {
    const QString path = pathForInterface(name);
    if (path.isEmpty()) {
        logError(QStringLiteral("interface %1: no such file in the bundle").arg(name));
        return {};
    }
    return loadFile(path, owner);
}

InterfaceObjects InterfaceLoader::loadFile(const QString& path, InterfaceOwner* owner) {
    std::unique_ptr<Binder> binder;
    Loaded tree = loadTree(path, owner, binder);
    InterfaceObjects result;
    QWidget* root = tree.root.get();
    if (!root)
        return result;
    if (!tree.objects) {
        InterfaceObject o{classNameOf(root), root->objectName(), root, nullptr};
        // A single counted object leaves its placeholder behind: the result holds the object
        // itself, and the placeholder goes with tree.root on return.
        if (auto* p = dynamic_cast<Placeholder*>(root))
            o = {p->className(), p->objectName(), nullptr, p->object()};
        binder->awake();
        result.append(o, o.widget ? std::move(tree.root) : OwnedWidget());
        return result;
    }
    // Each direct child of the "Objects" root is a top-level object; widgets leave the root
    // (placeholders go with it).
    const QObjectList children = root->children();
    // Runs over a copy of the child list, because setParent(nullptr) below takes the widget out of
    // the root's own list during the loop.
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (auto* p = dynamic_cast<Placeholder*>(w)) {
            result.append({p->className(), p->objectName(), nullptr, p->object()}, OwnedWidget());
            continue;
        }
        // Without this the widget would be deleted along with the root when the function ends,
        // although the result owns it.
        w->setParent(nullptr);
        result.append({classNameOf(w), w->objectName(), w, nullptr}, OwnedWidget(w));
    }
    binder->awake();
    return result;
}

// The root leaves its owner on the last line, so the caller has to parent or delete the widget it
// gets. On null there is nothing left to free.
QWidget* InterfaceLoader::loadView(const QString& name, InterfaceOwner* owner) {
    const QString path = pathForInterface(name);
    if (path.isEmpty()) {
        logError(QStringLiteral("interface %1: no such file in the bundle").arg(name));
        return nullptr;
    }
    std::unique_ptr<Binder> binder;
    Loaded tree = loadTree(path, owner, binder);
    if (!tree.root)
        return nullptr;
    // The bindings have been made by this point; a root of the wrong kind is dropped with its
    // tree, and no awake call follows.
    if (tree.objects || dynamic_cast<Placeholder*>(tree.root.get())) {
        logError(QStringLiteral("interface %1: its root is not a view").arg(name));
        return nullptr;
    }
    binder->awake();
    return tree.root.release();
}

} // namespace plat
