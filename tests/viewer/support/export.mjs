// The export the tests play.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { exportByHand } from './fixture.mjs';

const TEMPLATE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'data', 'java-data');

// Exports `work` (its page images in imageFolder) to outputFolder/name and
// returns that folder.
export async function exportSample(work, imageFolder, outputFolder, name) {
  return exportByHand(work, imageFolder, TEMPLATE, outputFolder, name);
}
