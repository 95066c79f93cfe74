#pragma once

// A Google Benchmark reporter that prints as the console does (no colour codes into a pipe or a
// log) and keeps each benchmark's wall and CPU time per iteration, for the ratios a program
// prints after the run. With repetitions (--benchmark_repetitions=N) the figure kept is the
// median of the repetitions, never the last one. Keyed by "name/args" (the full name carries the
// run's options, min_time and real_time, too). Header only: each benchmark is one program.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

class Collector : public benchmark::ConsoleReporter {
public:
    struct Times {
        double wallUs = 0, cpuUs = 0;
        bool median = false; // the median of repetitions, not a single run
        std::map<std::string, double> counters;
        double counter(const std::string& name) const {
            const auto it = counters.find(name);
            return it == counters.end() ? 0 : it->second;
        }
    };

    Collector() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool isMedian =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !isMedian)
                continue;
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty())
                key += "/" + run.run_name.args;
            Times& t = m_times[key];
            if (t.median && !isMedian)
                continue;
            const double toMicro = 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            t.wallUs = run.GetAdjustedRealTime() * toMicro;
            t.cpuUs = run.GetAdjustedCPUTime() * toMicro;
            t.median = isMedian;
            for (const auto& [name, counter] : run.counters)
                t.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The times of "name" or "name/args"; null when it did not run (or failed).
    const Times* find(const std::string& key) const {
        const auto it = m_times.find(key);
        return it == m_times.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Times> m_times;
};

} // namespace bench
