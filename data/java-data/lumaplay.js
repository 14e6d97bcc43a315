/*
 * Lumaplay: plays an exported comic in the browser.
 *
 * The page names the property file in data-prop. That file (CP932 text) lists
 * the page pictures and a flat list of phases: a page, an outline in page
 * pixels, a time in milliseconds and the page pixel that comes to the stage's
 * top-left corner. Each phase is shown on an 800 x 550 stage with everything
 * outside its outline black, for its time; a phase whose time has already
 * passed is skipped, so the whole play keeps its length.
 *
 * Plain script, no build step, nothing loaded from other sites. The file is
 * kept to ASCII (texts use \u escapes): the page is Shift_JIS, and a script
 * is read in its page's encoding.
 */
(function () {
  'use strict';

  const STAGE_W = 800;
  const STAGE_H = 550;
  // Moves and effects are written as runs of phases this short; a longer
  // phase is a region the camera rests on.
  const STEP_MS = 50;
  const SPEEDS = [0.5, 1, 2];
  const SWIPE_MIN_PX = 40;
  const FRAGMENT_EVERY_MS = 1000;

  const TEXTS = {
    en: {
      loadingData: 'Loading the comic\u2026',
      loadingImages: 'Loading pictures {done} / {total}',
      play: 'Play (Space)',
      pause: 'Pause (Space)',
      playAgain: 'Play again (Space)',
      restart: 'Restart (Home)',
      previous: 'Previous region (Left arrow)',
      next: 'Next region (Right arrow)',
      speed: 'Speed',
      speedButton: 'Speed \u00d7{speed}',
      position: '{index} / {count}',
      stage: 'Comic: {title}',
      stageUntitled: 'Comic',
      noPhases: 'This comic has no scenes to play.',
      notExported: 'This page names no comic data file. It is the viewer template; export a work to get a page that plays.',
      fileUrl: 'This comic was opened straight from a file, and the browser does not let such a page read the comic\u2019s data.\n'
        + 'The folder has to be served by a web server. To read it on this computer, open a terminal in this folder and run',
      fileUrlCommand: 'python3 -m http.server 8000',
      fileUrlAfter: 'then open http://localhost:8000/ in the browser. Or copy the folder to your web site.',
      propMissing: 'The comic data file \u201c{name}\u201d is not on the server (HTTP {status}).',
      propHttp: 'The comic data file \u201c{name}\u201d could not be loaded (HTTP {status}).',
      propNetwork: 'The comic data file \u201c{name}\u201d could not be loaded: the server did not answer.',
      propDamaged: 'The comic data file \u201c{name}\u201d is damaged or incomplete: {detail}',
      damagedNoCount: 'the line \u201c{key}\u201d is missing.',
      damagedCount: 'it announces {count} entries but holds far fewer lines.',
      damagedPage: 'phase {phase} belongs to page {page}, which the file does not list.',
      imagesMissing: 'These page pictures could not be loaded (missing on the server, or not a picture):',
      imageUnnamed: 'page {page} (no picture file was exported)',
    },
    ja: {
      loadingData: '\u30c7\u30fc\u30bf\u3092\u8aad\u307f\u8fbc\u3093\u3067\u3044\u307e\u3059\u2026',
      loadingImages: '\u753b\u50cf\u3092\u8aad\u307f\u8fbc\u3093\u3067\u3044\u307e\u3059 {done} / {total}',
      play: '\u518d\u751f\uff08\u30b9\u30da\u30fc\u30b9\uff09',
      pause: '\u4e00\u6642\u505c\u6b62\uff08\u30b9\u30da\u30fc\u30b9\uff09',
      playAgain: '\u3082\u3046\u4e00\u5ea6\u518d\u751f\uff08\u30b9\u30da\u30fc\u30b9\uff09',
      restart: '\u6700\u521d\u304b\u3089\uff08Home\uff09',
      previous: '\u524d\u306e\u30b3\u30de\uff08\u2190\uff09',
      next: '\u6b21\u306e\u30b3\u30de\uff08\u2192\uff09',
      speed: '\u901f\u3055',
      speedButton: '\u901f\u3055 \u00d7{speed}',
      position: '{index} / {count}',
      stage: '\u6f2b\u753b\uff1a{title}',
      stageUntitled: '\u6f2b\u753b',
      noPhases: '\u3053\u306e\u6f2b\u753b\u306b\u306f\u518d\u751f\u3059\u308b\u5834\u9762\u304c\u3042\u308a\u307e\u305b\u3093\u3002',
      notExported: '\u3053\u306e\u30da\u30fc\u30b8\u306f\u30c7\u30fc\u30bf\u30d5\u30a1\u30a4\u30eb\u3092\u6307\u5b9a\u3057\u3066\u3044\u307e\u305b\u3093\u3002'
        + '\u30d3\u30e5\u30fc\u30a2\u306e\u96db\u5f62\u3067\u3059\u3002\u4f5c\u54c1\u3092\u5909\u63db\u3057\u3066\u304f\u3060\u3055\u3044\u3002',
      fileUrl: '\u30d5\u30a1\u30a4\u30eb\u304b\u3089\u76f4\u63a5\u958b\u304b\u308c\u305f\u305f\u3081\u3001\u30d6\u30e9\u30a6\u30b6\u304c\u30c7\u30fc\u30bf\u306e\u8aad\u307f\u8fbc\u307f\u3092\u62d2\u5426\u3057\u307e\u3057\u305f\u3002\n'
        + '\u3053\u306e\u30d5\u30a9\u30eb\u30c0\u306f Web \u30b5\u30fc\u30d0\u304b\u3089\u914d\u4fe1\u3059\u308b\u5fc5\u8981\u304c\u3042\u308a\u307e\u3059\u3002'
        + '\u3053\u306e\u30b3\u30f3\u30d4\u30e5\u30fc\u30bf\u3067\u898b\u308b\u306b\u306f\u3001\u3053\u306e\u30d5\u30a9\u30eb\u30c0\u3067\u7aef\u672b\u3092\u958b\u304d\u3001\u6b21\u3092\u5b9f\u884c\u3057\u3066\u304f\u3060\u3055\u3044\u3002',
      fileUrlCommand: 'python3 -m http.server 8000',
      fileUrlAfter: '\u305d\u306e\u5f8c\u3001\u30d6\u30e9\u30a6\u30b6\u3067 http://localhost:8000/ \u3092\u958b\u3044\u3066\u304f\u3060\u3055\u3044\u3002'
        + '\u307e\u305f\u306f\u30d5\u30a9\u30eb\u30c0\u3092 Web \u30b5\u30a4\u30c8\u306b\u30b3\u30d4\u30fc\u3057\u3066\u304f\u3060\u3055\u3044\u3002',
      propMissing: '\u30c7\u30fc\u30bf\u30d5\u30a1\u30a4\u30eb\u300c{name}\u300d\u304c\u30b5\u30fc\u30d0\u306b\u3042\u308a\u307e\u305b\u3093\uff08HTTP {status}\uff09\u3002',
      propHttp: '\u30c7\u30fc\u30bf\u30d5\u30a1\u30a4\u30eb\u300c{name}\u300d\u3092\u8aad\u307f\u8fbc\u3081\u307e\u305b\u3093\u3067\u3057\u305f\uff08HTTP {status}\uff09\u3002',
      propNetwork: '\u30c7\u30fc\u30bf\u30d5\u30a1\u30a4\u30eb\u300c{name}\u300d\u3092\u8aad\u307f\u8fbc\u3081\u307e\u305b\u3093\u3067\u3057\u305f\u3002\u30b5\u30fc\u30d0\u304c\u5fdc\u7b54\u3057\u307e\u305b\u3093\u3002',
      propDamaged: '\u30c7\u30fc\u30bf\u30d5\u30a1\u30a4\u30eb\u300c{name}\u300d\u304c\u58ca\u308c\u3066\u3044\u308b\u304b\u3001\u4e0d\u5b8c\u5168\u3067\u3059\uff1a{detail}',
      damagedNoCount: '\u884c\u300c{key}\u300d\u304c\u3042\u308a\u307e\u305b\u3093\u3002',
      damagedCount: '{count} \u500b\u306e\u9805\u76ee\u304c\u3042\u308b\u3068\u66f8\u304b\u308c\u3066\u3044\u307e\u3059\u304c\u3001\u884c\u304c\u8db3\u308a\u307e\u305b\u3093\u3002',
      damagedPage: '\u30d5\u30a7\u30fc\u30ba {phase} \u306e\u30da\u30fc\u30b8 {page} \u304c\u4e00\u89a7\u306b\u3042\u308a\u307e\u305b\u3093\u3002',
      imagesMissing: '\u6b21\u306e\u753b\u50cf\u3092\u8aad\u307f\u8fbc\u3081\u307e\u305b\u3093\u3067\u3057\u305f\uff08\u30b5\u30fc\u30d0\u306b\u306a\u3044\u304b\u3001\u753b\u50cf\u3067\u306f\u3042\u308a\u307e\u305b\u3093\uff09\uff1a',
      imageUnnamed: '\u30da\u30fc\u30b8 {page}\uff08\u753b\u50cf\u30d5\u30a1\u30a4\u30eb\u304c\u66f8\u304d\u51fa\u3055\u308c\u3066\u3044\u307e\u305b\u3093\uff09',
    },
  };

  function pickTexts() {
    const languages = navigator.languages || [navigator.language || ''];
    for (const language of languages) {
      const base = String(language).toLowerCase().split('-')[0];
      if (TEXTS[base]) return TEXTS[base];
    }
    return TEXTS.en;
  }

  const texts = pickTexts();

  function say(key, values) {
    return texts[key].replace(/\{(\w+)\}/g, (whole, name) =>
      (values && name in values ? String(values[name]) : whole));
  }

  // An error whose message is meant for the reader.
  class ReaderError extends Error {
    constructor(message, command, after) {
      super(message);
      this.command = command || '';
      this.after = after || '';
    }
  }

  // ---- Property file -------------------------------------------------------

  // Longest number at the start (after blanks), rounded halves to even; 0 when none.
  function leadingNumber(text) {
    const match = /^\s*([+-]?(?:\d+\.?\d*|\.\d+))/.exec(text || '');
    if (!match) return 0;
    const value = parseFloat(match[1]);
    const floor = Math.floor(value);
    const rest = value - floor;
    if (rest > 0.5) return floor + 1;
    if (rest < 0.5) return floor;
    return floor % 2 === 0 ? floor : floor + 1;
  }

  // "x0,y0,x1,y1,..." -> [x0, y0, x1, y1, ...]; a lone last number is dropped.
  function numberPairs(text) {
    const parts = String(text || '').split(',');
    if (parts.length && parts[parts.length - 1].trim() === '') parts.pop();
    const count = parts.length - (parts.length % 2);
    const values = new Array(count);
    for (let i = 0; i < count; i++) values[i] = leadingNumber(parts[i]);
    return values;
  }

  function decodeProperties(bytes) {
    const view = new Uint8Array(bytes);
    const utf8 = view.length >= 3 && view[0] === 0xef && view[1] === 0xbb && view[2] === 0xbf;
    return utf8 ? new TextDecoder('utf-8').decode(view.subarray(3))
      : new TextDecoder('shift_jis').decode(view);
  }

  function parseProperties(text) {
    const map = new Map();
    for (const line of text.split(/\r\n|\n|\r/)) {
      const equals = line.indexOf('=');
      if (equals <= 0) continue;
      const key = line.slice(0, equals);
      if (!map.has(key)) map.set(key, line.slice(equals + 1));
    }
    return map;
  }

  // Each path segment is encoded, so a file name with "#", "?" or "%" stays a
  // file name and no value can lead off this server.
  function imageUrl(value, base) {
    const segments = value.split('/').map((s) => encodeURIComponent(s));
    return new URL(segments.join('/'), base).href;
  }

  function boxOf(points) {
    if (points.length < 4) {
      const x = points.length ? points[0] : 0;
      const y = points.length ? points[1] : 0;
      return { left: x, top: y, right: x + 1, bottom: y + 1 };
    }
    let left = Infinity; let top = Infinity; let right = -Infinity; let bottom = -Infinity;
    for (let i = 0; i < points.length; i += 2) {
      left = Math.min(left, points[i]);
      right = Math.max(right, points[i]);
      top = Math.min(top, points[i + 1]);
      bottom = Math.max(bottom, points[i + 1]);
    }
    return { left, top, right, bottom };
  }

  function outlinePath(points) {
    const path = new Path2D();
    if (points.length < 2) return path;
    path.moveTo(points[0], points[1]);
    for (let i = 2; i < points.length; i += 2) path.lineTo(points[i], points[i + 1]);
    path.closePath();
    return path;
  }

  function readComic(map, propName, propUrl) {
    const damaged = (detail) => new ReaderError(say('propDamaged', { name: propName, detail }));
    for (const key of ['lp.images.count', 'lp.phases.count']) {
      if (!map.has(key)) throw damaged(say('damagedNoCount', { key }));
    }
    const imageCount = Math.max(0, leadingNumber(map.get('lp.images.count')));
    const phaseCount = Math.max(0, leadingNumber(map.get('lp.phases.count')));
    if (imageCount > map.size || phaseCount * 4 > map.size) {
      throw damaged(say('damagedCount', { count: Math.max(imageCount, phaseCount) }));
    }
    const images = [];
    for (let j = 0; j < imageCount; j++) {
      const value = map.get('lp.images.' + j + '.URL') || '';
      const named = value !== '' && !value.endsWith('/');
      images.push({
        page: j,
        name: named ? value : say('imageUnnamed', { page: j + 1 }),
        url: named ? imageUrl(value, propUrl) : '',
      });
    }
    const phases = [];
    let start = 0;
    for (let k = 0; k < phaseCount; k++) {
      const prefix = 'lp.phases.' + k + '.';
      const page = leadingNumber(map.get(prefix + 'image'));
      if (page < 0 || page >= imageCount) throw damaged(say('damagedPage', { phase: k, page }));
      const points = numberPairs(map.get(prefix + 'poly.cord'));
      const camera = numberPairs(map.get(prefix + 'cord'));
      // A negative time (possible for effect phases) would run the clock backwards.
      const time = Math.max(0, leadingNumber(map.get(prefix + 'time')));
      const previous = phases[k - 1];
      phases.push({
        number: k,
        page,
        time,
        start,
        x: camera.length ? camera[0] : 0,
        y: camera.length ? camera[1] : 0,
        box: boxOf(points),
        path: outlinePath(points),
        rest: k === 0 || previous.page !== page || time > STEP_MS,
      });
      start += time;
    }
    return { images, phases };
  }

  // ---- Timetable -----------------------------------------------------------

  // The play as a list of entries, each a phase from `start` to `end` (ms from
  // the beginning). With reduced motion only the rests remain, each holding
  // the stage until the next one: glides become cuts, shakes are left out, and
  // every region still appears at its own time.
  function buildTimetable(phases, reducedMotion) {
    const entries = [];
    for (const phase of phases) {
      const end = phase.start + phase.time;
      if (reducedMotion && !phase.rest) {
        entries[entries.length - 1].end = end;
        continue;
      }
      entries.push({ phase, start: phase.start, end });
    }
    return entries;
  }

  // Index of the entry on screen at `position`: the last one that has begun.
  function entryAt(entries, position) {
    let low = 0;
    let high = entries.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (entries[middle].start <= position) low = middle; else high = middle - 1;
    }
    return low;
  }

  function entryOfPhase(entries, number) {
    let low = 0;
    let high = entries.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (entries[middle].phase.number <= number) low = middle; else high = middle - 1;
    }
    return low;
  }

  // ---- Loading -------------------------------------------------------------

  async function loadProperties(propName) {
    const propUrl = new URL(propName, document.baseURI);
    let response;
    try {
      response = await fetch(propUrl.href, { cache: 'no-cache' });
    } catch (error) {
      if (location.protocol === 'file:') {
        throw new ReaderError(say('fileUrl'), say('fileUrlCommand'), say('fileUrlAfter'));
      }
      throw new ReaderError(say('propNetwork', { name: propName }));
    }
    if (!response.ok) {
      const key = response.status === 404 || response.status === 410 ? 'propMissing' : 'propHttp';
      throw new ReaderError(say(key, { name: propName, status: response.status }));
    }
    const map = parseProperties(decodeProperties(await response.arrayBuffer()));
    return readComic(map, propName, propUrl.href);
  }

  function loadImage(url) {
    return new Promise((resolve, reject) => {
      if (!url) { reject(new Error('no file')); return; }
      const image = new Image();
      image.decoding = 'async';
      image.onload = () => image.decode().then(() => resolve(image), () => resolve(image));
      image.onerror = () => reject(new Error('not loaded'));
      image.src = url;
    });
  }

  // Loads every picture that some phase shows; reports progress; a failure
  // names all the pictures that are missing, not just the first.
  async function loadImages(comic, onProgress) {
    const used = new Set(comic.phases.map((phase) => phase.page));
    const wanted = comic.images.filter((image) => used.has(image.page));
    const loaded = new Array(comic.images.length).fill(null);
    const missing = [];
    let done = 0;
    onProgress(done, wanted.length);
    await Promise.all(wanted.map((image) => loadImage(image.url).then(
      (element) => { loaded[image.page] = element; },
      () => { missing.push(image); },
    ).then(() => { done += 1; onProgress(done, wanted.length); })));
    if (missing.length) {
      missing.sort((a, b) => a.page - b.page);
      throw new ReaderError(say('imagesMissing'), missing.map((image) => image.name).join('\n'));
    }
    return loaded;
  }

  // ---- Stage ---------------------------------------------------------------

  class Stage {
    constructor(canvas) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.shown = null;
    }

    // Sets the drawing buffer to the canvas's size in device pixels, so that
    // high-density screens get one buffer pixel per screen pixel.
    resize(width, height) {
      width = Math.max(1, Math.round(width));
      height = Math.max(1, Math.round(height));
      if (this.canvas.width === width && this.canvas.height === height) return;
      this.canvas.width = width;
      this.canvas.height = height;
      if (this.shown) this.draw(this.shown.phase, this.shown.picture);
    }

    clear() {
      const context = this.context;
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.fillStyle = '#000';
      context.fillRect(0, 0, this.canvas.width, this.canvas.height);
    }

    // Draws one phase: the page moved so that the camera position is the
    // top-left corner, only the part inside the outline. Only the pixels that
    // can show (outline box, stage window and picture overlapping) are copied.
    draw(phase, picture) {
      this.shown = { phase, picture };
      this.clear();
      const width = picture.naturalWidth || picture.width;
      const height = picture.naturalHeight || picture.height;
      const left = Math.max(phase.box.left, phase.x, 0);
      const top = Math.max(phase.box.top, phase.y, 0);
      const right = Math.min(phase.box.right, phase.x + STAGE_W, width);
      const bottom = Math.min(phase.box.bottom, phase.y + STAGE_H, height);
      if (right <= left || bottom <= top) return;
      const context = this.context;
      const scaleX = this.canvas.width / STAGE_W;
      const scaleY = this.canvas.height / STAGE_H;
      context.save();
      context.setTransform(scaleX, 0, 0, scaleY, -phase.x * scaleX, -phase.y * scaleY);
      context.clip(phase.path, 'evenodd');
      context.drawImage(picture, left, top, right - left, bottom - top,
        left, top, right - left, bottom - top);
      context.restore();
    }
  }

  // Decoded pictures for the page on screen and the next one. Drawing from a
  // decoded bitmap keeps a phase's cost to the pixels it shows, even for very
  // large pages; older pages are released to keep memory bounded.
  class Pictures {
    constructor(elements) {
      this.elements = elements;
      this.decoded = new Map();
    }

    get(page) {
      const entry = this.decoded.get(page);
      return (entry && entry.bitmap) || this.elements[page];
    }

    // Keeps (and starts decoding) these pages only; resolves when they are decoded.
    keep(pages) {
      for (const [page, entry] of this.decoded) {
        if (pages.includes(page)) continue;
        if (entry.bitmap) entry.bitmap.close();
        this.decoded.delete(page);
      }
      return Promise.all(pages.map((page) => this.decode(page)));
    }

    decode(page) {
      const known = this.decoded.get(page);
      if (known) return known.promise;
      if (typeof createImageBitmap !== 'function' || !this.elements[page]) return Promise.resolve();
      const entry = { bitmap: null, promise: null };
      // A failed decode leaves drawing from the element, which still works.
      entry.promise = createImageBitmap(this.elements[page]).then((bitmap) => {
        if (this.decoded.get(page) === entry) entry.bitmap = bitmap; else bitmap.close();
      }, () => {});
      this.decoded.set(page, entry);
      return entry.promise;
    }
  }

  // ---- Player --------------------------------------------------------------

  class Player {
    constructor(root, comic, pictures, stage) {
      this.root = root;
      this.comic = comic;
      this.pictures = pictures;
      this.stage = stage;
      this.speed = 1;
      this.playing = false;
      this.ended = false;
      // The play position is anchorPosition at wall time anchorTime, moving
      // at `speed` while playing. Positions are computed from the anchor,
      // never summed frame by frame, so no drift builds up.
      this.anchorPosition = 0;
      this.anchorTime = 0;
      this.frameRequest = 0;
      this.shownIndex = -1;
      this.fragmentTime = -Infinity;
      this.skipped = 0;
      this.motionQuery = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
      this.entries = buildTimetable(comic.phases, this.reducedMotion());
      root.dataset.motion = this.reducedMotion() ? 'reduced' : 'full';
      this.total = comic.phases.length
        ? comic.phases[comic.phases.length - 1].start + comic.phases[comic.phases.length - 1].time : 0;
      this.onFrame = () => this.frame();
    }

    reducedMotion() {
      return !!(this.motionQuery && this.motionQuery.matches);
    }

    // The timetable changes with the reader's motion setting; the phase on
    // screen stays (or the rest that stands for it).
    updateMotion() {
      const position = this.position();
      const current = this.entries[this.shownIndex];
      this.entries = buildTimetable(this.comic.phases, this.reducedMotion());
      this.root.dataset.motion = this.reducedMotion() ? 'reduced' : 'full';
      this.shownIndex = -1;
      if (current) this.show(entryOfPhase(this.entries, current.phase.number), position);
    }

    now() {
      return performance.now();
    }

    position() {
      if (!this.playing) return this.anchorPosition;
      return this.anchorPosition + (this.now() - this.anchorTime) * this.speed;
    }

    setAnchor(position) {
      this.anchorPosition = position;
      this.anchorTime = this.now();
    }

    play() {
      if (this.playing) return;
      if (this.ended) {
        this.ended = false;
        this.shownIndex = -1;
        this.setAnchor(0);
      } else {
        this.setAnchor(this.anchorPosition);
      }
      this.playing = true;
      this.frame();
      this.refresh(false);
    }

    pause() {
      if (!this.playing) return;
      this.setAnchor(this.position());
      this.playing = false;
      this.stopFrames();
      this.refresh(true);
    }

    toggle() {
      if (this.playing) this.pause(); else this.play();
    }

    restart() {
      this.ended = false;
      this.seekEntry(0);
      if (!this.playing) this.play();
    }

    setSpeed(speed) {
      this.setAnchor(this.position());
      this.speed = speed;
      this.refresh(false);
    }

    // Steps to the next or previous rest, past any glide in between.
    step(direction) {
      const entries = this.entries;
      const current = Math.max(0, this.shownIndex);
      let index = current + direction;
      while (index > 0 && index < entries.length && !entries[index].phase.rest) index += direction;
      if (index >= entries.length) return;
      this.seekEntry(Math.max(0, index));
    }

    seekPhase(number) {
      if (!(number >= 0 && number < this.comic.phases.length)) return false;
      this.seekEntry(entryOfPhase(this.entries, number));
      return true;
    }

    seekEntry(index) {
      this.ended = false;
      this.setAnchor(this.entries[index].start);
      this.show(index, this.entries[index].start);
      this.refresh(true);
    }

    stopFrames() {
      if (this.frameRequest) cancelAnimationFrame(this.frameRequest);
      this.frameRequest = 0;
    }

    frame() {
      this.frameRequest = 0;
      if (!this.playing) return;
      const position = this.position();
      if (position >= this.total) {
        this.finish();
        return;
      }
      const index = entryAt(this.entries, position);
      if (index !== this.shownIndex) {
        for (let i = this.shownIndex + 1; i < index; i++) {
          if (this.entries[i].end > this.entries[i].start) this.skipped += 1;
        }
        this.show(index, position);
        if (this.entries[index].phase.rest) this.refresh(false);
      }
      this.frameRequest = requestAnimationFrame(this.onFrame);
    }

    // The last phase stays on screen after the play.
    finish() {
      const last = this.entries.length - 1;
      if (this.shownIndex !== last) this.show(last, this.total);
      this.playing = false;
      this.ended = true;
      this.anchorPosition = this.total;
      this.refresh(true);
    }

    show(index, position) {
      const entry = this.entries[index];
      const phase = entry.phase;
      this.stage.draw(phase, this.pictures.get(phase.page));
      this.shownIndex = index;
      this.root.dataset.phase = String(phase.number);
      this.pictures.keep(this.nearPages(index));
      this.root.dispatchEvent(new CustomEvent('lumaplay:phase', {
        bubbles: true,
        detail: {
          phase: phase.number,
          page: phase.page,
          start: entry.start,
          position,
          skipped: this.skipped,
        },
      }));
    }

    // The page of the entry on screen and the next page the play reaches.
    nearPages(index) {
      const page = this.entries[index].phase.page;
      const pages = [page];
      for (let i = index + 1; i < this.entries.length; i++) {
        const next = this.entries[i].phase.page;
        if (next !== page) { pages.push(next); break; }
      }
      return pages;
    }

    // Updates the controls and, now and then while playing, the fragment.
    refresh(always) {
      const root = this.root;
      root.dataset.state = this.playing ? 'playing' : (this.ended ? 'ended' : 'paused');
      const entry = this.entries[this.shownIndex];
      if (!entry) return;
      root.dataset.speed = String(this.speed);
      if (this.onRefresh) this.onRefresh(entry);
      const time = this.now();
      if (always || time - this.fragmentTime >= FRAGMENT_EVERY_MS) {
        this.fragmentTime = time;
        writeFragment(entry.phase.number);
      }
    }
  }

  // ---- URL fragment ----------------------------------------------------------

  function readFragment() {
    const match = /^#phase=(\d+)$/.exec(location.hash);
    return match ? parseInt(match[1], 10) : -1;
  }

  function writeFragment(number) {
    const hash = '#phase=' + number;
    if (location.hash === hash) return;
    try {
      history.replaceState(history.state, '', hash);
    } catch (error) {
      // Some browsers limit how often the address may change; the next
      // change writes it again.
    }
  }

  // ---- Page ------------------------------------------------------------------

  function element(id) {
    return document.getElementById(id);
  }

  function showError(root, error) {
    root.dataset.state = 'error';
    element('lp-loading').hidden = true;
    element('lp-controls').hidden = true;
    const box = element('lp-error');
    box.textContent = '';
    const message = document.createElement('p');
    message.textContent = error instanceof ReaderError ? error.message : String(error);
    box.appendChild(message);
    if (error.command) {
      const code = document.createElement('code');
      code.textContent = error.command;
      box.appendChild(code);
    }
    if (error.after) {
      const after = document.createElement('p');
      after.textContent = error.after;
      box.appendChild(after);
    }
    box.hidden = false;
  }

  // Fits the stage into the window, keeping 800 : 550.
  function fitStage(stageBox) {
    const viewer = stageBox.closest('.lp-viewer') || document.body;
    const title = element('lp-title');
    const controls = element('lp-controls');
    const used = (title && title.offsetParent ? title.offsetHeight : 0)
      + (controls && !controls.hidden ? controls.offsetHeight : 0);
    const width = Math.max(1, viewer.clientWidth || window.innerWidth);
    const height = Math.max(1, window.innerHeight - used);
    const scale = Math.min(width / STAGE_W, height / STAGE_H);
    stageBox.style.width = Math.floor(STAGE_W * scale) + 'px';
    stageBox.style.height = Math.floor(STAGE_H * scale) + 'px';
    stageBox.style.maxWidth = 'none';
  }

  // The canvas's size in device pixels. The exact device-pixel box is used
  // when the browser reports one that agrees with the pixel ratio (under
  // device emulation it reports CSS pixels instead).
  function devicePixels(width, height, device) {
    const ratio = window.devicePixelRatio || 1;
    const scaled = [width * ratio, height * ratio];
    if (device && Math.abs(device.inlineSize - scaled[0]) <= 1 && Math.abs(device.blockSize - scaled[1]) <= 1) {
      return [device.inlineSize, device.blockSize];
    }
    return scaled;
  }

  function watchSize(stageBox, stage) {
    const canvas = stage.canvas;
    const measure = (device) => {
      const [width, height] = devicePixels(canvas.clientWidth, canvas.clientHeight, device);
      stage.resize(width, height);
    };
    const fit = () => {
      fitStage(stageBox);
      measure(null);
    };
    window.addEventListener('resize', fit);
    // The pixel ratio changes when the window moves to another screen or the
    // reader zooms; each change is watched for anew.
    const watchRatio = () => {
      if (!window.matchMedia) return;
      const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      const changed = () => {
        if (query.removeEventListener) query.removeEventListener('change', changed);
        fit();
        watchRatio();
      };
      if (query.addEventListener) query.addEventListener('change', changed);
    };
    watchRatio();
    fit();
    if (typeof ResizeObserver === 'function') {
      const observer = new ResizeObserver((records) => {
        const record = records[records.length - 1];
        measure(record.devicePixelContentBoxSize && record.devicePixelContentBoxSize[0]);
      });
      try {
        observer.observe(canvas, { box: 'device-pixel-content-box' });
      } catch (error) {
        observer.observe(canvas);
      }
    }
    return fit;
  }

  function isTyping(target) {
    return target && target.closest && target.closest('button, input, select, textarea, [contenteditable]');
  }

  function connectControls(root, player, stageBox) {
    const playButton = element('lp-play');
    const speedButtons = Array.from(root.querySelectorAll('.lp-speed-button'));
    const position = element('lp-position');
    const rests = player.comic.phases.filter((phase) => phase.rest).map((phase) => phase.number);

    element('lp-restart').title = say('restart');
    element('lp-previous').title = say('previous');
    element('lp-next').title = say('next');
    element('lp-speed').setAttribute('aria-label', say('speed'));
    for (const button of [element('lp-restart'), element('lp-previous'), element('lp-next')]) {
      button.setAttribute('aria-label', button.title);
    }
    for (const button of speedButtons) {
      button.title = say('speedButton', { speed: button.dataset.speed });
      button.setAttribute('aria-label', button.title);
    }

    player.onRefresh = (entry) => {
      const label = player.playing ? say('pause') : say(player.ended ? 'playAgain' : 'play');
      playButton.title = label;
      playButton.setAttribute('aria-label', label);
      for (const button of speedButtons) {
        button.setAttribute('aria-pressed', String(Number(button.dataset.speed) === player.speed));
      }
      let index = 0;
      while (index < rests.length && rests[index] <= entry.phase.number) index += 1;
      position.textContent = say('position', { index: Math.max(1, index), count: rests.length });
    };

    playButton.addEventListener('click', () => player.toggle());
    element('lp-restart').addEventListener('click', () => player.restart());
    element('lp-previous').addEventListener('click', () => player.step(-1));
    element('lp-next').addEventListener('click', () => player.step(1));
    for (const button of speedButtons) {
      button.addEventListener('click', () => player.setSpeed(Number(button.dataset.speed)));
    }

    document.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const onButton = isTyping(event.target);
      if ((event.key === ' ' || event.key === 'Spacebar') && !onButton) player.toggle();
      else if (event.key === 'ArrowRight') player.step(1);
      else if (event.key === 'ArrowLeft') player.step(-1);
      else if (event.key === 'Home') player.restart();
      else return;
      event.preventDefault();
    });

    // A tap pauses or resumes; a sideways swipe steps (towards the left: next).
    let press = null;
    stageBox.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      press = { id: event.pointerId, x: event.clientX, y: event.clientY };
    });
    stageBox.addEventListener('pointercancel', () => { press = null; });
    stageBox.addEventListener('pointerup', (event) => {
      if (!press || press.id !== event.pointerId) return;
      const dx = event.clientX - press.x;
      const dy = event.clientY - press.y;
      press = null;
      if (Math.abs(dx) >= SWIPE_MIN_PX && Math.abs(dx) > Math.abs(dy) * 1.5) {
        player.step(dx < 0 ? 1 : -1);
      } else if (Math.abs(dx) < SWIPE_MIN_PX / 2 && Math.abs(dy) < SWIPE_MIN_PX / 2) {
        player.toggle();
      }
    });

    window.addEventListener('hashchange', () => {
      const number = readFragment();
      if (number >= 0) player.seekPhase(number);
    });
    if (player.motionQuery) {
      const update = () => player.updateMotion();
      if (player.motionQuery.addEventListener) player.motionQuery.addEventListener('change', update);
      else if (player.motionQuery.addListener) player.motionQuery.addListener(update);
    }
  }

  // The export fills in the title (possibly empty); an unfilled template
  // shows its marker as the document title, which is cleared here.
  function setTitle() {
    const heading = element('lp-title');
    const title = heading ? heading.textContent.trim() : '';
    if (heading && !title) heading.hidden = true;
    if (document.title.indexOf('<!--') >= 0) document.title = title;
    element('lp-canvas').setAttribute('aria-label', title ? say('stage', { title }) : say('stageUntitled'));
  }

  async function start() {
    const root = element('lumaplay');
    if (!root) return;
    setTitle();
    const stageBox = element('lp-stage');
    const stage = new Stage(element('lp-canvas'));
    stage.clear();
    const fit = watchSize(stageBox, stage);
    const progress = element('lp-progress');
    const progressText = element('lp-loading-text');
    progressText.textContent = say('loadingData');
    try {
      const propName = (root.dataset.prop || '').trim();
      if (!propName || propName.indexOf('<!--') >= 0) throw new ReaderError(say('notExported'));
      const comic = await loadProperties(propName);
      if (!comic.phases.length) throw new ReaderError(say('noPhases'));
      const elements = await loadImages(comic, (done, total) => {
        progress.max = Math.max(1, total);
        progress.value = done;
        progressText.textContent = say('loadingImages', { done, total });
      });
      // The first picture is decoded before the play starts, so that its
      // first phases are not lost to decoding.
      const number = readFragment();
      const first = comic.phases[number] || comic.phases[0];
      const pictures = new Pictures(elements);
      await pictures.keep([first.page]);
      element('lp-loading').hidden = true;
      element('lp-controls').hidden = false;
      fit();
      const player = new Player(root, comic, pictures, stage);
      root.lumaplay = player;
      connectControls(root, player, stageBox);
      if (!player.seekPhase(number)) player.play();
    } catch (error) {
      showError(root, error);
    }
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
}());
