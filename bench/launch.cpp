// Launch to first frame, and resident memory at that frame, of velloro-sms beside a bare Qt
// Widgets program that opens one window (bench_bare_window), both on the offscreen platform.
//
// Method, the same for both programs: the frame probe (bench/probe) is preloaded into each; the
// launch time runs from just before posix_spawn to the probe's first frame (the first paint
// event, once the event loop has turned after it), both read from CLOCK_MONOTONIC; the probe
// then reads VmHWM and VmRSS from /proc/self/status and ends the process. Every run gets its
// own fresh container and runtime folder. Runs alternate between the programs, after one
// unmeasured warm-up run of each; the figures are medians.
//
//     bench_launch [RUNS]          (default 40 runs of each)

#include "bench/support/Process.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Sample {
    double launchMs = 0;
    double hwmKb = 0;
    double rssKb = 0;
    double anonKb = 0; // of VmRSS: the program's own memory
    double fileKb = 0; // of VmRSS: mapped files, its libraries mostly
};

bool runOnce(const std::string& program, bool isApplication, Sample& sample) {
    bench::ScratchDir scratch("velloro-bench-launch");
    const std::string container = scratch.file("container");
    const std::string runtime = scratch.file("runtime");
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string out = scratch.file("probe.out");

    std::vector<std::string> arguments;
    if (isApplication)
        arguments = {"--container", container};
    const std::int64_t start = bench::monotonicNs();
    const pid_t pid =
        bench::spawn(program, arguments,
                     {"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" VELLORO_PROBE_LIBRARY,
                      "VELLORO_PROBE_OUT=" + out, "VELLORO_PROBE_AFTER_FRAME=exit",
                      "XDG_RUNTIME_DIR=" + runtime, "DBUS_SESSION_BUS_ADDRESS="},
                     scratch.file("log"));
    const int status = bench::waitFor(pid, 30000);
    const std::string probe = bench::readFile(out);
    const std::int64_t frame = bench::field(probe, "frame_ns");
    if (status != 0 || frame < 0) {
        std::fprintf(stderr, "%s: no first frame (exit %d)\n%s", program.c_str(), status,
                     bench::readFile(scratch.file("log")).c_str());
        return false;
    }
    sample.launchMs = double(frame - start) / 1e6;
    sample.hwmKb = double(bench::field(probe, "vmhwm_kb"));
    sample.rssKb = double(bench::field(probe, "vmrss_kb"));
    sample.anonKb = double(bench::field(probe, "rssanon_kb"));
    sample.fileKb = double(bench::field(probe, "rssfile_kb"));
    return true;
}

struct Figures {
    std::vector<double> launchMs, hwmKb, rssKb, anonKb, fileKb;
    void add(const Sample& s) {
        launchMs.push_back(s.launchMs);
        hwmKb.push_back(s.hwmKb);
        rssKb.push_back(s.rssKb);
        anonKb.push_back(s.anonKb);
        fileKb.push_back(s.fileKb);
    }
};

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const std::string application = VELLORO_APPLICATION;
    const std::string bare = VELLORO_BARE_WINDOW;

    Sample ignored;
    if (!runOnce(application, true, ignored) || !runOnce(bare, false, ignored))
        return 1;
    Figures app, plain;
    for (int i = 0; i < runs; ++i) {
        Sample a, b;
        if (!runOnce(application, true, a) || !runOnce(bare, false, b))
            return 1;
        app.add(a);
        plain.add(b);
    }

    const double appLaunch = bench::median(app.launchMs);
    const double bareLaunch = bench::median(plain.launchMs);
    const double appHwm = bench::median(app.hwmKb), bareHwm = bench::median(plain.hwmKb);
    const double appRss = bench::median(app.rssKb), bareRss = bench::median(plain.rssKb);
    const double launchRatio = appLaunch / bareLaunch;
    const double hwmRatio = appHwm / bareHwm;
    const double rssRatio = appRss / bareRss;

    std::printf("launch to first frame, offscreen, median of %d runs each\n", runs);
    std::printf("  velloro-sms        %8.1f ms  (min %.1f, max %.1f)\n", appLaunch,
                *std::min_element(app.launchMs.begin(), app.launchMs.end()),
                *std::max_element(app.launchMs.begin(), app.launchMs.end()));
    std::printf("  bare Qt window     %8.1f ms  (min %.1f, max %.1f)\n", bareLaunch,
                *std::min_element(plain.launchMs.begin(), plain.launchMs.end()),
                *std::max_element(plain.launchMs.begin(), plain.launchMs.end()));
    std::printf("  ratio %.2fx, goal <= 1.30x: %s\n", launchRatio,
                bench::verdict(launchRatio <= 1.3));
    std::printf("resident memory at the first frame, median\n");
    std::printf("  VmHWM  velloro-sms %8.0f KiB, bare %8.0f KiB, ratio %.2fx, goal <= 1.30x: %s\n",
                appHwm, bareHwm, hwmRatio, bench::verdict(hwmRatio <= 1.3));
    std::printf("  VmRSS  velloro-sms %8.0f KiB, bare %8.0f KiB, ratio %.2fx, goal <= 1.30x: %s\n",
                appRss, bareRss, rssRatio, bench::verdict(rssRatio <= 1.3));
    std::printf("  of VmRSS, anonymous: velloro-sms %.0f KiB, bare %.0f KiB; mapped files: "
                "velloro-sms %.0f KiB, bare %.0f KiB\n",
                bench::median(app.anonKb), bench::median(plain.anonKb), bench::median(app.fileKb),
                bench::median(plain.fileKb));
    return 0;
}
