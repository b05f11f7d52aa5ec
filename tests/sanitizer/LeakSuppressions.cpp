// Built into every test program: the leak checker reads these at start, so
// the suppressions hold however the tests are started. Fontconfig and Qt keep
// process-lifetime caches that are never freed; glibc's newlocale keeps the
// split form of LOCPATH when a test sets it (its frame is __argz_add_sep
// or argz_add_sep, as the sanitizer runtime names it). The bus library and Qt's bus
// module keep their connection manager and its state for the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6Core\n"
           "leak:libQt6DBus\n"
           "leak:libdbus-1\n"
           "leak:argz_add_sep\n";
}
