// poptown-check: checks a content folder before it ships; one line per problem, exit status 1 when
// there is any.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "ContentChecker.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::string content;
    bool quiet = false;
    CLI::App cli{"Checks the content: tables, templates, scenes, gate percentages, texts, door places and guides."};
    cli.add_option("--content", content, "Content folder read before the built-in ones (its tables/ replace the built-in tables)")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--quiet", quiet, "Print nothing when the content is sound");
    CLI11_PARSE(cli, argc, argv);

    // Engine log lines would otherwise mix with the count on stderr.
    engine::Log::SetEchoToStderr(false);
    // Without --content the path is an empty string.
    ContentChecker checker(content);
    const auto problems = checker.Run();
    for (const auto& p : problems) std::printf("%s\n", p.Line().c_str());
    // Problem lines go to stdout and the count to stderr, so the list can be piped on its own.
    if (!problems.empty()) {
        std::fprintf(stderr, "poptown-check: %zu problem(s)\n", problems.size());
        return 1;
    }
    // --quiet silences this line only; problems are still printed.
    if (!quiet) std::printf("poptown-check: no problems\n");
    return 0;
}
