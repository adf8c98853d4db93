/*
 * Program entry; the exit status is whatever run_cli returns.
 */
#include "app/cli.hpp"

int main(int argc, char** argv) {
  return app::run_cli(argc, argv);
}
