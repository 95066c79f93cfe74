#pragma once

#include "platform/foundation/Date.h"
#include "platform/ui/controls/AffineTransform.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <vector>

class QWidget;

namespace plat {

// Runs the moves that animation blocks commit (ViewAnimation) and keeps where each view is
// drawn relative to its frame (the presented offset, a dynamic property of the view).
class AnimationDriver : public QObject {
public:
    static AnimationDriver& shared();

    // A transform was set: recorded inside a block, else applied at once.
    void transformChanged(QWidget* view, const AffineTransform& t);
    void forget(QWidget* view);

    void begin();
    void setDuration(TimeInterval seconds);
    void commit();
    bool insideBlock() const { return m_depth > 0; }

    int running() const;
    void finishAll();
    void setManual(bool manual);
    void advance(TimeInterval seconds);

    static QPoint presentedOffset(const QWidget* view);

private:
    AnimationDriver();
    struct Move {
        QPointer<QWidget> view;
        QPointF from;
        QPointF to;
        double elapsed = 0;
        double duration = 0;
    };
    struct Pending {
        QPointer<QWidget> view;
        AffineTransform to;
    };
    void start(QWidget* view, const AffineTransform& to, double duration);
    void stop(QWidget* view);
    void tick();
    void step(double seconds);
    static void place(QWidget* view, QPointF offset);

    int m_depth = 0;
    double m_duration = 0.2;
    std::vector<Pending> m_pending;
    std::vector<Move> m_moves;
    bool m_manual = false;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace plat
