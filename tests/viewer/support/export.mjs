// The export the tests play, made by the program's own `tavrel-cli export`
// from a work JSON, with the viewer template of the source tree.
import { execFile } from 'node:child_process';
import { existsSync, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
// Another viewer template (e.g. an older one, to compare in the benchmark).
const TEMPLATE = process.env.TAVREL_VIEWER_TEMPLATE || path.join(SOURCE, 'data', 'java-data');
const BIN = process.env.TAVREL_BIN_DIR || path.join(SOURCE, 'build', 'bin');
const CLI = path.join(BIN, 'tavrel-cli');

// The work JSON of `work`; each shake becomes a reference to its own effect
// definition file, written into effectFolder.
async function workJson(work, imageFolder, effectFolder) {
  const effects = [];
  const pages = work.pages.map((page) => ({
    imagePath: path.join(imageFolder, page.file),
    spareText: '',
    directions: page.directions.map((direction) => {
      if (direction.shake) {
        effects.push(direction);
        return { kind: 30, value: effects.length - 1 };
      }
      if ('stop' in direction) return { kind: 41, value: direction.stop };
      if ('move' in direction) return { kind: 42, value: direction.move };
      return { kind: 0, value: 0, points: direction.region };
    }),
  }));
  // Effects are numbered in file-name order; one digit per name keeps it.
  for (const [index, effect] of effects.entries()) {
    const lines = [`shake ${index}`, '*', `S${effect.stop}`, 'M50', ...effect.shake.map(([x, y]) => `${x},${y}`)];
    await fs.writeFile(path.join(effectFolder, `${index}.txt`), lines.map((line) => `${line}\r\n`).join(''));
  }
  return { postingInfo: { title: work.title }, pages };
}

// Exports `work` (its page images in imageFolder) to outputFolder/name and
// returns that folder.
export async function exportSample(work, imageFolder, outputFolder, name) {
  if (!existsSync(CLI)) throw new Error(`${CLI} is missing: build the project first (or set TAVREL_BIN_DIR)`);
  const scratch = await fs.mkdtemp(path.join(path.dirname(outputFolder), 'work-'));
  try {
    const effectFolder = path.join(scratch, 'effects');
    await fs.mkdir(effectFolder);
    const file = path.join(scratch, 'work.json');
    await fs.writeFile(file, JSON.stringify(await workJson(work, imageFolder, effectFolder)));
    await run(CLI, ['export', file, '--name', name, '--out', outputFolder,
      '--effects', effectFolder, '--template', TEMPLATE]);
  } finally {
    await fs.rm(scratch, { recursive: true, force: true });
  }
  return path.join(outputFolder, name);
}
