#include "platform/desktop_picture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <vector>

#if ZV_HAVE_XCB_SHM
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#endif

namespace zv {

namespace {

// Reduces a 32-bit picture of `w` × `h` pixels (`stride` bytes a line) to `size`: every pixel of the result
// is the mean of four samples spread over the part of the source it stands for, which keeps thin lines of
// the desktop visible at a fraction of the cost of a smooth scale.
QImage reduced(const uchar* bits, int w, int h, qsizetype stride, QSize size) {
    QImage out(size, QImage::Format_RGB32);
    const int tw = size.width(), th = size.height();
    std::vector<int> xs(static_cast<std::size_t>(2 * tw));
    for (int x = 0; x < 2 * tw; ++x)
        xs[static_cast<std::size_t>(x)] = std::min(w - 1, static_cast<int>((2LL * x + 1) * w / (4LL * tw)));
    for (int y = 0; y < th; ++y) {
        const int y0 = std::min(h - 1, static_cast<int>((4LL * y + 1) * h / (4LL * th)));
        const int y1 = std::min(h - 1, static_cast<int>((4LL * y + 3) * h / (4LL * th)));
        const auto* a = reinterpret_cast<const quint32*>(bits + y0 * stride);
        const auto* b = reinterpret_cast<const quint32*>(bits + y1 * stride);
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < tw; ++x) {
            const int x0 = xs[static_cast<std::size_t>(2 * x)], x1 = xs[static_cast<std::size_t>(2 * x + 1)];
            // Red and blue are summed in one word, green in another: no channel spills into the next.
            quint32 rb = 0, g = 0;
            for (quint32 c : {a[x0], a[x1], b[x0], b[x1]}) {
                rb += c & 0x00ff00ffu;
                g += c & 0x0000ff00u;
            }
            line[x] = 0xff000000u | ((rb >> 2) & 0x00ff00ffu) | ((g >> 2) & 0x0000ff00u);
        }
    }
    return out;
}

QImage reducedImage(const QImage& whole, QSize size) {
    if (whole.isNull() || whole.width() < 2 || whole.height() < 2)
        return QImage();
    const QImage plain = whole.convertToFormat(QImage::Format_RGB32);
    return reduced(plain.constBits(), plain.width(), plain.height(), plain.bytesPerLine(), size);
}

} // namespace

#if ZV_HAVE_XCB_SHM
// The root window asked for into a shared memory segment, the reply not yet read.
struct DesktopPicture::Pending {
    xcb_connection_t* connection = nullptr;
    xcb_shm_seg_t segment = 0;
    xcb_shm_get_image_cookie_t cookie{};
    void* memory = nullptr;
    qsizetype bytes = 0;
    int width = 0, height = 0;

    // Sends the request; false where the display has no MIT-SHM or does not keep 32 bits a pixel.
    bool ask() {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return false;
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
        if (!shm || !shm->present)
            return false;
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        if (!screen || (screen->root_depth != 24 && screen->root_depth != 32) ||
            setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
            return false;
        bool fourBytes = false;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == screen->root_depth)
                fourBytes = f.data->bits_per_pixel == 32;
        width = screen->width_in_pixels;
        height = screen->height_in_pixels;
        if (!fourBytes || width < 2 || height < 2)
            return false;
        bytes = static_cast<qsizetype>(width) * height * 4;
        const int id = shmget(IPC_PRIVATE, static_cast<size_t>(bytes), IPC_CREAT | 0600);
        if (id < 0)
            return false;
        memory = shmat(id, nullptr, SHM_RDONLY);
        if (memory == reinterpret_cast<void*>(-1)) {
            memory = nullptr;
            shmctl(id, IPC_RMID, nullptr);
            return false;
        }
        segment = xcb_generate_id(connection);
        xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, id, 0));
        // Both sides hold the segment now (or the server never will): it is marked for removal, so that
        // nothing is left behind whatever happens next.
        shmctl(id, IPC_RMID, nullptr);
        if (error) {
            free(error);
            segment = 0;
            return false;
        }
        cookie = xcb_shm_get_image(connection, screen->root, 0, 0, static_cast<uint16_t>(width),
                                   static_cast<uint16_t>(height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0);
        xcb_flush(connection);
        return true;
    }

    QImage collect(QSize size) {
        QImage picture;
        xcb_generic_error_t* error = nullptr;
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(connection, cookie, &error);
        if (reply) {
#ifdef MADV_POPULATE_READ
            // Mapping every page in one call is far cheaper than a fault for each as they are read.
            madvise(memory, static_cast<size_t>(bytes), MADV_POPULATE_READ);
#endif
            picture = reduced(static_cast<const uchar*>(memory), width, height,
                              static_cast<qsizetype>(width) * 4, size);
        }
        free(reply);
        free(error);
        cookie = {};
        return picture;
    }

    ~Pending() {
        if (cookie.sequence != 0)
            xcb_discard_reply(connection, cookie.sequence);
        if (segment != 0) {
            xcb_shm_detach(connection, segment);
            xcb_flush(connection);
        }
        if (memory)
            shmdt(memory);
    }
};
#else
struct DesktopPicture::Pending {
    QImage collect(QSize) { return QImage(); }
};
#endif

DesktopPicture::DesktopPicture() {
#if ZV_HAVE_XCB_SHM
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        pending_ = std::make_unique<Pending>();
        if (pending_->ask())
            return;
        pending_.reset();
    }
#endif
    if (QScreen* primary = QGuiApplication::primaryScreen())
        whole_ = primary->grabWindow(0).toImage();
}

DesktopPicture::~DesktopPicture() = default;

const QImage& DesktopPicture::picture(QSize size) {
    if (collected_ || size.isEmpty())
        return picture_;
    collected_ = true;
    if (pending_)
        picture_ = pending_->collect(size);
    else
        picture_ = reducedImage(whole_, size);
    pending_.reset();
    whole_ = QImage();
    return picture_;
}

} // namespace zv
