/*
 * Checks how a bar button reaches its target and who keeps whom alive. A button does not own its
 * target and sends nothing once that is gone, while a navigation item does share ownership of its
 * buttons. Triggering, enabling and retitling are checked through a tap counter and the changed
 * signal.
 */
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QSignalSpy>

using namespace ui_core_test;

namespace {
struct Target : plat::Object {
    void act() { ++taps; }
    int taps = 0;
};
} // namespace

TEST(BarButtonItem, TheTargetIsHeldWithoutOwnership) {
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> weak = target;
    // The item gets a bare pointer, so the shared_ptr above stays the only owner and its reset
    // below destroys the target.
    auto item = plat::BarButtonItem::initWithTitle("History", plat::UIBarButtonItemStyleBordered,
                                                   target.get(), &Target::act);
    item->trigger();
    EXPECT_EQ(target->taps, 1);
    EXPECT_TRUE(item->hasLiveTarget());
    target.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(item->hasLiveTarget());
    item->trigger(); // nothing to reach; no crash
}

TEST(BarButtonItem, ANewItemIsEnabledAndADisabledOneSendsNothing) {
    auto target = std::make_shared<Target>();
    auto item = plat::BarButtonItem::initWithBarButtonSystemItem(plat::UIBarButtonSystemItemAdd,
                                                                 target.get(), &Target::act);
    EXPECT_TRUE(item->isEnabled());
    QSignalSpy changed(item.get(), &plat::BarButtonItem::changed);
    item->setEnabled(false);
    // Repeats the state already set, so it must not raise the count of changed signals.
    item->setEnabled(false);
    item->trigger();
    EXPECT_EQ(target->taps, 0);
    EXPECT_EQ(changed.count(), 1) << "only a real change is announced";
    item->setTitle("To be sent");
    EXPECT_EQ(changed.count(), 2);
}

TEST(BarButtonItem, SystemItemsShowTheirOwnTitle) {
    // The target type is spelled out because it cannot be deduced from two nullptr arguments.
    auto add = plat::BarButtonItem::initWithBarButtonSystemItem<Target>(
        plat::UIBarButtonSystemItemAdd, nullptr, nullptr);
    auto edit = plat::BarButtonItem::initWithBarButtonSystemItem<Target>(
        plat::UIBarButtonSystemItemEdit, nullptr, nullptr);
    EXPECT_EQ(add->title(), "+");
    EXPECT_EQ(add->systemItem(), 4);
    EXPECT_EQ(edit->title(), "Edit");
    EXPECT_TRUE(edit->isSystemItem());
    edit->trigger(); // no target: nothing
}

TEST(NavigationItem, HoldsItsOwnReferencesToItsButtons) {
    plat::NavigationItem navItem;
    auto target = std::make_shared<Target>();
    auto left = plat::BarButtonItem::initWithTitle("History", plat::UIBarButtonItemStyleBordered,
                                                   target.get(), &Target::act);
    std::weak_ptr<plat::BarButtonItem> weak = left;
    navItem.setLeftBarButtonItem(left);
    // Drops the test's own reference, leaving the navigation item as the only owner; setting
    // nullptr below then frees the button.
    left.reset();
    EXPECT_FALSE(weak.expired()) << "the screen's release leaves the button in the item";
    navItem.setLeftBarButtonItem(nullptr);
    EXPECT_TRUE(weak.expired());
}
