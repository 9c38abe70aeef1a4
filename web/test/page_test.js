// SPDX-License-Identifier: MIT
// The page in Debian's chromium, driven by puppeteer-core: for each program
// and units, seeded random loads and ladders given through the address and
// typed into the form, every table cell compared with the native program's
// --format=csv for the same entries, the limits among them, and the result
// block or a ladder's closing line with the native text's; the fields the
// programs' own options (--help); saved loads saved, forgotten, exported as
// a loads file the native programs read, and imported again; a
// spreadsheet's csv (';' and decimal commas) opened; the page at a phone's
// and a desktop's width without a horizontal scroll, its chart drawn;
// nothing moving as results arrive; the dark scheme and print; no request
// beyond the site's own files.
//
//   node test/page_test.js SITE_FOLDER NATIVE_BIN_FOLDER [SCREENSHOT_FOLDER]
'use strict';

const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const [siteFolder, nativeFolder, screenshotFolder] = process.argv.slice(2).map((folder) => folder && path.resolve(folder));
if (!siteFolder || !nativeFolder) {
  console.error('usage: page_test.js SITE_FOLDER NATIVE_BIN_FOLDER [SCREENSHOT_FOLDER]');
  process.exit(2);
}

// A small seeded generator (mulberry32), so that a failure can be run again.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const seed = Number(process.env.PAGE_TEST_SEED ?? 20240531);

// A number in [low, high) with `decimals` decimals, as a person types it.
const number = (random, low, high, decimals) => (low + random() * (high - low)).toFixed(decimals);
const pick = (random, list) => list[Math.floor(random() * list.length)];

// A ladder START:STOP:STEP of `steps` steps, or a list A,B,C.
function ladder(random, low, high, decimals, steps) {
  if (random() < 0.3) return [1, 2, 3].map(() => number(random, low, high, decimals)).join(',');
  const step = Number(number(random, (high - low) / 400, (high - low) / 60, decimals)) || 1 / 10 ** decimals;
  const start = Number(number(random, low, high - step * steps, decimals));
  return `${start}:${(start + step * steps).toFixed(decimals)}:${step}`;
}

// Each program's entries, by their options' long names, drawn for one load.
const draws = {
  game_weight(random, metric) {
    const load = metric
        ? {weight: number(random, 1.3, 32, 2), velocity: number(random, 250, 1200, 0)}
        : {weight: number(random, 20, 500, 1), velocity: number(random, 800, 4000, 0)};
    const laddered = pick(random, ['weight', 'velocity', 'velocity']);
    load[laddered] = laddered === 'weight'
        ? ladder(random, metric ? 2 : 30, metric ? 30 : 450, metric ? 2 : 1, 20 + Math.floor(random() * 30))
        : ladder(random, metric ? 300 : 900, metric ? 1100 : 3900, 0, 20 + Math.floor(random() * 30));
    if (laddered !== 'weight' && random() < 0.3) load.weight += metric ? 'g' : 'gr';
    // Half the loads held to some of the limits, each in the units' own range.
    const limits = metric
        ? {'min-energy': [400, 5000], 'min-velocity': [300, 1100], 'game': [20, 600], 'varment-game': [5, 200]}
        : {'min-energy': [300, 3700], 'min-velocity': [1000, 3600], 'game': [40, 1300], 'varment-game': [10, 450]};
    if (random() < 0.5) {
      for (const [name, [low, high]] of Object.entries(limits)) if (random() < 0.5) load[name] = number(random, low, high, 0);
    }
    return load;
  },
  powder_charge(random, metric) {
    const load = metric
        ? {powder: number(random, 0.5, 8, 3), price: number(random, 20, 90, 2), charge: number(random, 0.2, 6.5, 2)}
        : {powder: number(random, 1, 16, 1), price: number(random, 20, 90, 2), charge: number(random, 3, 100, 1)};
    load.charge = ladder(random, metric ? 0.3 : 5, metric ? 6 : 95, metric ? 2 : 1, 20 + Math.floor(random() * 30));
    if (random() < 0.5) {
      load.bullet = number(random, 0.1, 1.5, 2);
      load.primer = number(random, 0.02, 0.12, 3);
      load.case = number(random, 0.2, 1.5, 2);
      load.reloads = String(1 + Math.floor(random() * 8));
      load.per = pick(random, ['50', '20,50', '100']);
    }
    return load;
  },
};

// The cells of a csv text as the native csv writer writes it: a quoted
// cell (a saved load's name) holds commas and doubled quotes; no cell holds a line end.
function cellsOf(csv) {
  return csv.split('\n').filter((line) => line !== '').map((line) => {
    const cells = [''];
    let quoted = false;
    for (let i = 0; i < line.length; ++i) {
      if (line[i] === '"' && quoted && line[i + 1] === '"') cells[cells.length - 1] += line[i++];
      else if (line[i] === '"') quoted = !quoted;
      else if (line[i] === ',' && !quoted) cells.push('');
      else cells[cells.length - 1] += line[i];
    }
    return cells;
  });
}

function nativeText(program, args) {
  const run = spawnSync(path.join(nativeFolder, program), args, {encoding: 'utf8'});
  assert.equal(run.status, 0, `${program} ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
}
const native = (program, args) => cellsOf(nativeText(program, args));

const loadArguments = (units, format, load) =>
  [`--units=${units}`, `--format=${format}`, ...Object.entries(load).map(([n, v]) => `--${n}=${v}`)];
const nativeOfLoad = (program, units, load) => native(program, loadArguments(units, 'csv', load));

// What the page shows above the table: one load's result block, else a
// ladder's closing line where it is held to limits (the native text's last line).
function nativeBlock(program, units, load, rows) {
  const text = nativeText(program, loadArguments(units, 'text', load));
  if (rows === 1) return text;
  const limited = Object.keys(load).some((name) => limitNames[program].includes(name));
  return limited ? `${text.trimEnd().split('\n').pop()}\n` : '';
}

// Each program's options of a load's value, from its --help: those listed
// before --batch, the first of the options both programs share.
function nativeFields(program) {
  const fields = [];
  for (const line of nativeText(program, ['--help']).split('\n')) {
    const option = line.match(/^ {2}--([a-z-]+)=\S+ +(.*)$/) ?? line.match(/^ {2}--([a-z-]+)() /);
    if (!option) continue;
    if (option[1] === 'batch') break;
    fields.push({name: option[1], help: option[2]});
  }
  return fields;
}
const limitNames = {game_weight: ['min-energy', 'min-velocity', 'game', 'varment-game'], powder_charge: []};

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};

// The built folder on 127.0.0.1, an ephemeral port.
function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(siteFolder, path.normalize(name));
    if (!file.startsWith(path.resolve(siteFolder)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Until the last run asked is answered.
const settled = (page) => page.waitForFunction(
    () => document.body.dataset.asked !== undefined && document.body.dataset.asked === document.body.dataset.answered);

const tableCells = (page) => page.$$eval('#table tr', (rows) => rows.map((row) => [...row.cells].map((c) => c.textContent)));

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'page-test-'));
  const server = await serve();
  const origin = `http://127.0.0.1:${server.address().port}`;
  let browser = null;
  let cells = 0;
  let rows = 0;
  let worstShift = 0;
  try {
    browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      headless: true,
      userDataDir: path.join(scratch, 'profile'),
      args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync',
             ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
    });
    const page = await browser.newPage();
    const outside = [];
    page.on('request', (request) => {
      const url = request.url();
      if (!url.startsWith(`${origin}/`) && !url.startsWith('blob:') && !url.startsWith('data:')) outside.push(url);
    });
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    // The layout shifts of each page loaded, not caused by typing, summed.
    await page.evaluateOnNewDocument(() => {
      window.layoutShift = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.layoutShift += entry.value;
      }).observe({type: 'layout-shift', buffered: true});
    });
    await page.setViewport({width: 1280, height: 800});

    // The first load's times: first paint and the first result.
    const started = Date.now();
    await page.goto(`${origin}/index.html?program=game_weight&weight=150&velocity=3000`);
    await settled(page);
    const firstResult = Date.now() - started;
    const firstPaint = await page.evaluate(
        () => performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint')?.startTime);
    assert.match(await page.$eval('#block', (e) => e.textContent), /large game bullet is {2}911\.25 pounds\./);

    // The fields of each program are its options of a load's value, in its
    // --help's order, each labelled with its help line.
    for (const program of Object.keys(draws)) {
      await page.goto(`${origin}/index.html?program=${program}`);
      await settled(page);
      const fields = await page.$$eval('#field-list .field', (rows) => rows.map((row) => ({
        name: row.querySelector('input').name, label: row.querySelector('label').textContent})));
      const expected = nativeFields(program);
      assert.deepEqual(fields.map((f) => f.name), expected.map((f) => f.name), program);
      fields.forEach((field, i) => assert.ok(field.label.toLowerCase().startsWith(expected[i].help.toLowerCase()),
                                             `${field.label} / ${expected[i].help}`));
    }

    for (const program of Object.keys(draws)) {
      for (const units of ['imperial', 'metric']) {
        const random = generator(seed + program.length * 7 + (units === 'metric' ? 1 : 0));
        for (let i = 0; i < 16; ++i) {
          const load = draws[program](random, units === 'metric');
          const expected = nativeOfLoad(program, units, load);
          const typed = i % 4 === 3;
          if (typed) {
            // Typed into the form, field by field, from the keyboard.
            await page.goto(`${origin}/index.html?program=${program}&units=${units}`);
            await settled(page);
            for (const [name, value] of Object.entries(load)) {
              await page.focus(`#field-${name}`);
              await page.keyboard.type(value);
            }
          } else {
            const query = new URLSearchParams({program, units, ...load});
            await page.goto(`${origin}/index.html?${query}`);
          }
          await settled(page);
          const shown = await tableCells(page);
          const given = `${program} ${units} ${JSON.stringify(load)} (${typed ? 'typed' : 'address'})`;
          assert.deepEqual(shown, expected, given);
          assert.equal(await page.$eval('#block', (e) => e.textContent), nativeBlock(program, units, load, shown.length - 1),
                       given);
          if (!typed) {
            // Given through the address, the results arrive without moving what is on the page.
            const shift = await page.evaluate(() => window.layoutShift);
            assert.ok(shift < 0.02, `layout shift ${shift}: ${given}`);
            worstShift = Math.max(worstShift, shift);
          }
          if (typed) {
            // The address now carries what was typed.
            const address = new URL(page.url()).searchParams;
            for (const [name, value] of Object.entries(load)) assert.equal(address.get(name), value);
          }
          rows += shown.length - 1;
          cells += shown.reduce((sum, row) => sum + row.length, 0);
        }
      }
    }

    // A refusal: the program's message beside its field.
    await page.goto(`${origin}/index.html?program=game_weight&weight=abc&velocity=3000`);
    await settled(page);
    assert.equal(await page.$eval('#field-weight-refusal', (e) => e.textContent),
                 'game_weight: not a number for the weight: "abc"');

    // A spreadsheet's csv with ';' and decimal commas, opened.
    const sheet = path.join(scratch, 'range.csv');
    fs.writeFileSync(sheet, 'weight_gr;velocity_fps\n150,5;3000\n165;2800,5\n180;2600\n');
    await page.goto(`${origin}/index.html?program=game_weight`);
    await settled(page);
    const input = await page.$('#batch-file');
    await input.uploadFile(sheet);
    await page.waitForFunction(() => document.querySelector('#batch-name').textContent !== '');
    await settled(page);
    const sheetRows = await tableCells(page);
    assert.deepEqual(sheetRows, native('game_weight', ['--batch', '--format=csv', sheet]));
    assert.equal(sheetRows.length, 4);

    // Saved loads: saved, one forgotten, exported as the loads file's csv,
    // which the native programs read, and imported again after the
    // browser's storage is cleared.
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: scratch});
    const saved = [
      {name: 'Moose, 9.3', program: 'game_weight', units: 'metric', load: {'weight': '18.5', 'velocity': '690', 'min-energy': '3500', 'game': '400'}},
      {name: '308 Win', program: 'powder_charge', units: 'imperial', load: {powder: '8', price: '45', charge: '44.5', bullet: '0.3', reloads: '5'}},
      {name: 'Varmint "light"', program: 'game_weight', units: 'imperial', load: {'weight': '40', 'velocity': '3700', 'varment-game': '20'}},
      {name: 'Gone', program: 'game_weight', units: 'imperial', load: {weight: '150', velocity: '2800'}},
    ];
    const savedList = () => page.$$eval('#saved-list option', (options) => options.map((o) => o.value).filter((v) => v));
    const shownOf = {};
    for (const {name, program, units, load} of saved) {
      await page.goto(`${origin}/index.html?${new URLSearchParams({program, units, ...load})}`);
      await settled(page);
      shownOf[name] = await tableCells(page);
      await page.type('#load-name', name);
      await page.click('#save-load');
    }
    assert.deepEqual(await savedList(), saved.map((s) => s.name).sort());
    await page.select('#saved-list', 'Gone');
    await settled(page);
    await page.click('#forget-load');
    const kept = saved.filter((s) => s.name !== 'Gone');
    assert.deepEqual(await savedList(), kept.map((s) => s.name).sort());
    const exported = path.join(scratch, 'loads.csv');
    await page.click('#export-loads');
    for (let waited = 0; !fs.existsSync(exported) && waited < 5000; waited += 50) await new Promise((ok) => setTimeout(ok, 50));
    for (const {name, program, units} of kept) {
      const read = native(program, [`--loads-file=${exported}`, `--load=${name}`, '--format=csv', `--units=${units}`]);
      // The native rows lead with the load's name; the page's rows are the load's own.
      assert.deepEqual(read.map((row) => row.slice(1)), shownOf[name], `${name} from ${fs.readFileSync(exported, 'utf8')}`);
      assert.deepEqual(read.map((row) => row[0]), ['name', name]);
    }
    await page.evaluate(() => localStorage.clear());
    await page.goto(`${origin}/index.html?program=game_weight`);
    await settled(page);
    assert.deepEqual(await savedList(), []);
    await (await page.$('#import-loads')).uploadFile(exported);
    await page.waitForFunction((count) => document.querySelectorAll('#saved-list option').length === count + 1, {}, kept.length);
    for (const {name, program, units, load} of kept) {
      await page.select('#saved-list', name);
      await settled(page);
      assert.deepEqual(await tableCells(page), shownOf[name], `${name} imported`);
      assert.equal(await page.$eval('input[name=program]:checked', (e) => e.value), program);
      assert.equal(await page.$eval('input[name=units]:checked', (e) => e.value), units);
      for (const [field, value] of Object.entries(load)) assert.equal(await page.$eval(`#field-${field}`, (e) => e.value), value);
    }

    // No horizontal scroll at a phone's width and a desktop's, with a wide
    // ladder's table held to a limit, and its chart drawn in the width.
    const wide = `${origin}/index.html?program=game_weight&weight=150&velocity=2000:3200:25&min-energy=2000&game=500`;
    for (const [width, height] of [[390, 844], [1280, 800]]) {
      await page.setViewport({width, height});
      await page.goto(wide);
      await settled(page);
      const scroll = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
      assert.ok(scroll[0] <= scroll[1], `a horizontal scroll at ${width}x${height}: ${scroll}`);
      await page.waitForFunction(() => document.querySelector('#chart img')?.complete, {timeout: 5000});
      const chart = await page.$eval('#chart img', (image) => ({
        drawn: image.naturalWidth, width: image.getBoundingClientRect().width, height: image.getBoundingClientRect().height}));
      assert.ok(chart.drawn > 0 && chart.height > 0, `no chart drawn at ${width}x${height}`);
      assert.ok(chart.width <= scroll[1], `the chart wider than the page at ${width}x${height}`);
      assert.match(await page.$eval('#block', (e) => e.textContent), /^(Meets|Does not meet) .*\.\n$/);
      if (screenshotFolder) {
        fs.mkdirSync(screenshotFolder, {recursive: true});
        await page.screenshot({path: path.join(screenshotFolder, `page-${width}x${height}.png`), fullPage: true});
      }
    }

    // The dark scheme followed, and print without the form.
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'dark'}]);
    await page.goto(wide);
    await settled(page);
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    const [red, green, blue] = background.match(/\d+/g).map(Number);
    assert.ok(red + green + blue < 150, `not dark: ${background}`);
    if (screenshotFolder) await page.screenshot({path: path.join(screenshotFolder, 'page-dark.png'), fullPage: true});
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'light'}]);
    await page.emulateMediaType('print');
    assert.equal(await page.$eval('#entries', (e) => getComputedStyle(e).display), 'none');
    assert.notEqual(await page.$eval('#table', (e) => getComputedStyle(e).display), 'none');
    if (screenshotFolder) await page.screenshot({path: path.join(screenshotFolder, 'page-print.png'), fullPage: true});
    await page.emulateMediaType(null);

    assert.deepEqual(outside, [], 'requests beyond the site');
    assert.deepEqual(errors, [], 'errors on the page');
    console.log(`page test: ${rows} rows, ${cells} cells equal to the native csv (seed ${seed}); ` +
                `first contentful paint ${firstPaint?.toFixed(0)} ms, first result ${firstResult} ms; ` +
                `layout shift at most ${worstShift.toFixed(4)}`);
  } finally {
    if (browser) await browser.close();
    await new Promise((resolve) => server.close(resolve));
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
