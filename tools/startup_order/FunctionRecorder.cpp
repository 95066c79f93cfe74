// Preloaded into velloro-sms built with -finstrument-functions (scripts/startup_order.sh):
// writes to $VELLORO_RECORD_OUT the address of each of the program's functions, as an offset in
// the executable, the first time it runs, one a line in the order they first run. Lock-free
// and allocation-free, since it runs inside every function, on every thread; a race between
// two threads may write a function twice, which the script reads once.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace {

constexpr std::size_t kSlots = std::size_t(1) << 20;
std::atomic<std::uintptr_t> seen[kSlots];
int out = -1;
std::uintptr_t base = 0;
std::atomic<bool> ready{false};

__attribute__((no_instrument_function)) int firstObject(dl_phdr_info* info, std::size_t, void*) {
    base = info->dlpi_addr; // the executable is the first object
    return 1;
}

__attribute__((constructor, no_instrument_function)) void start() {
    const char* path = std::getenv("VELLORO_RECORD_OUT");
    if (!path)
        return;
    out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dl_iterate_phdr(firstObject, nullptr);
    ready = out >= 0;
}

} // namespace

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* function,
                                                                                 void*) {
    if (!ready.load(std::memory_order_relaxed))
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(function);
    std::size_t slot = (address >> 4) * 2654435761u & (kSlots - 1);
    for (;;) {
        std::uintptr_t held = seen[slot].load(std::memory_order_relaxed);
        if (held == address)
            return;
        if (held == 0 && seen[slot].compare_exchange_strong(held, address))
            break;
        if (held == address)
            return;
        slot = (slot + 1) & (kSlots - 1);
    }
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lx\n",
                                     static_cast<unsigned long>(address - base));
    if (write(out, line, std::size_t(length)) < 0)
        ready = false;
}

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) {}
