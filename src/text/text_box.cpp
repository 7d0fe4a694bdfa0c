#include "text/text_box.h"

#include "design/apply_design.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/picture_file.h"
#include "platform/qt_text.h"
#include "screen/threefold.h"
#include "text/text_painter.h"

#include <QPainter>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {

namespace {

constexpr int maxCanvasSide = 12000; // no box of the program comes near it; a larger one is cut

QImage stretchPlain(const QImage& source, int w, int h) {
    if (source.isNull())
        return {};
    return source.convertToFormat(QImage::Format_RGB32)
        .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Transparent answer windows show the piece of the screen background under them; where the windows lie
// depends on how many there are.
QPoint answerBackgroundOrigin(int slot, const TextBoxBackgrounds& b) {
    struct Pitch {
        int c;
        int d;
    };
    Pitch p{0, 0};
    switch (b.windowCount) {
    case 1:
        p = {230, b.completionFormat ? 60 : 120};
        break;
    case 2:
        p = {230, 90};
        break;
    case 3:
        p = {175, 55};
        break;
    case 4:
        p = {130, 55};
        break;
    case 5:
        p = {101, 55};
        break;
    case 6:
        p = {85, 50};
        break;
    case 7:
        p = {73, 50};
        break;
    default:
        return QPoint(0, 0);
    }
    return QPoint(b.scale.x(45), (slot - 3) * b.scale.y(p.c) + b.scale.y(p.d));
}

// Whether the background of `slot` covers a canvas of `size` wholly, so that the canvas need not be
// whitened first.
bool backgroundCovers(QSize size, int slot, const TextBoxBackgrounds& b) {
    const QRect canvas(QPoint(0, 0), size);
    const auto opaque = [](const QImage& i) { return !i.isNull() && !i.hasAlphaChannel(); };
    if (slot == 1)
        return !b.title.isNull(); // stretched over the canvas as an opaque picture
    if (slot == 2)
        return opaque(b.question) && b.question.rect().contains(canvas);
    if (b.answersTransparent)
        return opaque(b.screen) && b.screen.rect().contains(QRect(answerBackgroundOrigin(slot, b), size));
    return opaque(b.answers) && b.answers.rect().contains(canvas);
}

// Paints the background of `slot` into `canvas`; with `part`, only within that rectangle.
void paintBackground(QImage& canvas, int slot, const TextBoxBackgrounds& b, const QRect* part = nullptr) {
    QPainter p(&canvas);
    if (part)
        p.setClipRect(*part);
    if (slot == 1) {
        if (!b.title.isNull())
            p.drawImage(0, 0, stretchPlain(b.title, canvas.width(), canvas.height()));
    } else if (slot == 2) {
        if (!b.question.isNull())
            p.drawImage(0, 0, b.question);
    } else if (b.answersTransparent) {
        if (!b.screen.isNull()) {
            const QPoint at = answerBackgroundOrigin(slot, b);
            p.drawImage(QPoint(0, 0), b.screen, QRect(at, canvas.size()));
        }
    } else if (!b.answers.isNull()) {
        p.drawImage(0, 0, b.answers);
    }
}

// A stretch copy that leaves out the colour of the source's bottom-left pixel.
void drawKeyed(QImage& canvas, const QImage& picture) {
    const QImage src = stretchPlain(picture, canvas.width(), canvas.height());
    const QRgb key = picture.convertToFormat(QImage::Format_RGB32).pixel(0, picture.height() - 1);
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if ((s[x] & 0xffffff) != (key & 0xffffff))
                d[x] = s[x];
    }
}

bool wildcardMatch(std::u32string_view pattern, std::u32string_view name) {
    auto same = [](char32_t a, char32_t b) {
        return a == b || sameFileName(u32ToUtf8(std::u32string(1, a)), u32ToUtf8(std::u32string(1, b)));
    };
    // Iterative matching with one backtrack point: linear in practice, never exponential.
    std::size_t p = 0, n = 0, star = std::u32string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || (pattern[p] != U'*' && same(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            mark = n;
        } else if (star != std::u32string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

TextBoxResult showPicture(CanvasSlots& canvases, const TextBoxRequest& r, const std::filesystem::path& file,
                          const TextBoxBackgrounds& b) {
    TextBoxResult res;
    const auto u8 = file.u8string();
    res.pictureFile.assign(u8.begin(), u8.end());
    // A file that is no picture, too large or a link out of the test folder is refused with its reason.
    const QImage picture = loadPictureInFolder(r.folder, file, &res.pictureError);
    if (picture.isNull()) {
        canvases.release(r.slot);
        res.outcome = TextBoxOutcome::PictureUnreadable;
        return res;
    }
    CanvasSlot& slot = canvases.slot(r.slot);
    canvases.freshCanvas(r.slot, r.width, r.height);
    const int w = slot.image.width();
    const int h = slot.image.height();
    res.ops.push_back(PictureOp{res.pictureFile, w, h});
    if (r.slot == 1) {
        slot.transparent = false;
        paintBackground(slot.image, 1, b);
        drawKeyed(slot.image, picture);
    } else {
        slot.transparent = true;
        QPainter p(&slot.image);
        p.drawImage(0, 0, stretchPlain(picture, w, h));
        p.end();
        // The white frame 2 pixels wide along the edge, round from the top-left corner.
        const TextDisplayList frame{LineOp{{0, 0}, {w, 0}, 2}, LineOp{{w, 0}, {w, h}, 2},
                                    LineOp{{w, h}, {0, h}, 2}, LineOp{{0, h}, {0, 0}, 2}};
        paintTextOps(slot.image, frame, Qt::white);
        res.ops.insert(res.ops.end(), frame.begin(), frame.end());
    }
    res.outcome = TextBoxOutcome::Picture;
    res.cellSize = 0;
    return res;
}

} // namespace

CanvasSlot& CanvasSlots::slot(int number) {
    if (number < 1 || number > count)
        throw std::out_of_range("canvas slot " + std::to_string(number));
    return slots_[static_cast<std::size_t>(number - 1)];
}

const CanvasSlot& CanvasSlots::slot(int number) const {
    if (number < 1 || number > count)
        throw std::out_of_range("canvas slot " + std::to_string(number));
    return slots_[static_cast<std::size_t>(number - 1)];
}

void CanvasSlots::release(int number) {
    CanvasSlot& s = slot(number);
    if (!s.image.isNull())
        spare_[static_cast<std::size_t>(number - 1)] = std::move(s.image);
    s = CanvasSlot{};
}

QImage& CanvasSlots::freshCanvas(int number, int w, int h, bool white) {
    CanvasSlot& s = slot(number);
    const QSize size(std::clamp(w, 1, maxCanvasSide), std::clamp(h, 1, maxCanvasSide));
    QImage& spare = spare_[static_cast<std::size_t>(number - 1)];
    if (s.image.size() != size && spare.size() == size)
        std::swap(s.image, spare);
    // A picture still held elsewhere (the question box keeps the last question for its next transition)
    // would be copied before it is drawn over: the spare is taken instead while nobody else holds it, so
    // two pictures take turns.
    if (!s.image.isNull() && !s.image.isDetached()) {
        std::swap(s.image, spare);
        if (!s.image.isDetached())
            s.image = QImage();
    }
    if (s.image.size() != size || s.image.format() != QImage::Format_RGB32)
        s.image = QImage(size, QImage::Format_RGB32);
    if (white)
        s.image.fill(Qt::white);
    return s.image;
}

namespace {

// The names in a test folder, listed once for the many texts of a test that are looked up as pictures in
// it (each task's question and options). A listing stands while the folder's modification time stays as it
// was, and only once that time lies a while back: a name added or taken away changes the folder's time,
// but within the file system's coarse clock step it may not, so a folder changed just now is listed again.
struct FolderNames {
    std::filesystem::path folder;
    std::filesystem::file_time_type modified;
    std::vector<std::string> names; // every entry, stably sorted by fileNameLess
};

const std::vector<std::string>* folderNames(const std::filesystem::path& folder) {
    thread_local FolderNames cached;
    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(folder, ec);
    if (ec)
        return nullptr;
    if (!cached.folder.empty() && cached.folder == folder && cached.modified == modified)
        return &cached.names;
    using namespace std::chrono_literals;
    if (modified > std::filesystem::file_time_type::clock::now() - 2s)
        return nullptr;
    FolderNames listing{folder, modified, {}};
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        listing.names.push_back(fileNameOf(it->path()));
    if (ec)
        return nullptr;
    std::stable_sort(listing.names.begin(), listing.names.end(),
                     [](const std::string& a, const std::string& b) { return fileNameLess(a, b); });
    cached = std::move(listing);
    return &cached.names;
}

std::filesystem::path entryPath(const std::filesystem::path& folder, const std::string& name) {
    return folder / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

} // namespace

std::optional<std::filesystem::path> findTextPicture(const std::filesystem::path& folder,
                                                     std::string_view text) {
    if (text.empty() || folder.empty())
        return std::nullopt;
    const std::string name = cp1251ToUtf8(text);
    if (!isSafeComponent(name))
        return std::nullopt;
    std::error_code ec;
    const std::vector<std::string>* names = folderNames(folder);
    if (name.find_first_of("*?") == std::string::npos) {
        // The exact spelling first, else the first of the names that differ only in case.
        std::optional<std::filesystem::path> found;
        if (names) {
            const auto same = std::find_if(names->begin(), names->end(),
                                           [&](const std::string& n) { return sameFileName(n, name); });
            if (std::find(names->begin(), names->end(), name) != names->end())
                found = entryPath(folder, name);
            else if (same != names->end())
                found = entryPath(folder, *same);
        } else {
            found = findEntry(folder, name);
        }
        if (found && std::filesystem::is_regular_file(*found, ec))
            return found;
        return std::nullopt;
    }
    const std::u32string pattern = utf8ToU32(name);
    if (names) {
        for (const std::string& entry : *names) {
            if (entry.empty() || entry[0] == '.' || !wildcardMatch(pattern, utf8ToU32(entry)))
                continue;
            const std::filesystem::path path = entryPath(folder, entry);
            if (!std::filesystem::is_directory(path, ec))
                return path;
        }
        return std::nullopt;
    }
    for (const std::string& entry : listEntries(folder, EntryKind::File))
        if (wildcardMatch(pattern, utf8ToU32(entry)))
            return folder / std::filesystem::path(std::u8string(entry.begin(), entry.end()));
    return std::nullopt;
}

TextBoxBackgrounds textBoxBackgrounds(const DesignPictures& design, const ScreenScale& scale, int windowCount,
                                      bool completionFormat) {
    TextBoxBackgrounds b;
    b.title = design.titleImage;
    b.question = design.questionBackground;
    b.answers = design.answersBackground;
    b.answersTransparent = design.answersBackground.isNull();
    b.screen = design.screenBackground;
    b.scale = scale;
    b.windowCount = windowCount;
    b.completionFormat = completionFormat;
    const std::string theme = cp1251ToUtf8(design.settings.theme);
    b.lightTitleLayer = theme == "Морська" || theme == "Сланець" || theme == "Дощ";
    return b;
}

TextLayout drawTextLayout(QImage& canvas, const TextLayoutRequest& request, const QColor& colour) {
    TextLayout layout = layoutText(request);
    if (request.draw)
        paintTextOps(canvas, layout.ops, colour);
    return layout;
}

namespace {

// The text path of a text box on `canvas` (of the box's size): its slot's background, whitened first
// where that leaves a part uncovered, and the text laid out and painted (the title in two layers).
TextLayout drawText(QImage& canvas, int slot, TextLayoutRequest lr, const QColor& colour,
                    const TextBoxBackgrounds& b, TextBoxResult& res,
                    const QRegion* backgroundPart = nullptr) {
    if (!backgroundPart) {
        if (!backgroundCovers(canvas.size(), slot, b))
            canvas.fill(Qt::white);
        paintBackground(canvas, slot, b);
    } else {
        // A rectangle at a time: painting through a region of several is the slow path of the toolkit.
        const bool covers = backgroundCovers(canvas.size(), slot, b);
        for (const QRect& part : *backgroundPart& canvas.rect()) {
            if (!covers) {
                QPainter p(&canvas);
                p.fillRect(part, Qt::white);
            }
            paintBackground(canvas, slot, b, &part);
        }
    }
    TextLayout l = drawTextLayout(canvas, lr, colour);
    res.ops = std::move(l.ops);
    if (slot == 1) { // a light text over its dark shadow
        lr.offset = -4;
        const QColor light = b.lightTitleLayer ? QColor(240, 240, 240) : QColor(255, 255, 128);
        TextLayout top = drawTextLayout(canvas, lr, light);
        res.ops.insert(res.ops.end(), top.ops.begin(), top.ops.end());
        l.cellSize = top.cellSize;
    }
    res.cellSize = l.cellSize;
    res.gapsInUse = l.gapsInUse;
    return l;
}

} // namespace

TextBoxResult renderTextBox(CanvasSlots& canvases, const TextBoxRequest& r, const TextBoxBackgrounds& b) {
    CanvasSlot& slot = canvases.slot(r.slot); // checks the number before anything is drawn
    if (r.draw)
        if (const auto file = findTextPicture(r.folder, r.text))
            return showPicture(canvases, r, *file, b);

    TextLayoutRequest lr;
    lr.text = r.text;
    lr.width = r.width;
    lr.height = r.height;
    lr.bold = r.bold;
    lr.draw = r.draw;
    lr.maxSize = r.maxSize;
    lr.gapTexts = r.gapTexts;

    TextBoxResult res;
    if (!r.draw) {
        const TextLayout l = layoutText(lr);
        canvases.release(r.slot);
        res.cellSize = l.cellSize;
        res.gapsInUse = l.gapsInUse;
        return res;
    }
    canvases.freshCanvas(r.slot, r.width, r.height, false);
    slot.transparent = false;
    const TextLayout l = drawText(slot.image, r.slot, lr, r.colour, b, res);
    if (l.gaps.count > 0)
        canvases.gaps = l.gaps;
    return res;
}

bool renderTextBoxOnto(QImage& canvas, const TextBoxRequest& r, const TextBoxBackgrounds& b,
                       TextBoxResult* result, const QRegion* backgroundPart) {
    if (findTextPicture(r.folder, r.text))
        return false;
    TextLayoutRequest lr;
    lr.text = r.text;
    lr.width = canvas.width();
    lr.height = canvas.height();
    lr.bold = r.bold;
    lr.maxSize = r.maxSize;
    lr.gapTexts = r.gapTexts;
    TextBoxResult res;
    drawText(canvas, r.slot, lr, r.colour, b, res, backgroundPart);
    if (result)
        *result = std::move(res);
    return true;
}

TitleImage renderTitleImage(CanvasSlots& canvases, std::string_view title,
                            const std::filesystem::path& folder, int width, int height,
                            const TextBoxBackgrounds& backgrounds) {
    TitleImage out;
    TextBoxRequest r;
    r.text = title;
    r.folder = folder;
    r.width = 3 * width;
    r.height = 3 * height;
    r.slot = 1;
    r.colour = Qt::black;
    r.maxSize = 192;
    const TextBoxResult res = renderTextBox(canvases, r, backgrounds);
    out.outcome = res.outcome;
    if (res.outcome != TextBoxOutcome::PictureUnreadable)
        out.image = reduceThreefold(canvases.slot(1).image);
    return out;
}

} // namespace zv
