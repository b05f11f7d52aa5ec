#!/usr/bin/env python3
"""Round trip of TEI files through Lectiora: each SOURCE is exported (`lectiora -T SOURCE 1.xml`: import,
then TEI export), that export imported and exported again (2.xml), and again (3.xml). The entries of
each export (every <app> and <note> of the body, in order: its kind, type, each reading's witnesses,
source and text, and the text between the entry and the anchor its "to" names) are compared: an
entry of 1.xml that 2.xml does not hold unchanged counts as changed, likewise from 2.xml to 3.xml.
Entries that only change places count as unchanged. A program whose export reads back to itself
changes nothing in either cycle.

Usage: tei_round_trip.py LECTIORA SOURCE_OR_FOLDER... --work FOLDER [--list]
  --list prints each changed entry (before and after).
"""
import argparse, os, subprocess, sys
from collections import Counter
import xml.etree.ElementTree as ET

TEI = '{http://www.tei-c.org/ns/1.0}'
XID = '{http://www.w3.org/XML/1998/namespace}id'


def local(e):
    return e.tag.split('}')[-1] if isinstance(e.tag, str) else ''


def flat(e):
    """an element's text, its elements' texts in order, blanks folded"""
    return ' '.join(''.join(e.itertext()).split())


def reading(e):
    attrs = ' '.join(f'{k}={e.get(k)}' for k in ('wit', 'source') if e.get(k))
    return f'{local(e)}[{attrs}]{flat(e)}'


def entries(path):
    """the body's entries, each as one line of text"""
    root = ET.parse(path).getroot()
    body = root.find(f'.//{TEI}body')
    if body is None:
        return []
    out = []
    order = list(body.iter())
    where = {id(e): i for i, e in enumerate(order)}
    anchors = {e.get(XID): e for e in order if local(e) == 'anchor' and e.get(XID)}
    for e in order:
        kind = local(e)
        if kind not in ('app', 'note') or any(local(a) in ('app', 'note') for a in ancestors(e, root)):
            continue
        parts = [kind, e.get('type', '')]
        if kind == 'app':
            parts += [reading(r) for r in e if local(r) in ('lem', 'rdg', 'note', 'witDetail')]
        else:
            parts.append(flat(e))
        parts.append('span=' + span_text(e, order, where, anchors))
        out.append(' | '.join(parts))
    return out


_parents = {}


def ancestors(e, root):
    if not _parents.get(id(root)):
        _parents.clear()
        _parents[id(root)] = {c: p for p in root.iter() for c in p}
    parents = _parents[id(root)]
    while e in parents:
        e = parents[e]
        yield e


def span_text(entry, order, where, anchors):
    """the main text from after the entry to the anchor its "to" (or "targetEnd") names"""
    target = (entry.get('to') or entry.get('targetEnd') or '').lstrip('#')
    end = anchors.get(target)
    if end is None:
        return ''
    text = [entry.tail or '']
    skip = set(id(x) for x in entry.iter())
    for e in order[where[id(entry)] + 1:where[id(end)]]:
        if id(e) in skip:
            continue
        if local(e) in ('app', 'note'):
            skip.update(id(x) for x in e.iter())
            text.append(e.tail or '')
            continue
        text.append((e.text or '') + (e.tail or ''))
    return ' '.join(''.join(text).split())


def export(lectiora, source, out):
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    r = subprocess.run([lectiora, '-T', source, out], env=env, capture_output=True, text=True, timeout=1800)
    if r.returncode != 0 or not os.path.exists(out):
        raise RuntimeError(f'{source}: {r.stderr.strip() or "no export"}')


def changed(a, b, label, listing):
    """the entries of a that b does not hold unchanged (or those b adds, when more); entries
    that only change places among themselves count as unchanged"""
    gone, added = Counter(a) - Counter(b), Counter(b) - Counter(a)
    if listing:
        for x in a:
            if gone[x] > 0:
                print(f'    {label} - {x}')
        for x in b:
            if added[x] > 0:
                print(f'    {label} + {x}')
    return max(sum(gone.values()), sum(added.values()))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('lectiora')
    ap.add_argument('sources', nargs='+')
    ap.add_argument('--work', required=True)
    ap.add_argument('--list', action='store_true')
    args = ap.parse_args()
    files = []
    for s in args.sources:
        if os.path.isdir(s):
            files += sorted(os.path.join(s, f) for f in os.listdir(s) if f.endswith('.xml'))
        else:
            files.append(s)
    os.makedirs(args.work, exist_ok=True)
    total = 0
    for f in files:
        name = os.path.splitext(os.path.basename(f))[0]
        outs = [os.path.join(args.work, f'{name}.{k}.xml') for k in (1, 2, 3)]
        try:
            export(args.lectiora, f, outs[0])
            export(args.lectiora, outs[0], outs[1])
            export(args.lectiora, outs[1], outs[2])
            e1, e2, e3 = (entries(o) for o in outs)
        except (RuntimeError, ET.ParseError, subprocess.TimeoutExpired) as err:
            print(f'{name}: failed: {err}')
            total += 1
            continue
        first = changed(e1, e2, '1->2', args.list)
        second = changed(e2, e3, '2->3', args.list)
        total += first + second
        print(f'{name}: {len(e1)} entries, changed {first} on the first re-import, {second} on the second')
    print('round trip holds' if total == 0 else 'round trip changes entries')
    return 0 if total == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
