#!/usr/bin/python3
"""The HTML apparatus of TEI editions as a reader sees it: each SOURCE is exported with
`lectiora -H SOURCE OUT.htm` (TEI import, then HTML export) and its entries (every <app> of the
<text>, nested ones too, with the sigla its witness list gives each reading) are compared with
the entries of the notes page (OUT_na.htm):
  shown     entries of the notes page matched to a source entry, in order, by their sigla
  twice     an entry printed again (the same text under another line or twice under one)
  missing   a source entry the notes page does not show
  merged    one entry of the notes page holding the sigla of two or more source entries
  sigla     a matched entry whose sigla differ from the source's, or a siglum the file never
            names (a number cut from a name, a witness named by another's siglum)
  line      a matched entry not under the line where its lemma begins
  inside    (no fault) an entry nested in a reading, shown inside the entry of that reading
A witness's siglum is its <abbr>, else its <label>, its @n, its text when that is one short
word, else its id (a later witness whose siglum another already has keeps its id); a token of
@wit that no witness lists is its own siglum. Entries whose readings only point into other files
are left out by the import, which says so; they are not counted.

Usage: html_apparatus_check.py LECTIORA SOURCE_OR_FOLDER... --work FOLDER [--list]
  --list prints each fault with its source entry.
The sigla are found by the default HTML colour of sigla.
"""
import argparse, difflib, os, re, subprocess, sys
from collections import Counter
import lxml.etree as ET
import lxml.html

TEI = '{http://www.tei-c.org/ns/1.0}'
XID = '{http://www.w3.org/XML/1998/namespace}id'
SIGLUM_COLOUR = '#34952d'
LEMMA_END = ']'
SIGNS = '\u27e8\u27e9[]*\u2020\u2026<>()'


def local(e):
    return e.tag.split('}')[-1] if isinstance(e.tag, str) else ''


def squash(s):
    return ''.join(c for c in s if not c.isspace() and c not in SIGNS)


def letters(s):
    # a lemma is printed without the punctuation inside its words
    return ''.join(c for c in s if c.isalnum())


def flat(e):
    return ' '.join(''.join(e.itertext()).split())


# --- the source ---

def siglum_like(text):
    if not text or len(text) > 12 or ' ' in text:
        return False
    return any(c.isdigit() for c in text) or not any(c.islower() for c in text) or len(text) <= 3


def witness_siglum(w, key):
    abbr = w.find(f'{TEI}abbr')
    if abbr is not None and flat(abbr):
        return flat(abbr)
    label = w.find(f'{TEI}label')
    if label is not None and flat(label):
        return flat(label)
    if (w.get('n') or '').strip():
        return ' '.join(w.get('n').split())
    if len(w) == 0 and siglum_like(flat(w)):
        return flat(w)
    return key


def witness_sigla(root):
    """each witness key (id, or @n without id) to its siglum; ids of groups to their siglum"""
    sigla, taken = {}, set()
    for w in root.iter(f'{TEI}witness'):
        key = w.get(XID) or ' '.join((w.get('n') or '').split())
        if not key or key in sigla:
            continue
        s = witness_siglum(w, key)
        if s in taken:
            s = key
        sigla[key] = s
        taken.add(s)
        n = ' '.join((w.get('n') or '').split())
        if n and n not in sigla:
            sigla[n] = s
    for lw in root.iter(f'{TEI}listWit'):
        if lw.get(XID) and lw.get(XID) not in sigla:
            head = lw.find(f'{TEI}head')
            abbr = head.find(f'{TEI}abbr') if head is not None else None
            sigla[lw.get(XID)] = flat(abbr) if abbr is not None else lw.get(XID)
    return sigla


def own_readings(app):
    """the app's lem and rdg elements, not those of an app nested in them"""
    out = []
    for e in app.iter(f'{TEI}lem', f'{TEI}rdg'):
        up = e.getparent()
        while up is not None and up is not app and local(up) != 'app':
            up = up.getparent()
        if up is app:
            out.append(e)
    return out


def reading_text(e):
    """a reading's words: notes, details, deletions and nested entries left out"""
    parts = []

    def walk(x, top=False):
        if not top and local(x) in ('note', 'witDetail', 'app', 'del'):
            return
        if x.text:
            parts.append(x.text)
        for c in x:
            walk(c)
            if c.tail:
                parts.append(c.tail)
    walk(e, True)
    return ' '.join(''.join(parts).split())


def source_entries(path):
    root = ET.parse(path).getroot()
    sigla = witness_sigla(root)
    text = root.find(f'{TEI}text')
    entries, left_out, of_app = [], 0, {}
    for app in text.iter(f'{TEI}app'):
        readings = own_readings(app)
        if readings and all(not reading_text(r) for r in readings) and app.find(f'.//{TEI}ptr') is not None:
            left_out += 1
            continue
        wits = []
        for r in readings:
            for tok in (r.get('wit') or '').split():
                tok = tok[1:] if tok.startswith('#') and len(tok) > 1 else tok
                wits.append(sigla.get(tok, tok))
        lem = next((r for r in readings if local(r) == 'lem'), readings[0] if readings else None)
        nested = next((local(a) for a in app.iterancestors() if local(a) in ('lem', 'rdg')), '')
        entries.append(dict(sigla=wits, lemma=reading_text(lem) if lem is not None else '', nested=nested,
                            line=app.sourceline, readings=[(reading_text(r), r.get('wit') or '') for r in readings]))
        of_app[app] = entries[-1]
    # an entry nested in a reading is shown inside the entry holding that reading, its sigla too
    for app, x in of_app.items():
        holder = app
        while holder is not None and of_app.get(holder, {}).get('nested') == 'rdg':
            holder = next((a for a in holder.iterancestors() if local(a) == 'app'), None)
        if holder is not None and holder is not app and holder in of_app:
            of_app[holder]['holds_nested'] = True
    return entries, left_out, set(sigla.values()) | {s for x in entries for s in x['sigla']}


# --- the HTML ---

def notes_page_entries(path):
    """each entry of the notes page: its line, lemma, text and sigla"""
    html = open(path, encoding='utf-8-sig').read()
    body = html.split('alink=', 1)[1].split('>', 1)[1].rsplit('</body>', 1)[0]
    out, line = [], None
    for chunk in re.split(r'<p>|<hr[^>]*>', body):
        if not chunk.strip():
            continue
        frag = lxml.html.fragment_fromstring(chunk, create_parent='div')
        head = frag.find('b/a')
        if head is not None and head.get('name', '').startswith('na'):
            line = int(re.sub(r'\D', '', head.text_content().rsplit(',', 1)[-1]) or 0)
            continue
        fonts = frag.findall('.//font')
        lemma = ''
        if fonts and fonts[0].text_content().rstrip().endswith(LEMMA_END):
            lemma = fonts[0].text_content().rstrip()[:-1].strip()
        sig = [' '.join(f.text_content().split()) for f in fonts if (f.get('color') or '').lower() == SIGLUM_COLOUR]
        out.append(dict(line=line, lemma=lemma, text=' '.join(frag.text_content().split()), sigla=sig))
    return out


def text_page_lines(path):
    html = open(path, encoding='utf-8-sig').read()
    lines = {}
    for m in re.finditer(r'<a name="line(\d+)"[^>]*>(.*?)(?=&nbsp;&nbsp;&nbsp;<a name="line|</body>)', html, re.S):
        body = m.group(2).split('</a>', 1)[-1]
        lines[int(m.group(1))] = lxml.html.fragment_fromstring(body or ' ', create_parent='div').text_content()
    return lines


# --- the comparison ---

def key(sigla):
    return tuple(sorted(sigla))


def same_sigla(x, e):
    # a reading holding a nested entry shows that entry's other readings with their sigla
    if x.get('holds_nested'):
        return set(x['sigla']) == set(e['sigla'])
    return key(x['sigla']) == key(e['sigla'])


def containment(x, e):
    """the share of the source entry's reading texts that the shown entry holds"""
    texts = [letters(t) for t, _ in x['readings'] if letters(t)] or [letters(x['lemma'])]
    body = letters(e['text'])
    return sum(1 for t in texts if t in body) / len(texts) if texts[0] else 0


def compare(src, shown, lines, known):
    faults = {'twice': [], 'missing': [], 'merged': [], 'sigla': [], 'line': [], 'inside': []}
    for e in shown:
        unknown = [s for s in e['sigla'] if s not in known]
        if unknown:
            faults['sigla'].append(dict(e, why=f'sigla the file does not give: {unknown}'))
    used, matched, pointer = set(), [], 0
    unmatched = []
    for x in src:
        window = range(max(0, pointer - 200), min(len(shown), pointer + 200))
        cands = [j for j in window if j not in used and same_sigla(x, shown[j])]
        good = ([j for j in cands if containment(x, shown[j]) == 1] or
                [j for j in cands if containment(x, shown[j]) >= 0.5])
        if not good:
            unmatched.append((x, pointer))
            continue
        j = min(good, key=lambda j: abs(j - pointer))
        used.add(j)
        matched.append((x, shown[j]))
        pointer = j + 1
    later = []
    for x, at in unmatched:  # far from its neighbours (a nested entry, an entry out of the text's order)
        cands = [j for j in range(len(shown)) if j not in used and same_sigla(x, shown[j])
                 and containment(x, shown[j]) >= 0.5]
        if cands:
            j = max(cands, key=lambda j: containment(x, shown[j]))
            used.add(j)
            matched.append((x, shown[j]))
        else:
            later.append((x, at))
    rest = []
    for x, at in later:  # its words not shown as the source writes them (signs, numerals): by its place
        cands = [j for j in range(max(0, at - 40), min(len(shown), at + 40))
                 if j not in used and same_sigla(x, shown[j])]
        if cands:
            j = min(cands, key=lambda j: abs(j - at))
            used.add(j)
            matched.append((x, shown[j]))
        else:
            rest.append(x)
    for x in rest:
        # the entry shown with the sigla of its neighbours too, or with other sigla
        holders = [e for e in shown if containment(x, e) == 1 and Counter(x['sigla']) < Counter(e['sigla'])]
        near = [e for e in shown if containment(x, e) == 1 and set(x['sigla']) & set(e['sigla'])]
        if x['nested'] == 'rdg' and holders:
            faults['inside'].append(dict(holders[0], sources=[x]))
        elif holders and x['sigla']:
            faults['merged'].append(dict(holders[0], sources=[x]))
        elif near and same_sigla(x, near[0]):
            matched.append((x, near[0]))  # its readings widened past recognition
        elif near:
            faults['sigla'].append(dict(near[0], why=f'sigla {near[0]["sigla"]} for {x["sigla"]}'))
        else:
            faults['missing'].append(x)
    for j, e in enumerate(shown):
        if j in used:
            continue
        if any(shown[k]['text'] == e['text'] for k in range(max(0, j - 8), min(len(shown), j + 9)) if k != j):
            faults['twice'].append(e)
    for x, e in matched:
        first = re.sub(r'\d+$', '', e['lemma'].split('\u2026')[0].strip().split(' ')[0]) if e['lemma'] else ''
        if first and e['line'] in lines and letters(first) and letters(first) not in letters(lines[e['line']]):
            faults['line'].append(dict(e, why=f'lemma {first!r} not on line {e["line"]}'))
    return faults, len(matched)


def run(exe, src_path, work, listing):
    name = os.path.splitext(os.path.basename(src_path))[0]
    out = os.path.join(work, name + '.htm')
    for f in os.listdir(work):
        if f.startswith(name + '.htm') or f.startswith(name + '_'):
            os.remove(os.path.join(work, f))
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    r = subprocess.run([exe, '-H', src_path, out], env=env, capture_output=True, timeout=600)
    notes = os.path.join(work, name + '_na.htm')
    if r.returncode != 0 or not os.path.exists(notes):
        print(f'{name}: -H exit {r.returncode}: {r.stderr.decode(errors="replace")[-300:]}')
        return False
    src, left_out, known = source_entries(src_path)
    shown = notes_page_entries(notes)
    others = 0
    if all(x['sigla'] for x in src):  # entries without sigla are then notes of other parts
        others = sum(1 for e in shown if not e['sigla'])
        shown = [e for e in shown if e['sigla']]
    faults, matched = compare(src, shown, text_page_lines(out), known)
    told = f' ({left_out} left out as pointers into other files)' if left_out else ''
    notes_told = f' (and {others} notes without sigla)' if others else ''
    print(f'{name}: entries in the source {len(src)}{told}, shown {len(shown)}{notes_told}, matched {matched}; '
          + ', '.join(f'{k} {len(v)}' for k, v in faults.items()))
    if listing:
        for k, v in faults.items():
            for f in v:
                where = f' (source line {f["line"]})' if k == 'missing' else f' [HTML line {f["line"]}]'
                what = f.get('why') or (f['lemma'] + '] ' + ' '.join(f['sigla']) if k == 'missing' else f['text'][:160])
                print(f'    {k}{where}: {what}')
                if k == 'merged':
                    print('        from: ' + ' | '.join(f'{x["lemma"]} {x["sigla"]}' for x in f['sources']))
    return not any(v for k, v in faults.items() if k != 'inside')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('lectiora')
    ap.add_argument('sources', nargs='+')
    ap.add_argument('--work', required=True)
    ap.add_argument('--list', action='store_true')
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    files = []
    for s in a.sources:
        files += sorted(os.path.join(s, f) for f in os.listdir(s) if f.endswith('.xml')) if os.path.isdir(s) else [s]
    ok = all([run(os.path.abspath(a.lectiora), f, a.work, a.list) for f in files])
    sys.exit(0 if ok else 1)


main()
