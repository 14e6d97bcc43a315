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
 * Pictures are fetched in the order the play needs them, a bounded stretch
 * ahead, and released behind it; when the play reaches a picture that has not
 * arrived, its clock waits for it, so the network never costs a phase. An
 * optional side file beside the property file tells which phases are the
 * author's regions, glide steps and effect steps.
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
  // Pictures are fetched ahead for this much play time (and at least the
  // next page), one or two at a time, the one the play needs first.
  const AHEAD_MS = 20000;
  const FETCHES_AT_ONCE = 2;
  // Decoded pictures beyond the page on screen and the next one stop being
  // fetched ahead once this many pixels (4 bytes each) are held.
  const HELD_PIXELS = 40e6;
  // Pages up to FULL_PAGE_PIXELS are held whole (an A4 page scanned at
  // 600 dpi has 35 megapixels), drawn without resampling. A larger page is
  // held at REDUCED_PAGE_PIXELS (64 MB): an 8000 x 12000 page decoded whole
  // would take 384 MB, and the browser keeps a share of every decode's
  // memory for a while besides.
  const FULL_PAGE_PIXELS = 36e6;
  const REDUCED_PAGE_PIXELS = 16e6;
  // A stage buffer larger than this (a 4K screen has 6 megapixels) costs
  // tens of milliseconds to draw in software: glide and effect steps are
  // then drawn without smoothing (smoothed, a 4K stage takes about 50 ms,
  // longer than a step is shown; regions, which stay on screen, are always
  // smoothed), and every phase is drawn in a task after the frame that shows
  // it is due, so that the drawing never holds up a frame of the page.
  const LARGE_STAGE_PIXELS = 2e6;
  // The counter is read out at most this often, never every frame.
  const ANNOUNCE_EVERY_MS = 1500;
  const STORAGE_PREFIX = 'lumaplay:';

  const TEXTS = {
    en: {
      loadingData: 'Loading the comic\u2026',
      play: 'Play (Space)',
      pause: 'Pause (Space)',
      playAgain: 'Play again (Space)',
      restart: 'Restart (Home)',
      previous: 'Previous region (Left arrow)',
      next: 'Next region (Right arrow)',
      speed: 'Speed',
      speedButton: 'Speed \u00d7{speed}',
      position: '{index} / {count}',
      announce: 'Panel {index} of {count}',
      scrubber: 'Position',
      tapMode: 'Advance on tap: stop at each panel until the picture is tapped (Enter)',
      fullscreen: 'Full screen (F)',
      resume: 'Resume (panel {index} / {count})',
      fromStart: 'From the start',
      waiting: 'Loading the picture\u2026',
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
      propRefused: 'The comic data file \u201c{name}\u201d is not in this comic\u2019s folder, so it is not loaded.',
      damagedNoCount: 'the line \u201c{key}\u201d is missing.',
      damagedCount: 'it announces {count} entries but holds far fewer lines.',
      damagedPage: 'phase {phase} belongs to page {page}, which the file does not list.',
      pictureMissing: 'The picture \u201c{name}\u201d could not be loaded ({reason}).',
      pictureRefused: 'The picture \u201c{name}\u201d is not in this comic\u2019s folder, so it is not loaded.',
      reasonHttp: 'HTTP {status}',
      reasonNetwork: 'the server did not answer',
      reasonNotPicture: 'not a picture',
      imageUnnamed: 'page {page} (no picture file was exported)',
    },
    ja: {
      loadingData: '\u30c7\u30fc\u30bf\u3092\u8aad\u307f\u8fbc\u3093\u3067\u3044\u307e\u3059\u2026',
      play: '\u518d\u751f\uff08\u30b9\u30da\u30fc\u30b9\uff09',
      pause: '\u4e00\u6642\u505c\u6b62\uff08\u30b9\u30da\u30fc\u30b9\uff09',
      playAgain: '\u3082\u3046\u4e00\u5ea6\u518d\u751f\uff08\u30b9\u30da\u30fc\u30b9\uff09',
      restart: '\u6700\u521d\u304b\u3089\uff08Home\uff09',
      previous: '\u524d\u306e\u30b3\u30de\uff08\u2190\uff09',
      next: '\u6b21\u306e\u30b3\u30de\uff08\u2192\uff09',
      speed: '\u901f\u3055',
      speedButton: '\u901f\u3055 \u00d7{speed}',
      position: '{index} / {count}',
      announce: '\u30b3\u30de {index} / {count}',
      scrubber: '\u4f4d\u7f6e',
      tapMode: '\u30bf\u30c3\u30d7\u3067\u9032\u3080\uff1a\u30b3\u30de\u3054\u3068\u306b\u6b62\u307e\u308a\u3001\u30bf\u30c3\u30d7\u3067\u6b21\u3078\uff08Enter\uff09',
      fullscreen: '\u5168\u753b\u9762\uff08F\uff09',
      resume: '\u7d9a\u304d\u304b\u3089\uff08\u30b3\u30de {index} / {count}\uff09',
      fromStart: '\u6700\u521d\u304b\u3089',
      waiting: '\u753b\u50cf\u3092\u8aad\u307f\u8fbc\u3093\u3067\u3044\u307e\u3059\u2026',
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
      propRefused: '\u30c7\u30fc\u30bf\u30d5\u30a1\u30a4\u30eb\u300c{name}\u300d\u306f\u3053\u306e\u6f2b\u753b\u306e\u30d5\u30a9\u30eb\u30c0\u306b\u306a\u3044\u305f\u3081\u3001\u8aad\u307f\u8fbc\u307f\u307e\u305b\u3093\u3002',
      damagedNoCount: '\u884c\u300c{key}\u300d\u304c\u3042\u308a\u307e\u305b\u3093\u3002',
      damagedCount: '{count} \u500b\u306e\u9805\u76ee\u304c\u3042\u308b\u3068\u66f8\u304b\u308c\u3066\u3044\u307e\u3059\u304c\u3001\u884c\u304c\u8db3\u308a\u307e\u305b\u3093\u3002',
      damagedPage: '\u30d5\u30a7\u30fc\u30ba {phase} \u306e\u30da\u30fc\u30b8 {page} \u304c\u4e00\u89a7\u306b\u3042\u308a\u307e\u305b\u3093\u3002',
      pictureMissing: '\u753b\u50cf\u300c{name}\u300d\u3092\u8aad\u307f\u8fbc\u3081\u307e\u305b\u3093\u3067\u3057\u305f\uff08{reason}\uff09\u3002',
      pictureRefused: '\u753b\u50cf\u300c{name}\u300d\u306f\u3053\u306e\u6f2b\u753b\u306e\u30d5\u30a9\u30eb\u30c0\u306b\u306a\u3044\u305f\u3081\u3001\u8aad\u307f\u8fbc\u307f\u307e\u305b\u3093\u3002',
      reasonHttp: 'HTTP {status}',
      reasonNetwork: '\u30b5\u30fc\u30d0\u304c\u5fdc\u7b54\u3057\u307e\u305b\u3093',
      reasonNotPicture: '\u753b\u50cf\u3067\u306f\u3042\u308a\u307e\u305b\u3093',
      imageUnnamed: '\u30da\u30fc\u30b8 {page}\uff08\u753b\u50cf\u30d5\u30a1\u30a4\u30eb\u304c\u66f8\u304d\u51fa\u3055\u308c\u3066\u3044\u307e\u305b\u3093\uff09',
    },
  };

  // The language of the labels: the reader's first one that the player has.
  function pickLanguage() {
    const languages = navigator.languages || [navigator.language || ''];
    for (const language of languages) {
      const base = String(language).toLowerCase().split('-')[0];
      if (TEXTS[base]) return base;
    }
    return 'en';
  }

  const language = pickLanguage();
  const texts = TEXTS[language];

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

  // Reads the property file's lines into a map as its bytes arrive (the
  // first occurrence of a key counts). CP932, or UTF-8 after a byte-order mark.
  class PropertyReader {
    constructor() {
      this.map = new Map();
      this.decoder = null;
      this.rest = '';
    }

    add(bytes, last) {
      let view = bytes;
      if (!this.decoder) {
        const utf8 = view.length >= 3 && view[0] === 0xef && view[1] === 0xbb && view[2] === 0xbf;
        this.decoder = new TextDecoder(utf8 ? 'utf-8' : 'shift_jis');
        if (utf8) view = view.subarray(3);
      }
      const lines = (this.rest + this.decoder.decode(view, { stream: !last })).split(/\r\n|\n|\r/);
      this.rest = last ? '' : lines.pop();
      for (const line of lines) {
        const equals = line.indexOf('=');
        if (equals <= 0) continue;
        const key = line.slice(0, equals);
        if (!this.map.has(key)) this.map.set(key, line.slice(equals + 1));
      }
    }
  }

  // The folder of the page: the comic's own folder, which every file the
  // player loads must lie in.
  function comicFolder() {
    return new URL('./', document.baseURI);
  }

  // The URL of a file that a value names relative to `base`, or '' when the
  // value is an absolute or protocol-relative URL, a path from the server's
  // root, or leads out of `folder` (with ".."): an edited or foreign file must
  // not make the reader's browser fetch from elsewhere. Each path segment is
  // encoded, so a file name with "#", "?" or "%" stays a file name.
  function localUrl(value, base, folder) {
    if (/^[a-z][a-z0-9+.-]*:/i.test(value) || /^[\\/]/.test(value)) return '';
    const segments = value.split('/').map((s) => encodeURIComponent(s));
    const url = new URL(segments.join('/'), base);
    if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) return '';
    return url.href;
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

  // Whether the outline is its own box (a rectangle drawn with the box
  // tool): corners only, joined by level and upright edges. Then the box
  // alone masks the page, with no clip to compute.
  function isBox(points, box) {
    if (points.length < 8) return false;
    for (let i = 0; i < points.length; i += 2) {
      const x = points[i];
      const y = points[i + 1];
      if ((x !== box.left && x !== box.right) || (y !== box.top && y !== box.bottom)) return false;
      const j = (i + 2) % points.length;
      if (x !== points[j] && y !== points[j + 1]) return false;
    }
    return true;
  }

  function outlinePath(points) {
    const path = new Path2D();
    if (points.length < 2) return path;
    path.moveTo(points[0], points[1]);
    for (let i = 2; i < points.length; i += 2) path.lineTo(points[i], points[i + 1]);
    path.closePath();
    return path;
  }

  function readComic(map, propName, propUrl, folder) {
    const damaged = (detail) => new ReaderError(say('propDamaged', { name: propName, detail }));
    for (const key of ['lp.images.count', 'lp.phases.count']) {
      if (!map.has(key)) throw damaged(say('damagedNoCount', { key }));
    }
    const imageCount = Math.max(0, leadingNumber(map.get('lp.images.count')));
    const phaseCount = Math.max(0, leadingNumber(map.get('lp.phases.count')));
    if (imageCount > map.size || phaseCount * 4 > map.size) {
      throw damaged(say('damagedCount', { count: Math.max(imageCount, phaseCount) }));
    }
    return {
      images: readImages(map, imageCount, propUrl, folder),
      phases: readPhases(map, phaseCount, (k, page) => {
        if (page < 0 || page >= imageCount) throw damaged(say('damagedPage', { phase: k, page }));
      }),
    };
  }

  function readImages(map, imageCount, propUrl, folder) {
    const images = [];
    for (let j = 0; j < imageCount; j++) {
      const value = map.get('lp.images.' + j + '.URL') || '';
      const named = value !== '' && !value.endsWith('/');
      const url = named ? localUrl(value, propUrl, folder) : '';
      images.push({
        page: j,
        name: named ? value : say('imageUnnamed', { page: j + 1 }),
        url,
        refused: named && !url,
      });
    }
    return images;
  }

  function readPhases(map, phaseCount, checkPage) {
    const phases = [];
    let start = 0;
    for (let k = 0; k < phaseCount; k++) {
      const prefix = 'lp.phases.' + k + '.';
      const page = leadingNumber(map.get(prefix + 'image'));
      checkPage(k, page);
      const points = numberPairs(map.get(prefix + 'poly.cord'));
      const camera = numberPairs(map.get(prefix + 'cord'));
      // A negative time (possible for effect phases) would run the clock backwards.
      const time = Math.max(0, leadingNumber(map.get(prefix + 'time')));
      const previous = phases[k - 1];
      const box = boxOf(points);
      phases.push({
        number: k,
        page,
        time,
        start,
        x: camera.length ? camera[0] : 0,
        y: camera.length ? camera[1] : 0,
        box,
        isBox: isBox(points, box),
        path: outlinePath(points),
        rest: k === 0 || previous.page !== page || time > STEP_MS,
      });
      start += time;
    }
    return phases;
  }

  const PHASE_KEYS = ['image', 'poly.cord', 'time', 'cord'];

  // Finds, as the property file arrives, the moment its first page's phases
  // are all there (the file lists the pictures first, then the phases in
  // order), so that a long file need not arrive whole before the play begins.
  class FirstPageWatch {
    constructor() {
      this.count = 0;
      this.found = false;
    }

    // The first page's part of the comic once it is complete, else null.
    check(map, propUrl, folder) {
      if (this.found || !map.has('lp.images.count')) return null;
      const imageCount = Math.max(0, leadingNumber(map.get('lp.images.count')));
      if (imageCount > map.size) return null;
      for (let j = 0; j < imageCount; j++) if (!map.has('lp.images.' + j + '.URL')) return null;
      const pageOf = (k) => leadingNumber(map.get('lp.phases.' + k + '.image'));
      if (!map.has('lp.phases.0.image')) return null;
      const page = pageOf(0);
      if (page < 0 || page >= imageCount) return null;
      for (;;) {
        const prefix = 'lp.phases.' + this.count + '.';
        if (map.has(prefix + 'image') && pageOf(this.count) !== page) break;
        if (!PHASE_KEYS.every((key) => map.has(prefix + key))) return null;
        this.count += 1;
      }
      this.found = true;
      return {
        images: readImages(map, imageCount, propUrl, folder),
        phases: readPhases(map, this.count, () => {}),
      };
    }
  }

  // ---- Side file -------------------------------------------------------------

  // The side file's URL: the property file's with its final ".prop" replaced.
  function sideUrl(propUrl) {
    const url = new URL(propUrl);
    if (!/\.prop$/.test(url.pathname)) return '';
    url.pathname = url.pathname.replace(/\.prop$/, '.phases.json');
    return url.href;
  }

  // The side file's content, or null when there is none.
  async function fetchSide(propUrl) {
    const url = sideUrl(propUrl);
    if (!url) return null;
    try {
      const response = await fetch(url, { cache: 'no-cache' });
      return response.ok ? await response.json() : null;
    } catch (error) {
      return null;
    }
  }

  // The kinds of the comic's phases from the side file ('r' a region the
  // author drew, 'g' a glide step, 'e' an effect step), or '' when the file
  // does not fit this property file: then the player guesses, as without it.
  function sideKinds(side, comic) {
    if (!side || side.version !== 1 || typeof side.kinds !== 'string' || !Array.isArray(side.pageStarts)) return '';
    const { kinds, pageStarts } = side;
    if (kinds.length !== comic.phases.length || !/^[rge]*$/.test(kinds)) return '';
    if (pageStarts.length !== comic.images.length) return '';
    for (let j = 0; j < pageStarts.length; j++) {
      const start = pageStarts[j];
      if (!Number.isInteger(start) || start < (j ? pageStarts[j - 1] : 0) || start > kinds.length) return '';
    }
    // Written for another property file when its pages do not agree.
    for (const phase of comic.phases) {
      const end = phase.page + 1 < pageStarts.length ? pageStarts[phase.page + 1] : kinds.length;
      if (phase.number < pageStarts[phase.page] || phase.number >= end) return '';
    }
    return kinds;
  }

  function applyKinds(comic, kinds) {
    if (!kinds) return;
    comic.phases.forEach((phase, k) => {
      phase.rest = kinds[k] === 'r';
    });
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
      if (reducedMotion && !phase.rest && entries.length) {
        entries[entries.length - 1].end = end;
        continue;
      }
      entries.push({ phase, start: phase.start, end });
    }
    return entries;
  }

  // Index of the entry on screen at `position`: the last one that has begun
  // (of anything with a `start`, such as the page runs).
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

  // Loads the comic; `onFirstPage` (if given) gets its first page's part
  // as soon as that has arrived. The rest of the file is read once the
  // promise it returns settles: unread, it leaves the connection to the
  // first picture.
  async function loadProperties(propName, propUrl, folder, onFirstPage) {
    let response;
    try {
      response = await fetch(propUrl, { cache: 'no-cache' });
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
    const reader = new PropertyReader();
    const watch = onFirstPage ? new FirstPageWatch() : null;
    try {
      if (response.body && response.body.getReader) {
        const chunks = response.body.getReader();
        for (;;) {
          const { done, value } = await chunks.read();
          reader.add(value || new Uint8Array(0), done);
          if (done) break;
          const first = watch && watch.check(reader.map, propUrl, folder);
          if (first) await onFirstPage(first).catch(() => {});
        }
      } else {
        reader.add(new Uint8Array(await response.arrayBuffer()), true);
      }
    } catch (error) {
      throw new ReaderError(say('propNetwork', { name: propName }));
    }
    return readComic(reader.map, propName, propUrl, folder);
  }

  // A picture that cannot be shown; the message names it for the reader.
  class PictureError extends Error {}

  // The scale a page is held at: what the stage needs (device pixels per page
  // pixel, in quarter steps so that a slightly larger window does not decode
  // again), never above 1, and for a very large page no more than
  // REDUCED_PAGE_PIXELS.
  function pictureScale(width, height, wanted) {
    const scale = Math.min(1, Math.ceil(Math.max(wanted, 0.25) * 4) / 4);
    const pixels = width * height;
    return pixels <= FULL_PAGE_PIXELS ? scale : Math.min(scale, Math.sqrt(REDUCED_PAGE_PIXELS / pixels));
  }

  // Decodes a fetched picture, reduced to the scale the stage needs. The
  // decoded copy is all that is kept: no image element holds a second one.
  async function decodePicture(blob, wanted) {
    let bitmap;
    try {
      bitmap = await createImageBitmap(blob);
    } catch (error) {
      throw new PictureError(say('reasonNotPicture'));
    }
    const width = bitmap.width;
    const height = bitmap.height;
    const scale = pictureScale(width, height, wanted);
    if (scale < 1) {
      const full = bitmap;
      try {
        bitmap = await createImageBitmap(full, {
          resizeWidth: Math.max(1, Math.round(width * scale)),
          resizeHeight: Math.max(1, Math.round(height * scale)),
          resizeQuality: 'high',
        });
      } finally {
        full.close();
      }
    }
    return { bitmap, width, height, scaleX: bitmap.width / width, scaleY: bitmap.height / height };
  }

  // What the placeholder of a page says.
  function failureMessage(image, error) {
    if (image.refused) return say('pictureRefused', { name: image.name });
    if (!image.url) return image.name;
    const reason = error instanceof PictureError ? error.message : say('reasonNotPicture');
    return say('pictureMissing', { name: image.name, reason });
  }

  // The page pictures: fetched in the order the play needs them, decoded at
  // the stage's scale, and released when the play has left them behind. An
  // entry is 'loading', 'ready' (a bitmap) or 'failed' (a message for its
  // placeholder); `done` settles when it is no longer loading.
  class Pictures {
    constructor(images, scale) {
      this.images = images;
      this.scale = scale;
      this.entries = new Map();
      this.wanted = [];
      this.onChange = () => {};
    }

    get(page) {
      return this.entries.get(page) || null;
    }

    // Whether the play can show the page: its picture, or its placeholder.
    ready(page) {
      const entry = this.entries.get(page);
      return !!entry && entry.state !== 'loading';
    }

    whenReady(page) {
      const entry = this.entries.get(page);
      return entry ? entry.done : Promise.resolve();
    }

    // Keeps these pages, in the order of need, and releases every other one.
    want(pages) {
      this.wanted = pages;
      for (const [page, entry] of this.entries) {
        if (!pages.includes(page)) this.release(page, entry);
      }
      this.pump();
    }

    // Starts the next fetches. Until the first wanted page is there, nothing
    // else competes with it for the connection; past the next page, fetching
    // ahead stops while HELD_PIXELS are held.
    pump() {
      let loading = 0;
      for (const entry of this.entries.values()) if (entry.state === 'loading') loading += 1;
      let held = 0;
      for (let i = 0; i < this.wanted.length && loading < FETCHES_AT_ONCE; i++) {
        if (i > 0 && !this.ready(this.wanted[0])) break;
        const entry = this.entries.get(this.wanted[i]);
        if (entry) {
          if (entry.bitmap) held += entry.bitmap.width * entry.bitmap.height;
          continue;
        }
        if (i > 1 && held >= HELD_PIXELS) break;
        this.load(this.wanted[i], i === 0);
        loading += 1;
      }
    }

    load(page, urgent) {
      const image = this.images[page];
      const entry = { state: 'loading', bitmap: null, blob: null, message: '', controller: new AbortController() };
      this.entries.set(page, entry);
      entry.done = this.fetchPicture(image, entry, urgent).then((picture) => {
        if (this.entries.get(page) !== entry) {
          picture.bitmap.close();
          return;
        }
        Object.assign(entry, picture, { state: 'ready' });
      }, (error) => {
        entry.state = 'failed';
        entry.message = failureMessage(image, error);
      }).then(() => {
        if (this.entries.get(page) !== entry) return;
        this.onChange(page);
        this.pump();
      });
    }

    async fetchPicture(image, entry, urgent) {
      if (!image.url) throw new PictureError('');
      let response;
      try {
        response = await fetch(image.url, { signal: entry.controller.signal, priority: urgent ? 'high' : 'low' });
        if (!response.ok) throw new PictureError(say('reasonHttp', { status: response.status }));
        entry.blob = await response.blob();
      } catch (error) {
        throw error instanceof PictureError ? error : new PictureError(say('reasonNetwork'));
      }
      return decodePicture(entry.blob, this.scale);
    }

    release(page, entry) {
      this.entries.delete(page);
      entry.controller.abort();
      if (entry.bitmap) entry.bitmap.close();
      entry.bitmap = null;
      entry.blob = null;
    }

    // The stage's scale changed: pictures held smaller than it now needs are
    // decoded again from their fetched bytes; the old copy is drawn meanwhile.
    resized(scale) {
      this.scale = scale;
      for (const [page, entry] of this.entries) {
        if (entry.state !== 'ready' || entry.redecoding) continue;
        if (pictureScale(entry.width, entry.height, scale) <= entry.scaleX + 1e-6) continue;
        entry.redecoding = true;
        decodePicture(entry.blob, scale).then((picture) => {
          entry.redecoding = false;
          if (this.entries.get(page) !== entry) {
            picture.bitmap.close();
            return;
          }
          entry.bitmap.close();
          Object.assign(entry, picture);
          this.onChange(page);
        }, () => { entry.redecoding = false; });
      }
    }
  }

  // ---- Stage ---------------------------------------------------------------

  class Stage {
    constructor(canvas) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.shown = null;
      this.onResize = () => {};
      this.pending = false;
      this.painter = new MessageChannel();
      this.painter.port1.onmessage = () => {
        this.pending = false;
        this.paint(this.shown.phase, this.shown.picture);
      };
    }

    large() {
      return this.canvas.width * this.canvas.height > LARGE_STAGE_PIXELS;
    }

    // Device pixels per stage pixel.
    scale() {
      return Math.max(this.canvas.width / STAGE_W, this.canvas.height / STAGE_H);
    }

    // Sets the drawing buffer to the canvas's size in device pixels, so that
    // high-density screens get one buffer pixel per screen pixel.
    resize(width, height) {
      width = Math.max(1, Math.round(width));
      height = Math.max(1, Math.round(height));
      if (this.canvas.width === width && this.canvas.height === height) return;
      this.canvas.width = width;
      this.canvas.height = height;
      if (this.shown) this.paint(this.shown.phase, this.shown.picture);
      this.onResize(this.scale());
    }

    clear() {
      const context = this.context;
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.fillStyle = '#000';
      context.fillRect(0, 0, this.canvas.width, this.canvas.height);
    }

    // Shows one phase: at once, or on a large stage in a task of its own.
    draw(phase, picture) {
      this.shown = { phase, picture };
      if (!this.large()) {
        this.paint(phase, picture);
      } else if (!this.pending) {
        this.pending = true;
        this.painter.port2.postMessage(null);
      }
    }

    // Draws one phase: the page moved so that the camera position is the
    // top-left corner, only the part inside the outline. Only the pixels that
    // can show (outline box, stage window and picture overlapping) are copied.
    // Without a picture the stage stays black; a page that cannot be shown
    // fills its outline grey, under its placeholder text.
    paint(phase, picture) {
      this.clear();
      if (!picture || picture.state === 'loading') return;
      const context = this.context;
      const scaleX = this.canvas.width / STAGE_W;
      const scaleY = this.canvas.height / STAGE_H;
      context.save();
      context.imageSmoothingEnabled = phase.rest || !this.large();
      context.setTransform(scaleX, 0, 0, scaleY, -phase.x * scaleX, -phase.y * scaleY);
      if (!phase.isBox) context.clip(phase.path, 'evenodd');
      if (picture.state === 'failed') {
        const { left, top, right, bottom } = phase.box;
        context.fillStyle = '#262626';
        context.fillRect(left, top, right - left, bottom - top);
      } else {
        const left = Math.max(phase.box.left, phase.x, 0);
        const top = Math.max(phase.box.top, phase.y, 0);
        const right = Math.min(phase.box.right, phase.x + STAGE_W, picture.width);
        const bottom = Math.min(phase.box.bottom, phase.y + STAGE_H, picture.height);
        if (right > left && bottom > top) {
          context.drawImage(picture.bitmap, left * picture.scaleX, top * picture.scaleY,
            (right - left) * picture.scaleX, (bottom - top) * picture.scaleY,
            left, top, right - left, bottom - top);
        }
      }
      context.restore();
    }
  }

  // ---- Player --------------------------------------------------------------

  // The stretches of the play that show one page: the page and the play time
  // its first phase begins at.
  function pageRuns(phases) {
    const runs = [];
    for (const phase of phases) {
      if (!runs.length || runs[runs.length - 1].page !== phase.page) runs.push({ page: phase.page, start: phase.start });
    }
    return runs;
  }

  class Player {
    // `complete` is false while the comic holds only its first page and the
    // rest of the property file is still on its way (see setComic).
    constructor(root, comic, pictures, stage, complete) {
      this.root = root;
      this.pictures = pictures;
      this.stage = stage;
      this.speed = 1;
      // The clock runs while playing, unless it waits for a picture (the
      // entry it waits at, else -1). In tap mode the play holds on each
      // region the author drew until the reader goes on.
      this.playing = false;
      this.waiting = -1;
      this.holding = false;
      this.tapMode = false;
      this.ended = false;
      this.complete = complete;
      this.starving = false;
      this.halted = false;
      // The play position is anchorPosition at wall time anchorTime, moving
      // at `speed` while the clock runs. Positions are computed from the
      // anchor, never summed frame by frame, so no drift builds up.
      this.anchorPosition = 0;
      this.anchorTime = 0;
      this.frameRequest = 0;
      this.shownIndex = -1;
      this.fragmentTime = -Infinity;
      this.skipped = 0;
      this.motionQuery = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
      this.useComic(comic);
      this.onFrame = () => this.frame();
      this.onRefresh = null;
      this.onPicture = null;
      this.onPosition = null;
      pictures.onChange = (page) => this.pictureChanged(page);
    }

    reducedMotion() {
      return !!(this.motionQuery && this.motionQuery.matches);
    }

    useComic(comic) {
      this.comic = comic;
      this.runs = pageRuns(comic.phases);
      this.rests = comic.phases.filter((phase) => phase.rest).map((phase) => phase.number);
      this.useTimetable();
      const last = comic.phases[comic.phases.length - 1];
      this.total = last ? last.start + last.time : 0;
    }

    // The whole comic has arrived: the play goes on with it from the phase on
    // screen, and a clock that waited at the end of the first page runs again.
    setComic(comic) {
      const current = this.entries[this.shownIndex];
      const awaited = this.entries[this.waiting];
      this.useComic(comic);
      this.complete = true;
      this.shownIndex = current ? entryOfPhase(this.entries, current.phase.number) : -1;
      if (awaited) this.waiting = entryOfPhase(this.entries, awaited.phase.number);
      if (this.starving) {
        this.starving = false;
        this.setAnchor(this.anchorPosition);
        this.showPictureState();
        if (this.playing) this.frame();
      }
      this.refresh(false);
    }

    useTimetable() {
      this.entries = buildTimetable(this.comic.phases, this.reducedMotion());
      this.root.dataset.motion = this.reducedMotion() ? 'reduced' : 'full';
    }

    // The timetable changes with the reader's motion setting; the phase on
    // screen stays (or the rest that stands for it).
    updateMotion() {
      const position = this.position();
      const current = this.entries[this.shownIndex];
      this.useTimetable();
      this.shownIndex = -1;
      if (current) this.show(entryOfPhase(this.entries, current.phase.number), position);
    }

    now() {
      return performance.now();
    }

    position() {
      if (!this.playing || this.waiting >= 0 || this.starving) return this.anchorPosition;
      return this.anchorPosition + (this.now() - this.anchorTime) * this.speed;
    }

    setAnchor(position) {
      this.anchorPosition = position;
      this.anchorTime = this.now();
    }

    // Plays on; after the end, from the beginning; held on a region, from
    // the end of that region's time.
    play() {
      if (this.playing || this.halted) return;
      if (this.ended) {
        this.ended = false;
        this.shownIndex = -1;
        this.setAnchor(0);
      } else if (this.holding) {
        const entry = this.entries[this.shownIndex];
        this.setAnchor(entry ? entry.end : this.anchorPosition);
      } else {
        this.setAnchor(this.anchorPosition);
      }
      this.holding = false;
      this.playing = true;
      this.frame();
      this.refresh(false);
    }

    pause() {
      if (!this.playing) return;
      this.setAnchor(this.position());
      this.playing = false;
      this.waiting = -1;
      this.starving = false;
      this.stopFrames();
      this.showPictureState();
      this.refresh(true);
    }

    toggle() {
      if (this.playing) this.pause(); else this.play();
    }

    // The comic turned out damaged after its first page began: nothing plays
    // or moves any more under the message.
    halt() {
      this.pause();
      this.holding = false;
      this.halted = true;
    }

    restart() {
      if (this.halted) return;
      this.ended = false;
      if (!this.playing && !this.holding) this.playing = true;
      this.seekEntry(0);
    }

    setSpeed(speed) {
      this.setAnchor(this.position());
      this.speed = speed;
      this.refresh(false);
    }

    // Tap mode holds on the region on screen too when the play is on it.
    setTapMode(on) {
      this.tapMode = on;
      const entry = this.entries[this.shownIndex];
      if (on && this.playing && this.waiting < 0 && entry && entry.phase.rest) {
        this.hold();
      } else if (!on && this.holding) {
        this.holding = false;
        this.playing = true;
        this.setAnchor(this.anchorPosition);
        this.frame();
      }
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

    // Shows the entry from its start. A play that was on goes on from there
    // (in tap mode holding there when it is a region); a paused one stays
    // paused.
    seekEntry(index) {
      if (this.halted) return;
      const on = this.playing || this.holding;
      const entry = this.entries[index];
      this.ended = false;
      this.waiting = -1;
      this.starving = false;
      this.holding = false;
      this.playing = on;
      this.setAnchor(entry.start);
      this.show(index, entry.start);
      if (on && this.tapMode && entry.phase.rest) this.hold();
      else if (on && !this.frameRequest) this.frameRequest = requestAnimationFrame(this.onFrame);
      this.refresh(true);
    }

    hold() {
      const entry = this.entries[this.shownIndex];
      this.setAnchor(entry.start);
      this.playing = false;
      this.holding = true;
      this.stopFrames();
      this.refresh(true);
    }

    stopFrames() {
      if (this.frameRequest) cancelAnimationFrame(this.frameRequest);
      this.frameRequest = 0;
    }

    // Shows the entry due now. The entries passed over on the way are skipped
    // when their time is over, but the play never goes past one whose picture
    // has not arrived (it waits there), nor, in tap mode, past a region, nor
    // past the phases that have arrived.
    frame() {
      this.frameRequest = 0;
      if (!this.playing || this.waiting >= 0 || this.starving) return;
      const entries = this.entries;
      const shown = entries[this.shownIndex];
      if (shown && !this.pictures.ready(shown.phase.page)) {
        this.waitAt(this.shownIndex);
        return;
      }
      const position = this.position();
      const due = position >= this.total ? entries.length - 1 : entryAt(entries, position);
      for (let i = this.shownIndex + 1; i <= due; i++) {
        const entry = entries[i];
        if (!this.pictures.ready(entry.phase.page)) {
          this.countSkipped(i);
          this.waitAt(i);
          return;
        }
        if (this.tapMode && entry.phase.rest) {
          this.countSkipped(i);
          this.show(i, entry.start);
          this.hold();
          return;
        }
      }
      if (position >= this.total && !this.complete) {
        if (due !== this.shownIndex) {
          this.countSkipped(due);
          this.show(due, position);
        }
        this.starving = true;
        this.setAnchor(this.total);
        this.showPictureState();
        return;
      }
      if (position >= this.total) {
        this.finish();
        return;
      }
      if (due !== this.shownIndex) {
        this.countSkipped(due);
        this.show(due, position);
        if (entries[due].phase.rest) this.refresh(false);
      }
      this.frameRequest = requestAnimationFrame(this.onFrame);
    }

    countSkipped(index) {
      for (let i = this.shownIndex + 1; i < index; i++) {
        if (this.entries[i].end > this.entries[i].start) this.skipped += 1;
      }
    }

    // The clock stops at the entry's start until its picture is there.
    waitAt(index) {
      this.waiting = index;
      this.setAnchor(this.entries[index].start);
      this.showPictureState();
    }

    pictureChanged(page) {
      const shown = this.entries[this.shownIndex];
      if (shown && shown.phase.page === page) {
        this.stage.draw(shown.phase, this.pictures.get(page));
        this.showPictureState();
      }
      if (this.waiting >= 0 && this.entries[this.waiting].phase.page === page) {
        this.setAnchor(this.entries[this.waiting].start);
        this.waiting = -1;
        this.showPictureState();
        this.frame();
      }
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
      this.pictures.want(this.wantedPages(entry.start));
      this.showPictureState();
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

    // Tells the page whether the stage lacks its picture (the clock waits,
    // or a paused play shows a page still loading) and whether a placeholder
    // stands for it.
    showPictureState() {
      const entry = this.entries[this.shownIndex];
      const picture = entry ? this.pictures.get(entry.phase.page) : null;
      const lacking = this.waiting >= 0 || this.starving || !picture || picture.state === 'loading';
      if (this.root.dataset.waiting !== String(lacking)) this.root.dataset.waiting = String(lacking);
      if (this.onPicture) this.onPicture(lacking, picture && picture.state === 'failed' ? picture.message : '');
    }

    // The pages the play needs from `position` on, first the one there, then
    // those it reaches within AHEAD_MS (at least the next one), then the one
    // before it, for a step back.
    wantedPages(position) {
      const runs = this.runs;
      const low = entryAt(runs, position);
      const pages = [runs[low].page];
      const add = (page) => { if (!pages.includes(page)) pages.push(page); };
      for (let i = low + 1; i < runs.length && (i === low + 1 || runs[i].start < position + AHEAD_MS); i++) {
        add(runs[i].page);
      }
      if (low > 0) add(runs[low - 1].page);
      return pages;
    }

    // The region at or before a phase: its 0-based number among the rests.
    restIndex(number) {
      let low = 0;
      let high = this.rests.length;
      while (low < high) {
        const middle = (low + high) >> 1;
        if (this.rests[middle] <= number) low = middle + 1; else high = middle;
      }
      return Math.max(0, low - 1);
    }

    state() {
      if (this.playing) return 'playing';
      if (this.holding) return 'holding';
      return this.ended ? 'ended' : 'paused';
    }

    // Updates the controls and, now and then while playing, the fragment and
    // the remembered position.
    refresh(always) {
      const root = this.root;
      root.dataset.state = this.state();
      const entry = this.entries[this.shownIndex];
      if (!entry) return;
      root.dataset.speed = String(this.speed);
      if (this.onRefresh) this.onRefresh(entry);
      const time = this.now();
      if (always || time - this.fragmentTime >= FRAGMENT_EVERY_MS) {
        this.fragmentTime = time;
        writeFragment(entry.phase.number);
        if (this.onPosition) this.onPosition(entry.phase.number);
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

  // ---- Remembered settings -----------------------------------------------------

  // The browser's storage may be missing or refused (private windows, blocked
  // storage); the player then just remembers nothing.
  const memory = {
    read(key) {
      try {
        return JSON.parse(window.localStorage.getItem(STORAGE_PREFIX + key));
      } catch (error) {
        return null;
      }
    },
    write(key, value) {
      try {
        window.localStorage.setItem(STORAGE_PREFIX + key, JSON.stringify(value));
      } catch (error) {
        // Nothing to do: the setting is simply not kept.
      }
    },
    remove(key) {
      try {
        window.localStorage.removeItem(STORAGE_PREFIX + key);
      } catch (error) {
        // As above.
      }
    },
  };

  // The reader's speed and mode, for every comic of this site.
  function readSettings() {
    const saved = memory.read('settings') || {};
    return {
      speed: SPEEDS.includes(saved.speed) ? saved.speed : 1,
      tapMode: saved.tapMode === true,
    };
  }

  // Where the reader left this comic: the number of the phase of the region
  // then on screen, or -1. Kept per property file; an export with another
  // number of phases is another comic.
  function positionKey(propUrl) {
    return 'position:' + new URL(propUrl).pathname;
  }

  function readPosition(propUrl, comic) {
    const saved = memory.read(positionKey(propUrl));
    if (!saved || saved.phases !== comic.phases.length) return -1;
    return Number.isInteger(saved.phase) && saved.phase >= 0 && saved.phase < comic.phases.length ? saved.phase : -1;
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

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  // Fits the stage into the window (or the screen, in full screen), keeping
  // 800 : 550. The controls take a row below it, or on short landscape
  // screens the room beside it, where the layout puts them.
  function fitStage(stageBox) {
    const root = element('lumaplay');
    const viewer = stageBox.closest('.lp-viewer') || document.body;
    const title = element('lp-title');
    const controls = element('lp-controls');
    const fullscreen = fullscreenElement() === root;
    const beside = getComputedStyle(root).flexDirection === 'row';
    const controlsShown = controls && !controls.hidden;
    let width = Math.max(1, (fullscreen ? root.clientWidth : viewer.clientWidth) || window.innerWidth);
    let height = window.innerHeight;
    if (!fullscreen && title && title.offsetParent) height -= title.offsetHeight;
    if (controlsShown && beside) width -= parseFloat(getComputedStyle(controls).minWidth) || 0;
    else if (controlsShown) height -= controls.offsetHeight;
    const scale = Math.max(0.01, Math.min(width / STAGE_W, Math.max(1, height) / STAGE_H));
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
    document.addEventListener('fullscreenchange', fit);
    document.addEventListener('webkitfullscreenchange', fit);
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

  function isControl(target) {
    return target && target.closest && target.closest('button, input, select, textarea, [contenteditable]');
  }

  // Reads the counter out now and then: the last value after a quiet moment,
  // never once a frame.
  function announcer(box) {
    let pending = '';
    let timer = 0;
    let last = -Infinity;
    return (text) => {
      pending = text;
      if (timer) return;
      timer = setTimeout(() => {
        timer = 0;
        last = performance.now();
        if (box.textContent !== pending) box.textContent = pending;
      }, Math.max(0, last + ANNOUNCE_EVERY_MS - performance.now()));
    };
  }

  function labelButton(button, label) {
    button.title = label;
    button.setAttribute('aria-label', label);
  }

  function connectFullscreen(root, button) {
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    const exit = document.exitFullscreen || document.webkitExitFullscreen;
    if (!request || !exit || document.fullscreenEnabled === false) {
      root.dataset.fullscreenButton = 'none';
      return () => {};
    }
    labelButton(button, say('fullscreen'));
    const update = () => button.setAttribute('aria-pressed', String(fullscreenElement() === root));
    document.addEventListener('fullscreenchange', update);
    document.addEventListener('webkitfullscreenchange', update);
    const toggle = () => {
      const result = fullscreenElement() ? exit.call(document) : request.call(root);
      // Refused (no user gesture, or a frame without permission): nothing changes.
      if (result && result.catch) result.catch(() => {});
    };
    button.addEventListener('click', toggle);
    return toggle;
  }

  function connectControls(root, player, stageBox) {
    const playButton = element('lp-play');
    const speedButtons = Array.from(root.querySelectorAll('.lp-speed-button'));
    const tapButton = element('lp-tap-mode');
    const position = element('lp-position');
    const scrubber = element('lp-scrubber');
    const announce = announcer(element('lp-announce'));

    labelButton(element('lp-restart'), say('restart'));
    labelButton(element('lp-previous'), say('previous'));
    labelButton(element('lp-next'), say('next'));
    labelButton(tapButton, say('tapMode'));
    element('lp-speed').setAttribute('aria-label', say('speed'));
    for (const button of speedButtons) labelButton(button, say('speedButton', { speed: button.dataset.speed }));
    scrubber.setAttribute('aria-label', say('scrubber'));

    player.onRefresh = (entry) => {
      const rests = player.rests;
      const label = player.playing ? say('pause') : say(player.ended ? 'playAgain' : 'play');
      labelButton(playButton, label);
      for (const button of speedButtons) {
        button.setAttribute('aria-pressed', String(Number(button.dataset.speed) === player.speed));
      }
      tapButton.setAttribute('aria-pressed', String(player.tapMode));
      scrubber.hidden = rests.length < 2;
      if (!rests.length) return;
      const values = { index: player.restIndex(entry.phase.number) + 1, count: rests.length };
      position.textContent = say('position', values);
      scrubber.max = String(rests.length);
      scrubber.value = String(values.index);
      scrubber.setAttribute('aria-valuetext', say('announce', values));
      announce(say('announce', values));
    };

    playButton.addEventListener('click', () => player.toggle());
    element('lp-restart').addEventListener('click', () => player.restart());
    element('lp-previous').addEventListener('click', () => player.step(-1));
    element('lp-next').addEventListener('click', () => player.step(1));
    const saveSettings = () => memory.write('settings', { speed: player.speed, tapMode: player.tapMode });
    for (const button of speedButtons) {
      button.addEventListener('click', () => {
        player.setSpeed(Number(button.dataset.speed));
        saveSettings();
      });
    }
    tapButton.addEventListener('click', () => {
      player.setTapMode(!player.tapMode);
      saveSettings();
    });
    scrubber.addEventListener('input', () => {
      const index = Number(scrubber.value) - 1;
      if (index >= 0 && index < player.rests.length) player.seekPhase(player.rests[index]);
    });
    const toggleFullscreen = connectFullscreen(root, element('lp-fullscreen'));

    // The scrubber's own keys move it; Space always plays or pauses, and is
    // taken here so that it never repeats the last button clicked.
    const scrubberKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown'];
    document.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const key = event.key;
      if (key === ' ' || key === 'Spacebar') {
        event.preventDefault();
        if (!event.repeat) player.toggle();
        return;
      }
      if (event.target === scrubber && scrubberKeys.includes(key)) return;
      if (key === 'ArrowRight') player.step(1);
      else if (key === 'ArrowLeft') player.step(-1);
      else if (key === 'Home') player.restart();
      else if (key === 'f' || key === 'F') toggleFullscreen();
      else if (key === 'Enter' && player.holding && !isControl(event.target)) player.play();
      else return;
      event.preventDefault();
    });
    document.addEventListener('keyup', (event) => {
      if (event.key === ' ' || event.key === 'Spacebar') event.preventDefault();
    });

    // A tap pauses or resumes (held in tap mode, goes on); a sideways swipe
    // steps (towards the left: next).
    let press = null;
    stageBox.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || isControl(event.target)) return;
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

  // A hidden page pauses the play (nobody sees it, and the clock would skip
  // every phase meanwhile); when it is shown again a play that was running
  // goes on by itself from the same phase, as the reader left it.
  function pauseWhenHidden(player) {
    let resume = false;
    const hide = () => {
      if (player.playing) {
        player.pause();
        resume = true;
      }
    };
    const show = () => {
      if (!resume || document.visibilityState === 'hidden') return;
      resume = false;
      if (!player.playing && !player.ended) player.play();
    };
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') hide(); else show();
    });
    document.addEventListener('freeze', hide);
    document.addEventListener('resume', show);
    return (wanted) => { resume = wanted; };
  }

  // Offers the region where the reader left this comic; the play waits,
  // paused at the beginning, until the reader chooses (or plays).
  function offerResume(player, phase) {
    const offer = element('lp-offer');
    const resume = element('lp-resume');
    const fromStart = element('lp-from-start');
    const values = { index: player.restIndex(phase) + 1, count: player.rests.length };
    resume.textContent = say('resume', values);
    fromStart.textContent = say('fromStart');
    offer.hidden = false;
    const close = () => { offer.hidden = true; };
    const previous = player.onRefresh;
    player.onRefresh = (entry) => {
      if (player.playing || player.holding) close();
      previous(entry);
    };
    resume.addEventListener('click', () => {
      close();
      player.seekPhase(phase);
      player.play();
    });
    fromStart.addEventListener('click', () => {
      close();
      player.restart();
    });
  }

  // Keeps where the reader is, for the offer at the next visit; a comic
  // read to its end is forgotten.
  function rememberPosition(player, propUrl) {
    const key = positionKey(propUrl);
    const save = () => {
      if (!player.complete) return;
      if (player.ended) {
        memory.remove(key);
        return;
      }
      const entry = player.entries[player.shownIndex];
      if (!entry || !player.rests.length) return;
      memory.write(key, { phase: player.rests[player.restIndex(entry.phase.number)], phases: player.comic.phases.length });
    };
    player.onPosition = save;
    window.addEventListener('pagehide', save);
    document.addEventListener('visibilitychange', save);
  }

  function connectPictureState() {
    const wait = element('lp-wait');
    const placeholder = element('lp-placeholder');
    const text = element('lp-placeholder-text');
    wait.title = say('waiting');
    // Called for every phase shown: the page is touched only when it changes.
    return (lacking, message) => {
      if (wait.hidden === lacking) wait.hidden = !lacking;
      if (placeholder.hidden === !!message) placeholder.hidden = !message;
      if (text.textContent !== message) text.textContent = message;
    };
  }

  // The export fills in the title (possibly empty), as text or as character
  // references, so it reads right whatever encoding the server declares; an
  // unfilled template shows its marker as the document title, which is
  // cleared here.
  function setTitle() {
    const heading = element('lp-title');
    const title = heading ? heading.textContent.trim() : '';
    if (heading && !title) heading.hidden = true;
    if (document.title.indexOf('<!--') >= 0) document.title = title;
    element('lp-canvas').setAttribute('aria-label', title ? say('stage', { title }) : say('stageUntitled'));
  }

  // Starts the player on `comic` once the picture of its first phase is
  // there. An incomplete comic (its first page only) plays from the start;
  // a complete one goes to the linked phase, or offers where the reader left.
  async function begin(root, stage, fit, comic, propUrl, complete) {
    const pictures = new Pictures(comic.images, stage.scale());
    stage.onResize = (scale) => pictures.resized(scale);
    const player = new Player(root, comic, pictures, stage, complete);
    root.lumaplay = player;
    const settings = readSettings();
    player.speed = settings.speed;
    player.tapMode = settings.tapMode;
    player.onPicture = connectPictureState();
    const number = complete ? readFragment() : -1;
    const first = comic.phases[number] || comic.phases[0];
    pictures.want(player.wantedPages(first.start));
    await pictures.whenReady(first.page);
    element('lp-loading').hidden = true;
    element('lp-controls').hidden = false;
    fit();
    connectControls(root, player, element('lp-stage'));
    const resumeWhenShown = pauseWhenHidden(player);
    const left = complete ? readPosition(propUrl, comic) : -1;
    rememberPosition(player, propUrl);
    if (player.seekPhase(number)) return player;
    if (left >= 0 && player.restIndex(left) > 0) {
      player.seekEntry(0);
      offerResume(player, left);
    } else if (document.visibilityState === 'hidden') {
      player.seekEntry(0);
      resumeWhenShown(true);
    } else {
      player.play();
    }
    return player;
  }

  async function start() {
    const root = element('lumaplay');
    if (!root) return;
    document.documentElement.lang = language;
    setTitle();
    const stage = new Stage(element('lp-canvas'));
    stage.clear();
    const fit = watchSize(element('lp-stage'), stage);
    element('lp-loading-text').textContent = say('loadingData');
    let begun = null;
    try {
      const propName = (root.dataset.prop || '').trim();
      if (!propName || propName.indexOf('<!--') >= 0) throw new ReaderError(say('notExported'));
      const folder = comicFolder();
      const propUrl = localUrl(propName, document.baseURI, folder);
      if (!propUrl) throw new ReaderError(say('propRefused', { name: propName }));
      const side = fetchSide(propUrl);
      // The play may begin on the first page while the rest of the file
      // arrives, unless a link or a remembered place asks for a later phase.
      const early = readFragment() < 0 && memory.read(positionKey(propUrl)) === null;
      const comic = await loadProperties(propName, propUrl, folder, early ? (firstPage) => {
        begun = begin(root, stage, fit, firstPage, propUrl, false);
        return begun;
      } : null);
      if (!comic.phases.length) throw new ReaderError(say('noPhases'));
      applyKinds(comic, sideKinds(await side, comic));
      if (begun) (await begun).setComic(comic);
      else await begin(root, stage, fit, comic, propUrl, true);
    } catch (error) {
      const player = begun && await begun.catch(() => null);
      if (player) player.halt();
      showError(root, error);
    }
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
}());
