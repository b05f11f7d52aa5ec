#!/usr/bin/env python3
"""Collation of the real witness corpus through Lectiora: every witness of each set is collated against
the first of its set and exported again as a witness (the corpus test of the witnesses test program
does both through the program's own collation and witness export, and keeps the exported texts in
--work). Each rebuilt text is then compared with its transcription word by word: words split at
blanks and at dashes (em and en dash, two hyphens), marks at a word's edges set aside, apostrophes
inside words kept, and the modifier letter apostrophe kept wherever it stands (it is a letter: the
elided "κατʼ" is not "κατ"); paragraphs are the non-empty lines. Prints, per pair, the word places that differ
(runs of words that diff finds changed) and the paragraphs of transcription and rebuilt text.

Usage: collation_corpus.py TEST_WITNESSES CORPUS_FOLDER --work FOLDER [--compare-only] [--list]
  TEST_WITNESSES  the witnesses test program (build/test/tests/test_witnesses)
  --compare-only  compare the texts already in --work, without running the program
  --list          prints each differing place
"""
import argparse, difflib, os, re, subprocess, sys, unicodedata

SETS = [
    ['mark1-sblgnt.txt', 'mark1-byz.txt'],
    ['dev-1.txt', 'dev-2.txt', 'dev-3.txt'],
    ['darwin-ch1-1859.txt', 'darwin-ch1-1860.txt', 'darwin-ch1-1861.txt', 'darwin-ch1-1866.txt',
     'darwin-ch1-1869.txt', 'darwin-ch1-1872.txt'],
]


def is_word_char(c):
    return unicodedata.category(c)[0] in 'LNM'


def words(text):
    text = re.sub('--|\u2014|\u2013', ' ', text)
    out = []
    for w in text.split():
        a, b = 0, len(w)
        while a < b and not is_word_char(w[a]):
            a += 1
        while b > a and not is_word_char(w[b - 1]):
            b -= 1
        if b > a:
            out.append(w[a:b])
    return out


def paragraphs(text):
    return sum(1 for line in re.split(r'\r\n|\n|\r', text) if line.strip())


def read(path):
    raw = open(path, 'rb').read()
    if raw.startswith(b'\xff\xfe'):
        return raw[2:].decode('utf-16-le')
    return raw.decode('utf-8-sig')


def compare(want, got, listing):
    places = []
    matcher = difflib.SequenceMatcher(None, want, got, autojunk=False)
    for op, i1, i2, j1, j2 in matcher.get_opcodes():
        if op != 'equal':
            places.append((' '.join(want[i1:i2]), ' '.join(got[j1:j2])))
    if listing:
        for a, b in places:
            print(f'    [{a}] -> [{b}]')
    return len(places)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('program')
    ap.add_argument('corpus')
    ap.add_argument('--work', required=True)
    ap.add_argument('--compare-only', action='store_true')
    ap.add_argument('--list', action='store_true')
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    if not args.compare_only:
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen', LECTIORA_COLLATION_CORPUS='all',
                   LECTIORA_COLLATION_CORPUS_OUT=os.path.abspath(args.work))
        subprocess.run([args.program, '--gtest_filter=CollationCorpus.*'], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failed = False
    for files in SETS:
        for name in files[1:]:
            rebuilt = os.path.join(args.work, name)
            pair = f'{files[0]} <- {name}'
            if not os.path.exists(rebuilt):
                print(f'{pair}: not rebuilt')
                failed = True
                continue
            want_text, got_text = read(os.path.join(args.corpus, name)), read(rebuilt)
            print(f'{pair}:')
            n = compare(words(want_text), words(got_text), args.list)
            pw, pg = paragraphs(want_text), paragraphs(got_text)
            print(f'  {n} word places differ; paragraphs {pg} of {pw}')
            failed = failed or n > 0 or pw != pg
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
