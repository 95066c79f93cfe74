#pragma once

// What the benchmarks that run whole programs share: starting a program with the frame probe
// preloaded, reading what the probe wrote, and reading a process's CPU time and wake-ups from
// /proc. Header only: each benchmark is one program.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

inline std::int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A private scratch folder, removed with everything in it when it goes.
class ScratchDir {
public:
    explicit ScratchDir(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string();
        pattern += "-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            std::perror("mkdtemp");
            std::exit(2);
        }
        m_path = buffer.data();
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Starts program with arguments and the environment of this process changed by setEnv
// ("NAME=VALUE"; an empty VALUE removes NAME). Standard output and error go to logPath.
inline pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& setEnv, const std::string& logPath) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const std::string& entry : setEnv) {
        const auto eq = entry.find('=');
        if (eq == std::string::npos || eq + 1 == entry.size())
            env.erase(entry.substr(0, eq));
        else
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : env)
        envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(error));
        std::exit(2);
    }
    return pid;
}

// Waits for the child to end; its exit status, or -1 when it did not end within timeoutMs (it
// is then killed) or ended by a signal.
inline int waitFor(pid_t pid, int timeoutMs) {
    const std::int64_t deadline = monotonicNs() + std::int64_t(timeoutMs) * 1000000;
    while (true) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0)
            return -1;
        if (monotonicNs() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value after "key=" in text, or fallback.
inline std::int64_t field(const std::string& text, const std::string& key,
                          std::int64_t fallback = -1) {
    const auto at = text.find(key + "=");
    if (at == std::string::npos)
        return fallback;
    return std::strtoll(text.c_str() + at + key.size() + 1, nullptr, 10);
}

// One thread's share of a process, from /proc/<pid>/task/<tid>/.
struct TaskUsage {
    std::string name;
    std::int64_t runNs = 0;    // schedstat: time on a CPU
    std::int64_t ticks = 0;    // stat: utime + stime, in clock ticks
    std::int64_t switches = 0; // voluntary + involuntary context switches
};

inline TaskUsage taskUsage(const std::string& dir) {
    TaskUsage u;
    u.name = readFile(dir + "/comm");
    if (!u.name.empty() && u.name.back() == '\n')
        u.name.pop_back();
    std::istringstream sched(readFile(dir + "/schedstat"));
    sched >> u.runNs;
    const std::string stat = readFile(dir + "/stat");
    const auto close = stat.rfind(')');
    if (close != std::string::npos) {
        std::istringstream rest(stat.substr(close + 2));
        std::vector<std::string> f;
        std::string word;
        while (rest >> word)
            f.push_back(word);
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        if (f.size() > 12)
            u.ticks = std::stoll(f[11]) + std::stoll(f[12]);
    }
    std::istringstream status(readFile(dir + "/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            u.switches += std::stoll(line.substr(line.find(':') + 1));
    }
    return u;
}

// Every thread of a process, by thread id.
inline std::map<int, TaskUsage> processUsage(pid_t pid) {
    std::map<int, TaskUsage> tasks;
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = opendir(base.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            tasks[std::atoi(e->d_name)] = taskUsage(base + "/" + e->d_name);
        }
        closedir(d);
    }
    return tasks;
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

} // namespace bench
