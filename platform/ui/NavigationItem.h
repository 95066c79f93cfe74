#pragma once

#include "platform/ui/BarButtonItem.h"

#include <QObject>
#include <QString>

#include <memory>

namespace plat {

// What a screen shows in the navigation bar while it is on top: its title and its left and
// right bar buttons. Each view controller has one; it holds its own counted references to the
// buttons. The bar follows it through changed().
class NavigationItem : public QObject {
    Q_OBJECT
public:
    NavigationItem() = default;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

signals:
    void changed();

private:
    QString m_title;
    std::shared_ptr<BarButtonItem> m_left;
    std::shared_ptr<BarButtonItem> m_right;
};

} // namespace plat
