#include "platform/foundation/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace plat {

namespace {

// Writes through write(p, n, done) until every byte is in, going on after short writes and
// interrupted calls.
template <typename Write> bool writeEvery(const QByteArray& bytes, Write write) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(p, static_cast<std::size_t>(left), bytes.size() - left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool writeAll(int fd, const QByteArray& bytes) {
    return writeEvery(bytes,
                      [fd](const char* p, std::size_t n, qsizetype) { return ::write(fd, p, n); });
}

bool writeAllAt(int fd, const QByteArray& bytes, qint64 offset) {
    return writeEvery(bytes, [fd, offset](const char* p, std::size_t n, qsizetype done) {
        return ::pwrite(fd, p, n, static_cast<off_t>(offset + done));
    });
}

} // namespace plat
