#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BarTitleButton.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;

namespace plat {

class NavigationItem;

// The button of a bar button item on the bar; a tap triggers the item. Its object name is the
// item's object name, so automation finds it by the name its owner gave the item.
class BarButton : public BarTitleButton {
    Q_OBJECT
public:
    BarButton(std::shared_ptr<BarButtonItem> item, QWidget* parent);
    std::shared_ptr<BarButtonItem> item() const { return m_item.lock(); }

private:
    void sync();
    std::weak_ptr<BarButtonItem> m_item;
};

// The navigation bar: 320 x 44 points. Shows the title of the top screen, a back button with
// the covered screen's title (or its back title, or "Back"), and the top screen's bar buttons.
// A button is at most about a third of the bar wide; a longer title ends with "…".
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // Shows the item of the top screen; backTitle empty = no back button.
    void showItem(NavigationItem* top, const QString& backTitle);

    QString title() const;
    BarTitleButton* backButton() const { return m_back; }
    BarButton* leftButton() const { return m_left; }
    BarButton* rightButton() const { return m_right; }

signals:
    void backTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void place(QPointer<BarButton>& slot, const std::shared_ptr<BarButtonItem>& item);
    void layoutButtons();
    QPointer<NavigationItem> m_item;
    QString m_backTitle;
    QString m_titleText; // the whole title; the label may show it shortened
    QLabel* m_title;
    BarTitleButton* m_back;
    QPointer<BarButton> m_left;
    QPointer<BarButton> m_right;
};

} // namespace plat
