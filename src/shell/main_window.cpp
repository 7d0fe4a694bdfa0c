#include "shell/main_window.h"

#include "platform/file_lookup.h"
#include "platform/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

namespace {
// The captions of the menu strip, in their order on screen.
const char* const kMenuTitles[] = {"Тест", "Установки", "Результат", "Оформлення", "Вихід", "?"};
} // namespace

MainWindow::MainWindow(const std::filesystem::path& programFolder, QWidget* parent)
    : QWidget(parent), programFolder_(programFolder) {
    setWindowTitle(QStringLiteral("ZEVIRUD"));
    setFixedSize(800, 600);

    auto* strip = new QHBoxLayout;
    for (const char* title : kMenuTitles) {
        auto* label = new QLabel(QString::fromUtf8(title), this);
        label->setObjectName(QStringLiteral("menuTitle"));
        strip->addWidget(label);
    }
    strip->addStretch();

    QString setName = QString::fromUtf8("Нема тестів");
    if (auto base = findEntry(programFolder_, "Base_I")) {
        const auto sets = listEntries(*base, EntryKind::Folder);
        if (!sets.empty())
            setName = fileNameToQString(sets.back());
    }
    setLabel_ = new QLabel(setName, this);
    setLabel_->setObjectName(QStringLiteral("testSet"));

    auto* column = new QVBoxLayout(this);
    column->addLayout(strip);
    column->addWidget(setLabel_);
    column->addStretch();
}

QString MainWindow::currentSetCaption() const {
    return setLabel_->text();
}

} // namespace zv
