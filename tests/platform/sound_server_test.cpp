#include "platform/sound_server.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

// A listening socket at `file`, as a sound server leaves one.
class FakeServerSocket {
public:
    explicit FakeServerSocket(const fs::path& file) {
        fs::create_directories(file.parent_path());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = file.string();
        EXPECT_LT(name.size(), sizeof address.sun_path) << name;
        name.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << name;
    }
    ~FakeServerSocket() { ::close(fd_); }

private:
    int fd_ = -1;
};

// A table of the places a client looks at: which of them make a server possible. The folders are fake
// runtime folders under a temporary folder (kept short: a socket's name has a small limit).
TEST(SoundServer, AServerCountsOnlyWhereTheClientWouldLookForIt) {
    testing::TempFolder root{"snd"};
    const fs::path xdg = root / "x", user = root / "u", named = root / "n", system = root / "s";
    FakeServerSocket xdgSocket(xdg / "pulse" / "native");
    FakeServerSocket userSocket(user / "pulse" / "native");
    FakeServerSocket namedSocket(named / "native");
    FakeServerSocket systemSocket(system / "native");
    root.write("f/pulse/native"); // a plain file where the socket would be: a server long gone
    const fs::path empty = root / "e";
    fs::create_directories(empty);

    struct Case {
        const char* what;
        SoundServerPlaces places;
        bool answers;
    };
    const Case cases[] = {
        {"nothing anywhere", {"", "", empty, empty, empty / "native"}, false},
        {"a server named outright", {"unix:/nowhere", "", empty, empty, empty / "native"}, true},
        {"the runtime folder's socket", {"", "", xdg, empty, empty / "native"}, true},
        {"only a file where the socket would be", {"", "", root / "f", empty, empty / "native"}, false},
        {"no runtime folder: the user's /run/user folder", {"", "", "", user, empty / "native"}, true},
        {"a runtime folder is set: /run/user is not looked at",
         {"", "", empty, user, empty / "native"},
         false},
        {"the server folder named outright", {"", named, empty, empty, empty / "native"}, true},
        {"a named server folder without a socket wins over the runtime folder",
         {"", empty, xdg, empty, empty / "native"},
         false},
        {"the system-wide server", {"", "", empty, empty, system / "native"}, true},
        {"the system-wide socket missing", {"", "", "", empty, system / "missing"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soundServerMayAnswer(c.places), c.answers) << c.what;
}

// Sets a variable of the environment for the scope, then puts back what was there.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    ~EnvironmentSetting() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SoundServer, ThisRunsPlacesComeFromItsEnvironment) {
    SoundServerPlaces places;
    {
        EnvironmentSetting server("PULSE_SERVER", "tcp:somewhere");
        EnvironmentSetting runtime("XDG_RUNTIME_DIR", "/tmp/runtime-of-a-test");
        places = soundServerPlacesOfThisRun();
    }
    EXPECT_EQ(places.pulseServer, "tcp:somewhere");
    EXPECT_EQ(places.runtimeDir, "/tmp/runtime-of-a-test");
    EXPECT_EQ(places.userRunDir, fs::path("/run/user") / std::to_string(::getuid()));
    EnvironmentSetting none("PULSE_SERVER", "");
    EXPECT_FALSE(soundServerMayAnswer(
        {soundServerPlacesOfThisRun().pulseServer, "", "/nowhere", "/nowhere", "/nowhere/native"}));
}

} // namespace
} // namespace zv
