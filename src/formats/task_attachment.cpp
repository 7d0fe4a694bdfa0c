/*
 * Finds the file attached to a task, reads its text and works out where the attachment window and
 * its content go. A folder search yields the path and kind, and the two readers take such a path,
 * reporting an unreadable file as nullopt. The geometry functions keep no state: they scale fixed
 * design sizes to the screen or fit a picture into a box given in pixels.
 */
#include "formats/task_attachment.h"

#include "content/text_lines.h"
#include "formats/rtf_text.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/rounding.h"

#include <algorithm>

namespace zv {

namespace fs = std::filesystem;

AttachmentFile findAttachment(const fs::path& folder, int fileNumber) {
    // Asked for every task presented, in folders of hundreds of pictures and results: one pass over the
    // folder finds all three names (a name can only match one of the same length, as they are ASCII).
    std::string stem(1, 'D');
    stem += std::to_string(fileNumber);
    // Kinds and names share an index, and their order is the precedence applied at the end. Task 7
    // looks for D7.bmp, D7.txt and D7.rtf, equally long, so one length check serves all three.
    constexpr AttachmentKind kKinds[] = {AttachmentKind::Picture, AttachmentKind::TextLine,
                                         AttachmentKind::PlainText};
    const std::string names[] = {stem + ".bmp", stem + ".txt", stem + ".rtf"};
    std::optional<fs::path> found[3];
    std::string spelling[3];
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception, and so the kind None. An error midway ends the search with what was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = fileNameOf(it->path());
        if (entry.size() != names[0].size())
            continue;
        for (int k = 0; k < 3; ++k) {
            if (!sameFileName(entry, names[k]))
                continue;
            // As the lookup everywhere else: the exact spelling first, then the first by name.
            const bool better = !found[k] || entry == names[k] ||
                                (spelling[k] != names[k] && fileNameLess(entry, spelling[k]));
            if (better) {
                found[k] = it->path();
                spelling[k] = entry;
            }
        }
    }
    for (int k = 0; k < 3; ++k)
        if (found[k])
            return {kKinds[k], *found[k]};
    return {};
}

std::string attachmentCaption(const std::string& formatCaption) {
    return formatCaption + utf8ToCp1251(":додаток");
}

std::optional<std::string> readAttachmentLine(const fs::path& folder, const fs::path& file) {
    const auto bytes = readFileInFolder(folder, file, FileKind::Attachment);
    if (!bytes)
        return std::nullopt;
    LineReader lines(*bytes);
    // A file in which the reader finds no line gives an empty string, which callers can tell from
    // the nullopt of an unreadable one.
    return std::string(lines.next().value_or(std::string_view{}));
}

std::optional<std::vector<std::string>> readAttachmentText(const fs::path& folder, const fs::path& file) {
    const auto bytes = readFileInFolder(folder, file, FileKind::Attachment);
    if (!bytes)
        return std::nullopt;
    // The content decides, not the extension, so plain text under an .rtf name passes through
    // unchanged.
    const std::string text = isRtfDocument(*bytes) ? rtfToPlainText(*bytes) : *bytes;
    std::vector<std::string> result;
    LineReader lines(text);
    while (auto line = lines.next())
        result.emplace_back(*line);
    return result;
}

bool isPortraitPicture(int width, int height) {
    return width < height;
}

PictureFit fitPortraitPicture(int boxWidth, int boxHeight, int width, int height) {
    // An empty fit for a size of zero or less also keeps the division below from dividing by zero.
    if (width <= 0 || height <= 0)
        return {};
    // In a box of 265 by 340, a 300 by 400 picture becomes 255 wide and starts at 5.
    const int w = roundHalfEven(static_cast<double>(boxHeight) * width / height);
    if (w <= boxWidth)
        return {(boxWidth - w) / 2, 0, w, boxHeight};
    // A 380 by 400 picture in that box would be 323 wide, 58 too many, so the height drops by 58
    // to 282 and the top is 29. The proportions change here. The minimum of 1 keeps a very large
    // overflow from giving a zero or negative height.
    const int h = std::max(1, boxHeight - (w - boxWidth));
    return {0, (boxHeight - h) / 2, boxWidth, h};
}

PictureFit fitLandscapePicture(int boxWidth, int boxHeight, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    // The same method with the sides exchanged: in a box of 265 by 220, a 300 by 290 picture would
    // be 256 high, 36 too many, so it becomes 229 wide and starts at 18.
    const int h = roundHalfEven(static_cast<double>(boxWidth) * height / width);
    if (h <= boxHeight)
        return {0, (boxHeight - h) / 2, boxWidth, h};
    const int w = std::max(1, boxWidth - (h - boxHeight));
    return {(boxWidth - w) / 2, 0, w, boxHeight};
}

AttachmentBoxSize attachmentBox(const ScreenScale& scale, AttachmentView view, bool portrait) {
    const bool large = view == AttachmentView::Large;
    // The large view is one and a half times the small one in both directions, as is the font size
    // below.
    const int width = scale.x(large ? 397.5 : 265);
    const double height = portrait ? (large ? 540 : 360) : (large ? 360 : 240);
    // The title bar is taken off after scaling because it is a fixed number of pixels.
    return {width, scale.y(height) - kAttachmentTitleBar};
}

PixelRect preparedAttachmentRect(const ScreenScale& scale, int mainLeft, int mainTop, bool portraitPicture) {
    // Both shapes end at 380 units (20 + 360 and 140 + 240), so they share a bottom edge and a
    // tall window grows upwards.
    if (portraitPicture)
        return {mainLeft + scale.x(525), mainTop + scale.y(20), scale.x(265), scale.y(360)};
    return {mainLeft + scale.x(525), mainTop + scale.y(140), scale.x(265), scale.y(240)};
}

PixelRect switchedAttachmentRect(const ScreenScale& scale, int mainLeft, int mainTop, AttachmentView to,
                                 bool tall) {
    if (to == AttachmentView::Large)
        return {mainLeft + scale.x(400), mainTop + scale.y(20), scale.x(397.5), scale.y(tall ? 540 : 360)};
    // The small rectangles equal the prepared ones, so minimising returns the window to its first
    // place if its shape still matches the picture's; a change in one function needs the same in
    // the other.
    if (tall)
        return {mainLeft + scale.x(525), mainTop + scale.y(20), scale.x(265), scale.y(360)};
    return {mainLeft + scale.x(525), mainTop + scale.y(140), scale.x(265), scale.y(240)};
}

int attachmentFontSize(AttachmentView view) {
    return view == AttachmentView::Large ? 21 : 14;
}

} // namespace zv
