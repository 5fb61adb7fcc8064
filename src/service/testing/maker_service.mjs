// A stand-in for the maker's web service (releases, accounts, settings), for tests
// only: an https server on 127.0.0.1 with a certificate authority made by
// openssl when it starts, answering as the test scripts it and recording
// every request with its headers and body.
//
//   node maker_service.mjs
//
// Prints one JSON line {port, ca, code} on standard output once it listens
// (port 0 asks the system for a free one; `code` is the e-mail code every
// account is sent) and runs until its standard input closes, so it never
// outlives the test that started it.
//
// Scripted routes come first; the account routes under /api/v1/auth/ answer
// from a small in-memory account book (accounts.mjs), the store's ticket and
// stream routes from a shelf of items (store.mjs), POST
// /api/v1/support/reports from a support desk (support.mjs: no token, at
// most 8 MiB, an answer the test picks), the share routes and the testers'
// and phone routes from a share desk (share.mjs, share_progress.mjs).
//
// Control (JSON bodies):
//   PUT /__routes   {"<path with query>": Answer, ...}  replaces the script
//   PUT /__accounts [{email, password, verified}]       replaces the accounts
//   PUT /__store    {items: [...], paused}              replaces the store's shelf
//   PUT /__support  {answer: "ok" | "reports_off" | "too_large" | "413" |
//                    "bad_email" | "429" | "503"}        how reports are answered
//   GET /__support                                     [{ticket, report}] accepted so far
//   PUT /__share    {off}                              switches sharing off on the service
//   GET /__share                                       [{pattern, links, notes, progress, snapshot}] shared so far
//   GET /__requests                                    [{method, url, headers, body}]
//   DELETE /__requests                                 forgets them
//   DELETE /__hanging                                  drops the connections of hung answers
// Answer: {status, headers: [[name, value]] or {name: value}, body (text) | bodyBase64 |
//          pattern (a size: bytes 0, 1, ... 250, 0, ...) | file (a path, read at each answer),
//          chunks: number of pieces to send the body in, pace: milliseconds
//          between pieces (5 unless given; a slow download shows its progress;
//          pieces go without a stated length unless length: true),
//          hang: true (never answer), cutAfter: bytes sent before the
//          connection drops, redirect: location (301), raw: true (the head
//          is written as given, so framing headers can be malformed),
//          etag: entity tag sent with the answer; a request whose
//          If-None-Match holds it is answered 304 without a body}
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { AccountBook } from "./accounts.mjs";
import { ShareDesk } from "./share.mjs";
import { patternBytes, StoreShelf } from "./store.mjs";
import { SupportDesk } from "./support.mjs";

const dir = mkdtempSync(join(tmpdir(), "vq-maker-service-"));
const file = (name) => join(dir, name);
const openssl = (...args) => execFileSync("openssl", args, { stdio: ["ignore", "ignore", "pipe"] });

openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "2",
  "-subj", "/CN=Maker service test authority", "-keyout", file("ca.key"), "-out", file("ca.pem"),
  "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign");
openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj", "/CN=127.0.0.1",
  "-keyout", file("server.key"), "-out", file("server.csr"));
writeFileSync(file("server.ext"), "subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n");
openssl("x509", "-req", "-in", file("server.csr"), "-CA", file("ca.pem"), "-CAkey", file("ca.key"),
  "-CAcreateserial", "-days", "2", "-extfile", file("server.ext"), "-out", file("server.pem"));

let routes = {};
let requests = [];
const accounts = new AccountBook();
const store = new StoreShelf();
const support = new SupportDesk();
const share = new ShareDesk();
const hanging = new Set();

function readBody(req) {
  return new Promise((resolve) => {
    const parts = [];
    req.on("data", (d) => parts.push(d));
    req.on("end", () => resolve(Buffer.concat(parts)));
  });
}

function bodyOf(answer) {
  if (answer.bytes !== undefined) return answer.bytes;
  if (answer.pattern !== undefined) return patternBytes(answer.pattern);
  if (answer.file !== undefined) return readFileSync(answer.file);
  if (answer.bodyBase64 !== undefined) return Buffer.from(answer.bodyBase64, "base64");
  return Buffer.from(answer.body ?? "");
}

const REASONS = { 200: "OK", 204: "No Content", 301: "Moved Permanently", 404: "Not Found", 500: "Internal Server Error" };

function headerPairs(answer) {
  const headers = answer.headers ?? [["content-type", "application/json"]];
  const pairs = Array.isArray(headers) ? headers : Object.entries(headers);
  return answer.etag === undefined ? pairs : [...pairs, ["etag", answer.etag]];
}

function answerRaw(req, answer, body) {
  const head = [`HTTP/1.1 ${answer.status ?? 200} ${REASONS[answer.status ?? 200] ?? "Status"}`, "Connection: close"];
  for (const [name, value] of headerPairs(answer)) head.push(`${name}: ${value}`);
  req.socket.end(Buffer.concat([Buffer.from(head.join("\r\n") + "\r\n\r\n"), body]));
}

async function answer(req, res, received) {
  const route =
    routes[req.url] ??
    accounts.answer(req.method, req.url, req.headers, received) ??
    support.answer(req.method, req.url, req.headers, received) ??
    share.answer(req.method, req.url, req.headers, received, accounts.signedIn(req.headers)) ??
    store.answer(req.method, req.url, received, accounts.signedIn(req.headers));
  if (route === undefined) {
    res.writeHead(404, { "content-type": "text/plain" }).end("no such route");
    return;
  }
  if (route.etag !== undefined && req.headers["if-none-match"] === route.etag) {
    res.writeHead(304, { etag: route.etag }).end();
    return;
  }
  const body = bodyOf(route);
  if (route.hang) {
    hanging.add(res);
    return;
  }
  if (route.redirect !== undefined) {
    res.writeHead(301, { location: route.redirect }).end();
    return;
  }
  if (route.raw) {
    answerRaw(req, route, body);
    return;
  }
  const headers = headerPairs(route);
  const flat = headers.flat();
  if (route.cutAfter !== undefined) {
    res.writeHead(route.status ?? 200, [...flat, "content-length", String(body.length)]);
    res.write(body.subarray(0, route.cutAfter), () => req.socket.destroy());
    return;
  }
  const pieces = Math.max(1, route.chunks ?? 1);
  const hasLength = headers.some(([n]) => n.toLowerCase() === "content-length");
  const stated = hasLength || (pieces > 1 && !route.length);
  res.writeHead(route.status ?? 200, stated ? flat : [...flat, "content-length", String(body.length)]);
  const size = Math.ceil(body.length / pieces);
  for (let at = 0; at < body.length; at += size) {
    if (!res.write(body.subarray(at, at + size))) await new Promise((resolve) => res.once("drain", resolve));
    // Let each piece leave on its own.
    await new Promise((resolve) => setTimeout(resolve, route.pace ?? 5));
  }
  res.end();
}

const server = createServer(
  { key: readFileSync(file("server.key")), cert: readFileSync(file("server.pem")) },
  async (req, res) => {
    if (req.url === "/__routes" && req.method === "PUT") {
      routes = JSON.parse((await readBody(req)).toString("utf8"));
      res.writeHead(200, { "content-type": "application/json" }).end("null");
      return;
    }
    if (req.url === "/__accounts" && req.method === "PUT") {
      accounts.replace(JSON.parse((await readBody(req)).toString("utf8")));
      res.writeHead(200, { "content-type": "application/json" }).end("null");
      return;
    }
    if (req.url === "/__store" && req.method === "PUT") {
      store.replace(JSON.parse((await readBody(req)).toString("utf8")));
      res.writeHead(200, { "content-type": "application/json" }).end("null");
      return;
    }
    if (req.url === "/__support") {
      if (req.method === "PUT") support.set(JSON.parse((await readBody(req)).toString("utf8")).answer);
      res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify(support.reports));
      return;
    }
    if (req.url === "/__share") {
      if (req.method === "PUT") share.off = JSON.parse((await readBody(req)).toString("utf8")).off === true;
      res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify(share.state()));
      return;
    }
    if (req.url === "/__hanging" && req.method === "DELETE") {
      for (const hung of hanging) hung.socket?.destroy();
      hanging.clear();
      res.writeHead(200, { "content-type": "application/json" }).end("null");
      return;
    }
    if (req.url === "/__requests") {
      const seen = requests;
      if (req.method === "DELETE") requests = [];
      res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify(seen));
      return;
    }
    const received = await readBody(req);
    requests.push({ method: req.method, url: req.url, headers: req.headers, body: received.toString("utf8") });
    try {
      await answer(req, res, received);
    } catch (error) {
      // A fault of the script, not of the client: say so and keep serving.
      process.stderr.write(`maker service: ${error.stack}\n`);
      if (!res.headersSent) res.writeHead(500).end(String(error));
    }
  },
);

function stop() {
  for (const res of hanging) res.socket?.destroy();
  server.close();
  server.closeAllConnections?.();
  rmSync(dir, { recursive: true, force: true });
  process.exit(0);
}

server.listen(0, "127.0.0.1", () => {
  // Links name the service's public host, as the real service's do (the program keeps no other).
  share.setOrigin("https://marrowlace.orlendale.com");
  process.stdout.write(JSON.stringify({ port: server.address().port, ca: file("ca.pem"), code: accounts.code }) + "\n");
});
process.stdin.on("end", stop);
process.stdin.on("close", stop);
process.stdin.resume();
process.on("SIGTERM", stop);
