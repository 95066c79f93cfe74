#pragma once

#include <QByteArray>

namespace plat {

// Writes every byte to fd, going on after short writes and interrupted calls. False, with errno
// set, when the descriptor refuses (a full disk, a closed pipe).
bool writeAll(int fd, const QByteArray& bytes);

} // namespace plat
