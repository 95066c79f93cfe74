#pragma once

#include <QObject>

#include <functional>

namespace plat {

// Carries a control's action signal (whatever its arguments) to a closure: the loader makes
// one per bound action, as a child of the control.
class ActionRelay : public QObject {
    Q_OBJECT
public:
    ActionRelay(std::function<void()> call, QObject* control)
        : QObject(control), m_call(std::move(call)) {}

public slots:
    void fire() {
        if (m_call)
            m_call();
    }

private:
    std::function<void()> m_call;
};

} // namespace plat
