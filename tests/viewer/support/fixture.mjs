// The work the viewer tests export and play: two pages with real JPEG page
// images, and reading the exported phases back as the tests' expectations.
import { promises as fs } from 'node:fs';
import path from 'node:path';

export const STAGE = { width: 800, height: 550 };
export const CELL = 32;

// Page images are grey cells of CELL pixels (a multiple of the JPEG block
// size, so every block is flat and cell edges survive compression). A cell's
// grey depends on its column, its row and the page, so a pixel tells where on
// which page it came from: a stage pixel checks the camera offset exactly.
export function cellGrey(page, x, y) {
  const column = Math.floor(x / CELL);
  const row = Math.floor(y / CELL);
  return 40 + 40 * ((((column + 2 * row + 3 * page) % 5) + 5) % 5);
}

const rect = (left, top, right, bottom) =>
  [[left, top], [right, top], [right, bottom], [left, bottom], [left, top]];

// The sample work. Stop and move entries carry over from page to page.
export const SAMPLE_WORK = {
  title: '\u590f\u306e\u6d77 & <\u6ce2>',
  pages: [
    {
      file: '\u30da\u30fc\u30b81.jpg',
      width: 1600,
      height: 1200,
      directions: [
        { stop: 1000 },
        { move: 200 },
        { region: rect(100, 100, 500, 400) },
        { region: [[700, 300], [1100, 350], [1150, 700], [900, 800], [650, 650], [700, 300]] },
        { stop: 600 },
        { region: rect(210, 610, 590, 990) },
      ],
    },
    {
      file: 'p2.jpg',
      width: 1200,
      height: 1600,
      directions: [
        { region: rect(100, 100, 1000, 500) },
        { shake: [[8, 0], [-8, 0], [8, 0], [-8, 0]], stop: 30 },
        // A star drawn in one stroke: its middle lies outside (even-odd).
        { region: [[700, 700], [935, 1424], [320, 976], [1080, 976], [465, 1424], [700, 700]] },
      ],
    },
  ],
};

// A work where telling regions from steps by their times goes wrong: an
// effect that rests 200 ms before it shakes, and a region shown only 50 ms.
// The export's side file names them; without it the player guesses.
export const KINDS_WORK = {
  title: 'kinds',
  pages: [
    {
      file: 'k1.jpg',
      width: 1600,
      height: 1200,
      directions: [
        { stop: 1000 },
        { move: 100 },
        { region: rect(100, 100, 700, 500) },
        { shake: [[12, 0], [-12, 0]], stop: 200 },
        { stop: 40 },
        { region: rect(800, 300, 1400, 700) },
        { stop: 1000 },
        { region: rect(200, 600, 900, 1000) },
      ],
    },
  ],
};

// Writes each page image as a real JPEG, encoded by the browser's canvas.
// `grain` (0 to 255) adds fixed noise of that strength to every pixel, so
// that the files weigh what drawn pages do (flat cells compress to almost
// nothing); the cell pattern stays visible through it.
export async function writePageImages(browser, work, folder, quality = 0.95, grain = 0) {
  const page = await browser.newPage();
  try {
    for (let index = 0; index < work.pages.length; index++) {
      const { file, width, height } = work.pages[index];
      const base64 = await page.evaluate(drawPagePattern, { index, width, height, cell: CELL, quality, grain });
      await fs.writeFile(path.join(folder, file), Buffer.from(base64, 'base64'));
    }
  } finally {
    await page.close();
  }
}

// Runs in the browser: paints the cell pattern and returns the JPEG as base64.
async function drawPagePattern({ index, width, height, cell, quality, grain }) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  for (let row = 0; row * cell < height; row++) {
    for (let column = 0; column * cell < width; column++) {
      const grey = 40 + 40 * ((((column + 2 * row + 3 * index) % 5) + 5) % 5);
      context.fillStyle = `rgb(${grey},${grey},${grey})`;
      context.fillRect(column * cell, row * cell, cell, cell);
    }
  }
  if (grain) {
    const pixels = context.getImageData(0, 0, width, height);
    let seed = index + 1;
    for (let i = 0; i < pixels.data.length; i += 4) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      const noise = ((seed >>> 16) % (2 * grain + 1)) - grain;
      for (let c = 0; c < 3; c++) pixels.data[i + c] += noise;
    }
    context.putImageData(pixels, 0, 0);
  }
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', quality));
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}

// ---- Reading an export back ------------------------------------------------

// The phases of an exported folder, as the test's expectations: page, outline
// points, time, start and camera position.
export async function readExport(folder, name) {
  const text = new TextDecoder('shift_jis').decode(await fs.readFile(path.join(folder, `${name}.prop`)));
  const values = new Map();
  for (const line of text.split('\r\n')) {
    const equals = line.indexOf('=');
    if (equals > 0) values.set(line.slice(0, equals), line.slice(equals + 1));
  }
  const numbers = (key) => values.get(key).split(',').filter((part) => part !== '').map(Number);
  const images = [];
  for (let j = 0; j < Number(values.get('lp.images.count')); j++) images.push(values.get(`lp.images.${j}.URL`));
  const phases = [];
  let start = 0;
  for (let k = 0; k < Number(values.get('lp.phases.count')); k++) {
    const flat = numbers(`lp.phases.${k}.poly.cord`);
    const points = [];
    for (let i = 0; i + 1 < flat.length; i += 2) points.push([flat[i], flat[i + 1]]);
    const [x, y] = numbers(`lp.phases.${k}.cord`);
    const time = Number(values.get(`lp.phases.${k}.time`));
    phases.push({ number: k, page: Number(values.get(`lp.phases.${k}.image`)), points, time, start, x, y });
    start += time;
  }
  return { images, phases, total: start };
}

// The export's side file, parsed.
export async function readSide(folder, name) {
  return JSON.parse(await fs.readFile(path.join(folder, `${name}.phases.json`), 'utf8'));
}

// The phase numbers where the camera rests on the work's regions, in order:
// for each region the first later phase with its outline and its stop time.
export function restPhases(work, phases) {
  const rests = [];
  let stop = 1000;
  let from = 0;
  work.pages.forEach((page, pageIndex) => {
    for (const direction of page.directions) {
      if ('stop' in direction && !('shake' in direction)) stop = direction.stop;
      if (!direction.region) continue;
      const wanted = JSON.stringify(direction.region);
      const found = phases.findIndex((phase, k) => k >= from && phase.page === pageIndex
        && phase.time === Math.max(stop, 50) && JSON.stringify(phase.points) === wanted);
      if (found < 0) throw new Error(`no rest phase for region ${wanted}`);
      rests.push(found);
      from = found + 1;
    }
  });
  return rests;
}
