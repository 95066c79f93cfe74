// CPU used by velloro-sms in the background, in a minute that holds a keep-alive run and
// between two runs, with two containers side by side: an empty one, and one seeded with 1,000
// pending records (none due while it is measured) and a sent history of 10,000, where each run
// is a real pass that loads both lists, logs them and rewrites the pending list. Both programs
// run at once on the offscreen platform with the frame probe preloaded; after its first frame
// the probe presses the device's Home button. The device clock is the system clock, so the
// keep-alive handler runs at every whole minute plus one second of it.
//
// First a full minute that holds one run; then a window that lies wholly between two runs (it
// starts at least 1.5 s after a run). For each: CPU time of every thread (schedstat, nanoseconds;
// and utime + stime in clock ticks), context switches (each a wake-up or a preemption), the
// main event loop's wake-ups and timer events as the probe counts them, and the bytes of log
// the program wrote.
//
//     bench_background_cpu [SECONDS] [--no-run-minute]    (default 20 s)

#include "bench/support/ListSeed.h"
#include "bench/support/Process.h"
#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/FileManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace {

struct Counters {
    std::uint64_t wakeups;
    std::uint64_t timerEvents;
    std::int64_t lastWakeNs;
};

double realtimeSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void sleepSeconds(double seconds) {
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(std::int64_t(seconds * 1e6)));
}

int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

struct Window {
    double seconds = 0;
    std::int64_t cpuNs = 0;
    std::int64_t ticks = 0;
    std::int64_t switches = 0;
    std::uint64_t wakeups = 0;
    std::uint64_t timerEvents = 0;
    std::int64_t logBytes = 0;
    int passes = 0;
    std::vector<std::string> busyThreads;
};

// One program measured: its container, its files and what its probe counts.
struct Subject {
    const char* name = "";
    std::string container, out, counters, log;
    pid_t pid = -1;
    const volatile Counters* counted = nullptr;
    Window withRun, between;
    int status = 0;
};

// Before and after of one window, for each subject at once.
struct Snapshot {
    Counters counters{};
    std::map<int, bench::TaskUsage> tasks;
    int passes = 0;
    std::int64_t logBytes = 0;
};

Snapshot snapshot(const Subject& s) {
    Snapshot shot;
    const std::string log = bench::readFile(s.log);
    shot.passes = countOf(log, "comit tobe=");
    shot.logBytes = std::int64_t(log.size());
    shot.counters = {s.counted->wakeups, s.counted->timerEvents, s.counted->lastWakeNs};
    shot.tasks = bench::processUsage(s.pid);
    return shot;
}

Window difference(const Snapshot& before, const Snapshot& after, double seconds) {
    Window w;
    w.seconds = seconds;
    w.passes = after.passes - before.passes;
    w.logBytes = after.logBytes - before.logBytes;
    w.wakeups = after.counters.wakeups - before.counters.wakeups;
    w.timerEvents = after.counters.timerEvents - before.counters.timerEvents;
    for (const auto& [tid, now] : after.tasks) {
        const auto was = before.tasks.find(tid);
        const bench::TaskUsage zero;
        const bench::TaskUsage& then = was == before.tasks.end() ? zero : was->second;
        const std::int64_t ns = now.runNs - then.runNs;
        const std::int64_t sw = now.switches - then.switches;
        w.cpuNs += ns;
        w.ticks += now.ticks - then.ticks;
        w.switches += sw;
        if (ns > 0 || sw > 0) {
            char line[160];
            std::snprintf(line, sizeof line, "%-16s tid %-7d %8.3f ms, %lld switches%s",
                          now.name.c_str(), tid, double(ns) / 1e6, static_cast<long long>(sw),
                          was == before.tasks.end() ? " (new)" : "");
            w.busyThreads.push_back(line);
        }
    }
    return w;
}

// Measures every subject over the same seconds.
void measure(std::vector<Subject>& subjects, double seconds, Window Subject::*into) {
    std::vector<Snapshot> before;
    for (const Subject& s : subjects)
        before.push_back(snapshot(s));
    sleepSeconds(seconds);
    for (std::size_t i = 0; i < subjects.size(); ++i)
        subjects[i].*into = difference(before[i], snapshot(subjects[i]), seconds);
}

void report(const char* who, const char* title, const Window& w, bool goal) {
    const double cpuMs = double(w.cpuNs) / 1e6;
    const double perMinute = cpuMs * 60.0 / w.seconds;
    const long tick = sysconf(_SC_CLK_TCK);
    std::printf("  %s (%.0f s, keep-alive passes %d)\n", title, w.seconds, w.passes);
    std::printf("    CPU %.3f ms (utime+stime %lld ticks of %ld ms) = %.3f ms per minute; log "
                "%.1f KiB\n",
                cpuMs, static_cast<long long>(w.ticks), 1000 / tick, perMinute,
                double(w.logBytes) / 1024.0);
    std::printf("    context switches %lld, main loop wake-ups %llu, timer events %llu\n",
                static_cast<long long>(w.switches), static_cast<unsigned long long>(w.wakeups),
                static_cast<unsigned long long>(w.timerEvents));
    for (const std::string& t : w.busyThreads)
        std::printf("      %s\n", t.c_str());
    if (goal) {
        const bool met = w.wakeups == 0 && cpuMs <= 5.0;
        std::printf("    %s, %.3f ms, %llu wake-ups; goal: no wake-up between two runs, a few ms "
                    "at most (<= 5 ms): %s\n",
                    who, cpuMs, static_cast<unsigned long long>(w.wakeups), bench::verdict(met));
    }
}

// 1,000 pending records, all due after the benchmark ends, and 10,000 sent, as ListFiles
// writes them.
bool seed(const std::string& container) {
    plat::Container::setPath(QString::fromStdString(container));
    const double now = double(std::time(nullptr));
    plat::Array pending, history;
    for (int i = 0; i < 1000; ++i)
        pending.push_back(
            bench_support::seedRecord(std::floor(now / 60.0) * 60.0 + 86400.0 + 60.0 * i, i));
    for (int i = 0; i < 10000; ++i)
        history.push_back(bench_support::seedRecord(now - 86400.0 * 30 + 60.0 * i, 1000 + i));
    const bool written =
        messages::ListFiles::rewrite(
            messages::ListFiles::pathInDocuments(messages::kPendingListFileName), pending) &&
        messages::ListFiles::rewrite(
            messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName), history);
    plat::Container::setPath(QString());
    return written;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    bool runMinute = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-run-minute") == 0)
            runMinute = false;
        else
            seconds = std::max(2.0, std::atof(argv[i]));
    }
    if (seconds > 50) {
        std::fprintf(stderr, "a window between two runs is shorter than a minute\n");
        return 2;
    }

    bench::ScratchDir scratch("velloro-bench-background");
    const std::string runtime = scratch.file("runtime");
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::vector<Subject> subjects(2);
    subjects[0].name = "empty container";
    subjects[1].name = "seeded container (1,000 pending, 10,000 sent)";
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        Subject& s = subjects[i];
        const std::string tag = std::to_string(i);
        s.container = scratch.file("container" + tag);
        s.out = scratch.file("probe" + tag + ".out");
        s.counters = scratch.file("counters" + tag);
        s.log = scratch.file("log" + tag);
    }
    if (!seed(subjects[1].container)) {
        std::fprintf(stderr, "cannot seed the container %s\n", subjects[1].container.c_str());
        return 1;
    }

    for (Subject& s : subjects)
        s.pid = bench::spawn(VELLORO_APPLICATION, {"--container", s.container},
                             {"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" VELLORO_PROBE_LIBRARY,
                              "VELLORO_PROBE_OUT=" + s.out, "VELLORO_PROBE_AFTER_FRAME=home",
                              "VELLORO_PROBE_COUNTERS=" + s.counters, "XDG_RUNTIME_DIR=" + runtime,
                              "DBUS_SESSION_BUS_ADDRESS="},
                             s.log);
    auto fail = [&](const Subject& s, const char* why) {
        for (const Subject& each : subjects) {
            kill(each.pid, SIGKILL);
            bench::waitFor(each.pid, 5000);
        }
        std::fprintf(stderr, "%s: %s\n%s", s.name, why, bench::readFile(s.log).c_str());
        return 1;
    };
    std::vector<void*> pages;
    for (Subject& s : subjects) {
        for (int i = 0;
             i < 3000 && bench::readFile(s.out).find("after_frame=home") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (bench::readFile(s.out).find("after_frame=home") == std::string::npos)
            return fail(s, "the program showed no first frame");
        const int fd = ::open(s.counters.c_str(), O_RDONLY);
        void* page = fd < 0 ? MAP_FAILED : ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
        if (fd >= 0)
            ::close(fd);
        if (page == MAP_FAILED)
            return fail(s, "the probe's counters cannot be read");
        s.counted = static_cast<const volatile Counters*>(page);
    }

    // Let Home's transition and Qt's one-off timers after it (layouts, the pixmap cache's
    // flush) end first: a minute that holds one run, then a window between two runs.
    sleepSeconds(2.0);
    auto sinceRun = [] {
        const double t = realtimeSeconds();
        return t - (std::floor((t - 1.0) / 60.0) * 60.0 + 1.0);
    };
    if (runMinute) {
        // From 30 s after a run to 30 s after the next: one run in the middle.
        sleepSeconds(sinceRun() > 30.0 ? 90.0 - sinceRun() : 30.0 - sinceRun());
        measure(subjects, 60.0, &Subject::withRun);
    } else {
        sleepSeconds(30.0);
    }
    if (60.0 - sinceRun() < seconds + 1.0)
        sleepSeconds(60.0 - sinceRun() + 1.5);
    measure(subjects, seconds, &Subject::between);
    for (const Subject& s : subjects)
        if (kill(s.pid, 0) != 0)
            return fail(s, "the program ended in the background");

    for (Subject& s : subjects) {
        kill(s.pid, SIGTERM);
        s.status = bench::waitFor(s.pid, 10000);
    }

    for (const Subject& s : subjects) {
        std::printf("velloro-sms in the background, offscreen, %s\n", s.name);
        report(s.name, "between two keep-alive runs", s.between, true);
        if (runMinute)
            report(s.name, "a minute that holds one run", s.withRun, false);
        std::printf("  exit status after SIGTERM: %d\n", s.status);
        std::printf("  timer events per receiving class, from Home to the end:\n");
        std::istringstream lines(bench::readFile(s.out));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("timer_events ", 0) == 0)
                std::printf("    %s\n", line.c_str() + 13);
        if (std::getenv("VELLORO_BENCH_VERBOSE")) {
            std::printf("  timer events by time (seconds after the minute):\n");
            std::istringstream again(bench::readFile(s.out));
            for (std::string line; std::getline(again, line);) {
                if (line.rfind("timer_at ", 0) != 0)
                    continue;
                const double at = std::atof(line.c_str() + 9);
                const auto name = line.find(' ', 9);
                std::printf("    %6.3f %s\n", at - std::floor(at / 60.0) * 60.0,
                            name == std::string::npos ? "" : line.c_str() + name + 1);
            }
            std::printf("--- program log ---\n%s", bench::readFile(s.log).c_str());
        }
    }
    if (runMinute && subjects[0].withRun.cpuNs > 0)
        std::printf("a minute with a run, seeded beside empty: %.2fx the CPU, %.1f KiB of log "
                    "beside %.1f KiB\n",
                    double(subjects[1].withRun.cpuNs) / double(subjects[0].withRun.cpuNs),
                    double(subjects[1].withRun.logBytes) / 1024.0,
                    double(subjects[0].withRun.logBytes) / 1024.0);
    return 0;
}
