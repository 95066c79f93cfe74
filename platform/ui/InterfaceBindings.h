#pragma once

#include "platform/foundation/Object.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace plat {

// What an object of an interface file (its owner, or an object the file creates) declares so
// that the loader can connect it, in one list:
//
//     void addSMSVc::declareBindings(plat::InterfaceBindings& b) {
//         b.outlet("numberField", numberField);             // QPointer<TextField> by name
//         b.outlet("saveButton", saveButton);
//         b.action("saveSms", this, &addSMSVc::saveSms);    // controls with action = "saveSms"
//         b.delegate<plat::TextField>([this](plat::TextField& f) { f.setDelegate(...); });
//     }
//
// Outlets: an object of the file whose object name is the outlet's name fills it; a missing or
// mistyped object leaves it null with an error in the log.
// Actions: a control whose dynamic property "action" names the action sends it through its
// action signal: the property "actionSignal" if the control has one, else its class info
// "actionSignal", else clicked(). The target is held without ownership.
// Delegates: a control whose dynamic property "delegate" is "owner" (or the object name of a
// bindable object of the file) gets that object as its delegate through the role declared for
// the control's class.
class InterfaceBindings {
public:
    struct Outlet {
        QString name;
        // Takes the file's object of that name (a widget, or a placeholder's object); false
        // when the object is not of the outlet's type.
        std::function<bool(QObject* widget, const std::shared_ptr<Object>& object)> fill;
    };
    struct Action {
        QString name;
        std::function<void()> call;
    };
    struct DelegateRole {
        // False when the control is not of the role's class.
        std::function<bool(QObject* control)> apply;
    };

    // A widget outlet, held without ownership.
    template <class W> void outlet(const QString& name, QPointer<W>& field) {
        QPointer<W>* slot = &field;
        m_outlets.push_back({name, [slot](QObject* w, const std::shared_ptr<Object>&) {
                                 auto* typed = qobject_cast<W*>(w);
                                 if (!typed)
                                     return false;
                                 *slot = typed;
                                 return true;
                             }});
    }
    // A widget outlet filled through a setter (a property with a setter of its own).
    template <class W> void outletSetter(const QString& name, std::function<void(W*)> setter) {
        m_outlets.push_back({name, [setter](QObject* w, const std::shared_ptr<Object>&) {
                                 auto* typed = qobject_cast<W*>(w);
                                 if (!typed)
                                     return false;
                                 setter(typed);
                                 return true;
                             }});
    }
    // An outlet to a counted object the file creates (a view controller, a delegate).
    template <class T>
    void objectOutlet(const QString& name, std::function<void(std::shared_ptr<T>)> setter) {
        m_outlets.push_back({name, [setter](QObject*, const std::shared_ptr<Object>& o) {
                                 auto typed = std::dynamic_pointer_cast<T>(o);
                                 if (!typed)
                                     return false;
                                 setter(std::move(typed));
                                 return true;
                             }});
    }

    template <class T> void action(const QString& name, T* target, void (T::*method)()) {
        std::weak_ptr<T> weak = weakly(target);
        m_actions.push_back({name, [weak, method] {
                                 if (auto strong = weak.lock())
                                     ((*strong).*method)();
                             }});
    }
    // An action on an object that no counted reference owns (the caller keeps it alive).
    void action(const QString& name, std::function<void()> call) {
        m_actions.push_back({name, std::move(call)});
    }

    template <class C> void delegate(std::function<void(C&)> role) {
        m_delegates.push_back({[role](QObject* control) {
            auto* typed = qobject_cast<C*>(control);
            if (!typed)
                return false;
            role(*typed);
            return true;
        }});
    }

    const std::vector<Outlet>& outlets() const { return m_outlets; }
    const std::vector<Action>& actions() const { return m_actions; }
    const std::vector<DelegateRole>& delegates() const { return m_delegates; }

private:
    std::vector<Outlet> m_outlets;
    std::vector<Action> m_actions;
    std::vector<DelegateRole> m_delegates;
};

// A counted object nested in another's placeholder in an interface file, by its object name.
struct NestedObject {
    QString name;
    std::shared_ptr<Object> object;
};

// The hooks of an object that interface files connect.
class InterfaceOwner {
public:
    virtual ~InterfaceOwner() = default;
    virtual void declareBindings(InterfaceBindings&) {}
    // The properties its placeholder in the file carries (a view controller's "title" and
    // "nibName"), before any object takes what nests in it.
    virtual void takeInterfaceProperties(const QObject& /*placeholder*/) {}
    // The counted objects nested in its placeholder (named name in file), in order: a
    // navigation controller's stack, root first.
    virtual void takeInterfaceChildren(const QString& /*file*/, const QString& /*name*/,
                                       const std::vector<NestedObject>& /*children*/) {}
    // Called after the whole file is loaded and bound (the platform's awakeFromNib).
    virtual void awakeFromInterface() {}
};

} // namespace plat
