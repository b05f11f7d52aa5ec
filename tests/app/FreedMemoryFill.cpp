// Freed memory is overwritten, so that Qt's own (uninstrumented) code
// touching an object deleted under it crashes here instead of reading
// stale bytes that happen to still look right.
extern "C" const char* __asan_default_options()
{
    return "free_fill_byte=190:max_free_fill_size=65536";
}
