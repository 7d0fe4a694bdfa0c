#pragma once

#include "screen/screen_layout.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// A task may bring an attachment in its test folder: "D<n>.bmp" a picture, "D<n>.txt" one line of task
// markup drawn like a question, "D<n>.rtf" a longer text; n is the task's number in test.txt. When several
// exist the picture wins over the text line and the text line over the text.
enum class AttachmentKind { None, Picture, TextLine, PlainText };

struct AttachmentFile {
    AttachmentKind kind = AttachmentKind::None;
    std::filesystem::path path; // the file as spelled on disk, inside the test folder
};

// The attachment of task `fileNumber` in `folder`, found without regard to letter case.
AttachmentFile findAttachment(const std::filesystem::path& folder, int fileNumber);

// The caption of a task with an attachment: the format caption with ":додаток" (Windows-1251).
std::string attachmentCaption(const std::string& formatCaption);

// The text line of a "D<n>.txt" file: its first line. The lines of a "D<n>.rtf" file: its lines as they
// stand, or the text of a real RTF document. Both Windows-1251; nullopt when the file cannot be read.
std::optional<std::string> readAttachmentLine(const std::filesystem::path& folder,
                                              const std::filesystem::path& file);
std::optional<std::vector<std::string>> readAttachmentText(const std::filesystem::path& folder,
                                                           const std::filesystem::path& file);

// Where a picture of w × h goes in a box: portrait pictures (narrower than high) are fitted to the box's
// height, the others to its width; a picture that then overflows the other side is shrunk by the overflow
// on both sides' budget, as the window has always done, and centred.
struct PictureFit {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureFit&) const = default;
};
bool isPortraitPicture(int width, int height);
PictureFit fitPortraitPicture(int boxWidth, int boxHeight, int width, int height);
PictureFit fitLandscapePicture(int boxWidth, int boxHeight, int width, int height);

// The window's two views and its image boxes (client pixels; the window's outer height is 20 more).
enum class AttachmentView { Small, Large };
inline constexpr int kAttachmentTitleBar = 20; // the outer heights below count the title bar
struct AttachmentBoxSize {
    int width = 0;
    int height = 0;
    bool operator==(const AttachmentBoxSize&) const = default;
};
AttachmentBoxSize attachmentBox(const ScreenScale& scale, AttachmentView view, bool portrait);

// The attachment window's outer rectangle on the screen. `prepared` is the place a task's attachment is
// first shown at (portrait pictures taller); `switched` the place after the maximise (Large) or minimise
// (Small) button, decided by the window's shape at the press (`tall`: higher than wide).
PixelRect preparedAttachmentRect(const ScreenScale& scale, int mainLeft, int mainTop, bool portraitPicture);
PixelRect switchedAttachmentRect(const ScreenScale& scale, int mainLeft, int mainTop, AttachmentView to,
                                 bool tall);

// The text box's font size in points in each view.
int attachmentFontSize(AttachmentView view);

} // namespace zv
