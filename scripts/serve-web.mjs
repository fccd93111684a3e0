#!/usr/bin/env node
// Serves the browser build (build/web) on 127.0.0.1 only: `make web` runs it, and the browser tests
// start it in-process (serve() below) to count what the page loads and to cut it off.
// Files are sent gzip-compressed when the browser accepts it, as a web server would, so that the
// sizes the tests measure are what a phone downloads. Only files inside the folder are served.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const Types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".data": "application/octet-stream",
};

export function serve(root, port = 8080, host = "127.0.0.1") {
  const base = resolve(root);
  const compressed = new Map(); // path -> { mtime, body }
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== "GET" && request.method !== "HEAD") {
        response.writeHead(405).end();
        return;
      }
      let path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      if (path.endsWith("/")) {
        path += "index.html";
      }
      const file = resolve(join(base, path));
      if (!file.startsWith(base + sep)) {
        response.writeHead(404).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      const headers = {
        "Content-Type": Types[extname(file)] || "application/octet-stream",
        // Always asks first: the service worker is what keeps the files for offline play.
        "Cache-Control": "no-cache",
      };
      let body = await readFile(file);
      if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        let cached = compressed.get(file);
        if (!cached || cached.mtime !== info.mtimeMs) {
          cached = { mtime: info.mtimeMs, body: gzipSync(body, { level: 9 }) };
          compressed.set(file, cached);
        }
        body = cached.body;
        headers["Content-Encoding"] = "gzip";
        headers["Vary"] = "Accept-Encoding";
      }
      headers["Content-Length"] = body.length;
      server.bytesSent += request.method === "HEAD" ? 0 : body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch (error) {
      response.writeHead(500).end();
    }
  });
  server.bytesSent = 0; // bodies as sent, compressed where they were
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || "build/web";
  const port = Number(process.argv[3] || 8080);
  if (!Number.isInteger(port) || port < 1 || port > 65535) {
    console.error(`serve-web: the port must be a number from 1 to 65535, not '${process.argv[3]}'`);
    process.exit(2);
  }
  serve(root, port).then(
    () => console.log(`Fuse Rally is at http://127.0.0.1:${port}/ (Ctrl+C stops it)`),
    (error) => {
      console.error(`serve-web: cannot serve on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
