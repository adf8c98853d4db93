/*
 * Turns SIGINT and SIGTERM into a stored number that the next throw_if_interrupted() call throws,
 * while the guard installs the handlers and later puts the previous ones back.
 */
#include "session/interruption.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace session {

namespace {

// The type that a signal handler can portably write.
volatile std::sig_atomic_t pending = 0;

extern "C" void on_signal(int signal) {
  pending = signal;
}

struct sigaction previous[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

}  // namespace

InterruptionGuard::InterruptionGuard() {
  // Drops a signal noted under an earlier guard.
  pending = 0;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous[i]);
}

InterruptionGuard::~InterruptionGuard() {
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

void InterruptionGuard::end_by(int signal) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  // Reached if raise() returns, as with a blocked signal; SIGINT, 2, gives 130.
  std::_Exit(128 + signal);
}

void throw_if_interrupted() {
  if (const int signal = pending) throw Interrupted{signal};
}

}  // namespace session
