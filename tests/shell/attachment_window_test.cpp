// The attachment window beside a task: the demo test's picture, formula line and RTF text opened by a
// click on the caption and switched between the views, and the window's own rules for portrait pictures
// and unreadable files.
#include "formats/attachment_window.h"

#include "content/config_file.h"
#include "content/test_loader.h"
#include "optics_demo.h"
#include "platform/cp1251.h"
#include "program_folder.h"
#include "pupil_driver.h"
#include "session/session.h"
#include "shell/session_commands.h"
#include "shell/task_attachments.h"
#include "support/temp_folder.h"
#include "window_driver.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

using testing::OpticsDemo;
using testing::ProgramFolder;
using testing::Pupil;
using testing::showTask;
using testing::TempFolder;
using testing::u;

const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);
const QColor kMaroon(128, 0, 0);

QColor captionColour(const MainWindow& window) {
    return window.testSetLabel()->palette().color(QPalette::WindowText);
}

// With ZV_SCREENSHOTS set to a folder, the main window with the attachment window over it is saved there
// as NAME.png: how docs/screenshots get their pictures of the attachment.
void saveScreenshot(Pupil& pupil, AttachmentWindow& w, const char* name) {
    const char* folder = std::getenv("ZV_SCREENSHOTS");
    if (!folder)
        return;
    QImage shot = pupil.window->grab().toImage();
    QPainter p(&shot);
    p.drawImage(w.pos() - pupil.window->pos(), w.grab().toImage());
    p.end();
    shot.save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromUtf8(name) +
              QStringLiteral(".png"));
}

bool hasColourOtherThanWhite(const QLabel* box) {
    const QImage image = box->pixmap().toImage();
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixelColor(x, y) != Qt::white)
                return true;
    return false;
}

TEST(AttachmentWindow, TheDemoTasksShowTheirPictureFormulaAndTextFromTheCaption) {
    OpticsDemo demo("zv_attachment");
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Оптика")));
    ASSERT_TRUE(pupil.start());
    MainWindow& window = *pupil.window;
    TaskAttachments& attachments = pupil.program->sessionCommands()->attachments();
    AttachmentWindow& w = attachments.window();
    const ScreenScale& scale = window.state().scale;

    // Task 1: the picture. The caption says so in blue; the window opens only by a click on it.
    ASSERT_TRUE(showTask(pupil, 1));
    EXPECT_TRUE(window.testSetLabel()->text().endsWith(u(":додаток")));
    EXPECT_FALSE(w.isVisible());
    // While the window is closed the caption blinks blue and navy every second.
    const QColor before = captionColour(window);
    EXPECT_TRUE(before == kBlue || before == kNavy);
    pupil.clock.advance(1000);
    EXPECT_EQ(captionColour(window), before == kBlue ? kNavy : kBlue);
    QTest::mouseClick(window.testSetLabel(), Qt::LeftButton);
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(captionColour(window), kBlue);
    pupil.clock.advance(1000);
    EXPECT_EQ(captionColour(window), kBlue);
    EXPECT_EQ(w.windowTitle(), u("Додаток"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.kind(), AttachmentKind::Picture);
    const AttachmentBoxSize small = attachmentBox(scale, AttachmentView::Small, false);
    ASSERT_EQ(w.shownBox(), w.box(AttachmentView::Small, false));
    EXPECT_EQ(w.shownBox()->pixmap().size(), QSize(small.width, small.height));
    EXPECT_EQ(w.size(), QSize(small.width, small.height));
    EXPECT_TRUE(hasColourOtherThanWhite(w.shownBox()));
    saveScreenshot(pupil, w, "attachment-small");

    // The maximise button switches to the large view without maximising the window; minimise back.
    w.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.view() == AttachmentView::Large; }));
    EXPECT_FALSE(w.isMaximized());
    const AttachmentBoxSize large = attachmentBox(scale, AttachmentView::Large, false);
    ASSERT_EQ(w.shownBox(), w.box(AttachmentView::Large, false));
    EXPECT_EQ(w.size(), QSize(large.width, large.height));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    saveScreenshot(pupil, w, "attachment-large");
    w.switchView(AttachmentView::Small);
    EXPECT_EQ(w.shownBox(), w.box(AttachmentView::Small, false));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);

    // Task 2: the formula line, drawn by the text engine into the open window.
    ASSERT_TRUE(showTask(pupil, 2));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.kind(), AttachmentKind::TextLine);
    ASSERT_EQ(w.shownBox(), w.box(AttachmentView::Small, false));
    EXPECT_TRUE(hasColourOtherThanWhite(w.shownBox()));
    EXPECT_FALSE(w.textBox()->isVisible());

    // Task 3: the RTF text as plain text, bold after a double click.
    ASSERT_TRUE(showTask(pupil, 3));
    EXPECT_EQ(w.kind(), AttachmentKind::PlainText);
    EXPECT_EQ(w.shownBox(), nullptr);
    ASSERT_TRUE(w.textBox()->isVisible());
    const QString text = w.textBox()->toPlainText();
    EXPECT_TRUE(text.startsWith(u("Три явища світла\n\nВідбивання — світло"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\\')));
    EXPECT_TRUE(w.textBox()->isReadOnly());
    EXPECT_EQ(w.textBox()->palette().color(QPalette::Base), QColor(224, 192, 128));
    EXPECT_FALSE(w.textBox()->font().bold());
    QTest::mouseDClick(w.textBox()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(w.textBox()->font().bold());
    w.switchView(AttachmentView::Large);
    EXPECT_EQ(w.textBox()->geometry(), w.rect());
    saveScreenshot(pupil, w, "attachment-text-large");

    // Task 4 has no attachment: the window goes, the caption is maroon and a click opens nothing.
    ASSERT_TRUE(showTask(pupil, 4));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.kind(), AttachmentKind::None);
    EXPECT_FALSE(window.testSetLabel()->text().contains(u("додаток")));
    EXPECT_EQ(captionColour(window), kMaroon);
    QTest::mouseClick(window.testSetLabel(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST(AttachmentWindow, AnUnreadableTextSaysThatThereIsNoData) {
    OpticsDemo demo("zv_attachment");
    fs::remove(demo.testDir / "D2.txt");
    fs::create_directories(demo.testDir / "d2.TXT"); // no file to read
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Оптика")));
    ASSERT_TRUE(pupil.start());
    ASSERT_TRUE(showTask(pupil, 2));
    auto* box = pupil.window->findChild<QMessageBox*>(QStringLiteral("attachmentNoData"));
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_EQ(box->text(), u("Нема даних"));
    // The caption still reports the attachment; the window shows nothing.
    EXPECT_TRUE(pupil.window->testSetLabel()->text().endsWith(u(":додаток")));
    AttachmentWindow& w = pupil.program->sessionCommands()->attachments().window();
    EXPECT_EQ(w.shownBox(), nullptr);
    EXPECT_FALSE(w.textBox()->isVisible());
    box->close();
}

TEST(AttachmentWindow, APortraitPictureStandsTallAndFillsTheHeightOfItsBox) {
    TempFolder folder("attachment_portrait");
    QImage picture(100, 300, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "D7.bmp").string()), "BMP"));
    AttachmentWindow w(nullptr);
    const ScreenScale scale{1.0, 1.0, 1.0};
    ASSERT_TRUE(w.prepare(folder, 7, scale, QPoint(100, 50)));
    w.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const PixelRect r = preparedAttachmentRect(scale, 100, 50, true);
    EXPECT_EQ(w.pos(), QPoint(r.left, r.top));
    EXPECT_EQ(w.size(), QSize(265, 340));
    ASSERT_EQ(w.shownBox(), w.box(AttachmentView::Small, true));
    // w = 340 · 100 / 300 = 113, centred: columns 76 to 188 red, the rest white.
    const QImage small = w.shownBox()->pixmap().toImage();
    EXPECT_EQ(small.pixelColor(76, 170), QColor(200, 0, 0));
    EXPECT_EQ(small.pixelColor(188, 170), QColor(200, 0, 0));
    EXPECT_EQ(small.pixelColor(75, 170), Qt::white);
    EXPECT_EQ(small.pixelColor(189, 170), Qt::white);
    // The large view of a portrait picture: 397.5 by 540, the picture fitted into the large portrait box.
    w.switchView(AttachmentView::Large);
    EXPECT_EQ(w.size(), QSize(398, 520));
    ASSERT_EQ(w.shownBox(), w.box(AttachmentView::Large, true));
    const QImage large = w.shownBox()->pixmap().toImage();
    EXPECT_EQ(large.pixelColor(199, 0), QColor(200, 0, 0));
    EXPECT_EQ(large.pixelColor(199, 519), QColor(200, 0, 0));
    // w = round(520 · 100 / 300) = 173 from column (398 − 173) / 2 = 112.
    EXPECT_EQ(large.pixelColor(111, 260), Qt::white);
    EXPECT_EQ(large.pixelColor(112, 260), QColor(200, 0, 0));
    // Back to small: the tall shape keeps the window high.
    w.switchView(AttachmentView::Small);
    EXPECT_EQ(w.size(), QSize(265, 340));
    // The next task without an attachment hides the window.
    EXPECT_FALSE(w.prepare(folder, 8, scale, QPoint(100, 50)));
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace zv
