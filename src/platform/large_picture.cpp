/*
 * Creates pictures over memory mapped on a 2 MiB boundary when they are large enough, and over
 * QImage's own memory otherwise. The picture owns the mapping through unmap, which QImage calls
 * once the last copy sharing the pixels is gone. When the mapping fails, control falls through to
 * the ordinary picture.
 */
#include "platform/large_picture.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zv {

namespace {

#if defined(__linux__)
constexpr std::size_t kLargePage = std::size_t{2} << 20;

struct Mapping {
    void* start;
    std::size_t length;
};

void unmap(void* info) {
    auto* m = static_cast<Mapping*>(info);
    munmap(m->start, m->length);
    delete m;
}
#endif

} // namespace

QImage newLargePicture(int width, int height, QImage::Format format) {
    if (width < 1 || height < 1)
        return QImage();
#if defined(__linux__)
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Each line is rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits and take 16
    // bytes.
    const qsizetype bytesPerLine = ((static_cast<qsizetype>(width) * depth + 31) / 32) * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
    // Worth it only where at least two large pages lie inside the picture.
    if (depth >= 8 && format != QImage::Format_Indexed8 && bytes >= 2 * kLargePage) {
        // Whole 4096-byte pages, so that the tail given back below starts on a page boundary, as
        // munmap requires.
        const std::size_t length = (bytes + 4095) / 4096 * 4096;
        // Over-allocate by one large page to start the picture on a large-page boundary, then give back
        // what lies before and after it.
        void* raw =
            mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED) {
            const auto base = reinterpret_cast<std::uintptr_t>(raw);
            // Rounds up to the next multiple of 2 MiB: a base of 0x301000 gives 0x400000, so
            // 0xFF000 bytes go back in front and 0x101000 behind, together the extra large page.
            const std::uintptr_t aligned = (base + kLargePage - 1) & ~(kLargePage - 1);
            if (aligned > base)
                munmap(raw, aligned - base);
            const std::uintptr_t end = base + length + kLargePage;
            if (end > aligned + length)
                munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
            void* start = reinterpret_cast<void*>(aligned);
            // This is only advice, so its result is ignored: the memory works the same in small
            // pages.
            madvise(start, length, MADV_HUGEPAGE);
            auto* mapping = new Mapping{start, length};
            QImage picture(static_cast<uchar*>(start), width, height, bytesPerLine, format, unmap, mapping);
            if (!picture.isNull())
                return picture;
            unmap(mapping);
        }
    }
#endif
    return QImage(width, height, format);
}

} // namespace zv
