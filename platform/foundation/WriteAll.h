#pragma once

#include <QByteArray>

#include <cstddef>

namespace plat {

// Writes every byte to fd, going on after short writes and interrupted calls. False, with errno
// set, when the descriptor refuses (a full disk, a closed pipe).
bool writeAll(int fd, const QByteArray& bytes);
// The same for bytes that are not in a QByteArray.
bool writeAll(int fd, const char* data, std::size_t size);
// The same at an offset of the file (pwrite), which the descriptor's own offset does not follow.
bool writeAllAt(int fd, const QByteArray& bytes, qint64 offset);
// Makes the whole file bytes, for a small file rewritten in place (a lock file naming its
// holder): nothing is written when it holds them already, and it is never truncated to empty
// first, which on ext4 makes the close wait for the disk (milliseconds on a busy one).
bool replaceContents(int fd, const QByteArray& bytes);

} // namespace plat
