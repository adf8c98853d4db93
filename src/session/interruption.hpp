// SIGINT and SIGTERM end the program the ordinary way out: the signal only sets a flag, the next frame
// throws `Interrupted`, and unwinding removes the temporary save folders. The program then ends by the
// same signal, so its parent sees what happened.
#pragma once

namespace session {

// Thrown by a frame once a signal has come; deliberately not a std::exception, so that no handler meant
// for the game's own errors takes it.
struct Interrupted {
  int signal;
};

// While one exists, SIGINT and SIGTERM set the flag instead of ending the process.
class InterruptionGuard {
 public:
  InterruptionGuard();
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;
  // Ends the process by `signal`, with the default action restored.
  [[noreturn]] static void end_by(int signal);
};

// Throws Interrupted when a signal has come since the guard was made.
void throw_if_interrupted();

}  // namespace session
