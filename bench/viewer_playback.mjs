#!/usr/bin/env node
// Web viewer speed in headless Chromium, on the real clock:
//  1. time to draw one phase on a 20-megapixel page (95th percentile), the
//     canvas flushed after each draw so the time includes the pixels;
//  2. a 60-second play of 50 ms phases: phases skipped, and how late the
//     phases and the end of the play come compared with the timetable.
// Run: node bench/viewer_playback.mjs (after npm ci in tests/viewer).
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchChromium } from '../tests/viewer/support/browser.mjs';
import { startServer } from '../tests/viewer/support/server.mjs';
import { writePageImages } from '../tests/viewer/support/fixture.mjs';
import { exportSample } from '../tests/viewer/support/export.mjs';

const PAGE = { width: 5480, height: 3650 };
const rect = (left, top, right, bottom) =>
  [[left, top], [right, top], [right, bottom], [left, bottom], [left, top]];

// One page, two regions far apart; the minute-long move between them gives
// 1200 glide phases of 50 ms, each a large outline filling most of the stage.
const WORK = {
  title: 'bench',
  pages: [{
    file: 'big.jpg',
    ...PAGE,
    directions: [
      { stop: 50 },
      { move: 60000 },
      { region: rect(40, 30, 790, 540) },
      { region: [[4500, 3000], [5440, 3050], [5400, 3620], [4560, 3600], [4500, 3000]] },
    ],
  }],
};

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};

async function openPlayer(browser, url, deviceScaleFactor) {
  const context = await browser.newContext({ viewport: { width: 800, height: 720 }, deviceScaleFactor });
  await context.addInitScript(() => {
    window.shownPhases = [];
    document.addEventListener('lumaplay:phase', (event) => {
      window.shownPhases.push({ ...event.detail, at: performance.now() });
    });
    // The browser's own frames, to tell a skip caused by a missing frame
    // from one caused by the viewer.
    window.frameTimes = [];
    const tick = (time) => { window.frameTimes.push(time); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    new MutationObserver(() => {
      if (document.getElementById('lumaplay').dataset.state === 'ended') window.endedAt = performance.now();
    }).observe(document, { subtree: true, attributeFilter: ['data-state'] });
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('lumaplay').dataset.state !== 'loading',
    null, { timeout: 120000 });
  return page;
}

// Draws `count` phases spread over the play, each followed by a one-pixel
// read that makes the canvas finish its drawing.
async function drawTimes(page, count) {
  return page.evaluate(async (wanted) => {
    const root = document.getElementById('lumaplay');
    const player = root.lumaplay;
    player.pause();
    const canvas = document.getElementById('lp-canvas');
    const context = canvas.getContext('2d');
    // Drawing from the page's decoded bitmap, as during a play.
    await player.pictures.keep([0]);
    const phases = player.comic.phases;
    const times = [];
    for (let i = 0; i < wanted; i++) {
      const phase = phases[Math.floor((i * phases.length) / wanted)];
      const began = performance.now();
      player.stage.draw(phase, player.pictures.get(phase.page));
      context.getImageData(0, 0, 1, 1);
      times.push(performance.now() - began);
    }
    return { times, buffer: [canvas.width, canvas.height] };
  }, count);
}

async function main() {
  const temp = await fs.mkdtemp(path.join(os.tmpdir(), 'tavrel-viewer-bench-'));
  const browser = await launchChromium();
  let server;
  try {
    const images = path.join(temp, 'images');
    const site = path.join(temp, 'site');
    await fs.mkdir(images);
    await fs.mkdir(site);
    await writePageImages(browser, WORK, images, 0.9);
    await exportSample(WORK, images, site, 'bench');
    const size = (await fs.stat(path.join(images, 'big.jpg'))).size;
    server = await startServer(site, '/bench/');
    const url = `${server.url}bench/index.html`;
    console.log(`page image: ${PAGE.width} x ${PAGE.height} = ${(PAGE.width * PAGE.height / 1e6).toFixed(1)} MP,`
      + ` JPEG ${(size / 1e6).toFixed(1)} MB`);

    for (const ratio of [1, 2]) {
      const page = await openPlayer(browser, url, ratio);
      const { times, buffer } = await drawTimes(page, 400);
      console.log(`draw one phase, stage buffer ${buffer[0]} x ${buffer[1]}: `
        + `median ${percentile(times, 50).toFixed(2)} ms, p95 ${percentile(times, 95).toFixed(2)} ms, `
        + `max ${Math.max(...times).toFixed(2)} ms (${times.length} draws)`);
      await page.context().close();
    }

    const page = await openPlayer(browser, url, 1);
    await page.evaluate(() => document.getElementById('lumaplay').lumaplay.restart());
    const began = Date.now();
    await page.waitForFunction(() => document.getElementById('lumaplay').dataset.state === 'ended',
      null, { timeout: 120000, polling: 500 });
    const result = await page.evaluate(() => {
      const player = document.getElementById('lumaplay').lumaplay;
      const shown = window.shownPhases;
      let first = shown.length - 1;
      while (first > 0 && !(shown[first].phase === 0 && shown[first].position === 0)) first -= 1;
      const play = shown.slice(first);
      const t0 = play[0].at;
      const lateness = play.map((detail) => detail.at - t0 - detail.start);
      return {
        phases: player.comic.phases.length,
        total: player.total,
        shown: new Set(play.map((detail) => detail.phase)).size,
        skipped: player.comic.phases.length - new Set(play.map((detail) => detail.phase)).size,
        maxLate: Math.max(...lateness),
        lastLate: lateness[lateness.length - 1],
        endLate: window.endedAt - t0 - player.total,
        frameGaps: window.frameTimes.filter((time) => time >= t0 && time <= window.endedAt)
          .map((time, i, times) => (i ? time - times[i - 1] : 0)),
      };
    });
    console.log(`play of ${result.phases} phases (${(result.total / 1000).toFixed(2)} s) took`
      + ` ${((Date.now() - began) / 1000).toFixed(2)} s by the test's clock:`
      + ` ${result.shown} shown, ${result.skipped} skipped;`
      + ` lateness of a phase behind its timetable: max ${result.maxLate.toFixed(1)} ms,`
      + ` last phase ${result.lastLate.toFixed(1)} ms; end of the play ${result.endLate.toFixed(1)} ms late`);
    const gaps = result.frameGaps.slice(1);
    console.log(`browser frames during the play: ${gaps.length + 1}, median interval`
      + ` ${percentile(gaps, 50).toFixed(1)} ms, longest ${Math.max(...gaps).toFixed(1)} ms,`
      + ` ${gaps.filter((gap) => gap > 50).length} gaps over 50 ms`);
    await page.context().close();
  } finally {
    await browser.close();
    if (server) await server.close();
    await fs.rm(temp, { recursive: true, force: true });
  }
}

await main();
