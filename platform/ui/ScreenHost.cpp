/*
 * Keeps a list of screen hosts, which each host joins when made and leaves when destroyed, and
 * finds the host of a view.
 */
#include "platform/ui/ScreenHost.h"

#include <QWidget>

#include <algorithm>

namespace plat {

namespace {
std::vector<ScreenHost*>& hosts() {
    static std::vector<ScreenHost*> list;
    return list;
}
} // namespace

ScreenHost::ScreenHost() {
    hosts().push_back(this);
}

ScreenHost::~ScreenHost() {
    auto& list = hosts();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

ScreenHost* ScreenHost::containing(QWidget* view) {
    // ScreenHost is no QWidget, so the cast succeeds only for a widget whose class also derives
    // from it.
    for (QWidget* w = view; w; w = w->parentWidget())
        if (auto* host = dynamic_cast<ScreenHost*>(w))
            return host;
    return hosts().empty() ? nullptr : hosts().front();
}

std::vector<ScreenHost*> ScreenHost::all() {
    return hosts();
}

void ScreenHost::forgetAll() {
    hosts().clear();
}

} // namespace plat
