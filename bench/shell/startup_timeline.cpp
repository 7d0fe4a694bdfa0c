#include "platform/font_config_preload.h"
#include "shell/program.h"

#include <QApplication>
#include <cstdio>
#include <ctime>
#include <filesystem>

// The program's start-up as main() runs it, with the monotonic clock printed after each of its parts
// ("mark <part> <ns>"); the first-frame probe linked beside it adds the first painted frame. The caller
// notes the clock before starting the process and subtracts.
namespace {

void mark(const char* part) {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("mark %s %lld\n", part, static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
}

} // namespace

int main(int argc, char** argv) {
    mark("main");
    const zv::FontConfigPreload fonts;
    QApplication app(argc, argv);
    mark("makeApplication");
    zv::Program::Options options;
    options.startUpMark = mark;
    zv::Program program(std::filesystem::current_path(), std::move(options));
    program.start();
    program.show();
    return app.exec();
}
