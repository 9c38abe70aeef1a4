// SPDX-License-Identifier: MIT
// The page: the form's entries handed to the calculators' own command line
// (calculators.wasm, the same C++ as the console programs), and what it
// writes shown as it writes it. Nothing is computed here: the result block
// is the text format's, the table the csv format's, a refusal the
// program's message.
'use strict';

// Each program's fields, from its own options (fields.js, written at the
// build by calculators --fields): {game_weight: [{name, kind, value_name,
// help, imperial, metric}, ...]}. A field is needed where it is an entry.
const programs = programFields;
const optional = (field) => field.kind !== 'entry';

const $ = (id) => document.getElementById(id);
const storageKey = 'reloading-calculators.loads';
const batchPath = '/batch.csv';

// The wasm compiled once; each run is an instance of its own, so that a
// run that ends (a usage error, a fault) leaves nothing for the next.
let compiled = null;
function compiledProgram() {
  if (!compiled) compiled = WebAssembly.compileStreaming(fetch('calculators.wasm'));
  return compiled;
}

// The program's command line run: its standard output, error and exit status.
async function runProgram(args, files = {}) {
  const module = await compiledProgram();
  const out = [];
  const err = [];
  let status = null;
  const instance = await createCalculators({
    noInitialRun: true,
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((made) => done(made));
      return {};
    },
    preRun: [(m) => {
      m.FS.init(null, (b) => { if (b !== null) out.push(b); }, (b) => { if (b !== null) err.push(b); });
      for (const [path, bytes] of Object.entries(files)) m.FS.writeFile(path, bytes);
    }],
    print() {},
    printErr() {},
    quit(code) { status = code; },
    onExit(code) { status = code; },
  });
  try {
    const returned = instance.callMain(args);
    if (status === null) status = returned;
  } catch (e) {
    if (status === null) throw e;
  }
  const text = (bytes) => new TextDecoder().decode(new Uint8Array(bytes));
  return {status, out: text(out), err: text(err)};
}

// A csv text as the csv writer writes it (RFC 4180) cut into its cells.
function csvCells(text) {
  const rows = [];
  let row = [];
  let cell = '';
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { cell += '"'; ++i; } else if (c === '"') quoted = false; else cell += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(cell); cell = ''; } else if (c === '\n') { row.push(cell); rows.push(row); row = []; cell = ''; } else cell += c;
  }
  return rows;
}

function program() { return document.querySelector('input[name=program]:checked').value; }
function units() { return document.querySelector('input[name=units]:checked').value; }

// The fields of the program chosen, labelled with the units of the system chosen.
function drawFields(values = {}) {
  const list = $('field-list');
  list.replaceChildren();
  for (const field of programs[program()]) {
    const row = document.createElement('div');
    row.className = 'field';
    const id = `field-${field.name}`;
    const label = document.createElement('label');
    label.htmlFor = id;
    const unit = field[units()];
    // The option's help line, an option named in it (--units=metric) kept on one line.
    const help = field.help[0].toUpperCase() + field.help.slice(1) + (unit ? `, in ${unit}` : '') +
        (optional(field) ? ', optional' : '');
    for (const [i, part] of help.split(/(--[a-z-]+(?:=[a-z0-9]+)?)/).entries()) {
      if (i % 2 === 0) label.append(part);
      else label.append(Object.assign(document.createElement('code'), {textContent: part}));
    }
    const input = document.createElement('input');
    input.id = id;
    input.name = field.name;
    input.type = 'text';
    input.inputMode = 'decimal';
    input.spellcheck = false;
    input.value = values[field.name] ?? '';
    input.setAttribute('aria-describedby', `${id}-refusal`);
    const refusal = document.createElement('p');
    refusal.id = `${id}-refusal`;
    refusal.className = 'refusal';
    row.append(label, input, refusal);
    list.append(row);
  }
}

function fieldValues() {
  const values = {};
  for (const field of programs[program()]) values[field.name] = $(`field-${field.name}`).value.trim();
  return values;
}

// The command line of the form: the program, --units, every field given by its long name.
function commandLine(values, format) {
  const args = [program(), `--units=${units()}`, `--format=${format}`];
  for (const [name, value] of Object.entries(values)) if (value !== '') args.push(`--${name}=${value}`);
  return args;
}

function writeAddress(values) {
  const query = new URLSearchParams({program: program(), units: units()});
  for (const [name, value] of Object.entries(values)) if (value !== '') query.set(name, value);
  history.replaceState(null, '', `${location.pathname}?${query}`);
}

function readAddress() {
  const query = new URLSearchParams(location.search);
  const chosen = (name, value) => {
    const input = document.querySelector(`input[name=${name}][value="${CSS.escape(value ?? '')}"]`);
    if (input) input.checked = true;
  };
  chosen('program', query.get('program'));
  chosen('units', query.get('units'));
  const values = {};
  for (const field of programs[program()]) if (query.has(field.name)) values[field.name] = query.get(field.name);
  drawFields(values);
}

function showTable(csv) {
  const rows = csvCells(csv);
  const table = $('table');
  table.replaceChildren();
  if (rows.length === 0) return;
  const head = table.createTHead().insertRow();
  for (const name of rows[0]) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = name;
    head.append(th);
  }
  const body = table.createTBody();
  for (const cells of rows.slice(1)) {
    const tr = body.insertRow();
    for (const cell of cells) tr.insertCell().textContent = cell;
  }
  const link = $('download');
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([csv], {type: 'text/csv'}));
  link.hidden = false;
}

function clearResults(message = '') {
  $('message').textContent = message;
  $('block').textContent = '';
  $('table').replaceChildren();
  $('chart').replaceChildren();
  $('download').hidden = true;
  for (const p of document.querySelectorAll('.refusal')) p.textContent = '';
}

// A message of the program beside the field it names, else above the results.
function showRefusal(message) {
  const line = message.trim();
  for (const field of programs[program()]) {
    if (new RegExp(`\\b(the ${field.name}|--${field.name})\\b`).test(line)) {
      $(`field-${field.name}-refusal`).textContent = line;
      $('message').textContent = 'An entry is refused.';
      return;
    }
  }
  $('message').textContent = line;
}

// Each run asked is numbered; the page's body carries the last asked and
// the last answered, so that a test (or a reader) knows when it is done.
let runs = 0;
function asked() {
  document.body.dataset.asked = String(++runs);
  return runs;
}
function answered(run) {
  if (run === runs) document.body.dataset.answered = String(run);
}

async function answer() {
  const run = asked();
  await answerForm(run);
  answered(run);
}

async function answerForm(run) {
  const values = fieldValues();
  writeAddress(values);
  const needed = programs[program()].filter((f) => !optional(f));
  if (needed.some((f) => values[f.name] === '')) {
    clearResults('Results show once every entry is given.');
    return;
  }
  const csv = await runProgram(commandLine(values, 'csv'));
  if (run !== runs) return;
  if (csv.out === '') {
    clearResults();
    if (csv.err !== '') showRefusal(csv.err);
    return;
  }
  const rows = csvCells(csv.out).length - 1;
  const chart = await runProgram(commandLine(values, 'svg'));
  const words = await runProgram(commandLine(values, rows === 1 ? 'text' : 'table'));
  if (run !== runs) return;
  // Everything shown at once, so that nothing moves as the parts arrive.
  clearResults();
  if (csv.err !== '') showRefusal(csv.err);
  showTable(csv.out);
  showChart(chart);
  // One load: the result block as the conversation writes it. A ladder:
  // what the aligned table writes after its header and rows (the closing
  // line of the limits), the table itself being the csv's above.
  $('block').textContent = rows === 1 ? words.out : words.out.split('\n').slice(rows + 1).join('\n');
}

// The chart the program draws (--format=svg), its own svg as an image.
function showChart(chart) {
  if (chart.status !== 0 || !chart.out.includes('<svg')) return;
  const image = document.createElement('img');
  image.alt = 'Chart of the results';
  const size = chart.out.match(/<svg[^>]* width="([0-9.]+)" height="([0-9.]+)"/);
  if (size) [image.width, image.height] = [Math.round(Number(size[1])), Math.round(Number(size[2]))];
  image.src = URL.createObjectURL(new Blob([chart.out], {type: 'image/svg+xml'}));
  image.addEventListener('load', () => URL.revokeObjectURL(image.src));
  $('chart').replaceChildren(image);
}

async function answerBatch(file) {
  const run = asked();
  const bytes = new Uint8Array(await file.arrayBuffer());
  const result = await runProgram([program(), `--units=${units()}`, '--format=csv', '--batch', batchPath],
                                  {[batchPath]: bytes});
  if (run !== runs) return;
  clearResults();
  $('batch-name').textContent = `Rows of ${file.name}`;
  if (result.err !== '') $('message').textContent = result.err.trim();
  if (result.out !== '') showTable(result.out);
  answered(run);
}

// Saved loads: {name: {program, units, values}} in localStorage, and as
// the loads file's csv: a name column, the program and units of each load
// (columns the programs pass over), then a column for each option of a
// load's value (the entries, costs and limits; not --per's counts nor a
// run's whole numbers, --rounds and the components on hand), which
// the programs read (--loads-file=FILE --load=NAME, with the load's --units).
function savedLoads() {
  try { return JSON.parse(localStorage.getItem(storageKey)) ?? {}; } catch { return {}; }
}
function keepLoads(loads) {
  localStorage.setItem(storageKey, JSON.stringify(loads));
  drawSavedList();
}
function drawSavedList() {
  const list = $('saved-list');
  list.replaceChildren(new Option('Saved loads…', ''));
  for (const name of Object.keys(savedLoads()).sort()) list.append(new Option(name, name));
}
function csvField(text) { return /[",;\t\r\n]|^[ #]|[ ]$/.test(text) ? `"${text.replaceAll('"', '""')}"` : text; }
function loadColumns() {
  const values = Object.values(programs).flat().filter((f) => f.kind !== 'counts' && f.kind !== 'whole').map((f) => f.name);
  return ['name', 'program', 'units', ...new Set(values)];
}
function loadsCsv(loads) {
  const columns = loadColumns();
  const lines = [columns.join(',')];
  for (const [name, load] of Object.entries(loads)) {
    const cells = {...load.values, name, program: load.program, units: load.units};
    lines.push(columns.map((column) => csvField(cells[column] ?? '')).join(','));
  }
  return lines.join('\n') + '\n';
}
function loadsFromCsv(text) {
  const rows = csvCells(text.endsWith('\n') ? text : `${text}\n`);
  const header = rows[0] ?? [];
  const loads = {};
  for (const row of rows.slice(1)) {
    const cells = {};
    header.forEach((column, i) => { if (row[i]) cells[column] = row[i]; });
    const {name, program: programName, units: unitsName, ...values} = cells;
    if (!name) continue;
    // A file written elsewhere may lack the program: the one whose entries it gives.
    const chosen = programs[programName] ? programName :
        Object.keys(programs).find((p) => programs[p].some((f) => !optional(f) && values[f.name]));
    loads[name] = {program: chosen ?? 'game_weight', units: unitsName === 'metric' ? 'metric' : 'imperial', values};
  }
  return loads;
}

function start() {
  drawSavedList();
  const form = $('entries');
  form.addEventListener('submit', (e) => { e.preventDefault(); answer(); });
  form.addEventListener('input', (e) => { if (e.target.closest('#field-list')) answer(); });
  form.addEventListener('change', (e) => {
    if (e.target.name === 'program' || e.target.name === 'units') {
      drawFields(e.target.name === 'units' ? fieldValues() : {});
      answer();
    }
  });
  $('batch-file').addEventListener('change', (e) => { if (e.target.files[0]) answerBatch(e.target.files[0]); });
  const zone = document.body;
  zone.addEventListener('dragover', (e) => { e.preventDefault(); });
  zone.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer.files[0]) answerBatch(e.dataTransfer.files[0]);
  });
  $('save-load').addEventListener('click', () => {
    const name = $('load-name').value.trim();
    if (!name) return;
    keepLoads({...savedLoads(), [name]: {program: program(), units: units(), values: fieldValues()}});
  });
  $('saved-list').addEventListener('change', (e) => {
    const load = savedLoads()[e.target.value];
    if (!load) return;
    for (const [name, value] of [['program', load.program], ['units', load.units]]) {
      const input = document.querySelector(`input[name=${name}][value="${value}"]`);
      if (input) input.checked = true;
    }
    drawFields(load.values);
    $('load-name').value = e.target.value;
    answer();
  });
  $('forget-load').addEventListener('click', () => {
    const loads = savedLoads();
    delete loads[$('saved-list').value];
    keepLoads(loads);
  });
  $('export-loads').addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([loadsCsv(savedLoads())], {type: 'text/csv'}));
    link.download = 'loads.csv';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });
  $('import-loads').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    if (file) keepLoads({...savedLoads(), ...loadsFromCsv(await file.text())});
  });
  answer();
}

// The fields at once, as the page is read (page.js stands right after
// them); the rest once it is read.
readAddress();
document.addEventListener('DOMContentLoaded', start);
