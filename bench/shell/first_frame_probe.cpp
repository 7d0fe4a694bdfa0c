#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <utility>
#include <vector>

// Linked into a program beside its own main(): when the application object is created it starts
// watching for the first paint of a top-level window; once that frame is done it prints the monotonic
// clock and the resident memory, and a moment later the memory again, and ends the program. The caller notes
// the clock before starting the process, so the difference is the whole start-up, loading of the libraries
// included.
namespace {

// A "Name:   123 kB" line of /proc/self/status in KiB, or -1 where there is none.
long statusKiB(const QByteArray& status, const char* name) {
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The resident memory and its parts as "name value" lines, each name with `prefix`. The parts tell where
// a difference comes from: the heap and other private memory, mapped library and font files, shared
// memory of the window; and what the allocator holds in use (small blocks and mapped big ones).
void printMemory(const char* prefix) {
    const struct mallinfo2 heap = mallinfo2();
    QFile file(QStringLiteral("/proc/self/status"));
    const QByteArray status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    std::printf(
        "%srss_kib %ld\n%srss_anon_kib %ld\n%srss_file_kib %ld\n%srss_shmem_kib %ld\n%sheap_used_kib %zu\n",
        prefix, statusKiB(status, "VmRSS"), prefix, statusKiB(status, "RssAnon"), prefix,
        statusKiB(status, "RssFile"), prefix, statusKiB(status, "RssShmem"), prefix,
        (heap.uordblks + heap.hblkhd) / 1024);
}

// With ZV_PROBE_SMAPS=FILE the settled mappings (/proc/self/smaps) are kept in FILE, to see which
// library, font or picture a difference in memory comes from.
void keepMappings() {
    const QString to = qEnvironmentVariable("ZV_PROBE_SMAPS");
    if (to.isEmpty())
        return;
    QFile from(QStringLiteral("/proc/self/smaps"));
    QFile out(to);
    if (from.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
        out.write(from.readAll());
}

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// With ZV_PROBE_TICKS_MS=N the program runs N ms after its first frame (instead of ending once the settled
// memory is read) and then prints its longest stalls: a precise 1 ms timer notes each time it comes, and
// a gap between two of them is the time the event loop spent in something else, which is what a user
// feels as a stall of the window. "tick_us <gap> <ms after the first frame>".
class TickWatch {
public:
    void start(long long firstFrameNs) {
        firstFrameNs_ = firstFrameNs;
        lastNs_ = nowNs();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const long long now = nowNs();
            ticks_.emplace_back(now - lastNs_, lastNs_ - firstFrameNs_);
            lastNs_ = now;
        });
        timer_.start();
    }
    void print(std::size_t count) {
        timer_.stop();
        std::sort(ticks_.begin(), ticks_.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < std::min(count, ticks_.size()); ++i)
            std::printf("tick_us %lld %lld\n", ticks_[i].first / 1000, ticks_[i].second / 1000000);
    }

private:
    QTimer timer_;
    long long firstFrameNs_ = 0;
    long long lastNs_ = 0;
    std::vector<std::pair<long long, long long>> ticks_;
};

// With ZV_PROBE_MEMORY_MS=N the resident memory and the allocator's memory in use are also printed every
// N ms after the first frame, up to the settled point ("memory_at <ms> <rss KiB> <heap KiB>"), to see
// which of the start-up's steps holds what.
void printMemoryAt(int ms) {
    const struct mallinfo2 heap = mallinfo2();
    QFile file(QStringLiteral("/proc/self/status"));
    const QByteArray status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    std::printf("memory_at %d %ld %zu\n", ms, statusKiB(status, "VmRSS"),
                (heap.uordblks + heap.hblkhd) / 1024);
}

// How long the program runs on after its first frame before its memory is read again: long enough for
// work put off until after the first frame to have been done.
constexpr int kSettleMs = 300;

class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                done_ = true;
                // Report after the paint has been delivered and flushed to the window.
                QTimer::singleShot(0, [this] {
                    const long long first = nowNs();
                    std::printf("first_frame_ns %lld\n", first);
                    printMemory("");
                    std::fflush(stdout);
                    const int ticksMs = qEnvironmentVariableIntValue("ZV_PROBE_TICKS_MS");
                    if (ticksMs > 0)
                        ticks_.start(first);
                    if (const int every = qEnvironmentVariableIntValue("ZV_PROBE_MEMORY_MS"); every > 0)
                        for (int at = every; at < kSettleMs; at += every)
                            QTimer::singleShot(at, [at] { printMemoryAt(at); });
                    QTimer::singleShot(kSettleMs, [ticksMs] {
                        printMemory("settled_");
                        keepMappings();
                        std::fflush(stdout);
                        if (ticksMs <= 0)
                            QCoreApplication::exit(0);
                    });
                    if (ticksMs > 0)
                        QTimer::singleShot(ticksMs, [this] {
                            ticks_.print(12);
                            std::fflush(stdout);
                            QCoreApplication::exit(0);
                        });
                });
            }
        }
        return false;
    }

private:
    bool done_ = false;
    TickWatch ticks_;
};

void installProbe() {
    QCoreApplication::instance()->installEventFilter(new FirstFrameProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
