#include "platform/ui/controls/AnimationDriver.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {
constexpr const char* kPresentedX = "_plat_presentedX";
constexpr const char* kPresentedY = "_plat_presentedY";
constexpr double kDefaultDuration = 0.2;

// The platform's default curve: slow at both ends.
double easeInOut(double p) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * p);
}
} // namespace

AnimationDriver& AnimationDriver::shared() {
    static AnimationDriver* driver = new AnimationDriver; // lives for the process
    return *driver;
}

AnimationDriver::AnimationDriver() {
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

QPoint AnimationDriver::presentedOffset(const QWidget* view) {
    return QPoint(view->property(kPresentedX).toInt(), view->property(kPresentedY).toInt());
}

void AnimationDriver::place(QWidget* view, QPointF offset) {
    const QPoint rounded(int(std::lround(offset.x())), int(std::lround(offset.y())));
    const QPoint base = view->pos() - presentedOffset(view);
    view->setProperty(kPresentedX, rounded.x());
    view->setProperty(kPresentedY, rounded.y());
    view->move(base + rounded);
}

void AnimationDriver::transformChanged(QWidget* view, const AffineTransform& t) {
    if (m_depth > 0) {
        std::erase_if(m_pending, [view](const Pending& p) { return p.view == view || !p.view; });
        m_pending.push_back({view, t});
        return;
    }
    stop(view);
    place(view, QPointF(t.tx, t.ty));
}

void AnimationDriver::forget(QWidget* view) {
    std::erase_if(m_pending, [view](const Pending& p) { return p.view == view || !p.view; });
    stop(view);
}

void AnimationDriver::begin() {
    if (m_depth++ == 0)
        m_duration = kDefaultDuration;
}

void AnimationDriver::setDuration(TimeInterval seconds) {
    if (m_depth > 0)
        m_duration = seconds;
}

void AnimationDriver::commit() {
    if (m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& p : pending)
        if (p.view)
            start(p.view, p.to, m_duration);
}

void AnimationDriver::start(QWidget* view, const AffineTransform& to, double duration) {
    stop(view);
    const QPointF target(to.tx, to.ty);
    const QPointF from = presentedOffset(view);
    if (!(duration > 0) || from == target) {
        place(view, target);
        return;
    }
    m_moves.push_back({view, from, target, 0, duration});
    if (!m_manual && !m_timer.isActive()) {
        m_clock.start();
        m_timer.start();
    }
}

void AnimationDriver::stop(QWidget* view) {
    std::erase_if(m_moves, [view](const Move& m) { return m.view == view || !m.view; });
}

void AnimationDriver::tick() {
    const double seconds = double(m_clock.restart()) / 1000.0;
    step(seconds);
    if (m_moves.empty())
        m_timer.stop();
}

void AnimationDriver::step(double seconds) {
    // Views destroyed mid-move are skipped here and dropped below.
    for (auto& m : m_moves) {
        if (!m.view)
            continue;
        m.elapsed += seconds;
        const double p = std::min(1.0, m.elapsed / m.duration);
        const double e = easeInOut(p);
        const QPointF at = p >= 1.0 ? m.to : m.from + (m.to - m.from) * e;
        place(m.view, at);
    }
    std::erase_if(m_moves, [](const Move& m) { return !m.view || m.elapsed >= m.duration; });
}

int AnimationDriver::running() const {
    return int(std::count_if(m_moves.begin(), m_moves.end(),
                             [](const Move& m) { return !m.view.isNull(); }));
}

void AnimationDriver::finishAll() {
    for (auto& m : m_moves)
        if (m.view)
            place(m.view, m.to);
    m_moves.clear();
    m_timer.stop();
}

void AnimationDriver::setManual(bool manual) {
    m_manual = manual;
    if (manual) {
        m_timer.stop();
    } else if (!m_moves.empty() && !m_timer.isActive()) {
        m_clock.start();
        m_timer.start();
    }
}

void AnimationDriver::advance(TimeInterval seconds) {
    if (seconds > 0)
        step(seconds);
}

} // namespace plat
