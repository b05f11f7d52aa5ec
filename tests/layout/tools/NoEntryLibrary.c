/* A library that exports something, but not Hyphenate. */
__attribute__((visibility("default"))) int NotHyphenate(void)
{
    return 0;
}
