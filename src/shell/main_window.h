#pragma once

#include <QWidget>
#include <filesystem>

class QLabel;

namespace zv {

// The main window of the program (TForm1): the menu strip over the 800 × 600 base layout.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(const std::filesystem::path& programFolder, QWidget* parent = nullptr);

    QString currentSetCaption() const;

private:
    std::filesystem::path programFolder_;
    QLabel* setLabel_ = nullptr;
};

} // namespace zv
