// The exported folder the viewer tests play: a small work of two pages with
// real JPEG page images, exported into a temporary folder.
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { encodeCp932 } from './cp932.mjs';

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

// Writes each page image as a real JPEG, encoded by the browser's canvas.
export async function writePageImages(browser, work, folder, quality = 0.95) {
  const page = await browser.newPage();
  try {
    for (let index = 0; index < work.pages.length; index++) {
      const { file, width, height } = work.pages[index];
      const base64 = await page.evaluate(drawPagePattern, { index, width, height, cell: CELL, quality });
      await fs.writeFile(path.join(folder, file), Buffer.from(base64, 'base64'));
    }
  } finally {
    await page.close();
  }
}

// Runs in the browser: paints the cell pattern and returns the JPEG as base64.
async function drawPagePattern({ index, width, height, cell, quality }) {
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
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', quality));
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}

// ---- Export made by hand ----------------------------------------------------
// Until the program's own export is available this writes the folder the way
// the export does: the template, the property file, the page images and the
// page with its two markers filled in.

const roundHalfEven = (value) => {
  const floor = Math.floor(value);
  const rest = value - floor;
  if (rest !== 0.5) return Math.round(value);
  return floor % 2 === 0 ? floor : floor + 1;
};

function boxOf(points) {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  return { left: Math.min(...xs), top: Math.min(...ys), right: Math.max(...xs), bottom: Math.max(...ys) };
}

function camera(points) {
  const box = boxOf(points);
  return [roundHalfEven((box.left + box.right) / 2 - STAGE.width / 2),
    roundHalfEven((box.top + box.bottom) / 2 - STAGE.height / 2)];
}

function glide(from, to, moveTime) {
  const time = moveTime <= 0 ? 50 : moveTime;
  const steps = Math.floor(time / 50);
  const p = boxOf(from);
  const q = boxOf(to);
  const phases = [];
  for (let g = 0; g < steps; g++) {
    const fx = p.right === p.left ? 1 : ((q.right - q.left) / (p.right - p.left) - 1) * g / steps + 1;
    const fy = p.bottom === p.top ? 1 : ((q.bottom - q.top) / (p.bottom - p.top) - 1) * g / steps + 1;
    phases.push({
      points: from.map(([x, y]) => [
        Math.round(Math.round((x - p.left) * fx) + p.left + (q.left - p.left) * g / steps),
        Math.round(Math.round((y - p.top) * fy) + p.top + (q.top - p.top) * g / steps),
      ]),
      time: 50,
    });
  }
  return phases;
}

// The phases of the sample work, page by page.
export function phasesOf(work) {
  const phases = [];
  let stop = 1000;
  let move = 1000;
  let last = null;
  work.pages.forEach((page, pageIndex) => {
    const anchors = [];
    for (const direction of page.directions) {
      if ('stop' in direction && !('shake' in direction)) stop = direction.stop;
      if ('move' in direction) move = direction.move;
      if (direction.region) {
        anchors.push({ run: [{ points: direction.region, time: Math.max(stop, 50) }], region: true, move });
        last = direction.region;
      }
      if (direction.shake) {
        let outline = last;
        const run = direction.shake.map(([dx, dy]) => {
          outline = outline.map(([x, y]) => [x + dx, y + dy]);
          return { points: outline, time: direction.stop };
        });
        last = outline;
        anchors.push({ run, region: false, move });
      }
    }
    anchors.forEach((anchor, t) => {
      for (const phase of anchor.run) phases.push({ ...phase, page: pageIndex });
      const next = anchors[t + 1];
      if (next && next.region) {
        const from = anchor.run[anchor.run.length - 1].points;
        for (const step of glide(from, next.run[0].points, next.move)) phases.push({ ...step, page: pageIndex });
      }
    });
  });
  return phases;
}

function propertyText(work, phases) {
  const lines = [`lp.images.count=${work.pages.length}`];
  work.pages.forEach((page, j) => lines.push(`lp.images.${j}.URL=images/phases/${page.file}`));
  phases.forEach((phase, k) => {
    const [x, y] = camera(phase.points);
    lines.push(`lp.phases.${k}.image=${phase.page}`);
    lines.push(`lp.phases.${k}.poly.cord=${phase.points.flat().join(',')}`);
    lines.push(`lp.phases.${k}.time=${phase.time}`);
    lines.push(`lp.phases.${k}.cord=${x},${y}`);
  });
  lines.push(`lp.phases.count=${phases.length}`);
  return lines.map((line) => `${line}\r\n`).join('');
}

const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;')
  .replace(/>/g, '&gt;').replace(/"/g, '&quot;');

async function fillPage(file, title, propName) {
  const lines = (await fs.readFile(file, 'latin1')).split(/\r\n|\n/);
  if (lines[lines.length - 1] === '') lines.pop();
  const filled = lines.map((line) => '\r\n' + line.replace('<!-- #TITLE -->', escapeHtml(title))
    .replace('<!-- #PROP  -->', `${propName}.prop`)).join('') + '\r\n';
  await fs.writeFile(file, encodeCp932(filled));
}

// Exports `work` (page images in imageFolder) to outputFolder/name; returns the folder.
export async function exportByHand(work, imageFolder, templateFolder, outputFolder, name) {
  const folder = path.join(outputFolder, name);
  await fs.cp(templateFolder, folder, { recursive: true });
  await fs.mkdir(path.join(folder, 'images', 'phases'), { recursive: true });
  await fs.writeFile(path.join(folder, `${name}.prop`), encodeCp932(propertyText(work, phasesOf(work))));
  for (const page of work.pages) {
    await fs.copyFile(path.join(imageFolder, page.file), path.join(folder, 'images', 'phases', page.file));
  }
  await fillPage(path.join(folder, 'index.html'), work.title, name);
  return folder;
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
