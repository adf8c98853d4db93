// The stuntville command line: run, tour, prefs, monkey, play, --help, --version. Bad arguments exit with 2.
#pragma once

namespace app {

int run_cli(int argc, char** argv);

}  // namespace app
