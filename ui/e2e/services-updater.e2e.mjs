// The updater in the real program: the tests-only program is pointed at the
// stand-in release service (updater/testing/release_service.mjs, started
// here on a free port with a test authority made at start), and its updater
// page (tests/e2e-pages/updater.ts) checks, downloads and verifies through
// the interface's services layer over the real command channel. The package
// is signed by the minisign tool.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");
const VERSION = "1.0.2";

let service;
let session;
let program;
let keys;
let value;
let requests = [];

async function startService() {
  const child = spawn(process.execPath, [join(ROOT, "updater/testing/release_service.mjs")], {
    stdio: ["pipe", "pipe", "inherit"],
  });
  const [line] = await once(createInterface({ input: child.stdout }), "line");
  const { port, ca } = JSON.parse(line);
  const caText = readFileSync(ca);
  const control = (method, path, body = "") =>
    new Promise((done, fail) => {
      const req = request({ host: "127.0.0.1", port, path, method, ca: caText }, (res) => {
        let text = "";
        res.on("data", (d) => (text += d));
        res.on("end", () => done(JSON.parse(text)));
      });
      req.on("error", fail);
      req.end(body);
    });
  return { child, ca, url: (path) => `https://127.0.0.1:${port}${path}`, control };
}

/** A minisign key pair made by the tool, and signatures of files by it. */
function minisignKeys() {
  const dir = mkdtempSync(join(tmpdir(), "vq-e2e-minisign-"));
  const make = (name) => {
    execFileSync("minisign", ["-G", "-W", "-p", join(dir, `${name}.pub`), "-s", join(dir, `${name}.key`)], { stdio: "ignore" });
    return {
      pubkey: readFileSync(join(dir, `${name}.pub`)).toString("base64"),
      sign(bytes) {
        writeFileSync(join(dir, "pkg.bin"), bytes);
        execFileSync("minisign", ["-S", "-s", join(dir, `${name}.key`), "-m", join(dir, "pkg.bin"), "-x", join(dir, "pkg.sig")], { stdio: "ignore" });
        return readFileSync(join(dir, "pkg.sig")).toString("base64");
      },
    };
  };
  return { release: make("release"), other: make("other"), remove: () => rmSync(dir, { recursive: true, force: true }) };
}

const PACKAGE = Buffer.alloc(40000, 7);
const release = (platforms) => ({ version: "1.1.0", notes: "Faster fills", pub_date: "2026-12-01T10:00:00Z", platforms, channelNote: "kept" });

before(async () => {
  service = await startService();
  keys = minisignKeys();
  const entry = (signature) => ({ url: service.url("/pkg"), signature });
  await service.control("PUT", "/__routes", JSON.stringify({
    [`/api/v1/updates/linux/x86_64/${VERSION}`]: { body: JSON.stringify(release({ "linux-x86_64-deb": entry(keys.release.sign(PACKAGE)) })) },
    [`/api/v1/updates/tampered/x86_64/${VERSION}`]: { body: JSON.stringify(release({ tampered: entry(keys.other.sign(PACKAGE)) })) },
    [`/api/v1/updates/gone/x86_64/${VERSION}`]: { status: 404 },
    "/pkg": { bodyBase64: PACKAGE.toString("base64"), chunks: 4, headers: { "content-length": String(PACKAGE.length) } },
  }));
  process.env.MARROWLACE_E2E_UPDATER = JSON.stringify({
    endpoint: service.url("/api/v1/updates/{{target}}/{{arch}}/{{current_version}}"),
    caFile: service.ca,
    pubkey: keys.release.pubkey,
  });
  session = await startSession();
  delete process.env.MARROWLACE_E2E_UPDATER;
  program = session.launch(["marrowlace:e2e-updater"], { program: PROGRAM });
  ({ value } = await pageChecks(program, "updater"));
  requests = await service.control("GET", "/__requests");
});

after(async () => {
  await program?.stop();
  session?.close();
  keys?.remove();
  service?.child.stdin.end();
});

test("a check offers the newer release with its notes and date", () => {
  assert.deepEqual(value("offer"), { version: "1.1.0", notes: "Faster fills", date: "2026-12-01T10:00:00Z" });
  const metadata = value("metadata");
  assert.deepEqual(Object.keys(metadata), ["rid", "currentVersion", "version", "date", "body", "rawJson"]);
  assert.equal(metadata.currentVersion, VERSION);
  assert.equal(metadata.rawJson.channelNote, "kept");
  const check = requests.find((r) => r.url === `/api/v1/updates/linux/x86_64/${VERSION}`);
  assert.equal(check.headers["x-vq-update-channel"], "beta");
  assert.equal(check.headers.accept, "application/json");
});

test("the download reports progress and verifies before installing is asked for", () => {
  const { fractions, failure } = value("download");
  assert.equal(fractions[0], 0);
  assert.equal(fractions.at(-1), 1);
  assert.deepEqual([...fractions].sort((a, b) => a - b), fractions);
  // Installing is not built on Linux yet: the verified package stays unused.
  assert.match(failure, /updater\/install is not available yet/);
  const download = requests.find((r) => r.url === "/pkg");
  assert.equal(download.headers["x-vq-update-channel"], "beta");
  assert.equal(download.headers.accept, "application/octet-stream");
});

test("a package signed with another key and an endpoint without a release are refused", () => {
  assert.equal(value("badSignature"), "The signature was created with a different key than the one provided");
  assert.equal(value("noRelease"), "Could not fetch a valid release JSON from the remote");
});
