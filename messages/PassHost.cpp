/*
 * Holds the one process-wide host pointer, null until a host is set.
 */
#include "messages/PassHost.h"

namespace messages {
namespace {
PassHost* installed = nullptr;
} // namespace

void setPassHost(PassHost* host) {
    installed = host;
}

PassHost* passHost() {
    return installed;
}

} // namespace messages
