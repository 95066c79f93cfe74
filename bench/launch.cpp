// Launch to first frame, and resident memory at that frame, of velloro-sms beside plain Qt
// Widgets programs, all on the offscreen platform: the window with one label and one button
// (bench_label_button_window), the floor of any program that draws text and the goal's
// measure; the same window made from an interface file by the reader velloro-sms reads its
// interface files with (bench_label_button_loaded), which tells that reader's own cost; and a
// bare window that draws no text (bench_bare_window).
//
// Method, the same for every program: the frame probe (bench/probe) is preloaded into each; the
// launch time runs from just before posix_spawn to the probe's first frame (the first paint
// event, once the event loop has turned after it), both read from CLOCK_MONOTONIC; the probe
// then reads its CPU time, VmHWM and VmRSS and ends the process. Each program has its own
// container and runtime folder, which its first, unmeasured run makes: the measured launches
// find them as every launch but the very first does. Runs alternate between the programs; the
// figures and the ratios are of medians.
//
//     bench_launch [RUNS] [PROGRAM...]    (default 40 runs of each)
//
// Each PROGRAM is another build of velloro-sms (one with a change, one without), run in the same
// rounds as the others with a container of its own, so that a change is measured side by side.

#include "bench/support/Process.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Sample {
    double launchMs = 0;
    double cpuMs = 0; // CPU time of the program by its first frame, all its threads
    double hwmKb = 0;
    double rssKb = 0;
    double anonKb = 0; // of VmRSS: the program's own memory
    double fileKb = 0; // of VmRSS: mapped files, its libraries mostly
};

// Where a program runs: its container (made by its first, unmeasured run, and kept, as every
// launch but the very first finds it) and its runtime folder.
struct Place {
    bench::ScratchDir scratch{"velloro-bench-launch"};
    std::string container = scratch.file("container");
    std::string runtime = scratch.file("runtime");
    Place() {
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    }
};

bool runOnce(const std::string& program, bool isApplication, const Place& place, Sample& sample) {
    const bench::ScratchDir& scratch = place.scratch;
    const std::string& container = place.container;
    const std::string& runtime = place.runtime;
    const std::string out = scratch.file("probe.out");
    std::filesystem::remove(out);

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
    sample.cpuMs = double(bench::field(probe, "cpu_ns")) / 1e6;
    sample.hwmKb = double(bench::field(probe, "vmhwm_kb"));
    sample.rssKb = double(bench::field(probe, "vmrss_kb"));
    sample.anonKb = double(bench::field(probe, "rssanon_kb"));
    sample.fileKb = double(bench::field(probe, "rssfile_kb"));
    return true;
}

struct Figures {
    std::vector<double> launchMs, cpuMs, hwmKb, rssKb, anonKb, fileKb;
    void add(const Sample& s) {
        launchMs.push_back(s.launchMs);
        cpuMs.push_back(s.cpuMs);
        hwmKb.push_back(s.hwmKb);
        rssKb.push_back(s.rssKb);
        anonKb.push_back(s.anonKb);
        fileKb.push_back(s.fileKb);
    }
};

struct Program {
    const char* name;
    std::string path;
    bool isApplication;
    Figures figures;
    std::unique_ptr<Place> place = std::make_unique<Place>();
};

double minOf(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double maxOf(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

void printRatio(const char* what, double ours, double floor, double goal) {
    const double ratio = ours / floor;
    std::printf("  %-28s ratio %.2fx, goal <= %.2fx: %s\n", what, ratio, goal,
                bench::verdict(ratio <= goal));
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    std::vector<Program> programs;
    programs.push_back({"velloro-sms", VELLORO_APPLICATION, true, {}});
    programs.push_back({"label and button", VELLORO_LABEL_BUTTON_WINDOW, false, {}});
    programs.push_back({"label and button, loaded", VELLORO_LABEL_BUTTON_LOADED, false, {}});
    programs.push_back({"bare window", VELLORO_BARE_WINDOW, false, {}});
    for (int k = 2; k < argc; ++k)
        programs.push_back({argv[k], argv[k], true, {}});
    Program& app = programs[0];
    Program& floor = programs[1];
    Program& loaded = programs[2];
    Program& bare = programs[3];

    Sample ignored;
    for (const Program& p : programs)
        if (!runOnce(p.path, p.isApplication, *p.place, ignored))
            return 1;
    // Each round runs every program once; the order turns from round to round, so that none
    // always runs right after the same other.
    for (int i = 0; i < runs; ++i) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            Program& p = programs[(k + std::size_t(i)) % programs.size()];
            Sample s;
            if (!runOnce(p.path, p.isApplication, *p.place, s))
                return 1;
            p.figures.add(s);
        }
    }

    std::printf("launch to first frame and resident memory then, offscreen, medians of %d runs "
                "each, alternating\n",
                runs);
    std::printf("  %-26s %9s %7s %7s %7s %10s %10s %10s %10s\n", "program", "launch ms", "min",
                "max", "CPU ms", "VmHWM KiB", "VmRSS KiB", "anon KiB", "files KiB");
    for (const Program& p : programs) {
        const Figures& f = p.figures;
        std::printf("  %-26s %9.1f %7.1f %7.1f %7.1f %10.0f %10.0f %10.0f %10.0f\n", p.name,
                    bench::median(f.launchMs), minOf(f.launchMs), maxOf(f.launchMs),
                    bench::median(f.cpuMs), bench::median(f.hwmKb), bench::median(f.rssKb),
                    bench::median(f.anonKb), bench::median(f.fileKb));
    }
    std::printf("velloro-sms beside the window with one label and one button\n");
    printRatio("launch to first frame", bench::median(app.figures.launchMs),
               bench::median(floor.figures.launchMs), 1.2);
    printRatio("VmHWM at the first frame", bench::median(app.figures.hwmKb),
               bench::median(floor.figures.hwmKb), 1.15);
    printRatio("VmRSS at the first frame", bench::median(app.figures.rssKb),
               bench::median(floor.figures.rssKb), 1.15);
    std::printf("  CPU time by the first frame: ratio %.2fx (what the wall time is made of, less "
                "the waits)\n",
                bench::median(app.figures.cpuMs) / bench::median(floor.figures.cpuMs));
    for (std::size_t k = 4; k < programs.size(); ++k)
        std::printf("  %s: launch %.2fx, CPU %.2fx, VmRSS %.2fx\n", programs[k].name,
                    bench::median(programs[k].figures.launchMs) /
                        bench::median(floor.figures.launchMs),
                    bench::median(programs[k].figures.cpuMs) / bench::median(floor.figures.cpuMs),
                    bench::median(programs[k].figures.rssKb) / bench::median(floor.figures.rssKb));
    std::printf("  beside the bare window (no text): launch %.2fx, VmRSS %.2fx\n",
                bench::median(app.figures.launchMs) / bench::median(bare.figures.launchMs),
                bench::median(app.figures.rssKb) / bench::median(bare.figures.rssKb));
    std::printf("the interface reader's cost (the same window read from a file by our reader): "
                "%+.1f ms, %+.0f KiB VmRSS (%+.0f KiB of mapped files)\n",
                bench::median(loaded.figures.launchMs) - bench::median(floor.figures.launchMs),
                bench::median(loaded.figures.rssKb) - bench::median(floor.figures.rssKb),
                bench::median(loaded.figures.fileKb) - bench::median(floor.figures.fileKb));
    return 0;
}
