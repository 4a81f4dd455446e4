/*
 * Defines each thread's starting `run` by constant initialization, so access needs no guard.
 */
#include "base/run.h"

namespace {
constinit base_run main_thread_run{};
}  // namespace

constinit thread_local base_run* run = &main_thread_run;
