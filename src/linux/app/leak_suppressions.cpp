// Built into the sanitizer build only. Qt opens a connection to the session
// bus through libdbus, which never frees it; LeakSanitizer would report it at
// every exit and end the program with status 1. Nothing of ours is in it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// And no table of the suppressions used on every exit.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
