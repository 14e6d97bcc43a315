#!/usr/bin/env node
// Web viewer speed and memory in headless Chromium, on the real clock:
//  1. draw: time to draw one phase on a 20-megapixel page (95th percentile),
//     the canvas flushed after each draw so the time includes the pixels;
//  2. play: a 60-second play of 50 ms phases: phases skipped, and how late
//     the phases and the end of the play come compared with the timetable;
//  3. network: a 300-page export over a 10 Mbit/s connection (Chromium's
//     network emulation): time to the first frame, and the renderer's memory
//     while it plays and while the reader jumps through the pages;
//  4. big: one 8000 x 12000 page: the renderer's memory while it plays, and
//     in a 3840 x 2160 window the frames dropped and the drift of a 60-second
//     play.
// Renderer memory is the resident size (VmRSS, and the peak VmHWM) that
// /proc reports for the largest renderer process of the browser, whose
// process ids come from CDP SystemInfo.getProcessInfo.
// Run: node bench/viewer_playback.mjs [draw] [play] [network] [big]
// (all four without arguments; after npm ci in tests/viewer).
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
const MBIT = 1e6 / 8;
const SLOW_NETWORK = { offline: false, latency: 20, downloadThroughput: 10 * MBIT, uploadThroughput: 10 * MBIT };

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

// A long comic: 300 pages of five panels each, 1.5 s on each panel and
// 400 ms glides between them (37 phases a page, 7.5 s of play).
const LONG_WORK = {
  title: 'long',
  pages: Array.from({ length: 300 }, (_, index) => ({
    file: `p${String(index + 1).padStart(3, '0')}.jpg`,
    width: 1200,
    height: 1700,
    directions: [
      { stop: 1500 },
      { move: 400 },
      { region: rect(50, 50, 1150, 450) },
      { region: rect(50, 500, 600, 1000) },
      { region: rect(650, 500, 1150, 1000) },
      { region: rect(50, 1050, 1150, 1350) },
      { region: rect(300, 1400, 900, 1650) },
    ],
  })),
};

// One very large page crossed in a minute by 50 ms glide steps.
const HUGE = { width: 8000, height: 12000 };
const HUGE_WORK = {
  title: 'huge',
  pages: [{
    file: 'huge.jpg',
    ...HUGE,
    directions: [
      { stop: 50 },
      { move: 60000 },
      { region: rect(100, 100, 850, 610) },
      { region: rect(7000, 11300, 7750, 11810) },
    ],
  }],
};

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};

async function openPlayer(browser, url, deviceScaleFactor, { viewport = { width: 800, height: 720 }, network } = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor });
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
  if (network) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('lumaplay').dataset.state !== 'loading',
    null, { timeout: 120000 });
  return page;
}

// The process ids of the browser's renderers.
async function rendererPids(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  return processInfo.filter(({ type }) => type === 'renderer').map(({ id }) => id);
}

// The largest of these renderers: its resident size and peak, in MB.
async function rendererMemory(pids) {
  let largest = { rss: 0, peak: 0 };
  for (const pid of pids) {
    const status = await fs.readFile(`/proc/${pid}/status`, 'utf8').catch(() => '');
    const field = (name) => Number((new RegExp(`${name}:\\s+(\\d+)`).exec(status) || [0, 0])[1]) / 1024;
    if (field('VmRSS') > largest.rss) largest = { rss: field('VmRSS'), peak: field('VmHWM') };
  }
  return largest;
}

// Samples the renderers' memory every half second until stopped, from /proc
// alone, so that the sampling costs the browser nothing.
function sampleMemory(browser) {
  const samples = [];
  let running = true;
  const done = (async () => {
    const pids = await rendererPids(browser);
    while (running) {
      samples.push(await rendererMemory(pids));
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
  })();
  return async () => {
    running = false;
    await done;
    return {
      max: Math.max(...samples.map((sample) => sample.rss)),
      median: percentile(samples.map((sample) => sample.rss), 50),
      peak: Math.max(...samples.map((sample) => sample.peak)),
    };
  };
}

const megabytes = (memory) => `resident max ${memory.max.toFixed(0)} MB (median ${memory.median.toFixed(0)}),`
  + ` peak ${memory.peak.toFixed(0)} MB`;

// Frames the browser drew during [from, to] and the frames it missed: a gap
// of n frame intervals misses n - 1. Headless Chromium paces its frames at
// 60 Hz, as an idle page shows.
const FRAME_MS = 1000 / 60;
function frameCounts(times, from, to) {
  const inside = times.filter((time) => time >= from && time <= to);
  const gaps = inside.slice(1).map((time, i) => time - inside[i]);
  const interval = percentile(gaps, 50);
  const missed = gaps.reduce((sum, gap) => sum + Math.max(0, Math.round(gap / FRAME_MS) - 1), 0);
  return { drawn: inside.length, missed, interval, longest: Math.max(...gaps) };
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
    await player.pictures.whenReady(0);
    const phases = player.comic.phases;
    const times = [];
    for (let i = 0; i < wanted; i++) {
      const phase = phases[Math.floor((i * phases.length) / wanted)];
      const began = performance.now();
      player.stage.paint(phase, player.pictures.get(phase.page));
      context.getImageData(0, 0, 1, 1);
      times.push(performance.now() - began);
    }
    return { times, buffer: [canvas.width, canvas.height] };
  }, count);
}

// Plays the whole comic from its start and reports how closely the phases
// and the end kept to the timetable and how the browser's frames went.
async function timedPlay(page) {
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
    const shownCount = new Set(play.map((detail) => detail.phase)).size;
    return {
      phases: player.comic.phases.length,
      total: player.total,
      shown: shownCount,
      skipped: player.comic.phases.length - shownCount,
      maxLate: Math.max(...lateness),
      lastLate: lateness[lateness.length - 1],
      endLate: window.endedAt - t0 - player.total,
      t0,
      endedAt: window.endedAt,
      frameTimes: window.frameTimes,
    };
  });
  result.wall = (Date.now() - began) / 1000;
  result.frames = frameCounts(result.frameTimes, result.t0, result.endedAt);
  return result;
}

function reportPlay(result) {
  console.log(`play of ${result.phases} phases (${(result.total / 1000).toFixed(2)} s) took`
    + ` ${result.wall.toFixed(2)} s by the bench's clock:`
    + ` ${result.shown} shown, ${result.skipped} skipped;`
    + ` lateness of a phase behind its timetable: max ${result.maxLate.toFixed(1)} ms,`
    + ` last phase ${result.lastLate.toFixed(1)} ms; end of the play ${result.endLate.toFixed(1)} ms late`);
  const { drawn, missed, interval, longest } = result.frames;
  console.log(`browser frames during the play: ${drawn} drawn, ${missed} missed`
    + ` (${((100 * missed) / (drawn + missed)).toFixed(2)} % dropped), median interval ${interval.toFixed(1)} ms,`
    + ` longest ${longest.toFixed(1)} ms`);
}

async function drawBench(browser, url) {
  for (const ratio of [1, 2]) {
    const page = await openPlayer(browser, url, ratio);
    const { times, buffer } = await drawTimes(page, 400);
    console.log(`draw one phase, stage buffer ${buffer[0]} x ${buffer[1]}: `
      + `median ${percentile(times, 50).toFixed(2)} ms, p95 ${percentile(times, 95).toFixed(2)} ms, `
      + `max ${Math.max(...times).toFixed(2)} ms (${times.length} draws)`);
    await page.context().close();
  }
}

async function playBench(browser, url) {
  const page = await openPlayer(browser, url, 1);
  reportPlay(await timedPlay(page));
  await page.context().close();
}

// The first frame of the long comic over the slow connection, three times;
// then its memory while it plays half a minute and while the reader jumps
// through it, ten pages at a time, each jump waiting for its picture.
async function networkBench(browser, url) {
  for (let run = 0; run < 3; run++) {
    const page = await openPlayer(browser, url, 1, { network: SLOW_NETWORK });
    await page.waitForFunction(() => window.shownPhases.length > 0, null, { timeout: 120000 });
    const { first, files } = await page.evaluate(() => ({
      first: window.shownPhases[0].at,
      files: performance.getEntriesByType('resource').filter((entry) => entry.startTime < window.shownPhases[0].at)
        .map((entry) => `${entry.name.split('/').pop()} ${(entry.startTime / 1000).toFixed(2)}`
          + `-${(entry.responseEnd / 1000).toFixed(2)} s`),
    }));
    console.log(`300 pages at 10 Mbit/s: first frame ${(first / 1000).toFixed(2)} s after the page was asked for`
      + ` (files begun before it: ${files.join(', ')})`);
    if (run < 2) {
      await page.context().close();
      continue;
    }
    const memory = sampleMemory(browser);
    await new Promise((resolve) => setTimeout(resolve, 30000));
    const playing = await memory();
    const phase = await page.evaluate(() => Number(document.getElementById('lumaplay').dataset.phase));
    console.log(`  renderer memory while playing 30 s (to phase ${phase}): ${megabytes(playing)}`);
    const jumping = sampleMemory(browser);
    const began = Date.now();
    const jumps = await page.evaluate(async () => {
      const player = document.getElementById('lumaplay').lumaplay;
      const starts = [];
      for (const phase of player.comic.phases) if (starts[phase.page] === undefined) starts[phase.page] = phase.number;
      let count = 0;
      for (let page = 10; page < starts.length; page += 10) {
        player.seekPhase(starts[page]);
        await player.pictures.whenReady(page);
        count += 1;
      }
      return count;
    });
    const seconds = (Date.now() - began) / 1000;
    console.log(`  renderer memory over ${jumps} jumps of ten pages (${(seconds / jumps).toFixed(2)} s a jump):`
      + ` ${megabytes(await jumping())}`);
    await page.context().close();
  }
}

// The huge page: memory while a 60 s play crosses it in an 800 x 720 window,
// then the same play in a 3840 x 2160 window.
async function bigBench(browser, url) {
  const small = await openPlayer(browser, url, 1);
  const memory = sampleMemory(browser);
  const played = await timedPlay(small);
  console.log(`8000 x 12000 page, 800 x 720 window: renderer memory ${megabytes(await memory())}`);
  reportPlay(played);
  await small.context().close();
  const large = await openPlayer(browser, url, 1, { viewport: { width: 3840, height: 2160 } });
  const buffer = await large.evaluate(() => [document.getElementById('lp-canvas').width,
    document.getElementById('lp-canvas').height]);
  const largeMemory = sampleMemory(browser);
  const result = await timedPlay(large);
  console.log(`8000 x 12000 page, 3840 x 2160 window (stage buffer ${buffer.join(' x ')}):`
    + ` renderer memory ${megabytes(await largeMemory())}`);
  reportPlay(result);
  await large.context().close();
}

// Makes the export of `work` once (pictures and all) and serves its site.
async function serveExport(browser, temp, work, name, quality, grain = 0) {
  const images = path.join(temp, `${name}-images`);
  const site = path.join(temp, `${name}-site`);
  await fs.mkdir(images);
  await fs.mkdir(site);
  await writePageImages(browser, work, images, quality, grain);
  await exportSample(work, images, site, name);
  let bytes = 0;
  for (const file of await fs.readdir(images)) bytes += (await fs.stat(path.join(images, file))).size;
  const prop = (await fs.stat(path.join(site, name, `${name}.prop`))).size;
  console.log(`${name}: ${work.pages.length} page(s) of ${work.pages[0].width} x ${work.pages[0].height},`
    + ` JPEG ${(bytes / 1e6).toFixed(1)} MB in all; property file ${(prop / 1e6).toFixed(2)} MB`);
  const server = await startServer(site, `/${name}/`);
  return { server, url: `${server.url}${name}/index.html` };
}

async function main() {
  const wanted = process.argv.slice(2);
  const runs = (name) => !wanted.length || wanted.includes(name);
  const temp = await fs.mkdtemp(path.join(os.tmpdir(), 'tavrel-viewer-bench-'));
  const browser = await launchChromium();
  const servers = [];
  try {
    if (runs('draw') || runs('play')) {
      const { server, url } = await serveExport(browser, temp, WORK, 'bench', 0.9);
      servers.push(server);
      if (runs('draw')) await drawBench(browser, url);
      if (runs('play')) await playBench(browser, url);
    }
    if (runs('network')) {
      // Grain gives the pages the weight of drawn pages, about 400 KB each.
      const { server, url } = await serveExport(browser, temp, LONG_WORK, 'long', 0.85, 12);
      servers.push(server);
      await networkBench(browser, url);
    }
    if (runs('big')) {
      const { server, url } = await serveExport(browser, temp, HUGE_WORK, 'huge', 0.9);
      servers.push(server);
      await bigBench(browser, url);
    }
  } finally {
    await browser.close();
    for (const server of servers) await server.close();
    await fs.rm(temp, { recursive: true, force: true });
  }
}

await main();
