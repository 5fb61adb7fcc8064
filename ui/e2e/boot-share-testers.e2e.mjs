// Sending a chart to testers, in the real program (build/marrowlace_e2e_updates)
// against the stand-in maker service: signed in, File > Send to testers…
// with two testers starts a test and shows it running; Copy link; a tester
// who opens a link shows as opened; a removed tester's link stops; Send an
// update puts a new version without the designer's name; ending the test
// keeps its notes in ended-tests.json. With the service stopped, starting a
// test shows the offline notice and stores nothing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  accessibleSession,
  clickNode,
  localData,
  makeCharts,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import { x } from "./support/program.mjs";
import { serviceWithAccount } from "./support/maker-service.mjs";
import { PROGRAM, PROGRAM_NAME as NAME } from "./support/update-session.mjs";

const EMAIL = "ada@example.org";
const PASSWORD = "stitches-2026";

let service;
let session;
let form;
before(async () => {
  ({ service, session } = await serviceWithAccount(
    { email: EMAIL, password: PASSWORD, verified: true },
    accessibleSession,
  ));
  form = accessibleForm(session, NAME);
});
after(() => {
  session?.close();
  service?.child.stdin.end();
});

const readJson = (name) => {
  const file = join(localData(session), name);
  return existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : null;
};

/** Signs in through Account > Sign in…, unless an earlier run's sign-in was kept. */
async function signIn(id) {
  const item = await form.menu(id, "alt+a", /^Sign (in|out)/);
  if (/^Sign out/.test(item.name)) {
    x("xdotool", ["key", "Escape"]);
    return;
  }
  clickNode(id, item);
  await form.node(/^dialog$/, /^Sign in to Marrowlace$/);
  await form.fill(id, /^E-mail address$/, EMAIL);
  await form.fill(id, /^Password$/, PASSWORD);
  await form.press(id, /push button/, /^Sign in$/);
  await until(() => form.texts().includes(`Signed in as ${EMAIL}.`));
  await form.press(id, /push button/, /^Close$/);
}

async function openSendToTesters(id) {
  clickNode(id, await form.menu(id, "alt+f", /^Send to testers/));
  await form.node(/dialog/, /^Send to testers$/);
}

/** Waits for a text in the window; fails showing what it holds. */
async function sees(text, ms) {
  await until(() => form.texts().includes(text), ms);
  assert.ok(form.texts().includes(text), `"${text}" shows; the window shows: ${form.texts()}`);
}

async function launch(t) {
  const chart = makeCharts("Tulip:24x16").Tulip;
  const program = session.launch([chart], { program: PROGRAM });
  t.after(() => program.stop());
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  const { id } = await windowTitled(/^Tulip — Marrowlace$/);
  await program.waitFor(/\[shell\] chart painted/);
  await settled(id);
  return id;
}

test("a test with two testers: started, a link copied and opened, one removed, an update sent, then ended", async (t) => {
  const id = await launch(t);
  await signIn(id);

  await openSendToTesters(id);
  await form.fill(id, /^Testers 1$/, "Ann");
  await form.press(id, /push button/, /^Add a tester$/);
  await form.fill(id, /^Testers 2$/, "Bea");
  await settled(id);
  screenshot(id, "share-testers-start");
  await form.press(id, /push button/, /^Start the test$/);
  await sees("Tulip · 2 testers");
  await settled(id);
  screenshot(id, "share-testers-running");

  const [shared] = await service.control("GET", "/__share");
  assert.equal(shared.pattern.purpose, "test");
  assert.deepEqual(
    shared.links.map((link) => link.label),
    ["Ann", "Bea"],
  );
  const stored = readJson("shares.json");
  const record = Object.values(stored)[0].test;
  assert.equal(record.patternId, shared.pattern.id);
  assert.equal(record.rowHashes.length, shared.snapshot.rows.length);

  await form.press(id, /push button/, /^Copy link$/);
  await sees("Link copied.");

  // A tester opens Ann's link and leaves a note on the first row.
  const [ann] = record.links;
  await service.tester.open(ann.url);
  await service.tester.note(ann.url, {
    clientId: randomUUID(),
    version: 1,
    rowIndex: 0,
    body: "Row 1 has one stitch too many",
    testerName: "Ann",
  });
  await form.press(id, /push button/, /^Done$/);
  await openSendToTesters(id);
  await sees("Opened");
  await until(() => readJson("shares.json") && Object.values(readJson("shares.json"))[0].test.notes.length === 1);

  await form.press(id, /push button/, /^Stop this tester's link: Bea$/);
  await sees("Tulip · 1 tester");
  assert.ok(form.texts().includes("Removed"));
  await settled(id);
  screenshot(id, "share-testers-opened-removed");
  const [afterRemoval] = await service.control("GET", "/__share");
  assert.notEqual(afterRemoval.links[1].revokedAt, null, "Bea's link is revoked on the service");

  await form.press(id, /push button/, /^Send an update$/);
  await sees("Testers now see this version.");
  const [updated] = await service.control("GET", "/__share");
  assert.equal(updated.pattern.version, 2);
  assert.equal(updated.snapshot.designer, null);

  await form.press(id, /push button/, /^End the test…$/);
  await form.node(/alert/, /^Stop sharing/);
  await settled(id);
  screenshot(id, "share-testers-end-confirm");
  await form.press(id, /push button/, /^End the test$/);
  await sees("The test has ended. Its notes are kept on this computer.");
  const [ended] = await service.control("GET", "/__share");
  assert.equal(ended.pattern.status, "ended");
  const archive = readJson("ended-tests.json");
  assert.deepEqual(
    Object.values(archive)[0].map((note) => note.body),
    ["Row 1 has one stitch too many"],
  );
  await until(() => Object.keys(readJson("shares.json") ?? {}).length === 0);
  assert.deepEqual(readJson("shares.json"), {});
});

test("with the service stopped, starting a test shows the offline notice and stores nothing", async (t) => {
  const id = await launch(t);
  await signIn(id);
  service.child.stdin.end();
  await until(() => service.child.exitCode !== null);

  await openSendToTesters(id);
  await form.fill(id, /^Testers 1$/, "Cy");
  await form.press(id, /push button/, /^Start the test$/);
  await sees("couldn't be reached");
  await settled(id);
  screenshot(id, "share-testers-offline");
  assert.deepEqual(readJson("shares.json") ?? {}, {});
});
