#include "platform/ui/device/NotificationCard.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextOption>

#include <cmath>

namespace plat::device {

namespace {
constexpr int kPadding = 8;
constexpr qreal kCorner = 8;
} // namespace

NotificationCard::NotificationCard(const QString& heading, const QString& body, QWidget* parent)
    : QWidget(parent), m_body(body) {
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text.setDefaultTextOption(option);
    m_text.setDocumentMargin(0);
    m_text.setDefaultFont(font());
    QTextCursor cursor(&m_text);
    QTextCharFormat headingFormat;
    headingFormat.setFontWeight(QFont::Bold);
    headingFormat.setFontPointSize(font().pointSizeF() * 0.85);
    headingFormat.setForeground(QColor(0x55, 0x55, 0x5a));
    cursor.insertText(heading, headingFormat);
    cursor.insertBlock();
    QTextCharFormat bodyFormat;
    bodyFormat.setForeground(Qt::black);
    cursor.insertText(body, bodyFormat);
}

void NotificationCard::layOut(int width) const {
    m_text.setTextWidth(std::max(1, width - 2 * kPadding));
}

int NotificationCard::heightForWidth(int width) const {
    layOut(width);
    return int(std::ceil(m_text.size().height())) + 2 * kPadding;
}

QSize NotificationCard::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 296;
    return QSize(width, heightForWidth(width));
}

QSize NotificationCard::minimumSizeHint() const {
    return QSize(0, heightForWidth(width() > 0 ? width() : 296));
}

void NotificationCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kCorner, kCorner);
    p.fillPath(card, QColor(255, 255, 255, 215));
    layOut(width());
    p.translate(kPadding, kPadding);
    m_text.drawContents(&p);
}

} // namespace plat::device
