#include "platform/ui/controls/Control.h"

#include <algorithm>

namespace plat {

void Control::addTargetAction(std::weak_ptr<void> target, const QString& actionName,
                              ControlEvents events, std::function<void()> call) {
    m_entries.push_back({std::move(target), actionName, events, std::move(call)});
}

void Control::removeTarget(const void* target, ControlEvents events) {
    for (auto& e : m_entries) {
        auto strong = e.target.lock();
        if (!strong || strong.get() == target)
            e.events &= ~events;
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.events == 0 || e.target.expired(); });
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    std::erase_if(m_entries, [](const Entry& e) { return e.target.expired(); });
    // An action may add or remove targets (or destroy the control): run from a copy, and
    // nothing of this object is touched after the first call.
    std::vector<std::function<void()>> calls;
    for (const auto& e : m_entries)
        if (e.events & events)
            calls.push_back(e.call);
    for (const auto& call : calls)
        call();
}

QStringList Control::actionsForControlEvent(ControlEvents event) const {
    QStringList names;
    for (const auto& e : m_entries)
        if ((e.events & event) && !e.target.expired())
            names << e.name;
    return names;
}

} // namespace plat
