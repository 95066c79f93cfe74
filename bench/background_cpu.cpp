// CPU used by velloro-sms in the background between two keep-alive runs. The program runs on
// the offscreen platform with a fresh container and the frame probe preloaded; after its
// first frame the probe presses the device's Home button. The device clock is the system
// clock, so the keep-alive handler runs at every whole minute plus one second of it.
//
// First a full minute that holds one run; then a window that lies wholly between two runs (it
// starts at least 1.5 s after a run). For each: CPU time of every thread (schedstat, nanoseconds;
// and utime + stime in clock ticks), context switches (each a wake-up or a preemption), and the
// main event loop's wake-ups and timer events as the probe counts them.
//
//     bench_background_cpu [SECONDS] [--no-run-minute]    (default 20 s)

#include "bench/support/Process.h"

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
    int passes = 0;
    std::vector<std::string> busyThreads;
};

Window measure(pid_t pid, const volatile Counters* counters, const std::string& logPath,
               double seconds) {
    Window w;
    w.seconds = seconds;
    const int passesBefore = countOf(bench::readFile(logPath), "comit tobe=");
    const Counters c0{counters->wakeups, counters->timerEvents, counters->lastWakeNs};
    const auto before = bench::processUsage(pid);
    sleepSeconds(seconds);
    const auto after = bench::processUsage(pid);
    const Counters c1{counters->wakeups, counters->timerEvents, counters->lastWakeNs};
    w.passes = countOf(bench::readFile(logPath), "comit tobe=") - passesBefore;
    w.wakeups = c1.wakeups - c0.wakeups;
    w.timerEvents = c1.timerEvents - c0.timerEvents;
    for (const auto& [tid, now] : after) {
        const auto was = before.find(tid);
        const bench::TaskUsage zero;
        const bench::TaskUsage& then = was == before.end() ? zero : was->second;
        const std::int64_t ns = now.runNs - then.runNs;
        const std::int64_t sw = now.switches - then.switches;
        w.cpuNs += ns;
        w.ticks += now.ticks - then.ticks;
        w.switches += sw;
        if (ns > 0 || sw > 0) {
            char line[160];
            std::snprintf(line, sizeof line, "%-16s tid %-7d %8.3f ms, %lld switches%s",
                          now.name.c_str(), tid, double(ns) / 1e6, static_cast<long long>(sw),
                          was == before.end() ? " (new)" : "");
            w.busyThreads.push_back(line);
        }
    }
    return w;
}

void report(const char* title, const Window& w, bool goal) {
    const double cpuMs = double(w.cpuNs) / 1e6;
    const double perMinute = cpuMs * 60.0 / w.seconds;
    const long tick = sysconf(_SC_CLK_TCK);
    std::printf("%s (%.0f s, keep-alive passes %d)\n", title, w.seconds, w.passes);
    std::printf("  CPU %.3f ms (utime+stime %lld ticks of %ld ms) = %.3f ms per minute\n", cpuMs,
                static_cast<long long>(w.ticks), 1000 / tick, perMinute);
    std::printf("  context switches %lld, main loop wake-ups %llu, timer events %llu\n",
                static_cast<long long>(w.switches), static_cast<unsigned long long>(w.wakeups),
                static_cast<unsigned long long>(w.timerEvents));
    for (const std::string& t : w.busyThreads)
        std::printf("    %s\n", t.c_str());
    if (goal) {
        const bool met = w.wakeups == 0 && cpuMs <= 5.0;
        std::printf("  goal: no wake-up between two runs, a few ms at most (<= 5 ms): %s\n",
                    bench::verdict(met));
    }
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
    const std::string out = scratch.file("probe.out");
    const std::string countersPath = scratch.file("counters");
    const std::string logPath = scratch.file("log");

    const pid_t pid =
        bench::spawn(VELLORO_APPLICATION, {"--container", scratch.file("container")},
                     {"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" VELLORO_PROBE_LIBRARY,
                      "VELLORO_PROBE_OUT=" + out, "VELLORO_PROBE_AFTER_FRAME=home",
                      "VELLORO_PROBE_COUNTERS=" + countersPath, "XDG_RUNTIME_DIR=" + runtime,
                      "DBUS_SESSION_BUS_ADDRESS="},
                     logPath);
    auto fail = [&](const char* why) {
        kill(pid, SIGKILL);
        bench::waitFor(pid, 5000);
        std::fprintf(stderr, "%s\n%s", why, bench::readFile(logPath).c_str());
        return 1;
    };

    for (int i = 0; i < 3000 && bench::readFile(out).find("after_frame=home") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (bench::readFile(out).find("after_frame=home") == std::string::npos)
        return fail("the program showed no first frame");

    const int fd = ::open(countersPath.c_str(), O_RDONLY);
    void* page = fd < 0 ? MAP_FAILED : ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    if (page == MAP_FAILED)
        return fail("the probe's counters cannot be read");
    const auto* counters = static_cast<const volatile Counters*>(page);

    // Let Home's transition and Qt's one-off timers after it (layouts, the pixmap cache's
    // flush) end first: a minute that holds one run, then a window between two runs.
    sleepSeconds(2.0);
    auto sinceRun = [] {
        const double t = realtimeSeconds();
        return t - (std::floor((t - 1.0) / 60.0) * 60.0 + 1.0);
    };
    Window withRun;
    if (runMinute) {
        // From 30 s after a run to 30 s after the next: one run in the middle.
        sleepSeconds(sinceRun() > 30.0 ? 90.0 - sinceRun() : 30.0 - sinceRun());
        withRun = measure(pid, counters, logPath, 60.0);
    } else {
        sleepSeconds(30.0);
    }
    if (60.0 - sinceRun() < seconds + 1.0)
        sleepSeconds(60.0 - sinceRun() + 1.5);
    const Window between = measure(pid, counters, logPath, seconds);
    if (kill(pid, 0) != 0)
        return fail("the program ended in the background");

    kill(pid, SIGTERM);
    const int status = bench::waitFor(pid, 10000);
    const std::string log = bench::readFile(logPath);

    std::printf("velloro-sms in the background, offscreen, fresh container\n");
    report("between two keep-alive runs", between, true);
    if (runMinute)
        report("a minute that holds one run", withRun, false);
    std::printf("exit status after SIGTERM: %d\n", status);
    std::printf("timer events per receiving class, from Home to the end:\n");
    std::istringstream lines(bench::readFile(out));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("timer_events ", 0) == 0)
            std::printf("  %s\n", line.c_str() + 13);
    std::printf("timer events by time (seconds after the minute):\n");
    std::istringstream again(bench::readFile(out));
    for (std::string line; std::getline(again, line);) {
        if (line.rfind("timer_at ", 0) != 0)
            continue;
        const double at = std::atof(line.c_str() + 9);
        const auto name = line.find(' ', 9);
        std::printf("  %6.3f %s\n", at - std::floor(at / 60.0) * 60.0,
                    name == std::string::npos ? "" : line.c_str() + name + 1);
    }
    if (std::getenv("VELLORO_BENCH_VERBOSE"))
        std::printf("--- program log ---\n%s", log.c_str());
    return 0;
}
