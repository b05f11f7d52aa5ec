/* hnjdump DIC LEFTMIN RIGHTMIN < words: each word (lower case, UTF-8, one
   per line) as libhyphen hyphenates it, "word<TAB>hy-phen-at-ed". The word
   is handed over in the dictionary's charset; a word the charset cannot
   hold is answered "word<TAB>?". */
#include <hyphen.h>

#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAXWORD 1024

/* libhyphen does not free the values of a pattern that a later one of the
   same letters replaces (the German dictionary has such): in a sanitizer
   build that is not this tool's leak to report. */
const char* __asan_default_options(void);
const char* __asan_default_options(void)
{
    return "detect_leaks=0";
}

/* The charset names of the dictionaries that iconv knows otherwise. */
static const char* IconvName(const char* charset)
{
    static char name[64];
    if (strncmp(charset, "microsoft-cp", 12) == 0) {
        snprintf(name, sizeof name, "CP%s", charset + 12);
        return name;
    }
    return charset;
}

/* Converts with cd; the length, or -1 when the text does not convert. */
static int Convert(iconv_t cd, const char* in, size_t n, char* out, size_t size)
{
    char* src = (char*)in;
    char* dst = out;
    size_t left = size - 1;
    iconv(cd, NULL, NULL, NULL, NULL);
    if (iconv(cd, &src, &n, &dst, &left) == (size_t)-1)
        return -1;
    *dst = 0;
    return (int)(dst - out);
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: hnjdump DIC LEFTMIN RIGHTMIN < words\n");
        return 2;
    }
    HyphenDict* dict = hnj_hyphen_load(argv[1]);
    if (dict == NULL) {
        fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    dict->lhmin = atoi(argv[2]);
    dict->rhmin = atoi(argv[3]);
    iconv_t toDict = iconv_open(IconvName(dict->cset), "UTF-8");
    iconv_t fromDict = iconv_open("UTF-8", IconvName(dict->cset));
    if (toDict == (iconv_t)-1 || fromDict == (iconv_t)-1) {
        fprintf(stderr, "unknown charset %s\n", dict->cset);
        return 1;
    }
    char line[MAXWORD];
    while (fgets(line, sizeof line, stdin) != NULL) {
        size_t n = strcspn(line, "\r\n");
        line[n] = 0;
        if (n == 0)
            continue;
        char word[4 * MAXWORD];
        const int size = Convert(toDict, line, n, word, sizeof word);
        if (size <= 0) {
            printf("%s\t?\n", line);
            continue;
        }
        char hyphens[4 * MAXWORD + 5];
        char** rep = NULL;
        int* pos = NULL;
        int* cut = NULL;
        hnj_hyphen_hyphenate2(dict, word, size, hyphens, NULL, &rep, &pos, &cut);
        /* hyphens holds one flag per character (UTF-8: per code point): a
           break after that character, never after the last. */
        printf("%s\t", line);
        int c = 0;
        for (int i = 0; i < size; ++c) {
            int length = 1;
            if (dict->utf8)
                while (i + length < size && (word[i + length] & 0xC0) == 0x80)
                    ++length;
            char out[16];
            if (Convert(fromDict, word + i, (size_t)length, out, sizeof out) < 0)
                return 1;
            fputs(out, stdout);
            i += length;
            if ((hyphens[c] & 1) && i < size)
                putchar('-');
        }
        putchar('\n');
        if (rep != NULL) {
            for (int i = 0; i < size; ++i)
                free(rep[i]);
            free(rep);
        }
        free(pos);
        free(cut);
    }
    iconv_close(toDict);
    iconv_close(fromDict);
    hnj_hyphen_free(dict);
    return 0;
}
