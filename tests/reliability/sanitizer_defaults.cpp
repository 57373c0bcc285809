// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every program of the sanitizer build (scripts/sanitize.sh), so
// that the options hold however a program is started: by ctest, by a test
// with `env -i`, or as another user.
extern "C" {

const char* __asan_default_options() {
  return "abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:"
         "check_initialization_order=1";
}

const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

// Leaks inside system libraries that Qt uses on a real X display, freed by
// no one at exit and none of Korvel's making; every leak of our own code
// still fails. libdbus keeps the buffers of its session bus connection for
// the life of the process.
const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

}  // extern "C"
