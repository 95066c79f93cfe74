#include "platform/ui/automation/VerbRegistry.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace plat::automation {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<QString, Verb> verbs;
    std::vector<std::pair<QString, BusyTest>> busyTests;
};

// Made on first use, so registrations from static initialisers in any order find it.
Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void registerVerb(const QString& name, const QString& usage, VerbHandler handler) {
    Verb verb;
    verb.name = name;
    verb.usage = usage.simplified();
    verb.argumentCount = verb.usage.isEmpty() ? 0 : int(verb.usage.count(u' ') + 1);
    verb.handler = std::move(handler);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.verbs[name] = std::move(verb);
}

const Verb* findVerb(const QString& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.verbs.find(name);
    // Entries are never erased, only replaced in place, so the pointer stays valid.
    return it == r.verbs.end() ? nullptr : &it->second;
}

void registerBusyTest(const QString& name, BusyTest busy) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = std::find_if(r.busyTests.begin(), r.busyTests.end(),
                           [&](const auto& entry) { return entry.first == name; });
    if (it != r.busyTests.end())
        it->second = std::move(busy);
    else
        r.busyTests.emplace_back(name, std::move(busy));
}

bool anyBusy(QString* who) {
    std::vector<std::pair<QString, BusyTest>> tests;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        tests = r.busyTests;
    }
    // Called outside the lock: a test may look at state that registers verbs itself.
    for (const auto& [name, busy] : tests) {
        if (busy && busy()) {
            if (who)
                *who = name;
            return true;
        }
    }
    return false;
}

} // namespace plat::automation
