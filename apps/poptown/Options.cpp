/*
 * Turns argv into an Options object. AddOptions ties each option to a field of o with its help
 * text and checks, and the parse then writes the fields of the options that were given. Fields of
 * absent options keep their defaults, which the caller reads as "not asked for": -1 for the
 * limits, empty for the texts. The calendar day is converted to seconds only after the whole line
 * has parsed.
 */
#include "Options.h"

#include <CLI/CLI.hpp>

#include "OptionChecks.h"

namespace {
// The CLI::App keeps references to the fields of o, so o must outlive the parse.
void AddOptions(CLI::App& cli, Options& o) {
    cli.add_flag("--headless", o.headless, "Run without window and sound, on a manual clock at 1/60 s per frame, as fast as the CPU allows (the default without a display)");
    cli.add_option("--screenshot", o.screenshot, "Render the frames off-screen (also without a display) and write the last one to this PNG file")
        ->check(OptionChecks::NotEmpty());
    cli.add_option("--show-window", o.showWindow, "Open this window (MAIN, CONFIG, ...) once the first scene is shown, to look at it")
        ->check(OptionChecks::WindowName());
    // These names are compared as text in EndRunFor (main.cpp); a new cause has to be added in
    // both places.
    cli.add_option("--death", o.death, "Once the runner is shown, end the run this way (NOPOPCORN, RIVAL, CLIFF), to look at the failed window")
        ->check(CLI::IsMember({"NOPOPCORN", "RIVAL", "CLIFF"}));
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play through touches (the default without a display and without limits)");
    // With --autoplay and no --seconds, the run also gets a limit of 300 s of game time per level:
    // --levels 2 stops after 600 s at the latest.
    cli.add_option("--levels", o.levels, "With --autoplay: stop after N won levels, with a summary")->check(OptionChecks::WholeNumberAtLeast(1));
    cli.add_flag("--home", o.home, "Start in the home: after the boot the home scene loads as after a won level");
    cli.add_option("--popcorn", o.popcorn, "With --home: the popcorn carried into the home")->check(OptionChecks::WholeNumberAtLeast(0));
    cli.add_flag("--tour", o.tour, "Walk runner -> home -> runner through the scene manager, 2 s in each scene");
    cli.add_option("--record", o.record, "Keep the seed and every touch in this file, for --replay (frames of 1/60 s)")
        ->check(OptionChecks::NotEmpty());
    cli.add_option("--replay", o.replay, "Play a --record file back exactly (start from the same save folder)")
        ->check(OptionChecks::NotEmpty())
        ->check(CLI::ExistingFile);
    cli.add_flag("--log-tool", o.logTool, "Show the debug console over the game (toggle with the ` key)");
    // 0 is a real limit that stops the run before any frame is counted. Only the negative default
    // means no limit, and the check keeps it from being typed.
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(OptionChecks::WholeNumberAtLeast(0));
    cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(OptionChecks::Seconds());
    cli.add_option("--data-dir", o.dataDir, "Folder for saves, preferences and analytics (default: $POPTOWN_DATA_DIR, else $XDG_DATA_HOME/poptown, else ~/.local/share/poptown)")
        ->check(OptionChecks::NotEmpty());
    cli.add_option("--content", o.contentDir, "Content folder to read before the built-in ones (it holds the configuration archive)")
        ->check(OptionChecks::ContentFolder());
    // 0 counts as not given, so --seed 0 also takes the clock. A replay's own seed replaces this
    // one.
    cli.add_option("--seed", o.seed, "Seed of the game's randomness (default: from the clock)");
    cli.add_flag("--frame-stats", o.frameStats, "At the end, print p50/p99/max frame time per scene and the longest frames with their causes (scene load, window open, save): real time in a window or off-screen, CPU time per frame headless");
    cli.add_option("--calendar", o.calendar, "Headless: the calendar starts on this day (YYYY-MM-DD, at 00:00 UTC) instead of today, so that a seeded run writes the same saves and analytics byte for byte")
        ->check(OptionChecks::Day());
    cli.add_flag("--quiet", o.quiet, "Do not echo the log to stderr");
    cli.add_option("--lang", o.lang, "Language of the texts (default: from LC_ALL, LC_MESSAGES or LANG)")
        ->check(CLI::IsMember({"en", "zh", "ja"}));
}
} // namespace

int Options::Parse(int argc, char** argv, Options& o) {
    CLI::App cli{"Poptown: a runner with popcorn and an idle-tycoon home.\n"
                 "Without a display (or with --headless) it runs without window and sound and prints what happens."};
    AddOptions(cli, o);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives here as a ParseError too. exit prints the help or the error
        // and returns the code, 0 for help, which differs from the -1 that means go on.
        return cli.exit(e);
    }
    // The Day() check has already accepted this text, as DayStartUtc requires.
    if (!o.calendar.empty()) o.calendarStartUtc = OptionChecks::DayStartUtc(o.calendar);
    return -1;
}
