#include "platform/ui/NavigationBar.h"

#include "platform/ui/Geometry.h"
#include "platform/ui/NavigationItem.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace plat {

namespace {
const char* kButtonStyle =
    "QPushButton { color: white; background: rgba(255,255,255,40); border: 1px solid "
    "rgba(0,0,0,90); border-radius: 5px; padding: 0 8px; font-weight: bold; }"
    "QPushButton:pressed { background: rgba(0,0,0,60); }"
    "QPushButton:disabled { color: rgba(255,255,255,110); }";
constexpr int kButtonHeight = 30;
constexpr int kMargin = 5;
} // namespace

BarButton::BarButton(std::shared_ptr<BarButtonItem> item, QWidget* parent)
    : QPushButton(parent), m_item(item) {
    setStyleSheet(QString::fromLatin1(kButtonStyle));
    setFocusPolicy(Qt::NoFocus);
    setObjectName(item->objectName());
    connect(item.get(), &BarButtonItem::changed, this, &BarButton::sync);
    connect(this, &QPushButton::clicked, this, [this] {
        if (auto held = m_item.lock())
            held->trigger();
    });
    sync();
}

void BarButton::sync() {
    auto item = m_item.lock();
    if (!item)
        return;
    setText(item->title());
    setEnabled(item->isEnabled());
    if (!item->objectName().isEmpty())
        setObjectName(item->objectName());
    const int width = std::max(kButtonHeight, fontMetrics().horizontalAdvance(text()) + 20);
    resize(width, kButtonHeight);
    if (auto* bar = qobject_cast<QWidget*>(parent()))
        QMetaObject::invokeMethod(bar, "update");
    emit resized();
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigationBar"));
    resize(kScreenWidth, kNavigationBarHeight);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 18px;"));
    m_back = new QPushButton(this);
    m_back->setObjectName(QStringLiteral("back"));
    m_back->setStyleSheet(QString::fromLatin1(kButtonStyle));
    m_back->setFocusPolicy(Qt::NoFocus);
    m_back->hide();
    connect(m_back, &QPushButton::clicked, this, &NavigationBar::backTapped);
}

void NavigationBar::showItem(NavigationItem* top, const QString& backTitle) {
    if (m_item != top) {
        if (NavigationItem* old = m_item.data())
            disconnect(old, nullptr, this, nullptr);
        m_item = top;
        if (top)
            connect(top, &NavigationItem::changed, this, &NavigationBar::refresh);
    }
    m_backTitle = backTitle;
    refresh();
}

QString NavigationBar::title() const {
    return m_title->text();
}

void NavigationBar::refresh() {
    NavigationItem* item = m_item.data();
    m_title->setText(item ? item->title() : QString());
    m_back->setText(m_backTitle);
    m_back->setVisible(!m_backTitle.isEmpty());

    place(m_left, item ? item->leftBarButtonItem() : nullptr);
    place(m_right, item ? item->rightBarButtonItem() : nullptr);
    // A left bar button takes the back button's place.
    if (m_left)
        m_back->hide();
    layoutButtons();
}

void NavigationBar::place(QPointer<BarButton>& slot, const std::shared_ptr<BarButtonItem>& item) {
    BarButton* current = slot.data();
    if (current && item && current->item() == item)
        return;
    if (current) {
        current->hide();
        current->deleteLater();
    }
    slot.clear();
    if (!item)
        return;
    auto* made = new BarButton(item, this);
    connect(made, &BarButton::resized, this, &NavigationBar::layoutButtons);
    made->show();
    slot = made;
}

void NavigationBar::layoutButtons() {
    const int y = (height() - kButtonHeight) / 2;
    int leftEdge = kMargin;
    int rightEdge = width() - kMargin;
    if (m_back->isVisibleTo(this)) {
        const int w = std::max(50, m_back->fontMetrics().horizontalAdvance(m_back->text()) + 24);
        m_back->setGeometry(kMargin, y, std::min(w, 110), kButtonHeight);
        leftEdge = kMargin + m_back->width() + kMargin;
    }
    if (BarButton* left = m_left.data()) {
        left->move(kMargin, y);
        leftEdge = kMargin + left->width() + kMargin;
    }
    if (BarButton* right = m_right.data()) {
        const int x = width() - kMargin - right->width();
        right->move(x, y);
        rightEdge = x - kMargin;
    }
    // The title stays centred on the bar, narrowed to keep clear of the buttons; a title too
    // wide for that takes the whole room between the buttons instead, as the phone's bar does.
    const int half = std::max(0, std::min(width() / 2 - leftEdge, rightEdge - width() / 2));
    if (m_title->sizeHint().width() > 2 * half && rightEdge > leftEdge)
        m_title->setGeometry(leftEdge, 0, rightEdge - leftEdge, height());
    else
        m_title->setGeometry(width() / 2 - half, 0, 2 * half, height());
}

void NavigationBar::resizeEvent(QResizeEvent*) {
    layoutButtons();
}

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xb0, 0xbc, 0xcd));
    g.setColorAt(0.5, QColor(0x88, 0x9b, 0xb3));
    g.setColorAt(1, QColor(0x6d, 0x84, 0xa2));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x2d, 0x36, 0x42));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace plat
