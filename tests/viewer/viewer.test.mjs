// The web viewer in headless Chromium: an exported folder of a small work,
// served on 127.0.0.1 under a sub-path, played with the browser clock held
// by the test.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launchChromium } from './support/browser.mjs';
import { startServer } from './support/server.mjs';
import { KINDS_WORK, SAMPLE_WORK, readExport, readSide, restPhases, writePageImages } from './support/fixture.mjs';
import { exportSample } from './support/export.mjs';
import { stageMismatches } from './support/stage_check.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ARTIFACTS = path.join(HERE, 'artifacts');
const NAME = 'comic_01';
const MOUNT = '/shelf/web comics/';
// Big enough for the stage at exactly 800 x 550 with the title and controls.
const DESKTOP = { width: 800, height: 720 };

let temp;
let browser;
let server;
let sample;
let rests;
let kindsExport;

const pageSizes = SAMPLE_WORK.pages.map(({ width, height }) => ({ width, height }));

before(async () => {
  temp = await fs.mkdtemp(path.join(os.tmpdir(), 'tavrel-viewer-'));
  await fs.mkdir(ARTIFACTS, { recursive: true });
  browser = await launchChromium();
  const images = path.join(temp, 'images');
  const site = path.join(temp, 'site');
  await fs.mkdir(images);
  await fs.mkdir(site);
  await writePageImages(browser, SAMPLE_WORK, images);
  await writePageImages(browser, KINDS_WORK, images);
  const folder = await exportSample(SAMPLE_WORK, images, site, NAME);
  sample = await readExport(folder, NAME);
  rests = restPhases(SAMPLE_WORK, sample.phases);
  await makeBrokenCopies(site, folder);
  const kindsFolder = await exportSample(KINDS_WORK, images, site, 'kinds');
  kindsExport = { ...(await readExport(kindsFolder, 'kinds')), side: await readSide(kindsFolder, 'kinds') };
  await makeSideFileCopies(site, kindsFolder);
  server = await startServer(site, MOUNT);
  await makeForeignCopies(site, folder);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (temp) await fs.rm(temp, { recursive: true, force: true });
});

// Copies of the export with one thing wrong each.
async function makeBrokenCopies(site, folder) {
  const copy = async (name) => {
    const target = path.join(site, name);
    await fs.cp(folder, target, { recursive: true });
    return target;
  };
  await fs.rm(path.join(await copy('missing-image'), 'images', 'phases', 'p2.jpg'));
  await fs.writeFile(path.join(await copy('broken-image'), 'images', 'phases', 'p2.jpg'), 'not a picture\n');
  await fs.rm(path.join(await copy('missing-prop'), `${NAME}.prop`));
  const damaged = path.join(await copy('damaged-prop'), `${NAME}.prop`);
  const text = await fs.readFile(damaged, 'latin1');
  await fs.writeFile(damaged, text.slice(0, text.lastIndexOf('lp.phases.count=')), 'latin1');
  const template = path.join(site, 'template');
  await fs.cp(path.join(HERE, '..', '..', 'data', 'java-data'), template, { recursive: true });
}

// Copies of the export whose property file names page 2's picture by a
// value that leads elsewhere: to another origin (the same server by another
// name, so a fetch would succeed), or out of the folder.
const FOREIGN_VALUES = {
  'other-origin': () => `${server.url.replace('127.0.0.1', 'localhost')}${NAME}/images/phases/p2.jpg`,
  'protocol-relative': () => `//localhost:${new URL(server.url).port}${MOUNT}${NAME}/images/phases/p2.jpg`,
  'out-of-folder': () => `../${NAME}/images/phases/p2.jpg`,
};

async function makeForeignCopies(site, folder) {
  for (const [name, value] of Object.entries(FOREIGN_VALUES)) {
    const target = path.join(site, name);
    await fs.cp(folder, target, { recursive: true });
    const prop = path.join(target, `${NAME}.prop`);
    const text = await fs.readFile(prop, 'latin1');
    await fs.writeFile(prop, text.replace('lp.images.1.URL=images/phases/p2.jpg', `lp.images.1.URL=${value()}`), 'latin1');
  }
}

// Copies of the kinds export whose side file is missing or does not fit.
const SIDE_FILE_FAULTS = {
  'no side file': null,
  'one kind too many': (side) => ({ ...side, kinds: `${side.kinds}r` }),
  'a kind that is none': (side) => ({ ...side, kinds: side.kinds.replace('g', 'x') }),
  'starts out of order': (side) => ({ ...side, pageStarts: [1] }),
  'another version': (side) => ({ ...side, version: 2 }),
};

async function makeSideFileCopies(site, folder) {
  for (const [name, change] of Object.entries(SIDE_FILE_FAULTS)) {
    const target = path.join(site, `kinds-${name}`);
    await fs.cp(folder, target, { recursive: true });
    const file = path.join(target, 'kinds.phases.json');
    if (change) await fs.writeFile(file, JSON.stringify(change(await readSide(target, 'kinds'))));
    else await fs.rm(file);
  }
}

// Opens a folder of the site with the clock stopped: the play starts at
// clock time 0 and moves only when the test runs the clock.
async function openViewer(folder = NAME, { hash = '', context = {}, wait = true } = {}) {
  const browserContext = await browser.newContext({ viewport: DESKTOP, ...context });
  await browserContext.addInitScript(() => {
    window.shownPhases = [];
    document.addEventListener('lumaplay:phase', (event) => window.shownPhases.push(event.detail));
  });
  const page = await browserContext.newPage();
  page.scriptErrors = [];
  page.on('pageerror', (error) => page.scriptErrors.push(error));
  // Everything the page asks for must come from the folder's own server.
  page.foreignRequests = [];
  page.on('request', (request) => {
    if (!request.url().startsWith(new URL(server.url).origin + '/')) page.foreignRequests.push(request.url());
  });
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(1000);
  await page.goto(`${server.url}${encodeURIComponent(folder)}/index.html${hash}`);
  if (wait) await page.waitForFunction(() => document.getElementById('lumaplay').dataset.state !== 'loading');
  return page;
}

async function close(page) {
  assert.deepEqual(page.scriptErrors, [], 'the viewer threw');
  assert.deepEqual(page.foreignRequests, [], 'requests to other sites');
  await page.context().close();
}

const viewerState = (page) => page.evaluate(() => {
  const root = document.getElementById('lumaplay');
  return {
    state: root.dataset.state,
    phase: Number(root.dataset.phase),
    waiting: root.dataset.waiting === 'true',
    hash: location.hash,
    skipped: root.lumaplay ? root.lumaplay.skipped : null,
  };
});

async function assertShows(page, phaseNumber) {
  const { phase } = await viewerState(page);
  assert.equal(phase, phaseNumber, 'phase on the stage');
  const expected = sample.phases[phaseNumber];
  const wrong = await stageMismatches(page, expected, pageSizes[expected.page]);
  assert.deepEqual(wrong.slice(0, 5), [], `phase ${phaseNumber}: stage pixels`);
}

const screenshot = (page, name) => page.screenshot({ path: path.join(ARTIFACTS, `${name}.png`) });

// Runs the clock until the play (at speed 1) reaches `position` ms.
async function runTo(page, position) {
  const now = await page.evaluate(() => document.getElementById('lumaplay').lumaplay.position());
  await page.clock.runFor(Math.max(0, position - now));
}

describe('playing', () => {
  test('the page carries the work title and plays from the first phase', async () => {
    const page = await openViewer();
    assert.equal(await page.title(), SAMPLE_WORK.title);
    assert.equal((await page.textContent('#lp-title')).trim(), SAMPLE_WORK.title);
    // The export's leading empty line must not throw the page into quirks mode.
    assert.equal(await page.evaluate(() => document.compatMode), 'CSS1Compat');
    const state = await viewerState(page);
    assert.equal(state.state, 'playing');
    await assertShows(page, 0);
    await screenshot(page, 'first-phase');
    await close(page);
  });

  test('the first phase plays before later pages arrive; the play waits for a page and loses no phase', async () => {
    const releaseFirst = server.hold(`${NAME}/${sample.images[0]}`);
    const releaseSecond = server.hold(`${NAME}/${sample.images[1]}`);
    const firstOfPage2 = sample.phases.find((phase) => phase.page === 1);
    let page;
    try {
      page = await openViewer(NAME, { wait: false });
      await page.waitForSelector('#lp-loading-text:has-text("Loading")');
      assert.equal((await viewerState(page)).state, 'loading');
      await screenshot(page, 'loading');
    } finally {
      releaseFirst();
    }
    try {
      await page.waitForFunction(() => document.getElementById('lumaplay').dataset.state === 'playing');
      assert.ok(!(await page.isVisible('#lp-loading')));
      await assertShows(page, 0);
      // Page 2 is still on its way when the play reaches it: the clock waits
      // on page 1's last phase, with a quiet sign.
      await runTo(page, firstOfPage2.start + 2000);
      const waiting = await viewerState(page);
      assert.equal(waiting.state, 'playing');
      assert.ok(waiting.waiting, 'waits for the picture');
      assert.equal(waiting.phase, firstOfPage2.number - 1);
      assert.equal(await page.evaluate(() => document.getElementById('lumaplay').lumaplay.position()),
        firstOfPage2.start);
      await page.waitForSelector('#lp-wait', { state: 'visible' });
      await screenshot(page, 'waiting-for-page');
    } finally {
      releaseSecond();
    }
    await page.waitForFunction(() => document.getElementById('lumaplay').dataset.waiting === 'false');
    await page.clock.runFor(firstOfPage2.time - 17);
    await assertShows(page, firstOfPage2.number);
    assert.ok(!(await page.isVisible('#lp-wait')));
    await runTo(page, sample.total + 17);
    const end = await viewerState(page);
    assert.equal(end.state, 'ended');
    assert.equal(end.skipped, 0);
    const shown = await page.evaluate(() => window.shownPhases.map((detail) => detail.phase));
    assert.deepEqual(shown, sample.phases.map((phase) => phase.number));
    await close(page);
  });

  test('every phase appears at its time with its picture offset and outline', async () => {
    const page = await openViewer();
    for (const phase of sample.phases) {
      // Late in the phase's time, so at least one 16 ms frame fell inside it.
      await runTo(page, phase.start + phase.time - 1);
      await assertShows(page, phase.number);
      if (phase.number === rests[1] || phase.number === rests[1] - 2) {
        await screenshot(page, `phase-${phase.number}`);
      }
    }
    const shown = await page.evaluate(() => window.shownPhases.map((detail) => detail.phase));
    assert.deepEqual(shown, sample.phases.map((phase) => phase.number));
    await runTo(page, sample.total + 17);
    const end = await viewerState(page);
    assert.equal(end.state, 'ended');
    assert.equal(end.skipped, 0);
    await assertShows(page, sample.phases.length - 1);
    // Play after the end starts again from the beginning.
    await page.keyboard.press('Space');
    assert.equal((await viewerState(page)).state, 'playing');
    await assertShows(page, 0);
    await close(page);
  });

  test('a phase whose time has passed is skipped and the play keeps its length', async () => {
    const page = await openViewer();
    // A stall: the clock jumps and only then does a frame run.
    const target = sample.phases[rests[0] + 3];
    await page.clock.fastForward(target.start + 20);
    await page.clock.runFor(17);
    const state = await viewerState(page);
    assert.equal(state.phase, target.number);
    assert.equal(state.skipped, target.number - 1);
    await assertShows(page, target.number);
    await runTo(page, sample.total - 2);
    assert.equal((await viewerState(page)).state, 'playing');
    await runTo(page, sample.total + 17);
    assert.equal((await viewerState(page)).state, 'ended');
    await close(page);
  });
});

describe('reader controls', () => {
  test('pause stops the clock of the play, and play goes on from there', async () => {
    const page = await openViewer();
    const region = sample.phases[rests[1]];
    await runTo(page, region.start + 300);
    await page.click('#lp-play');
    const paused = await viewerState(page);
    assert.equal(paused.state, 'paused');
    assert.equal(paused.hash, `#phase=${region.number}`);
    await page.clock.runFor(5000);
    assert.deepEqual(await viewerState(page), paused);
    await assertShows(page, region.number);
    await page.keyboard.press('Space');
    assert.equal((await viewerState(page)).state, 'playing');
    // 300 of the region's time were used before the pause.
    await page.clock.runFor(region.time - 300 - 20);
    assert.equal((await viewerState(page)).phase, region.number);
    await page.clock.runFor(40);
    assert.equal((await viewerState(page)).phase, region.number + 1);
    await close(page);
  });

  test('previous and next step between regions, past the glides', async () => {
    const page = await openViewer();
    await page.keyboard.press('ArrowRight');
    await assertShows(page, rests[1]);
    await page.click('#lp-next');
    await assertShows(page, rests[2]);
    await page.keyboard.press('ArrowLeft');
    await assertShows(page, rests[1]);
    await page.click('#lp-previous');
    await assertShows(page, rests[0]);
    await page.keyboard.press('ArrowLeft');
    await assertShows(page, rests[0]);
    for (let i = 0; i < rests.length + 2; i++) await page.keyboard.press('ArrowRight');
    await assertShows(page, rests[rests.length - 1]);
    // Stepping back from inside a glide returns to the region it left.
    await page.evaluate((number) => { location.hash = `#phase=${number}`; }, rests[1] + 2);
    await page.waitForFunction((number) => document.getElementById('lumaplay').dataset.phase === String(number),
      rests[1] + 2);
    await page.keyboard.press('ArrowLeft');
    await assertShows(page, rests[1]);
    // Stepping while playing keeps playing from the region's own start.
    assert.equal((await viewerState(page)).state, 'playing');
    await page.clock.runFor(sample.phases[rests[1]].time - 20);
    assert.equal((await viewerState(page)).phase, rests[1]);
    await page.keyboard.press('Home');
    await assertShows(page, 0);
    assert.equal((await viewerState(page)).state, 'playing');
    await close(page);
  });

  test('a tap pauses and resumes; a swipe steps', async () => {
    const page = await openViewer(NAME, { context: { hasTouch: true } });
    const box = await page.locator('#lp-stage').boundingBox();
    const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await page.touchscreen.tap(middle.x, middle.y);
    assert.equal((await viewerState(page)).state, 'paused');
    await page.touchscreen.tap(middle.x, middle.y);
    assert.equal((await viewerState(page)).state, 'playing');
    const swipe = async (dx) => {
      await page.mouse.move(middle.x, middle.y);
      await page.mouse.down();
      await page.mouse.move(middle.x + dx / 2, middle.y + 4);
      await page.mouse.move(middle.x + dx, middle.y + 6);
      await page.mouse.up();
    };
    await swipe(-200);
    await assertShows(page, rests[1]);
    await swipe(-200);
    await assertShows(page, rests[2]);
    await swipe(200);
    await assertShows(page, rests[1]);
    assert.equal((await viewerState(page)).state, 'playing');
    await close(page);
  });

  test('speed buttons play at half, normal and double speed', async () => {
    for (const speed of [0.5, 1, 2]) {
      const page = await openViewer();
      await page.click(`.lp-speed-button[data-speed="${speed}"]`);
      assert.equal(await page.getAttribute(`.lp-speed-button[data-speed="${speed}"]`, 'aria-pressed'), 'true');
      const target = sample.phases[rests[1]];
      // Whole milliseconds: the clock rounds a fraction up, which at double
      // speed would carry the play onto the phase's own start.
      await page.clock.runFor(Math.floor((target.start - 1) / speed));
      assert.equal((await viewerState(page)).phase, target.number - 1, `speed ${speed}`);
      await page.clock.runFor(20);
      assert.equal((await viewerState(page)).phase, target.number, `speed ${speed}`);
      await close(page);
    }
  });

  test('the fragment names the phase: opening it shows that moment, changing it moves there', async () => {
    const glide = rests[0] + 2;
    const page = await openViewer(NAME, { hash: `#phase=${glide}` });
    const state = await viewerState(page);
    assert.equal(state.state, 'paused');
    await assertShows(page, glide);
    await page.clock.runFor(3000);
    assert.equal((await viewerState(page)).phase, glide);
    await page.evaluate((number) => { location.hash = `#phase=${number}`; }, rests[3]);
    await page.waitForFunction((number) => document.getElementById('lumaplay').dataset.phase === String(number),
      rests[3]);
    await assertShows(page, rests[3]);
    await page.keyboard.press('Space');
    await page.clock.runFor(sample.phases[rests[3]].time + 100);
    await page.keyboard.press('Space');
    const later = await viewerState(page);
    assert.equal(later.hash, `#phase=${later.phase}`);
    assert.ok(later.phase > rests[3]);
    await close(page);
  });

  test('with reduced motion the glides become cuts and the shakes are left out', async () => {
    const page = await openViewer(NAME, { context: { reducedMotion: 'reduce' } });
    assert.equal(await page.getAttribute('#lumaplay', 'data-motion'), 'reduced');
    for (const [i, number] of rests.entries()) {
      const next = rests[i + 1] === undefined ? sample.total : sample.phases[rests[i + 1]].start;
      // The region holds the stage through the time of the glide after it.
      await runTo(page, next - 1);
      await assertShows(page, number);
    }
    await runTo(page, sample.total + 17);
    const shown = await page.evaluate(() => window.shownPhases.map((detail) => detail.phase));
    assert.deepEqual(shown, rests);
    // Turning reduced motion off during the play brings the glides back.
    await page.keyboard.press('Home');
    await page.emulateMedia({ reducedMotion: 'no-preference' });
    await page.waitForFunction(() => document.getElementById('lumaplay').dataset.motion === 'full');
    await page.clock.runFor(sample.phases[rests[0] + 2].start + 25);
    assert.equal((await viewerState(page)).phase, rests[0] + 2);
    await close(page);
  });
});

describe('stage size', () => {
  const cases = [
    { name: 'phone-portrait', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
    { name: 'phone-landscape', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
    { name: 'desktop', viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 },
    { name: 'laptop-hidpi', viewport: { width: 1440, height: 900 }, deviceScaleFactor: 2 },
  ];
  for (const { name, viewport, deviceScaleFactor } of cases) {
    test(`fills the window and keeps its proportions: ${name}`, async () => {
      const page = await openViewer(NAME, { context: { viewport, deviceScaleFactor } });
      const size = await page.evaluate(() => {
        const canvas = document.getElementById('lp-canvas');
        const box = canvas.getBoundingClientRect();
        const controls = document.getElementById('lp-controls').getBoundingClientRect();
        return { width: box.width, height: box.height, right: box.right, bottom: controls.bottom,
          bufferWidth: canvas.width, bufferHeight: canvas.height };
      });
      assert.ok(Math.abs(size.width / size.height - 800 / 550) < 0.01, 'proportions');
      assert.ok(size.right <= viewport.width + 0.5 && size.bottom <= viewport.height + 0.5, 'fits the window');
      const fillsWidth = size.width >= viewport.width - 2;
      const fillsHeight = size.bottom >= viewport.height - 2;
      assert.ok(fillsWidth || fillsHeight, `fills the window (${JSON.stringify(size)})`);
      const crisp = Math.abs(size.bufferWidth - size.width * deviceScaleFactor) <= 1
        && Math.abs(size.bufferHeight - size.height * deviceScaleFactor) <= 1;
      assert.ok(crisp, `one buffer pixel a screen pixel (${JSON.stringify(size)})`);
      await screenshot(page, `size-${name}`);
      await close(page);
    });
  }
});

describe('errors a reader can understand', () => {
  const cases = [
    { folder: 'missing-prop', texts: [`${NAME}.prop`, '404'] },
    { folder: 'damaged-prop', texts: [`${NAME}.prop`, 'lp.phases.count'] },
    { folder: 'template', texts: ['template'] },
    { folder: 'missing-prop', locale: 'ja-JP', texts: [`${NAME}.prop`, '\u30c7\u30fc\u30bf\u30d5\u30a1\u30a4\u30eb'] },
  ];
  for (const { folder, locale, texts } of cases) {
    test(`${folder}${locale ? ` (${locale})` : ''}`, async () => {
      const page = await openViewer(folder, { context: locale ? { locale } : {} });
      assert.equal((await viewerState(page)).state, 'error');
      const message = await page.textContent('#lp-error');
      for (const text of texts) assert.ok(message.includes(text), `"${text}" in: ${message}`);
      assert.ok(await page.isVisible('#lp-error'));
      await screenshot(page, `error-${folder}${locale ? `-${locale}` : ''}`);
      await close(page);
    });
  }

  test('opened from a file, it says to serve the folder and how', async () => {
    const context = await browser.newContext({ viewport: DESKTOP });
    const page = await context.newPage();
    const folder = path.join(temp, 'site', NAME);
    await page.goto(pathToFileURL(path.join(folder, 'index.html')).href);
    await page.waitForFunction(() => document.getElementById('lumaplay').dataset.state === 'error');
    const message = await page.textContent('#lp-error');
    assert.match(message, /web server/);
    assert.match(message, /python3 -m http\.server/);
    await screenshot(page, 'error-file-url');
    await context.close();
  });
});

describe('pictures that cannot be shown', () => {
  const cases = [
    { folder: 'missing-image', texts: ['images/phases/p2.jpg', 'HTTP 404'] },
    { folder: 'broken-image', texts: ['images/phases/p2.jpg', 'not a picture'] },
    { folder: 'missing-image', locale: 'ja-JP', texts: ['images/phases/p2.jpg', '\u753b\u50cf'] },
  ];
  for (const { folder, locale, texts } of cases) {
    test(`${folder}${locale ? ` (${locale})` : ''}: a placeholder names it and the rest plays`, async () => {
      const page = await openViewer(folder, { context: locale ? { locale } : {} });
      const secondPage = sample.phases.find((phase) => phase.page === 1);
      await runTo(page, secondPage.start - 1);
      await assertShows(page, secondPage.number - 1);
      assert.ok(!(await page.isVisible('#lp-placeholder')));
      await runTo(page, secondPage.start + 20);
      assert.equal((await viewerState(page)).phase, secondPage.number);
      const message = await page.textContent('#lp-placeholder');
      for (const text of texts) assert.ok(message.includes(text), `"${text}" in: ${message}`);
      assert.ok(await page.isVisible('#lp-placeholder'));
      // The phase's outline is drawn grey; around it the stage stays black.
      const centre = secondPage.points.reduce((sum, [x, y]) => ({ x: sum.x + x / secondPage.points.length,
        y: sum.y + y / secondPage.points.length }), { x: 0, y: 0 });
      const [inside, corner] = await page.evaluate(([x, y]) => {
        const context = document.getElementById('lp-canvas').getContext('2d');
        return [context.getImageData(x, y, 1, 1).data[0], context.getImageData(1, 1, 1, 1).data[0]];
      }, [Math.round(centre.x - secondPage.x), Math.round(centre.y - secondPage.y)]);
      assert.ok(inside > 20 && inside < 60, `grey inside the outline: ${inside}`);
      assert.ok(corner < 6, `black outside: ${corner}`);
      await screenshot(page, `placeholder-${folder}${locale ? `-${locale}` : ''}`);
      await runTo(page, sample.total + 17);
      const end = await viewerState(page);
      assert.equal(end.state, 'ended');
      assert.equal(end.skipped, 0);
      await close(page);
    });
  }

  for (const name of Object.keys(FOREIGN_VALUES)) {
    test(`a picture named by a value that leads elsewhere is refused: ${name}`, async () => {
      const page = await openViewer(name);
      const requests = [];
      page.on('request', (request) => requests.push(decodeURIComponent(new URL(request.url()).pathname)));
      const secondPage = sample.phases.find((phase) => phase.page === 1);
      await runTo(page, secondPage.start + 20);
      const message = await page.textContent('#lp-placeholder');
      assert.ok(message.includes('not in this comic\u2019s folder'), message);
      assert.ok(message.includes('p2.jpg'), message);
      assert.deepEqual(requests.filter((url) => url.endsWith('p2.jpg')), [], 'page 2 fetched');
      await close(page);
    });
  }
});

describe('the side file of phase kinds', () => {
  const regionsOf = (kinds) => [...kinds].flatMap((kind, k) => (kind === 'r' ? [k] : []));
  // Where the player steps without the side file: the first phase of each
  // page and every phase longer than a 50 ms step.
  const guessedRegions = () => kindsExport.phases.filter((phase, k) => k === 0 || phase.time > 50)
    .map((phase) => phase.number);

  test('the export writes it to fit the property file and the work', () => {
    const { side, phases } = kindsExport;
    assert.equal(side.kinds.length, phases.length);
    assert.deepEqual(side.pageStarts, [0]);
    assert.deepEqual(regionsOf(side.kinds), restPhases(KINDS_WORK, phases));
    // The fixture is one where a guess by times goes wrong.
    assert.notDeepEqual(guessedRegions(), regionsOf(side.kinds));
  });

  const stepsThrough = async (page) => {
    const visited = [(await viewerState(page)).phase];
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press('ArrowRight');
      const { phase } = await viewerState(page);
      if (phase !== visited[visited.length - 1]) visited.push(phase);
    }
    return visited;
  };

  test('with it, the counter, the scrubber and the arrow keys count the regions the author drew', async () => {
    const page = await openViewer('kinds');
    const regions = regionsOf(kindsExport.side.kinds);
    assert.equal(await page.textContent('#lp-position'), `1 / ${regions.length}`);
    assert.equal(await page.getAttribute('#lp-scrubber', 'max'), String(regions.length));
    assert.deepEqual(await stepsThrough(page), regions);
    assert.equal(await page.textContent('#lp-position'), `${regions.length} / ${regions.length}`);
    await close(page);
  });

  test('with it, reduced motion leaves out the glide and effect steps', async () => {
    const page = await openViewer('kinds', { context: { reducedMotion: 'reduce' } });
    await runTo(page, kindsExport.total + 17);
    const shown = await page.evaluate(() => window.shownPhases.map((detail) => detail.phase));
    assert.deepEqual(shown, regionsOf(kindsExport.side.kinds));
    await close(page);
  });

  for (const fault of Object.keys(SIDE_FILE_FAULTS)) {
    test(`a side file that does not fit is ignored: ${fault}`, async () => {
      const page = await openViewer(`kinds-${fault}`);
      assert.deepEqual(await stepsThrough(page), guessedRegions());
      await runTo(page, kindsExport.total + 17);
      assert.equal((await viewerState(page)).state, 'ended');
      await close(page);
    });
  }
});

// Makes the page hidden or visible, as a switch of tabs or a locked phone would.
const setVisibility = (page, value) => page.evaluate((state) => {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  Object.defineProperty(document, 'hidden', { value: state === 'hidden', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, value);

describe('reading across visits', () => {
  test('a hidden page pauses, and goes on from the same moment when shown again', async () => {
    const page = await openViewer();
    const region = sample.phases[rests[1]];
    await runTo(page, region.start + 300);
    await setVisibility(page, 'hidden');
    const hidden = await viewerState(page);
    assert.equal(hidden.state, 'paused');
    await page.clock.runFor(60000);
    assert.equal((await viewerState(page)).phase, region.number);
    await setVisibility(page, 'visible');
    assert.equal((await viewerState(page)).state, 'playing');
    await page.clock.runFor(region.time - 300 - 20);
    assert.equal((await viewerState(page)).phase, region.number);
    await page.clock.runFor(40);
    assert.equal((await viewerState(page)).phase, region.number + 1);
    // A play the reader paused stays paused.
    await page.keyboard.press('Space');
    await setVisibility(page, 'hidden');
    await setVisibility(page, 'visible');
    assert.equal((await viewerState(page)).state, 'paused');
    await close(page);
  });

  test('the next visit offers to go on where the reader left ("\u7d9a\u304d\u304b\u3089")', async () => {
    const context = { locale: 'ja-JP' };
    const first = await openViewer(NAME, { context });
    await first.keyboard.press('ArrowRight');
    await first.keyboard.press('ArrowRight');
    await first.clock.runFor(300);
    const left = await first.context().storageState();
    await close(first);

    const page = await openViewer(NAME, { context: { ...context, storageState: left } });
    assert.ok(await page.isVisible('#lp-offer'));
    const offer = await page.textContent('#lp-resume');
    assert.ok(offer.startsWith('\u7d9a\u304d\u304b\u3089'), offer);
    assert.ok(offer.includes(`3 / ${rests.length}`), offer);
    assert.equal((await viewerState(page)).state, 'paused');
    await assertShows(page, 0);
    await screenshot(page, 'resume-offer');
    await page.click('#lp-resume');
    assert.ok(!(await page.isVisible('#lp-offer')));
    assert.equal((await viewerState(page)).state, 'playing');
    await assertShows(page, rests[2]);
    // Read to the end, the comic is not offered again.
    await runTo(page, sample.total + 17);
    const finished = await page.context().storageState();
    await close(page);
    const again = await openViewer(NAME, { context: { ...context, storageState: finished } });
    assert.ok(!(await again.isVisible('#lp-offer')));
    assert.equal((await viewerState(again)).state, 'playing');
    await close(again);
  });

  test('"from the start" declines the offer; the fragment of a link wins over it', async () => {
    const first = await openViewer();
    await first.keyboard.press('ArrowRight');
    const left = await first.context().storageState();
    await close(first);
    const page = await openViewer(NAME, { context: { storageState: left } });
    await page.click('#lp-from-start');
    assert.ok(!(await page.isVisible('#lp-offer')));
    assert.equal((await viewerState(page)).state, 'playing');
    await assertShows(page, 0);
    await close(page);
    const linked = await openViewer(NAME, { hash: `#phase=${rests[3]}`, context: { storageState: left } });
    assert.ok(!(await linked.isVisible('#lp-offer')));
    await assertShows(linked, rests[3]);
    await close(linked);
  });

  test('tap to advance holds on each region until a tap or a key; mode and speed are remembered', async () => {
    const page = await openViewer();
    await page.click('#lp-tap-mode');
    assert.equal(await page.getAttribute('#lp-tap-mode', 'aria-pressed'), 'true');
    let state = await viewerState(page);
    assert.equal(state.state, 'holding');
    assert.equal(state.phase, rests[0]);
    await page.clock.runFor(10000);
    assert.equal((await viewerState(page)).phase, rests[0]);
    // A tap goes on: the glide plays at its pace, then the next region holds.
    const box = await page.locator('#lp-stage').boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    assert.equal((await viewerState(page)).state, 'playing');
    await page.clock.runFor(sample.phases[rests[0] + 2].time + 30);
    assert.equal((await viewerState(page)).phase, rests[0] + 2, 'on the glide');
    await runTo(page, sample.phases[rests[1]].start + 20);
    await page.clock.runFor(10000);
    state = await viewerState(page);
    assert.equal(state.state, 'holding');
    assert.equal(state.phase, rests[1]);
    await page.keyboard.press('Enter');
    await page.clock.runFor(30);
    assert.equal((await viewerState(page)).phase, rests[1] + 1);
    await page.click('.lp-speed-button[data-speed="2"]');
    const settings = await page.context().storageState();
    await close(page);

    const again = await openViewer(NAME, { context: { storageState: settings } });
    assert.equal(await again.getAttribute('#lp-tap-mode', 'aria-pressed'), 'true');
    assert.equal(await again.getAttribute('.lp-speed-button[data-speed="2"]', 'aria-pressed'), 'true');
    await again.click('#lp-from-start');
    assert.equal((await viewerState(again)).state, 'holding');
    await close(again);
  });
});

describe('keys and accessibility', () => {
  test('Space plays and pauses wherever the focus is, never repeating the last button', async () => {
    const page = await openViewer();
    await page.click('#lp-next');
    await assertShows(page, rests[1]);
    await page.keyboard.press('Space');
    let state = await viewerState(page);
    assert.equal(state.state, 'paused');
    assert.equal(state.phase, rests[1]);
    await page.keyboard.press('Space');
    state = await viewerState(page);
    assert.equal(state.state, 'playing');
    assert.equal(state.phase, rests[1]);
    await close(page);
  });

  test('the scrubber shows the region and seeks by keys and pointer', async () => {
    const page = await openViewer();
    const scrubber = page.locator('#lp-scrubber');
    assert.equal(await scrubber.getAttribute('aria-valuetext'), `Panel 1 of ${rests.length}`);
    await scrubber.focus();
    await page.keyboard.press('ArrowRight');
    await assertShows(page, rests[1]);
    assert.equal(await scrubber.inputValue(), '2');
    await page.keyboard.press('End');
    await assertShows(page, rests[rests.length - 1]);
    await page.keyboard.press('ArrowLeft');
    await assertShows(page, rests[rests.length - 2]);
    const box = await scrubber.boundingBox();
    await page.mouse.click(box.x + 2, box.y + box.height / 2);
    await assertShows(page, rests[0]);
    await close(page);
  });

  test('the counter is read out politely, with its noun, not once a frame', async () => {
    const page = await openViewer(NAME, { context: { locale: 'ja-JP' } });
    assert.equal(await page.getAttribute('#lp-announce', 'aria-live'), 'polite');
    await page.keyboard.press('Space');
    await page.clock.runFor(2000);
    assert.equal(await page.textContent('#lp-announce'), `\u30b3\u30de 1 / ${rests.length}`);
    await page.evaluate(() => {
      window.announced = [];
      new MutationObserver(() => window.announced.push(document.getElementById('lp-announce').textContent))
        .observe(document.getElementById('lp-announce'), { childList: true, characterData: true, subtree: true });
    });
    for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowRight');
    await page.clock.runFor(3000);
    const announced = await page.evaluate(() => window.announced);
    assert.ok(announced.length <= 2, JSON.stringify(announced));
    assert.equal(announced[announced.length - 1], `\u30b3\u30de 4 / ${rests.length}`);
    await close(page);
  });

  test('the labels set the page language; the controls are plain tab stops', async () => {
    for (const [locale, lang] of [['en-US', 'en'], ['ja-JP', 'ja']]) {
      const page = await openViewer(NAME, { context: { locale } });
      assert.equal(await page.getAttribute('html', 'lang'), lang);
      assert.equal(await page.getAttribute('#lp-controls', 'role'), null);
      await close(page);
    }
  });

  test('a pressed button stays distinct in forced colours', async () => {
    const page = await openViewer();
    await page.emulateMedia({ forcedColors: 'active' });
    const look = (selector) => page.$eval(selector, (button) => {
      const style = getComputedStyle(button);
      return `${style.backgroundColor} ${style.borderTopColor} ${style.borderTopWidth}`;
    });
    const pressed = await look('.lp-speed-button[data-speed="1"]');
    const unpressed = await look('.lp-speed-button[data-speed="2"]');
    assert.notEqual(pressed, unpressed);
    await screenshot(page, 'forced-colors');
    await close(page);
  });

  test('the full-screen button and F ask for full screen and leave it', async () => {
    const page = await openViewer();
    await page.click('#lp-fullscreen');
    // The button follows the change event, which the browser fires a frame after the element changes.
    const settled = (pressed) => page.waitForFunction((want) =>
      (document.fullscreenElement === document.getElementById('lumaplay')) === want
      && document.getElementById('lp-fullscreen').getAttribute('aria-pressed') === String(want), pressed);
    await settled(true);
    await page.keyboard.press('f');
    await settled(false);
    await close(page);
  });
});

describe('hosting', () => {
  test('the title reads right when the server declares UTF-8 for the page', async () => {
    server.serveAs(`${NAME}/index.html`, 'text/html; charset=utf-8');
    const page = await openViewer(NAME, { context: { locale: 'ja-JP' } });
    assert.equal(await page.evaluate(() => document.characterSet), 'UTF-8');
    assert.equal(await page.title(), SAMPLE_WORK.title);
    assert.equal((await page.textContent('#lp-title')).trim(), SAMPLE_WORK.title);
    assert.equal(await page.getAttribute('#lp-canvas', 'aria-label'), `\u6f2b\u753b\uff1a${SAMPLE_WORK.title}`);
    assert.equal((await viewerState(page)).state, 'playing');
    await assertShows(page, 0);
    server.serveAs(`${NAME}/index.html`, null);
    await close(page);
  });
});

describe('phones', () => {
  const cases = [
    { name: 'portrait', viewport: { width: 390, height: 844 }, widthShare: 0.99 },
    { name: 'landscape', viewport: { width: 844, height: 390 }, widthShare: 0.6 },
  ];
  for (const { name, viewport, widthShare } of cases) {
    test(`the stage uses the screen of a touch phone: ${name}`, async () => {
      const page = await openViewer(NAME, {
        context: { viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      });
      const layout = await page.evaluate(() => {
        const stage = document.getElementById('lp-stage').getBoundingClientRect();
        const controls = Array.from(document.querySelectorAll('#lp-controls button:not([hidden]), #lp-scrubber'))
          .filter((control) => control.offsetParent)
          .map((control) => control.getBoundingClientRect());
        return { stage: { width: stage.width, height: stage.height },
          controlsInside: controls.every((box) => box.right <= innerWidth + 0.5 && box.bottom <= innerHeight + 0.5),
          canvas: document.getElementById('lp-canvas').width };
      });
      assert.ok(layout.stage.width >= viewport.width * widthShare, JSON.stringify(layout));
      assert.ok(layout.stage.height <= viewport.height && layout.stage.width <= viewport.width, JSON.stringify(layout));
      if (name === 'landscape') assert.ok(layout.stage.height >= viewport.height * 0.98, JSON.stringify(layout));
      assert.ok(layout.controlsInside, 'every control on the screen');
      assert.ok(Math.abs(layout.canvas - layout.stage.width * 3) <= 3, 'drawn at the pixel ratio');
      const box = await page.locator('#lp-stage').boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      assert.equal((await viewerState(page)).state, 'paused');
      await screenshot(page, `phone-${name}`);
      await close(page);
    });
  }
});
