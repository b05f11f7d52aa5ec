/* hnjdump DIC LEFTMIN RIGHTMIN < words: each word (lower case, UTF-8, one
   per line) as libhyphen hyphenates it, "word<TAB>hy-phen-at-ed". */
#include <hyphen.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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
    char line[1024];
    while (fgets(line, sizeof line, stdin) != NULL) {
        size_t n = strcspn(line, "\r\n");
        line[n] = 0;
        if (n == 0)
            continue;
        char hyphens[1024 + 5];
        char** rep = NULL;
        int* pos = NULL;
        int* cut = NULL;
        hnj_hyphen_hyphenate2(dict, line, (int)n, hyphens, NULL, &rep, &pos, &cut);
        printf("%s\t", line);
        for (size_t i = 0; i < n; ++i) {
            putchar(line[i]);
            /* A break after the last byte of a character, never at the end. */
            if ((hyphens[i] & 1) && i + 1 < n && (line[i + 1] & 0xC0) != 0x80)
                putchar('-');
        }
        putchar('\n');
        if (rep != NULL) {
            for (size_t i = 0; i < n; ++i)
                free(rep[i]);
            free(rep);
        }
        free(pos);
        free(cut);
    }
    hnj_hyphen_free(dict);
    return 0;
}
