/*
 * Holds a screen's title and bar buttons; setting an equal title emits nothing, while setting a
 * button emits changed() even for the same item.
 */
#include "platform/ui/NavigationItem.h"

#include <utility>

namespace plat {

void NavigationItem::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    m_left = std::move(item);
    emit changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    m_right = std::move(item);
    emit changed();
}

} // namespace plat
