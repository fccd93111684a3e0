// The fuse-rally command.

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Fuse Rally: knock a lit bomb across the court before it blows up on you."};
    app.require_subcommand(0, 1);

    CLI::App* play = app.add_subcommand("play", "play in a window (the default)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 exits 0 for --help and 106/109 for usage errors; bad options are our exit 2.
        int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }

    if (app.get_subcommands().empty() || play->parsed()) {
        std::puts("fuse-rally: the window is not built yet; this build runs the engine headless only.");
        return 0;
    }
    return 0;
}
