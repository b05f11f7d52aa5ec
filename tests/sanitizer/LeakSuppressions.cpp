// Built into every test program: the leak checker reads these at start, so
// the suppressions hold however the tests are started. Fontconfig and Qt keep
// process-lifetime caches that are never freed; glibc's newlocale keeps the
// split form of LOCPATH when a test sets it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6Core\n"
           "leak:__argz_add_sep\n";
}
