#pragma once

#include <QFontMetrics>
#include <QString>

namespace plat {

// The text on one line, each line break a space, shortened with "…" to fit the width: how a
// label of one line and a row of a list show a text that holds line breaks.
QString elidedOneLine(QString text, const QFontMetrics& metrics, int width);

} // namespace plat
