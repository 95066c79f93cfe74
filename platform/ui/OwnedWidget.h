#pragma once

#include <QPointer>
#include <QWidget>

namespace plat {

// Sole owner of a widget for as long as the widget has no Qt parent. Once something gives the
// widget a parent (a window, a navigation controller, a table adopting a cell) the parent owns
// it and this holder only watches it; a widget deleted elsewhere is never touched.
class OwnedWidget {
public:
    OwnedWidget() = default;
    explicit OwnedWidget(QWidget* widget) : m_widget(widget) {}
    OwnedWidget(const OwnedWidget&) = delete;
    OwnedWidget& operator=(const OwnedWidget&) = delete;
    OwnedWidget(OwnedWidget&& other) noexcept : m_widget(other.release()) {}
    OwnedWidget& operator=(OwnedWidget&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~OwnedWidget() { reset(); }

    QWidget* get() const { return m_widget.data(); }
    explicit operator bool() const { return !m_widget.isNull(); }

    // Deletes the held widget unless a Qt parent owns it, then holds the new one.
    void reset(QWidget* widget = nullptr) {
        QWidget* old = m_widget.data();
        m_widget = widget;
        if (old && old != widget && !old->parent())
            delete old; // parentless: ours alone
    }
    // Gives up ownership; the caller parents the widget.
    QWidget* release() {
        QWidget* w = m_widget.data();
        m_widget.clear();
        return w;
    }

private:
    QPointer<QWidget> m_widget;
};

} // namespace plat
