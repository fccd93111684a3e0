// The fuse-rally command.

#include "characters/Autopilot.h"
#include "platform/app/OffscreenShooter.h"
#include "platform/app/WindowedApp.h"
#include "platform/core/Engine.h"
#include "platform/core/SafeText.h"
#include "tools/CommandLine.h"
#include "tools/GameLaunch.h"
#include "tools/GameOptions.h"
#include "tools/ScriptTool.h"
#include "tools/SimulateTool.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

// Parses the command line, then sends the run to one of four tools: script, simulate, screenshot
// or play. The first two return early; the last two share the game setup further down. Refusals
// found here after parsing print one message to stderr and return 2. The option structs are locals
// of main because the parser writes into them and the later steps read them.
int main(int argc, char** argv) {
    CLI::App app{"Fuse Rally: knock a lit bomb across the court before it blows up on you."};
    // No subcommand at all is allowed and means play; two at once are an error.
    app.require_subcommand(0, 1);

    // The options of the game itself, shared by the default command, play and screenshot.
    Project::Scripts::GameOptions gameOptions;
    Project::Scripts::GameOptions::AddTo(app, gameOptions, true);

    Platform::PlayOptions playOptions;
    bool playDemo = false;
    bool playIcon = false;
    CLI::App* play = app.add_subcommand("play", "play in a window (the default)");
    play->add_flag("--gles", playOptions.gles, "use OpenGL ES 3.0, as phones do");
    Project::Scripts::CommandLine::AddSceneChoice(*play, playDemo, playIcon);
    Project::Scripts::GameOptions::AddTo(*play, gameOptions, true);
    // Shared by play and screenshot, which cannot both be given. Empty means no autopilot, which
    // differs from a skill of 0.
    std::optional<float> autopilot;
    play->add_option("--autopilot", autopilot, "let the autopilot play, at this skill from 0 to 1; watch it")
        ->check(Project::Scripts::CommandLine::CheckSkill, "SKILL");

    Platform::ScreenshotOptions shotOptions;
    std::string size = "540x960";
    CLI::App* screenshot =
        app.add_subcommand("screenshot", "render frames offscreen and write the last as PNG");
    screenshot->add_option("--out", shotOptions.out, "the PNG file to write");
    screenshot->add_option("--frames", shotOptions.frames, "frames to run before the picture (at 60 Hz)")
        ->check(CLI::Range(1, 100000));
    screenshot->add_option("--size", size, "picture size in pixels, WxH");
    bool shotIcon = false;
    Project::Scripts::CommandLine::AddSceneChoice(*screenshot, shotOptions.demo, shotIcon);
    screenshot->add_flag("--gles", shotOptions.gles, "use OpenGL ES 3.0, as phones do");
    screenshot->add_flag("--timing", shotOptions.timing,
                         "present the frames in a window without vsync and print frame times as JSON");
    Project::Scripts::GameOptions::AddTo(*screenshot, gameOptions, true);
    CLI::Option* shotAutopilot = screenshot
                                     ->add_option("--autopilot", autopilot,
                                                  "the autopilot plays the frames, at this skill from 0 to 1")
                                     ->check(Project::Scripts::CommandLine::CheckSkill, "SKILL");
    std::string shotScript;
    CLI::Option* shotScriptOption = screenshot->add_option(
        "--script", shotScript, "play a scenario script in the window; its shot lines write the pictures");
    // A script names its own pictures, so the options for a single output or another scene are
    // refused beside it; --size and --gles stay allowed, as the script's camera uses them. A name
    // the subcommand lacks gives null and is skipped.
    for (const char* other : {"--out", "--frames", "--timing", "--demo"}) {
        if (CLI::Option* option = screenshot->get_option_no_throw(other)) {
            shotScriptOption->excludes(option);
        }
    }
    shotScriptOption->excludes(shotAutopilot);

    Project::Scripts::ScriptTool::Options scriptOptions;
    CLI::App* script = Project::Scripts::ScriptTool::Add(app, scriptOptions);

    Project::Scripts::SimulateTool::Options simulateOptions;
    CLI::App* simulate = Project::Scripts::SimulateTool::Add(app, simulateOptions);

    Project::Scripts::CommandLine::UseOneLineErrors(app);

    try {
        // CLI11 also throws a ParseError for --help, so the handler below serves a plain help
        // request as well as a mistake.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return Project::Scripts::CommandLine::Exit(app, error, std::cout, std::cerr);
    }

    if (script->parsed()) {
        return Project::Scripts::ScriptTool::Run(scriptOptions, std::cout, std::cerr);
    }
    if (simulate->parsed()) {
        // Progress is shown only on a terminal, so it stays out of a stderr sent to a file or
        // pipe.
        simulateOptions.progress = ::isatty(STDERR_FILENO) == 1;
        return Project::Scripts::SimulateTool::Run(simulateOptions, std::cout, std::cerr);
    }

    // Everything that can refuse the run is checked before anything runs: the options, the records, the
    // display; only then is the save store opened, so a refused run leaves the disk as it was.
    if (screenshot->parsed()) {
        // The size arrives as text and is checked only for a screenshot; "540x960" gives width 540
        // and height 960.
        std::optional<Project::Scripts::CommandLine::Size> pixels =
            Project::Scripts::CommandLine::ParseSize(size);
        if (!pixels) {
            std::fprintf(stderr,
                         "fuse-rally: --size wants WIDTHxHEIGHT in pixels, each 1 to 16384, such as 540x960, "
                         "not '%s'\n",
                         Platform::SafeText::Of(size).c_str());
            return 2;
        }
        shotOptions.width = pixels->width;
        shotOptions.height = pixels->height;
        // A scripted run ends inside this branch, before the --out requirement below, and uses its
        // own options rather than those of the script subcommand.
        if (!shotScript.empty()) {
            Project::Scripts::ScriptTool::Options scripted;
            scripted.file = shotScript;
            scripted.icon = shotIcon;
            scripted.game = gameOptions;
            // Fills in the camera and returns an empty string, or returns the error text and
            // leaves the camera as it was. Capturing shotOptions by reference works because Run
            // returns while main's locals still exist.
            scripted.openCamera = [&shotOptions](Project::Scripts::ScriptTool::Camera& camera) {
                Platform::OffscreenShooter::Opened opened =
                    Platform::OffscreenShooter::Open(shotOptions.width, shotOptions.height, shotOptions.gles);
                if (!opened.shooter) {
                    return opened.error;
                }
                // The camera lambda keeps a shared owner, so the shooter lives on after this
                // callback returns, for as long as a copy of the camera does.
                std::shared_ptr<Platform::OffscreenShooter> shooter = std::move(opened.shooter);
                camera = [shooter](Platform::Engine& engine, const std::string& path) {
                    return shooter->Shoot(engine, path);
                };
                return std::string();
            };
            return Project::Scripts::ScriptTool::Run(scripted, std::cout, std::cerr);
        }
        // A timing run prints its result as JSON and may go without a picture file.
        if (shotOptions.out.empty() && !shotOptions.timing) {
            std::fprintf(stderr, "fuse-rally: screenshot needs --out FILE.png\n");
            return 2;
        }
        // Checked before the frames run, so a refused path costs no rendering. A timing run
        // without --out passes an empty path here.
        if (std::string refused = Project::Scripts::CommandLine::CheckOut(shotOptions.out);
            !refused.empty()) {
            std::fprintf(stderr, "fuse-rally: %s\n", refused.c_str());
            return 2;
        }
    }

    // With --demo alone both stay default-constructed and are handed on that way.
    Platform::WindowedApp::GameSetup game;
    Platform::WindowedApp::Ready ready;
    // Each subcommand has flags of its own. Without a subcommand the play flags keep their false
    // defaults, so the game itself starts.
    bool demo = screenshot->parsed() ? shotOptions.demo : playDemo;
    bool icon = screenshot->parsed() ? shotIcon : playIcon;
    // Tested before demo, so the icon scene wins if both flags are set. The autopilot is attached
    // only in the game branch below and has no effect on the other scenes.
    if (icon) {
        game = Project::Scripts::GameLaunch::PrepareIcon(gameOptions);
    } else if (!demo) {
        Project::Scripts::GameLaunch::Prepared prepared = Project::Scripts::GameLaunch::Prepare(gameOptions);
        if (!prepared.error.empty()) {
            std::fprintf(stderr, "fuse-rally: %s\n", prepared.error.c_str());
            return 2;
        }
        // Handed on without being called here, which leaves the opening to the window code once
        // its own checks have passed.
        ready = std::move(prepared.open);
        game = std::move(prepared.setup);
        if (autopilot) {
            // Wraps the setup: the inner one builds the scene first, then the autopilot gets its
            // skill and is switched on, and the scene name is passed through. The inner setup is
            // moved into the lambda because game is overwritten; a reference to it would make the
            // lambda call itself.
            game = [inner = std::move(game), skill = *autopilot](Platform::Engine& engine) {
                std::string scene = inner(engine);
                auto& pilot = engine.System<Project::Scripts::Autopilot>();
                pilot.SetSkill(skill);
                pilot.Enable();
                return scene;
            };
        }
    }

    if (screenshot->parsed()) {
        return Platform::WindowedApp::Screenshot(shotOptions, game, ready);
    }
    // Reached by play and by no subcommand alike, so play is never asked whether it was parsed.
    return Platform::WindowedApp::Play(playOptions, game, ready);
}
