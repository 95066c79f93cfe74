#pragma once

#include <QPushButton>
#include <QString>

namespace plat {

// A button of the navigation bar with a bold title: the back button and the bar buttons. It
// sizes itself to its title as measured in the font it is drawn in (the bar's style sheet makes
// that font bold, so it is measured again whenever the font or the style changes), never wider
// than its room; a title too wide for that room ends with "…", as the phone's bar shows it.
// text() stays the whole title, so the button is still found by it.
class BarTitleButton : public QPushButton {
    Q_OBJECT
public:
    explicit BarTitleButton(QWidget* parent = nullptr);

    // The narrowest and the widest the button may be.
    void setWidthRange(int minimum, int maximum);
    // The title as drawn: whole, or shortened with "…" to fit.
    QString displayedTitle() const;
    // The width the title may take inside the button.
    int titleRoom() const;

    static constexpr int kHeight = 30;
    // Room beside the title: the style sheet's padding and border, with a point to spare.
    static constexpr int kTitleInset = 10;

signals:
    void resized();

public slots:
    void fitToTitle();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_minimumWidth = kHeight;
    int m_maximumWidth = 110;
};

} // namespace plat
