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
constexpr int kButtonHeight = BarTitleButton::kHeight;
constexpr int kMargin = 5;
// A button takes at most about a third of the bar, so the title keeps the middle.
constexpr int kMaximumButtonWidth = 110;
constexpr int kMinimumBackWidth = 50;
// The bar's title and buttons, in one sheet on the bar: Qt reads a sheet and makes a style for
// it once for each widget that has one, so one sheet here costs the launch one, not four.
const char* kBarStyle =
    "QLabel#navigationTitle { color: white; font-weight: bold; font-size: 18px; }"
    "QPushButton { color: white; background: rgba(255,255,255,40); border: 1px solid "
    "rgba(0,0,0,90); border-radius: 5px; padding: 0 8px; font-weight: bold; }"
    "QPushButton:pressed { background: rgba(0,0,0,60); }"
    "QPushButton:disabled { color: rgba(255,255,255,110); }";
} // namespace

BarButton::BarButton(std::shared_ptr<BarButtonItem> item, QWidget* parent)
    : BarTitleButton(parent), m_item(item) {
    setWidthRange(kButtonHeight, kMaximumButtonWidth);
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
    fitToTitle();
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigationBar"));
    resize(kScreenWidth, kNavigationBarHeight);
    setStyleSheet(QString::fromLatin1(kBarStyle));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_back = new BarTitleButton(this);
    m_back->setObjectName(QStringLiteral("back"));
    m_back->setWidthRange(kMinimumBackWidth, kMaximumButtonWidth);
    m_back->hide();
    connect(m_back, &QPushButton::clicked, this, &NavigationBar::backTapped);
    connect(m_back, &BarTitleButton::resized, this, &NavigationBar::layoutButtons);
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
    return m_titleText;
}

void NavigationBar::refresh() {
    NavigationItem* item = m_item.data();
    m_titleText = item ? item->title() : QString();
    m_back->setText(m_backTitle);
    m_back->fitToTitle();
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
    connect(made, &BarTitleButton::resized, this, &NavigationBar::layoutButtons);
    made->show();
    slot = made;
}

void NavigationBar::layoutButtons() {
    const int y = (height() - kButtonHeight) / 2;
    int leftEdge = kMargin;
    int rightEdge = width() - kMargin;
    if (m_back->isVisibleTo(this)) {
        m_back->move(kMargin, y);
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
    // Too wide even for that, it ends with "…".
    const int half = std::max(0, std::min(width() / 2 - leftEdge, rightEdge - width() / 2));
    m_title->ensurePolished();
    const QFontMetrics metrics = m_title->fontMetrics();
    if (metrics.horizontalAdvance(m_titleText) > 2 * half && rightEdge > leftEdge)
        m_title->setGeometry(leftEdge, 0, rightEdge - leftEdge, height());
    else
        m_title->setGeometry(width() / 2 - half, 0, 2 * half, height());
    m_title->setText(metrics.elidedText(m_titleText, Qt::ElideRight, m_title->width()));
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
