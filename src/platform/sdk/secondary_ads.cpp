/*
 * Maps the secondary SDK's error and completion values to fixed upper-case names, one switch per
 * enum. The results are string literals, so callers may keep the pointers and must not free them.
 */
#include "platform/sdk/secondary_ads.hpp"

namespace stv {

const char* error_name(SecondaryInitError e) {
  switch (e) {
    case SecondaryInitError::InternalError:
      return "INTERNAL_ERROR";
    case SecondaryInitError::InvalidArgument:
      return "INVALID_ARGUMENT";
    // Unknown lands here, along with any value outside the enum.
    default:
      return "UNKNOWN";
  }
}

const char* error_name(SecondaryLoadError e) {
  switch (e) {
    case SecondaryLoadError::InitializeFailed:
      return "INITIALIZE_FAILED";
    case SecondaryLoadError::InternalError:
      return "INTERNAL_ERROR";
    case SecondaryLoadError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case SecondaryLoadError::NoFill:
      return "NO_FILL";
    default:
      // Timeout has no case of its own, so a new load error without one would also print as
      // TIMEOUT.
      return "TIMEOUT";
  }
}

const char* error_name(SecondaryShowError e) {
  switch (e) {
    case SecondaryShowError::NotInitialized:
      return "NOT_INITIALIZED";
    case SecondaryShowError::NotReady:
      return "NOT_READY";
    case SecondaryShowError::VideoPlayerError:
      return "VIDEO_PLAYER_ERROR";
    case SecondaryShowError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case SecondaryShowError::NoConnection:
      return "NO_CONNECTION";
    // InternalError takes this branch, so the fallback name differs from the UNKNOWN of the
    // initialisation errors.
    default:
      return "INTERNAL_ERROR";
  }
}

const char* completion_name(ShowCompletion c) {
  switch (c) {
    case ShowCompletion::Skipped:
      return "SKIPPED";
    case ShowCompletion::Completed:
      return "COMPLETED";
    default:
      return "UNKNOWN";
  }
}

}  // namespace stv
