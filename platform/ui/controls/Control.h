#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace plat {

using ControlEvents = unsigned;
inline constexpr ControlEvents UIControlEventTouchDown = 1u << 0;
inline constexpr ControlEvents UIControlEventTouchUpInside = 1u << 6;
inline constexpr ControlEvents UIControlEventTouchUpOutside = 1u << 7;
inline constexpr ControlEvents UIControlEventValueChanged = 1u << 12;
inline constexpr ControlEvents UIControlEventAllEvents = 0xFFFFFFFFu;

using ControlState = unsigned;
inline constexpr ControlState UIControlStateNormal = 0;
inline constexpr ControlState UIControlStateHighlighted = 1u << 0;
inline constexpr ControlState UIControlStateDisabled = 1u << 1;
inline constexpr ControlState UIControlStateSelected = 1u << 2;

// Target and action per control event, mixed into the platform's controls (Button,
// DatePicker). The target is held without ownership: once it is gone its actions are dropped.
// Actions run in the order they were added. (Interface files connect a control's action
// signal instead: a button's clicked(), a picker's valueChanged().)
class Control {
public:
    virtual ~Control() = default;

    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(), ControlEvents events,
                   const char* actionName = "") {
        std::weak_ptr<T> weak = target;
        addTargetAction(weak, QString::fromUtf8(actionName), events, [weak, action] {
            if (auto strong = weak.lock())
                ((*strong).*action)();
        });
    }

    // The general form: call runs while target lives.
    void addTargetAction(std::weak_ptr<void> target, const QString& actionName,
                         ControlEvents events, std::function<void()> call);
    // Drops target's actions for these events (all of them with UIControlEventAllEvents).
    void removeTarget(const void* target, ControlEvents events);

    // Runs the actions of live targets registered for any of these events.
    void sendActionsForControlEvents(ControlEvents events);

    // Names of the live actions for an event (tests).
    QStringList actionsForControlEvent(ControlEvents event) const;

private:
    struct Entry {
        std::weak_ptr<void> target;
        QString name;
        ControlEvents events;
        std::function<void()> call;
    };
    std::vector<Entry> m_entries;
};

} // namespace plat
