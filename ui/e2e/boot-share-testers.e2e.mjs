// Sending a chart to testers, in the real program (build/marrowlace_e2e_updates)
// against the stand-in maker service: signed in, File > Send to testers…
// with two testers starts a test and shows it running; Copy link; a tester
// who opens a link shows as opened; a removed tester's link stops; Send an
// update puts a new version without the designer's name; ending the test
// keeps its notes in ended-tests.json. With the service stopped, starting a
// test shows the offline notice and stores nothing.
import { test } from "node:test";
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { clickNode, screenshot, settled, until } from "./boot-support.mjs";
import { sharingSession } from "./boot-share-flow.mjs";

const EMAIL = "ada@example.org";
const PASSWORD = "stitches-2026";

const share = sharingSession(EMAIL, PASSWORD);
const { readJson, sees, signIn, launch } = share;

async function openSendToTesters(id) {
  clickNode(id, await share.form.menu(id, "alt+f", /^Send to testers/));
  await share.form.node(/dialog/, /^Send to testers$/);
}

test("a test with two testers: started, a link copied and opened, one removed, an update sent, then ended", async (t) => {
  const id = await launch(t);
  await signIn(id);

  await openSendToTesters(id);
  await share.form.fill(id, /^Testers 1$/, "Ann");
  await share.form.press(id, /push button/, /^Add a tester$/);
  await share.form.fill(id, /^Testers 2$/, "Bea");
  await settled(id);
  screenshot(id, "share-testers-start");
  await share.form.press(id, /push button/, /^Start the test$/);
  await sees("Tulip · 2 testers");
  await settled(id);
  screenshot(id, "share-testers-running");

  const [shared] = await share.service.control("GET", "/__share");
  assert.equal(shared.pattern.purpose, "test");
  assert.deepEqual(
    shared.links.map((link) => link.label),
    ["Ann", "Bea"],
  );
  const stored = readJson("shares.json");
  const record = Object.values(stored)[0].test;
  assert.equal(record.patternId, shared.pattern.id);
  assert.equal(record.rowHashes.length, shared.snapshot.rows.length);

  await share.form.press(id, /push button/, /^Copy link$/);
  await sees("Link copied.");

  // A tester opens Ann's link and leaves a note on the first row.
  const [ann] = record.links;
  await share.service.tester.open(ann.url);
  await share.service.tester.note(ann.url, {
    clientId: randomUUID(),
    version: 1,
    rowIndex: 0,
    body: "Row 1 has one stitch too many",
    testerName: "Ann",
  });
  await share.form.press(id, /push button/, /^Done$/);
  await openSendToTesters(id);
  await sees("Opened");
  await until(() => readJson("shares.json") && Object.values(readJson("shares.json"))[0].test.notes.length === 1);

  await share.form.press(id, /push button/, /^Stop this tester's link: Bea$/);
  await sees("Tulip · 1 tester");
  assert.ok(share.form.texts().includes("Removed"));
  await settled(id);
  screenshot(id, "share-testers-opened-removed");
  const [afterRemoval] = await share.service.control("GET", "/__share");
  assert.notEqual(afterRemoval.links[1].revokedAt, null, "Bea's link is revoked on the service");

  await share.form.press(id, /push button/, /^Send an update$/);
  await sees("Testers now see this version.");
  const [updated] = await share.service.control("GET", "/__share");
  assert.equal(updated.pattern.version, 2);
  assert.equal(updated.snapshot.designer, null);

  await share.form.press(id, /push button/, /^End the test…$/);
  await share.form.node(/alert/, /^Stop sharing/);
  await settled(id);
  screenshot(id, "share-testers-end-confirm");
  await share.form.press(id, /push button/, /^End the test$/);
  await sees("The test has ended. Its notes are kept on this computer.");
  const [ended] = await share.service.control("GET", "/__share");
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
  share.service.child.stdin.end();
  await until(() => share.service.child.exitCode !== null);

  await openSendToTesters(id);
  await share.form.fill(id, /^Testers 1$/, "Cy");
  await share.form.press(id, /push button/, /^Start the test$/);
  await sees("couldn't be reached");
  await settled(id);
  screenshot(id, "share-testers-offline");
  assert.deepEqual(readJson("shares.json") ?? {}, {});
});
