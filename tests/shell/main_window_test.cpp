#include "shell/main_window.h"

#include <QLabel>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

QStringList menuCaptions(const MainWindow& w) {
    QStringList captions;
    for (auto* l : w.findChildren<QLabel*>(QStringLiteral("menuTitle")))
        captions << l->text();
    return captions;
}

TEST(MainWindow, ShowsTheMenuStripAndTheCurrentTestSet) {
    const fs::path root = fs::temp_directory_path() / "zv_main_window_sets";
    fs::remove_all(root);
    fs::create_directories(root / "base_i" / "Алгебра");
    fs::create_directories(root / "base_i" / "Фізика");
    MainWindow w(root);
    EXPECT_EQ(menuCaptions(w), (QStringList{QString::fromUtf8("Тест"), QString::fromUtf8("Установки"),
                                            QString::fromUtf8("Результат"), QString::fromUtf8("Оформлення"),
                                            QString::fromUtf8("Вихід"), QStringLiteral("?")}));
    // With no set chosen yet, the last set of the listing is the current one.
    EXPECT_EQ(w.currentSetCaption(), QString::fromUtf8("Фізика"));
    EXPECT_EQ(w.size(), QSize(800, 600));
    fs::remove_all(root);
}

TEST(MainWindow, WithoutBaseFolderThereAreNoTests) {
    const fs::path root = fs::temp_directory_path() / "zv_main_window_empty";
    fs::remove_all(root);
    fs::create_directories(root);
    MainWindow w(root);
    EXPECT_EQ(w.currentSetCaption(), QString::fromUtf8("Нема тестів"));
    fs::remove_all(root);
}

} // namespace
} // namespace zv
