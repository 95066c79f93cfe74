#pragma once

#include <QObject>
#include <QWidget>

namespace loader_test {

// A control with a delegate role and an action signal of its own.
class Dial : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("actionSignal", "turned(int)")
public:
    using QWidget::QWidget;
    void turn() { emit turned(5); }
    QObject* delegate = nullptr;
signals:
    void turned(int);
};

} // namespace loader_test
