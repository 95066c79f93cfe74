#pragma once

#include "platform/foundation/Object.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace plat {

enum UIBarButtonItemStyle {
    UIBarButtonItemStylePlain = 0,
    UIBarButtonItemStyleBordered = 1,
    UIBarButtonItemStyleDone = 2,
};

// The system items the application uses, with the platform's values.
enum UIBarButtonSystemItem {
    UIBarButtonSystemItemDone = 0,
    UIBarButtonSystemItemCancel = 1,
    UIBarButtonSystemItemEdit = 2,
    UIBarButtonSystemItemSave = 3,
    UIBarButtonSystemItemAdd = 4,
};

// A button of the navigation bar. Held by std::shared_ptr (the navigation item holds one
// reference, a screen may hold its own). Its target is held without ownership: a tap after the
// target is gone does nothing. A new item is enabled. The navigation bar shows it as a widget
// and follows its changes through changed().
class BarButtonItem : public QObject, public Object {
    Q_OBJECT
public:
    // initWithTitle:style:target:action: (target may be null: no action).
    template <class T>
    static std::shared_ptr<BarButtonItem> initWithTitle(const QString& title,
                                                        UIBarButtonItemStyle style, T* target,
                                                        void (T::*action)()) {
        auto item = std::make_shared<BarButtonItem>(title, style, -1);
        item->setTargetAction(target, action);
        return item;
    }
    // initWithBarButtonSystemItem:target:action:. Add shows "+", Edit shows "Edit" (a system
    // item looks the same whatever its target does).
    template <class T>
    static std::shared_ptr<BarButtonItem>
    initWithBarButtonSystemItem(UIBarButtonSystemItem item, T* target, void (T::*action)()) {
        auto made = std::make_shared<BarButtonItem>(systemTitle(item), UIBarButtonItemStyleBordered,
                                                    int(item));
        made->setTargetAction(target, action);
        return made;
    }

    BarButtonItem(const QString& title, UIBarButtonItemStyle style, int systemItem);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    UIBarButtonItemStyle style() const { return m_style; }
    bool isSystemItem() const { return m_systemItem >= 0; }
    int systemItem() const { return m_systemItem; } // -1 for a titled item

    // Sets the target and action; the target must be owned by a std::shared_ptr.
    template <class T> void setTargetAction(T* target, void (T::*action)()) {
        if (!target || !action) {
            m_target.reset();
            m_action = nullptr;
            return;
        }
        std::weak_ptr<T> weak = weakly(target);
        m_target = weak;
        m_action = [weak, action] {
            if (auto strong = weak.lock())
                ((*strong).*action)();
        };
    }
    bool hasLiveTarget() const { return m_action && !m_target.expired(); }

    // What a tap does: the action on the target, when the item is enabled and the target lives.
    void trigger();

    static QString systemTitle(UIBarButtonSystemItem item);

signals:
    void changed(); // title or enabled state

private:
    QString m_title;
    UIBarButtonItemStyle m_style;
    int m_systemItem;
    bool m_enabled = true;
    std::weak_ptr<void> m_target;
    std::function<void()> m_action;
};

} // namespace plat
