// SPDX-License-Identifier: MIT
// Writes the page's fields.js at build time from the built program's own
// options (calculators --fields), so that the page draws its fields before
// its first paint, without a run of its own:
//
//   node --no-experimental-fetch write_fields.js SITE/calculators.js SITE/fields.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [program, output] = process.argv.slice(2).map((file) => file && path.resolve(file));
if (!program || !output) {
  console.error('usage: write_fields.js CALCULATORS_JS FIELDS_JS');
  process.exit(2);
}

(async () => {
  const out = [];
  let status = null;
  const calculators = await require(program)({
    noInitialRun: true,
    print: (line) => out.push(line),
    printErr: (line) => console.error(line),
    quit: (code) => { status = code; },
    onExit: (code) => { status = code; },
  });
  try {
    const returned = calculators.callMain(['--fields']);
    if (status === null) status = returned;
  } catch (error) {
    if (status === null) throw error;
  }
  if (status !== 0) throw new Error(`calculators --fields: exit status ${status}`);
  const fields = JSON.parse(out.join('\n'));
  fs.writeFileSync(output, '// Written at the build by write_fields.js from calculators --fields: each program\'s fields.\n' +
                   `const programFields = ${JSON.stringify(fields)};\n`);
})().catch((error) => {
  console.error(`write_fields.js: ${error.message}`);
  process.exitCode = 1;
});
