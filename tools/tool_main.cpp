/*
 * Picks what to run from the first argument: the version, the usage list or a registered command,
 * whose result becomes the exit code. Without arguments it prints the usage list too, but exits
 * with 2.
 */
#include "tool_command.h"

#include <iostream>

// zevirud-tool COMMAND ARGS...: the command-line companion of the test program.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto& cmds = zv::tool::commands();
    if (!args.empty() && args[0] == "--version") {
        std::cout << "zevirud-tool " << ZV_VERSION << "\n";
        return 0;
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << "usage: zevirud-tool COMMAND ...\n";
        for (const auto& c : cmds)
            std::cout << "  " << c.usage << "\n";
        return args.empty() ? 2 : 0;
    }
    for (const auto& c : cmds) {
        if (c.name == args[0]) {
            // The command receives only its own arguments, without its name.
            args.erase(args.begin());
            return c.run(args, std::cout, std::cerr);
        }
    }
    std::cerr << "zevirud-tool: unknown command '" << args[0] << "' (see --help)\n";
    return 2;
}
