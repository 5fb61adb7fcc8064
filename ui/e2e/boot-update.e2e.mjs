// Updating in the real program against the stand-in release service: the
// program's own interface, built with the tests-only updater overrides
// (build/marrowlace_e2e_updates), offers 1.1.0 in its update banner; the
// dialog's Install and restart downloads the package with its progress
// shown and verifies it, the launcher records the installer's
// command ("/P /UPDATE /R /ARGS" and the program's own arguments) and the
// program ends with 0; started again with those arguments, as the
// installer would, it has the same charts open and shows no failure. A
// package signed with another key shows the signature failure and starts
// nothing. Buttons are found in the accessibility tree and clicked.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  accessibleNodes,
  accessibleSession,
  localData,
  logLines,
  makeCharts,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { ROOT, x } from "./support/program.mjs";
import { minisignKeys, startService, withUpdaterOverrides } from "./support/release-service.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e_updates");
// An installer as far as the installation can tell: it begins with "MZ".
const PACKAGE = Buffer.concat([Buffer.from("MZ"), Buffer.alloc(60000, 1)]);

let service;
let keys;
let session;
let runtime;

/** Serves release 1.1.0 whose package is signed by `signer`. */
async function offerSignedBy(signer) {
  const release = {
    version: "1.1.0",
    notes: "Faster fills and a calmer palette panel.",
    pub_date: "2026-12-01T10:00:00Z",
    platforms: { "linux-x86_64": { url: service.url("/pkg"), signature: signer.sign(PACKAGE) } },
  };
  await service.control(
    "PUT",
    "/__routes",
    JSON.stringify({
      "/api/v1/updates/linux/x86_64/1.0.2": { body: JSON.stringify(release) },
      "/pkg": {
        bodyBase64: PACKAGE.toString("base64"),
        chunks: 6,
        pace: 700,
        headers: { "content-length": String(PACKAGE.length) },
      },
    }),
  );
}

const launchRecords = () => {
  const root = join(runtime, "marrowlace-updates");
  if (!existsSync(root)) return [];
  return readdirSync(root)
    .map((name) => join(root, name, "launch-command.json"))
    .filter((file) => existsSync(file));
};

async function nodeNamed(role, pattern) {
  const found = await until(
    () =>
      accessibleNodes(session, "marrowlace_e2e_updates").find(
        (n) => n.role === role && pattern.test(n.name ?? "") && n.box?.[2] > 0,
      ),
    30000,
  );
  assert.ok(
    found,
    `a ${role} named like ${pattern} is shown; the updater's log:\n${logLines(session)
      .filter((l) => l.includes("update"))
      .join("\n")}`,
  );
  return found;
}

async function press(id, role, pattern) {
  const { box } = await nodeNamed(role, pattern);
  x("xdotool", [
    "mousemove",
    "--window",
    id,
    String(box[0] + Math.round(box[2] / 2)),
    String(box[1] + Math.round(box[3] / 2)),
    "click",
    "1",
  ]);
}

const texts = () =>
  accessibleNodes(session, "marrowlace_e2e_updates")
    .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
    .join("\n");

before(async () => {
  service = await startService();
  keys = minisignKeys();
  session = await withUpdaterOverrides(service, keys, accessibleSession);
  // The launcher's per-user folder, inside the session.
  runtime = join(session.home, "runtime");
  mkdirSync(runtime, { mode: 0o700 });
  session.env.XDG_RUNTIME_DIR = runtime;
});

after(() => {
  session?.close();
  keys?.remove();
  service?.child.stdin.end();
});

test("an offered update is downloaded, verified and handed to the installer; the program comes back with its charts", async (t) => {
  await offerSignedBy(keys.release);
  const charts = makeCharts("Autumn:40x30", "Harbour:50x40");
  const program = session.launch([charts.Autumn, charts.Harbour], { program: PROGRAM });
  t.after(() => program.stop());
  const { id } = await windowTitled(/— Marrowlace$/);
  // The tree is read only once the editor has swapped in.
  await program.waitFor(/\[shell\] chart painted/);
  await settled(id);

  await nodeNamed("push button", /^Install now$/);
  assert.match(texts(), /You're on 1\.0\.2\. Marrowlace 1\.1\.0 is ready\./);
  screenshot(id, "update-banner");

  await press(id, "push button", /^What changed$/);
  await nodeNamed("push button", /^Install and restart$/);
  assert.match(texts(), /Update to version 1\.1\.0/);
  assert.match(texts(), /Faster fills and a calmer palette panel\./);
  screenshot(id, "update-dialog");

  await press(id, "push button", /^Install and restart$/);
  const progress = await until(() => /Downloading… \d+%/.exec(texts()), 30000);
  assert.ok(progress, "the dialog shows how far the download is");
  screenshot(id, "update-downloading");
  assert.deepEqual(await program.exited, { code: 0, signal: null });

  const [record] = launchRecords();
  assert.ok(record, "the launcher recorded the installer's command");
  const command = JSON.parse(readFileSync(record, "utf8"));
  assert.match(
    command.program,
    /marrowlace-updates\/Marrowlace-1\.1\.0-updater-[A-Za-z0-9]{6}\/Marrowlace-1\.1\.0-installer\.exe$/,
  );
  // The chart paths hold slashes, so each is quoted for the installer.
  assert.deepEqual(command.parameters, ["/P", "/UPDATE", "/R", "/ARGS", `"${charts.Autumn}"`, `"${charts.Harbour}"`]);
  assert.deepEqual([...readFileSync(command.program)], [...PACKAGE]);
  assert.equal(existsSync(join(localData(session), "update-install-failure.json")), false);

  // The installer starts the program again with its arguments.
  const again = session.launch(
    command.parameters.slice(4).map((p) => p.slice(1, -1)),
    { program: PROGRAM },
  );
  t.after(() => again.stop());
  await again.waitFor(/\[shell\] chart painted/);
  await settled((await windowTitled(/— Marrowlace$/)).id);
  await nodeNamed("page tab", /Autumn/);
  await nodeNamed("page tab", /Harbour/);
  const tabs = accessibleNodes(session, "marrowlace_e2e_updates")
    .filter((n) => n.role === "page tab")
    .map((n) => n.name);
  assert.equal(tabs.filter((n) => /Autumn|Harbour/.test(n)).length, 2, `each chart once: ${tabs}`);
  assert.doesNotMatch(texts(), /The update could not finish/);
  await again.stop();
});

test("a package signed with another key shows the signature failure and installs nothing", async (t) => {
  await offerSignedBy(keys.other);
  const before = launchRecords().length;
  const program = session.launch([], { program: PROGRAM });
  t.after(() => program.stop());
  const { id } = await windowTitled(/Marrowlace$/);
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  await settled(id);

  await press(id, "push button", /^Install now$/);
  await nodeNamed("push button", /^Retry$/);
  assert.match(texts(), /The update file could not be verified\. Try downloading it again\./);
  screenshot(id, "update-failure-banner");

  await press(id, "push button", /^Details$/);
  await until(() => /Support details: install\/signature/.test(texts()), 20000);
  assert.match(texts(), /Support details: install\/signature/);
  screenshot(id, "update-failure-dialog");

  assert.equal(launchRecords().length, before);
  assert.equal(program.child.exitCode, null, "the program keeps running");
});
