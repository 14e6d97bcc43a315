// Pixel checks of the stage: what a phase must show, worked out from the page
// pattern, the phase's outline and its camera position.
import { CELL, STAGE, cellGrey } from './fixture.mjs';

const GREY_TOLERANCE = 12;
const BLACK_MAX = 6;
const EDGE_MARGIN = 1.5;

function insideEvenOdd(points, x, y) {
  let inside = false;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [xi, yi] = points[i];
    const [xj, yj] = points[j];
    if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

function distanceToOutline(points, x, y) {
  let best = Infinity;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [ax, ay] = points[j];
    const [bx, by] = points[i];
    const dx = bx - ax;
    const dy = by - ay;
    const length = dx * dx + dy * dy;
    const t = length ? Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / length)) : 0;
    best = Math.min(best, Math.hypot(x - (ax + t * dx), y - (ay + t * dy)));
  }
  return best;
}

// What the stage pixel (sx, sy) must show for `phase`: a grey, black, or
// null where it lies too close to the outline to say.
export function expectedPixel(phase, pageSize, sx, sy) {
  const x = sx + phase.x + 0.5;
  const y = sy + phase.y + 0.5;
  if (distanceToOutline(phase.points, x, y) < EDGE_MARGIN) return null;
  const onPage = x >= 0 && y >= 0 && x < pageSize.width && y < pageSize.height;
  if (onPage && insideEvenOdd(phase.points, x, y)) return { grey: cellGrey(phase.page, x, y) };
  return { black: true };
}

// Stage points to look at: a coarse grid over the stage, plus pairs of pixels
// on both sides of cell edges inside the outline, which catch an offset that
// is wrong by a single pixel.
export function samplePoints(phase, pageSize) {
  const points = [];
  for (let sy = 2; sy < STAGE.height; sy += 21) {
    for (let sx = 3; sx < STAGE.width; sx += 23) points.push([sx, sy]);
  }
  let pairs = 0;
  for (let gy = CELL / 2; gy < pageSize.height && pairs < 40; gy += 3 * CELL) {
    for (let gx = CELL; gx < pageSize.width && pairs < 40; gx += 3 * CELL) {
      const sx = gx - phase.x;
      const sy = gy - phase.y;
      if (sx < 1 || sy < 0 || sx >= STAGE.width || sy >= STAGE.height) continue;
      const left = expectedPixel(phase, pageSize, sx - 1, sy);
      const right = expectedPixel(phase, pageSize, sx, sy);
      if (left && right && 'grey' in left && 'grey' in right) {
        points.push([sx - 1, sy], [sx, sy]);
        pairs += 1;
      }
    }
  }
  return points;
}

// Reads the given stage pixels from the canvas (one canvas pixel per stage
// pixel when the stage is shown at 800 x 550 on a 1x screen).
export async function readStage(page, points) {
  return page.evaluate((wanted) => {
    const canvas = document.getElementById('lp-canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return wanted.map(([x, y]) => {
      const i = (y * canvas.width + x) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    });
  }, points);
}

// Lists every sampled pixel that differs from what the phase must show.
export async function stageMismatches(page, phase, pageSize) {
  const points = samplePoints(phase, pageSize);
  const seen = await readStage(page, points);
  const wrong = [];
  let inside = 0;
  points.forEach(([sx, sy], i) => {
    const want = expectedPixel(phase, pageSize, sx, sy);
    if (!want) return;
    const [r, g, b] = seen[i];
    if (want.black) {
      if (Math.max(r, g, b) > BLACK_MAX) wrong.push(`(${sx},${sy}) should be black, is ${r},${g},${b}`);
      return;
    }
    inside += 1;
    if ([r, g, b].some((v) => Math.abs(v - want.grey) > GREY_TOLERANCE)) {
      wrong.push(`(${sx},${sy}) should be grey ${want.grey}, is ${r},${g},${b}`);
    }
  });
  if (inside < 20) wrong.push(`only ${inside} sampled pixels fall inside the outline`);
  return wrong;
}
