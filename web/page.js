// SPDX-License-Identifier: MIT
// The page: the form's entries handed to the calculators' own command line
// (calculators.wasm, the same C++ as the console programs), and what it
// writes shown as it writes it. Nothing is computed here: the result block
// is the text format's, the table the csv format's, a refusal the
// program's message.
'use strict';

// Each program's fields: its options' long names, in the prompts' order,
// with their labels and the units of each system.
const programs = {
  game_weight: [
    {name: 'weight', label: 'Bullet weight', imperial: 'gr', metric: 'g'},
    {name: 'velocity', label: 'Velocity', imperial: 'ft/s', metric: 'm/s'},
  ],
  powder_charge: [
    {name: 'powder', label: 'Powder bought', imperial: 'lb', metric: 'kg'},
    {name: 'price', label: 'Price of the powder', imperial: '', metric: ''},
    {name: 'charge', label: 'Charge weight', imperial: 'gr', metric: 'g'},
    {name: 'bullet', label: 'Cost of a bullet', imperial: '', metric: '', optional: true},
    {name: 'primer', label: 'Cost of a primer', imperial: '', metric: '', optional: true},
    {name: 'case', label: 'Cost of a case', imperial: '', metric: '', optional: true},
    {name: 'reloads', label: 'Times a case is loaded', imperial: '', metric: '', optional: true},
    {name: 'per', label: 'Cost of a box of N rounds', imperial: 'N[,N]', metric: 'N[,N]', optional: true},
  ],
};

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
    label.textContent = field.label + (unit ? ` (${unit})` : '') + (field.optional ? ', optional' : '');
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
  const needed = programs[program()].filter((f) => !f.optional);
  if (needed.some((f) => values[f.name] === '')) {
    clearResults('Results show once every entry is given.');
    return;
  }
  const csv = await runProgram(commandLine(values, 'csv'));
  if (run !== runs) return;
  clearResults();
  if (csv.err !== '') showRefusal(csv.err);
  if (csv.out === '') return;
  showTable(csv.out);
  await drawChart(values, run);
  // The result block of one load, as the conversation writes it.
  if (csvCells(csv.out).length === 2) {
    const text = await runProgram(commandLine(values, 'text'));
    if (run === runs) $('block').textContent = text.out;
  }
}

// The chart, where the program writes one (--format=svg): its own svg as
// an image; a program without that format refuses it, and nothing is drawn.
async function drawChart(values, run) {
  const chart = await runProgram(commandLine(values, 'svg'));
  if (run !== runs || chart.status !== 0 || !chart.out.startsWith('<svg')) return;
  const image = document.createElement('img');
  image.alt = 'Chart of the results';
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
// the loads file's csv (a name column, a column for each option).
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
function loadsCsv(loads) {
  const names = [...new Set(Object.values(programs).flat().map((f) => f.name))].filter((n) => n !== 'per');
  const lines = [['name', ...names].join(',')];
  for (const [name, load] of Object.entries(loads)) {
    lines.push([csvField(name), ...names.map((n) => csvField(load.values[n] ?? ''))].join(','));
  }
  return lines.join('\n') + '\n';
}
function loadsFromCsv(text) {
  const rows = csvCells(text.endsWith('\n') ? text : `${text}\n`);
  const header = rows[0] ?? [];
  const loads = {};
  for (const row of rows.slice(1)) {
    const values = {};
    header.forEach((name, i) => { if (name !== 'name' && row[i]) values[name] = row[i]; });
    const name = row[header.indexOf('name')];
    if (!name) continue;
    const programName = Object.keys(programs).find((p) => programs[p].some((f) => !f.optional && values[f.name]));
    loads[name] = {program: programName ?? 'game_weight', units: 'imperial', values};
  }
  return loads;
}

function start() {
  readAddress();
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
    URL.revokeObjectURL(link.href);
  });
  $('import-loads').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    if (file) keepLoads({...savedLoads(), ...loadsFromCsv(await file.text())});
  });
  answer();
}

start();
