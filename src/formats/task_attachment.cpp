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
    const std::string stem = "D" + std::to_string(fileNumber);
    constexpr std::pair<const char*, AttachmentKind> kKinds[] = {{".bmp", AttachmentKind::Picture},
                                                                 {".txt", AttachmentKind::TextLine},
                                                                 {".rtf", AttachmentKind::PlainText}};
    for (const auto& [extension, kind] : kKinds)
        if (auto found = findEntry(folder, stem + extension))
            return {kind, *found};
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
    return std::string(lines.next().value_or(std::string_view{}));
}

std::optional<std::vector<std::string>> readAttachmentText(const fs::path& folder, const fs::path& file) {
    const auto bytes = readFileInFolder(folder, file, FileKind::Attachment);
    if (!bytes)
        return std::nullopt;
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
    if (width <= 0 || height <= 0)
        return {};
    const int w = roundHalfEven(static_cast<double>(boxHeight) * width / height);
    if (w <= boxWidth)
        return {(boxWidth - w) / 2, 0, w, boxHeight};
    const int h = std::max(1, boxHeight - (w - boxWidth));
    return {0, (boxHeight - h) / 2, boxWidth, h};
}

PictureFit fitLandscapePicture(int boxWidth, int boxHeight, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    const int h = roundHalfEven(static_cast<double>(boxWidth) * height / width);
    if (h <= boxHeight)
        return {0, (boxHeight - h) / 2, boxWidth, h};
    const int w = std::max(1, boxWidth - (h - boxHeight));
    return {(boxWidth - w) / 2, 0, w, boxHeight};
}

AttachmentBoxSize attachmentBox(const ScreenScale& scale, AttachmentView view, bool portrait) {
    const bool large = view == AttachmentView::Large;
    const int width = scale.x(large ? 397.5 : 265);
    const double height = portrait ? (large ? 540 : 360) : (large ? 360 : 240);
    return {width, scale.y(height) - kAttachmentTitleBar};
}

PixelRect preparedAttachmentRect(const ScreenScale& scale, int mainLeft, int mainTop, bool portraitPicture) {
    if (portraitPicture)
        return {mainLeft + scale.x(525), mainTop + scale.y(20), scale.x(265), scale.y(360)};
    return {mainLeft + scale.x(525), mainTop + scale.y(140), scale.x(265), scale.y(240)};
}

PixelRect switchedAttachmentRect(const ScreenScale& scale, int mainLeft, int mainTop, AttachmentView to,
                                 bool tall) {
    if (to == AttachmentView::Large)
        return {mainLeft + scale.x(400), mainTop + scale.y(20), scale.x(397.5), scale.y(tall ? 540 : 360)};
    if (tall)
        return {mainLeft + scale.x(525), mainTop + scale.y(20), scale.x(265), scale.y(360)};
    return {mainLeft + scale.x(525), mainTop + scale.y(140), scale.x(265), scale.y(240)};
}

int attachmentFontSize(AttachmentView view) {
    return view == AttachmentView::Large ? 21 : 14;
}

} // namespace zv
