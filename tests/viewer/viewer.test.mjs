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
import { SAMPLE_WORK, readExport, restPhases, writePageImages } from './support/fixture.mjs';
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
  const folder = await exportSample(SAMPLE_WORK, images, site, NAME);
  sample = await readExport(folder, NAME);
  rests = restPhases(SAMPLE_WORK, sample.phases);
  await makeBrokenCopies(site, folder);
  server = await startServer(site, MOUNT);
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
  await fs.rm(path.join(await copy('missing-prop'), `${NAME}.prop`));
  const damaged = path.join(await copy('damaged-prop'), `${NAME}.prop`);
  const text = await fs.readFile(damaged, 'latin1');
  await fs.writeFile(damaged, text.slice(0, text.lastIndexOf('lp.phases.count=')), 'latin1');
  const template = path.join(site, 'template');
  await fs.cp(path.join(HERE, '..', '..', 'data', 'java-data'), template, { recursive: true });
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

  test('the pictures load with visible progress before the play starts', async () => {
    const release = server.hold(`${NAME}/images/phases/p2.jpg`);
    let page;
    try {
      page = await openViewer(NAME, { wait: false });
      await page.waitForFunction(() => document.getElementById('lp-progress').value === 1);
      assert.ok(await page.isVisible('#lp-progress'));
      assert.equal(await page.getAttribute('#lp-progress', 'max'), '2');
      assert.match(await page.textContent('#lp-loading-text'), /1 \/ 2/);
      assert.equal((await viewerState(page)).state, 'loading');
      await screenshot(page, 'loading');
    } finally {
      release();
    }
    await page.waitForFunction(() => document.getElementById('lumaplay').dataset.state === 'playing');
    assert.ok(!(await page.isVisible('#lp-progress')));
    await assertShows(page, 0);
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
    { folder: 'missing-image', texts: ['images/phases/p2.jpg', 'could not be loaded'] },
    { folder: 'missing-prop', texts: [`${NAME}.prop`, '404'] },
    { folder: 'damaged-prop', texts: [`${NAME}.prop`, 'lp.phases.count'] },
    { folder: 'template', texts: ['template'] },
    { folder: 'missing-image', locale: 'ja-JP', texts: ['images/phases/p2.jpg', '\u753b\u50cf'] },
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
