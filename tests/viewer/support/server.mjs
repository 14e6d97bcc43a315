// A static web server on 127.0.0.1 for the viewer tests: serves one folder
// under a sub-path, the way a reader's web space would.
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.prop': 'application/octet-stream',
  '.json': 'application/json',
};

// Starts serving `root` at http://127.0.0.1:PORT`mount` (mount starts and ends with "/").
export async function startServer(root, mount) {
  const base = path.resolve(root);
  // Requests for held paths wait until the test releases them.
  const held = new Map();
  // Content types that replace the usual one, by path.
  const types = new Map();
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let relative = null;
    try {
      const pathname = decodeURIComponent(url.pathname);
      if (pathname.startsWith(mount)) relative = pathname.slice(mount.length);
    } catch { /* a malformed escape is simply not found */ }
    if (held.has(relative)) await held.get(relative).promise;
    const file = relative === null ? null : path.resolve(base, relative);
    if (!file || (file !== base && !file.startsWith(base + path.sep))) {
      response.writeHead(404).end();
      return;
    }
    try {
      const stat = await fs.stat(file);
      const target = stat.isDirectory() ? path.join(file, 'index.html') : file;
      const body = await fs.readFile(target);
      response.writeHead(200, {
        'Content-Type': types.get(relative) || TYPES[path.extname(target).toLowerCase()] || 'application/octet-stream',
        'Content-Length': body.length,
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  server.keepAliveTimeout = 1000;
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}${mount}`,
    // Holds answers for `relative` (a path below the mount) until release().
    hold(relative) {
      let release;
      const promise = new Promise((resolve) => { release = resolve; });
      held.set(relative, { promise, release });
      return () => { held.delete(relative); release(); };
    },
    // Answers `relative` with this Content-Type (e.g. with a charset) from now on.
    serveAs(relative, type) {
      types.set(relative, type);
    },
    close: () => new Promise((resolve) => {
      for (const { release } of held.values()) release();
      held.clear();
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}
