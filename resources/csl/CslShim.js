'use strict';
// Runs the CSL processor for Lectiora: one JSON request per line on stdin,
// one JSON answer per line on stdout. Engines live until they are dropped
// or the process ends; the program restarts the process when it dies.
const fs = require('fs');
const path = require('path');
const readline = require('readline');
const CSL = require('citeproc');

const localesDir = process.argv[2] || '/usr/share/citation-style-language/locales';
const engines = new Map();
let nextHandle = 1;

function readLocale(lang) {
    const candidates = [lang];
    if (lang && lang.indexOf('-') < 0)
        candidates.push(lang + '-' + lang.toUpperCase());
    for (const name of candidates) {
        // Locale names come from styles and documents: letters, digits and dashes only.
        if (!name || !/^[A-Za-z0-9-]+$/.test(name))
            continue;
        try {
            return fs.readFileSync(path.join(localesDir, 'locales-' + name + '.xml'), 'utf8');
        } catch (e) {
        }
    }
    return undefined;
}

function createEngine(req) {
    const items = new Map();
    for (const item of req.items || [])
        items.set(String(item.id), item);
    const sys = {
        retrieveItem: (id) => items.get(String(id)),
        retrieveLocale: readLocale,
    };
    let engine;
    if (req.lang) {
        try {
            engine = new CSL.Engine(sys, req.style, req.lang, true);
        } catch (e) {
            engine = undefined;
        }
    }
    if (!engine)
        engine = new CSL.Engine(sys, req.style);
    const handle = nextHandle++;
    engines.set(handle, engine);
    return {handle: handle};
}

function engineOf(req) {
    const engine = engines.get(req.engine);
    if (!engine)
        throw new Error('no such engine');
    return engine;
}

function citationTexts(list) {
    return (list || []).map((entry) => ({index: entry[0], text: entry[1], citationID: entry[2] || ''}));
}

const operations = {
    create: createEngine,
    drop: (req) => {
        engines.delete(req.engine);
        return {};
    },
    format: (req) => {
        engineOf(req).setOutputFormat(req.format);
        return {};
    },
    reset: (req) => {
        engineOf(req).restoreProcessorState([]);
        return {};
    },
    register: (req) => {
        const engine = engineOf(req);
        engine.updateItems(req.ids || [], !!req.unsorted);
        return {};
    },
    bibliography: (req) => {
        const result = engineOf(req).makeBibliography();
        if (!result)
            return {text: ''};
        return {text: result[0].bibstart + result[1].join('') + result[0].bibend};
    },
    citation: (req) => ({citations: citationTexts(engineOf(req).appendCitationCluster(req.citation))}),
    cluster: (req) => {
        const engine = engineOf(req);
        // Neighbours the engine has not seen since its reset cannot be placed.
        const known = (place) => !!engine.registry.citationreg.citationById[place[0]];
        const before = (req.before || []).filter(known);
        const after = (req.after || []).filter(known);
        const result = engine.processCitationCluster(req.citation, before, after);
        return {citations: citationTexts(result[1])};
    },
};

const input = readline.createInterface({input: process.stdin, terminal: false});
input.on('line', (line) => {
    let answer;
    try {
        const req = JSON.parse(line);
        const operation = operations[req.op];
        if (!operation)
            throw new Error('unknown operation ' + req.op);
        answer = operation(req);
        answer.ok = true;
    } catch (e) {
        answer = {ok: false, error: String(e && e.message ? e.message : e)};
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
});
