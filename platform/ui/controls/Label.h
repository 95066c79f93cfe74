#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

namespace plat {

// A text label. Like the phone's, it takes no touches unless told to (they pass to the view
// beneath), and it shows one line unless told otherwise: a text too long for the label ends
// with "…", and a text of several lines is shown on one, its line breaks as spaces. With
// numberOfLines 0 it wraps onto as many lines as the text needs. Hidden through QWidget's
// setHidden / isHidden.
class Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(int numberOfLines READ numberOfLines WRITE setNumberOfLines)
    Q_PROPERTY(
        bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
public:
    explicit Label(QWidget* parent = nullptr);

    QColor textColor() const;
    void setTextColor(const QColor& color);

    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

    // 1 (the default): one line, shortened with "…"; 0: as many lines as the text needs.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    // The text as drawn on one line (the whole text when the label wraps).
    QString displayedText() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTextColor();
    // The colour last set; a style sheet above the label puts back an older palette when the
    // label moves (a screen detached and shown again), so it is set again then.
    std::optional<QColor> m_textColor;
    int m_numberOfLines = 1;
};

} // namespace plat
