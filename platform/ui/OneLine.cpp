/*
 * Turns line breaks into spaces, then cuts the text to a width.
 */
#include "platform/ui/OneLine.h"

namespace plat {

QString elidedOneLine(QString text, const QFontMetrics& metrics, int width) {
    // Replaced as a pair first, so that it gives one space, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return metrics.elidedText(text, Qt::ElideRight, width);
}

} // namespace plat
