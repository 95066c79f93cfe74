/*
 * Posts to the shared NotificationCenter and checks who is called, in which order and how often.
 * Delivery runs inside postNotificationName, so results are read right after it. The centre does
 * not keep its observers alive: each test holds them by shared_ptr, and letting go of the last one
 * ends the delivery to it.
 */
#include "platform/foundation/NotificationCenter.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat;

namespace {

// Writes its label into a journal it does not own, which must outlive its calls.
struct Recorder : Object {
    Recorder(std::vector<std::string>* into, std::string label)
        : journal(into), name(std::move(label)) {}
    void reloadData() { journal->push_back(name); }
    void other() { journal->push_back(name + ".other"); }
    std::vector<std::string>* journal;
    std::string name;
};

// Each test uses its own notification names, so the shared centre's other entries never meet it.
TEST(NotificationCenter, ReachesLiveObserversInOrderBeforeThePostReturns) {
    std::vector<std::string> journal;
    auto a = std::make_shared<Recorder>(&journal, "a");
    auto b = std::make_shared<Recorder>(&journal, "b");
    auto& center = NotificationCenter::defaultCenter();
    // b is added before a, so the expected b, a is the order of adding, not of labels or creation.
    center.addObserver(b, PLAT_SELECTOR(Recorder, reloadData), "order test");
    center.addObserver(a, PLAT_SELECTOR(Recorder, reloadData), "order test");
    center.addObserver(a, PLAT_SELECTOR(Recorder, other), "order test other");

    center.postNotificationName("order test");
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
    // The entry under "order test other" is not counted: the whole name has to match.
    EXPECT_EQ(center.observerCount("order test"), 2);
    EXPECT_EQ(center.selectorsObserving("order test"), QStringList({"reloadData", "reloadData"}));
    center.postNotificationName("nobody observes this");
    EXPECT_EQ(journal.size(), 2u);
}

TEST(NotificationCenter, NeverReachesAnObserverOnceDestroyed) {
    std::vector<std::string> journal;
    auto kept = std::make_shared<Recorder>(&journal, "kept");
    auto gone = std::make_shared<Recorder>(&journal, "gone");
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(gone, PLAT_SELECTOR(Recorder, reloadData), "lifetime test");
    center.addObserver(kept, PLAT_SELECTOR(Recorder, reloadData), "lifetime test");
    // The last owner lets go here, and the count falls to 1 without any call to remove the
    // observer.
    gone.reset();
    EXPECT_EQ(center.observerCount("lifetime test"), 1);
    center.postNotificationName("lifetime test");
    EXPECT_EQ(journal, std::vector<std::string>{"kept"});
}

struct Reentrant : Object {
    void onPost() {
        // Only the first call does the extra work; a later post just counts, so onLate is added
        // once.
        ++calls;
        if (calls == 1) {
            // Observing and posting from inside a delivery must neither deadlock nor recurse
            // into the observer added meanwhile for the post under way.
            NotificationCenter::defaultCenter().addObserver(late, PLAT_SELECTOR(Reentrant, onLate),
                                                            "reentrant test");
            NotificationCenter::defaultCenter().postNotificationName("reentrant test inner");
            victim.reset(); // destroys an observer the current post has not reached yet
        }
    }
    void onLate() { ++lateCalls; }
    void onInner() { ++innerCalls; }
    int calls = 0, lateCalls = 0, innerCalls = 0;
    std::shared_ptr<Reentrant> late;
    std::shared_ptr<Reentrant> victim;
};

TEST(NotificationCenter, ObserversMayObservePostAndDestroyDuringADelivery) {
    auto first = std::make_shared<Reentrant>();
    first->late = first;
    first->victim = std::make_shared<Reentrant>();
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(first, PLAT_SELECTOR(Reentrant, onPost), "reentrant test");
    center.addObserver(first, PLAT_SELECTOR(Reentrant, onInner), "reentrant test inner");
    // Watches the victim without owning it, so first->victim stays its only owner in the test.
    std::weak_ptr<Reentrant> victim = first->victim;
    // Added after first, so that first destroys it before its turn comes.
    center.addObserver(first->victim, PLAT_SELECTOR(Reentrant, onPost), "reentrant test");

    center.postNotificationName("reentrant test");
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(first->innerCalls, 1);
    EXPECT_EQ(first->lateCalls, 0);
    EXPECT_TRUE(victim.expired());
    center.postNotificationName("reentrant test");
    // The observer added during the first post takes part from the second.
    EXPECT_EQ(first->lateCalls, 1);
    // first->late points at first itself, so without this the object would own itself and never be
    // freed.
    first->late.reset();
}

} // namespace
