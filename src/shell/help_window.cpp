/*
 * Shows the user guide in an application-modal window with clickable section links and a caption
 * that turns for a moment after opening. openOver() presses the menu title, arranges its release
 * on closing and calls present(), which loads the text, formats it by line number, resets colours
 * and links and starts the caption timer. Pointer events on the links arrive through eventFilter()
 * and lead to showSection() and pointerOverLink(). Minimise and maximise requests arrive through
 * changeEvent() and become height steps in resizeStep(). The step kept in helpSize_ also decides
 * which line showSection() scrolls to.
 */
#include "shell/help_window.h"

#include "platform/font_map.h"
#include "platform/scheduler.h"
#include "shell/main_window.h"
#include "shell/shell.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kCaptionMs = 200;
// The caption has 8 characters, counting its trailing space, so 8 turns bring it back to its
// starting order after 8 * 200 = 1600 ms. A caption of another length needs another count.
constexpr int kCaptionTurns = 8;
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);

QColor qcolour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The marker characters of the guide are symbols of the Windows symbol font "Webdings"; these are the
// Unicode symbols that stand in for them.
QChar markerSymbol(QChar c) {
    // One QChar always gives one QChar, which applyFormatting() relies on when it selects the same
    // length again after the replacement.
    switch (c.unicode()) {
    case 'a':
        return QChar(0x2714); // check mark
    case '<':
        return QChar(0x270E); // pencil
    case '=':
        return QChar(0x261B); // pointing hand
    default:
        return c;
    }
}

QFont linkFont(bool underline) {
    QFont font(installedFamily("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    font.setUnderline(underline);
    return font;
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// Gives an empty string when the resource cannot be opened.
QString helpGuideText() {
    QFile file(QStringLiteral(":/help/guide.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // A final newline would become an extra empty line in the text area; dropping it leaves the
    // numbers of the lines before it unchanged.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Positions are fractions of the enlarged size, while pen widths and insets are plain enlarged
// pixels: the outline of 6 comes out about 2 pixels wide. The window's 89 by 105 picture is drawn
// on 267 by 315.
QImage helpPicture(int width, int height) {
    // Drawn at three times the size and reduced, like the program's other smooth pictures.
    const int w = width * 3;
    const int h = height * 3;
    QImage big(w, h, QImage::Format_ARGB32);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    // An open book.
    const QRectF left(w * 0.05, h * 0.45, w * 0.45, h * 0.45);
    const QRectF right(w * 0.5, h * 0.45, w * 0.45, h * 0.45);
    p.setPen(QPen(QColor(96, 48, 16), 6));
    p.setBrush(QColor(250, 244, 220));
    p.drawRect(left);
    p.drawRect(right);
    p.setPen(QPen(QColor(160, 140, 120), 4));
    // Four lines cut a page into five equal bands: at h = 315 the page is 141.75 high and the
    // lines lie 28.35 apart.
    for (int i = 1; i <= 4; ++i) {
        const double y = left.top() + left.height() * i / 5.0;
        p.drawLine(QPointF(left.left() + 12, y), QPointF(left.right() - 12, y));
        p.drawLine(QPointF(right.left() + 12, y), QPointF(right.right() - 12, y));
    }
    // The question mark over it.
    QFont font(installedFamily("Arial"));
    font.setPixelSize(static_cast<int>(h * 0.5));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 160));
    // This box reaches down to 0.55 of the height while the pages begin at 0.45, so the mark is
    // drawn last to lie over the book.
    p.drawText(QRectF(0, 0, w, h * 0.55), Qt::AlignCenter, QStringLiteral("?"));
    // Painting has to end before the image is read for the reduction.
    p.end();
    return big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Places the child widgets at fixed coordinates; their Qt parents own them. Guide text, theme
// colours and caption are left to present(), so the same window can be opened repeatedly.
HelpWindow::HelpWindow(Scheduler& scheduler, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      scheduler_(scheduler) {
    setObjectName(QStringLiteral("help"));
    setWindowModality(Qt::ApplicationModal);
    resize(kWidth, kHeight);
    setAutoFillBackground(true);

    picture_ = new QLabel(this);
    picture_->setGeometry(16, 8, 89, 105);
    picture_->setPixmap(QPixmap::fromImage(helpPicture(89, 105)));

    linkPanel_ = new QFrame(this);
    linkPanel_->setGeometry(128, 0, 153, 113);
    linkPanel_->setAutoFillBackground(true);
    for (int i = 0; i < kHelpSections; ++i) {
        auto* link =
            new QLabel(QString::fromStdString(helpSectionCaption(static_cast<HelpSection>(i))), linkPanel_);
        link->setObjectName(QStringLiteral("helpLink%1").arg(i + 1));
        link->setFont(linkFont(false));
        link->move(8, 10 + 20 * i);
        // The size is taken after the bold font is set, or the caption would be measured in the
        // wrong font.
        link->adjustSize();
        // Without tracking, moves would be reported only while a mouse button is held.
        link->setMouseTracking(true);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
        setTextColour(link, kNavy);
        links_[static_cast<std::size_t>(i)] = link;
    }

    textPanel_ = new QFrame(this);
    textPanel_->setFrameShape(QFrame::Panel);
    textPanel_->setFrameShadow(QFrame::Sunken);
    textPanel_->setGeometry(6, 120, 284, 244);
    // The text area follows its panel through this layout. The window itself has no layout, so
    // resizeStep() must resize the panel too.
    auto* layout = new QVBoxLayout(textPanel_);
    layout->setContentsMargins(1, 1, 1, 1);
    text_ = new QTextEdit(textPanel_);
    text_->setObjectName(QStringLiteral("helpText"));
    text_->setReadOnly(true);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(text_);
}

HelpWindow::~HelpWindow() {
    // The timer's callback holds this pointer, and the window can be destroyed without a close
    // event.
    scheduler_.stop(kHelpCaptionTimer);
}

void HelpWindow::loadGuide() {
    QFont font(installedFamily("Arial"));
    font.setPixelSize(13);
    text_->document()->setDefaultFont(font);
    text_->setPlainText(helpGuideText());
}

// Needs the text from loadGuide() in place, since the entries find their lines by number.
void HelpWindow::applyFormatting() {
    QTextDocument* doc = text_->document();
    for (const HelpFormat& f : helpFormatting()) {
        // Guide lines count from 1 and text blocks from 0. An entry beyond the end of the text is
        // skipped.
        QTextBlock block = doc->findBlockByNumber(f.line - 1);
        if (!block.isValid())
            continue;
        const int span = helpFormatSpan(f.style);
        // A block's length includes its paragraph separator, which the - 1 keeps out of the
        // selection. Style 8 asks for 14 characters; on a line of 10 it formats those 10.
        const int length = span > 0 ? std::min(span, block.length() - 1) : block.length() - 1;
        QTextCursor cursor(block);
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + length, QTextCursor::KeepAnchor);
        if (f.style == 6 || f.style == 9) {
            // Markers become their symbols, in a font that has them.
            QString symbols = cursor.selectedText();
            for (QChar& c : symbols)
                c = markerSymbol(c);
            // Inserting replaces the selection and leaves the cursor behind the new text with
            // nothing selected, so the same range is selected again for the format below.
            cursor.insertText(symbols);
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + length, QTextCursor::KeepAnchor);
        }
        QTextCharFormat format;
        format.setFontPointSize(f.size);
        format.setForeground(qcolour(f.colour));
        switch (f.style) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            // Styles 0 to 5 set weight, italic and underline explicitly, so an entry of style 0
            // also clears these on a line that had them.
            format.setFontWeight(f.style == 1 || f.style == 4 || f.style == 5 ? QFont::Bold : QFont::Normal);
            format.setFontItalic(f.style == 2 || f.style == 5);
            format.setFontUnderline(f.style == 3 || f.style == 4);
            break;
        case 6:
        case 9:
            format.setFontFamilies({installedFamily("DejaVu Sans")});
            break;
        case 7:
            format.setFontFamilies({installedFamily("Comic Sans MS")});
            break;
        case 8:
            format.setFontWeight(QFont::Bold);
            break;
        default:
            break;
        }
        // Merging changes only the properties set above: styles 6 and 9 leave weight, italic and
        // underline as they were.
        cursor.mergeCharFormat(format);
    }
    // What is typed afterwards would be black.
    QTextCharFormat black;
    black.setForeground(Qt::black);
    text_->setCurrentCharFormat(black);
    text_->moveCursor(QTextCursor::Start);
}

void HelpWindow::present(QPoint topLeft, const HelpColours& colours) {
    move(topLeft);
    loadGuide();
    applyFormatting();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qcolour(colours.window));
    setPalette(palette);
    linkPanel_->setPalette(palette);
    textPanel_->setPalette(palette);
    QPalette textPalette = text_->palette();
    textPalette.setColor(QPalette::Base, qcolour(colours.text));
    text_->setPalette(textPalette);
    // The previous opening may have left a link blue or underlined. The size step is not reset
    // here.
    for (QLabel* link : links_) {
        setTextColour(link, kNavy);
        link->setFont(linkFont(false));
    }
    caption_ = QString::fromUtf8("Довідка ");
    setWindowTitle(caption_);
    captionTicks_ = kCaptionTurns;
    scheduler_.start(kHelpCaptionTimer, kCaptionMs, false, [this] { captionTick(); });
    show();
    raise();
    activateWindow();
}

void HelpWindow::openOver(MainWindow& window) {
    Shell& shell = window.shell();
    shell.strip().pressOnly(MenuTitle::Help);
    shell.setTitleState(MenuTitle::Help, shell.strip().state(MenuTitle::Help)); // shows the strip
    // Set before the window is shown, so that closing it finds the callback. The shell is captured
    // by reference and must still exist then.
    onClosed = [&shell] { shell.releaseTitle(MenuTitle::Help); };
    const ShellState& s = window.state();
    const QRect g = window.geometry();
    // Centred on half the answer area's width: with an area 800 wide and the window's 294, the
    // left edge lies 400 - 147 = 253 pixels beyond the scaled offset.
    const QPoint at(s.scale.x(30) + g.left() + s.layout.answerArea.width / 2 - width() / 2,
                    g.top() + s.scale.y(135));
    present(at, helpColours(s.design.theme));
}

void HelpWindow::captionTick() {
    // The caption turns like a drum: its first letter goes to the end.
    caption_ = caption_.mid(1) + caption_.left(1);
    setWindowTitle(caption_);
    // The count falls before the test, so the eighth turn is still shown and then the timer stops.
    if (--captionTicks_ <= 0)
        scheduler_.stop(kHelpCaptionTimer);
}

void HelpWindow::showSection(HelpSection section) {
    // First to the top, then down to the line: the caret's line comes into view at the bottom, which
    // leaves the heading above it near the top.
    text_->moveCursor(QTextCursor::Start);
    text_->ensureCursorVisible();
    // A taller text area shows more lines above the caret, so the target line depends on the size
    // step.
    const QTextBlock block = text_->document()->findBlockByNumber(helpSectionLine(section, helpSize_) - 1);
    QTextCursor cursor(block);
    text_->setTextCursor(cursor);
    text_->ensureCursorVisible();
    // Our lines are a little lower than those the line numbers were chosen for: a heading that ended up
    // just above the view is brought to its top.
    const QTextBlock heading = text_->document()->findBlockByNumber(helpHeadingLine(section) - 1);
    // The rectangle is relative to the visible area, so a negative top means the heading lies
    // above it. With the bar at 500 and top at -12, the bar moves to 488.
    const int top = text_->cursorRect(QTextCursor(heading)).top();
    if (top < 0) {
        QScrollBar* bar = text_->verticalScrollBar();
        bar->setValue(bar->value() + top);
    }
    // Underlines the chosen link and clears the underline of the others.
    for (int i = 0; i < kHelpSections; ++i)
        links_[static_cast<std::size_t>(i)]->setFont(linkFont(i == static_cast<int>(section)));
}

// The blue stays until the pointer reaches another link or present() resets the colours.
void HelpWindow::pointerOverLink(HelpSection section) {
    for (int i = 0; i < kHelpSections; ++i)
        setTextColour(links_[static_cast<std::size_t>(i)], i == static_cast<int>(section) ? kBlue : kNavy);
}

bool HelpWindow::resizeStep(bool grow) {
    // The helper changes helpSize_ itself; at either limit it refuses and no height changes.
    if (!(grow ? growHelp(helpSize_) : shrinkHelp(helpSize_)))
        return false;
    const int change = grow ? kHelpSizeStep : -kHelpSizeStep;
    // Window and text panel change by the same amount, which keeps the margin under the text:
    // heights 369, 464 and 559 go with panel heights 244, 339 and 434.
    resize(width(), height() + change);
    textPanel_->resize(textPanel_->width(), textPanel_->height() + change);
    return true;
}

void HelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || resizing_)
        return;
    const Qt::WindowStates state = windowState();
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    // Stays set until the deferred step is done, so the state changes made inside that step do not
    // start another one.
    resizing_ = true;
    // The request is noted now because the state is back to normal by the time the step runs.
    const bool grow = state & Qt::WindowMaximized;
    // The buttons change the size step; the window is never minimised or maximised.
    QTimer::singleShot(0, this, [this, grow] {
        // The normal state is restored before the step, so that the new height applies to the
        // normal window. Waiting for the event loop keeps this out of the change event being
        // handled.
        setWindowState(Qt::WindowNoState);
        showNormal();
        resizeStep(grow);
        resizing_ = false;
    });
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    scheduler_.stop(kHelpCaptionTimer);
    QWidget::closeEvent(event);
    // Called last, after the timer has stopped and the close event has been handled; it may be
    // unset if present() was used directly.
    if (onClosed)
        onClosed();
}

// Passes the event on to the base class in every case, so the labels still receive their own
// events. Any mouse button selects a section.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < kHelpSections; ++i) {
        if (watched != links_[static_cast<std::size_t>(i)])
            continue;
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            pointerOverLink(static_cast<HelpSection>(i));
        else if (event->type() == QEvent::MouseButtonPress)
            showSection(static_cast<HelpSection>(i));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
