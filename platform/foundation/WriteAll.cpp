/*
 * Puts whole byte arrays into a descriptor. Sequential and positioned writes share one retry loop
 * and differ only in the lambda they hand it. Replacing a file's contents builds on the positioned
 * form: compare, overwrite from offset 0, then cut off what is left of a longer old file.
 */
#include "platform/foundation/WriteAll.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// Writes through write(p, n, done) until every byte is in, going on after short writes and
// interrupted calls.
template <typename Write> bool writeEvery(const QByteArray& bytes, Write write) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // The third argument counts the bytes already in, which pwrite needs to find its place
        // after a short write.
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

bool writeAll(int fd, const char* data, std::size_t size) {
    // Wraps the caller's bytes without copying them.
    return writeAll(fd, QByteArray::fromRawData(data, static_cast<qsizetype>(size)));
}

bool writeAllAt(int fd, const QByteArray& bytes, qint64 offset) {
    return writeEvery(bytes, [fd, offset](const char* p, std::size_t n, qsizetype done) {
        return ::pwrite(fd, p, n, static_cast<off_t>(offset + done));
    });
}

bool replaceContents(int fd, const QByteArray& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if (st.st_size == bytes.size()) {
        QByteArray held(bytes.size(), Qt::Uninitialized);
        if (::pread(fd, held.data(), std::size_t(held.size()), 0) == ssize_t(held.size()) &&
            held == bytes)
            return true;
    }
    // Ten bytes over a file of 25 go in first and the size is cut to 10 afterwards; a shorter file
    // grows by the write alone.
    return writeAllAt(fd, bytes, 0) &&
           (st.st_size <= bytes.size() || ::ftruncate(fd, off_t(bytes.size())) == 0);
}

} // namespace plat
