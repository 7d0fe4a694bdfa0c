#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace zv {

// The letter selector beside a matching concept: a face showing the chosen letter and, at its right
// edge, a drop-down arrow. Only the arrow opens the list of letters, and no key changes the choice.
class LetterSelector : public QWidget {
    Q_OBJECT
public:
    explicit LetterSelector(QWidget* parent = nullptr);

    void setLetters(const QStringList& letters) { letters_ = letters; }
    const QStringList& letters() const { return letters_; }
    // The letter of row `row` (0: nothing) on a face of `colour`, lowered or raised.
    void showChoice(int row, const QColor& colour, bool lowered);
    void setArrowEnabled(bool enabled) { arrowEnabled_ = enabled; }
    bool arrowEnabled() const { return arrowEnabled_; }
    void setLetterFont(const QFont& letter);

    int row() const { return row_; }
    QColor faceColour() const { return colour_; }
    bool lowered() const { return lowered_; }
    // Where the arrow is, in the selector's own pixels.
    QRect arrowRect() const;
    bool arrowHovered() const { return hovered_; }

    // The pupil picked the letter of `row` from the list.
    std::function<void(int row)> onChosen;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void openList();

    QStringList letters_;
    int row_ = 0;
    QColor colour_;
    bool lowered_ = false;
    bool arrowEnabled_ = true;
    bool hovered_ = false;
};

} // namespace zv
