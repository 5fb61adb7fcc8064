// The updater in the real program: the tests-only program is pointed at the
// stand-in release service (src/service/testing/maker_service.mjs, started
// here on a free port with a test authority made at start), and its updater
// page (tests/e2e-pages/updater.ts) checks, downloads and verifies through
// the interface's services layer over the real command channel. The package
// is signed by the minisign tool.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { minisignKeys, startService, withUpdaterOverrides } from "./support/maker-service.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");
const VERSION = "1.0.2";

let service;
let session;
let program;
let keys;
let value;
let requests = [];

const PACKAGE = Buffer.alloc(40000, 7);
const release = (platforms) => ({
  version: "1.1.0",
  notes: "Faster fills",
  pub_date: "2026-12-01T10:00:00Z",
  platforms,
  channelNote: "kept",
});

before(async () => {
  service = await startService();
  keys = minisignKeys();
  const entry = (signature) => ({ url: service.url("/pkg"), signature });
  await service.control(
    "PUT",
    "/__routes",
    JSON.stringify({
      [`/api/v1/updates/linux/x86_64/${VERSION}`]: {
        body: JSON.stringify(release({ "linux-x86_64-deb": entry(keys.release.sign(PACKAGE)) })),
      },
      [`/api/v1/updates/tampered/x86_64/${VERSION}`]: {
        body: JSON.stringify(release({ tampered: entry(keys.other.sign(PACKAGE)) })),
      },
      [`/api/v1/updates/gone/x86_64/${VERSION}`]: { status: 404 },
      "/pkg": {
        bodyBase64: PACKAGE.toString("base64"),
        chunks: 4,
        headers: { "content-length": String(PACKAGE.length) },
      },
    }),
  );
  session = await withUpdaterOverrides(service, keys, startSession);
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

test("the download reports progress and verifies; a package that is no installer is refused", () => {
  const { fractions, failure } = value("download");
  assert.equal(fractions[0], 0);
  assert.equal(fractions.at(-1), 1);
  assert.deepEqual(
    [...fractions].sort((a, b) => a - b),
    fractions,
  );
  assert.match(failure, /invalid updater binary format/);
  const download = requests.find((r) => r.url === "/pkg");
  assert.equal(download.headers["x-vq-update-channel"], "beta");
  assert.equal(download.headers.accept, "application/octet-stream");
});

test("a package signed with another key and an endpoint without a release are refused", () => {
  assert.equal(value("badSignature"), "The signature was created with a different key than the one provided");
  assert.equal(value("noRelease"), "Could not fetch a valid release JSON from the remote");
});
