/*
 * Keeps a bar button's title and enabled state, announcing real changes through changed(), and
 * runs its action when it is tapped.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/foundation/Bundle.h"

namespace plat {

BarButtonItem::BarButtonItem(const QString& title, UIBarButtonItemStyle style, int systemItem)
    : m_title(title), m_style(style), m_systemItem(systemItem) {}

void BarButtonItem::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

void BarButtonItem::trigger() {
    if (!m_enabled || !m_action || m_target.expired())
        return;
    // Runs a copy: if the action calls setTargetAction() on this item, m_action is overwritten
    // while the call is still under way, and the copy keeps the running closure alive.
    auto action = m_action; // the action may replace this item's target
    action();
}

QString BarButtonItem::systemTitle(UIBarButtonSystemItem item) {
    switch (item) {
    case UIBarButtonSystemItemAdd:
        return QStringLiteral("+");
    case UIBarButtonSystemItemEdit:
        return localized("Edit");
    case UIBarButtonSystemItemDone:
        return localized("Done");
    case UIBarButtonSystemItemCancel:
        return localized("Cancel");
    case UIBarButtonSystemItemSave:
        return localized("Save");
    }
    // A value outside the enum gets a null title.
    return QString();
}

} // namespace plat
