// Store downloads in the real program: the tests-only program is pointed at
// the stand-in maker service (src/service/testing/maker_service.mjs) with a
// chart on its shelf, and its store page (tests/e2e-pages/store.ts) drives
// the interface's store download client over the real command channel: a
// download cancelled at its first progress event, one with progress that is
// kept, the cached chart opened; then, with the service stopped here, a
// download fails as offline and the cached chart still opens. The files in
// the store folder are checked on disk.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { startService, withServiceOverrides } from "./support/maker-service.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");
const IDENTIFIER = "com.orlendale.marrowlace";
const ITEM = { listingId: "rose", version: 2, shapeId: "flat", sizeId: "one", role: "native_pattern" };

let service;
let session;
let program;
let chart;
let requests = [];
let value;

before(async () => {
  const folder = mkdtempSync(join(tmpdir(), "store-e2e-"));
  execFileSync("npx", ["tsx", "e2e/boot-fixtures.ts", folder, "Rose:30x20"], { cwd: join(ROOT, "ui") });
  chart = readFileSync(join(folder, "Rose.marrowlace"));
  service = await startService();
  await service.control(
    "PUT",
    "/__accounts",
    JSON.stringify([{ email: "ada@example.org", password: "stitches-2026", verified: true }]),
  );
  // In eight pieces, so the download sends progress before it ends.
  await service.control(
    "PUT",
    "/__store",
    JSON.stringify({
      items: [
        {
          ...ITEM,
          mediaType: "application/vnd.marrowlace.chart",
          bodyBase64: chart.toString("base64"),
          chunks: 8,
          pace: 20,
        },
      ],
    }),
  );
  session = await withServiceOverrides(service, startSession);
  program = session.launch(["marrowlace:e2e-store"], { program: PROGRAM });
  // The page waits for the service to be gone before its last check.
  await program.waitFor(/e2e store opened /, 0, 60000);
  requests = await service.control("GET", "/__requests");
  service.child.stdin.end();
  ({ value } = await pageChecks(program, "store"));
});

after(async () => {
  await program?.stop();
  session?.close();
  service?.child.stdin.end();
});

const storeFolder = () => join(session.home, ".local/share", IDENTIFIER, "store-assets-v2");

test("a cancelled download leaves nothing, and a second one arrives with progress and is kept", () => {
  assert.deepEqual(value("cancelled"), { reason: "cancelled", open: "missing" });
  const { events, last, listed } = value("downloaded");
  assert.ok(events >= 2, `progress came in pieces (${events} events)`);
  assert.deepEqual(last, [chart.length, chart.length]);
  assert.deepEqual(listed, [ITEM]);
  // One cached copy, named by the identity's digest, and no pending copy.
  const files = readdirSync(storeFolder());
  assert.equal(files.length, 1);
  assert.match(files[0], /^[0-9a-f]{64}$/);
  assert.deepEqual(readFileSync(join(storeFolder(), files[0])), chart);
});

test("the ticket and the stream carry the bearer; the stream is asked with the ticket alone", () => {
  const streams = requests.filter((r) => r.url === "/api/v2/store/stream");
  const tickets = requests.filter((r) => r.url === "/api/v1/store/tickets");
  assert.equal(streams.length, 2);
  assert.equal(tickets.length, 2);
  for (const r of [...streams, ...tickets]) assert.match(r.headers.authorization, /^Bearer .+/);
  assert.deepEqual(Object.keys(JSON.parse(streams[1].body)), ["document"]);
  assert.deepEqual(JSON.parse(tickets[1].body), ITEM);
  const ticket = Buffer.from(JSON.parse(streams[1].body).document, "base64url").toString("utf8");
  assert.ok(!ticket.includes(streams[1].headers.authorization.slice(7)), "no token in the ticket");
});

test("the downloaded chart opens, and still opens with the service stopped", () => {
  assert.equal(value("opened"), "30x20");
  assert.deepEqual(value("offline"), { download: "network", opened: "30x20" });
});
