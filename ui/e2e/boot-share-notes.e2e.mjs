// Tester notes in the chart editor, in the real program
// (build/marrowlace_e2e_updates) against the stand-in maker service: a test
// is started with one tester, who leaves a note on a stitch and one on a
// row; the inspector's pill counts them, the panel lists them, Show me moves
// the cursor to the stitch, a reply reaches the service, and the row's note
// shows as a badge in the written instructions.
import { test } from "node:test";
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { clickNode, screenshot, settled, until } from "./boot-support.mjs";
import { x } from "./support/program.mjs";
import { sharingSession } from "./boot-share-flow.mjs";

const EMAIL = "bea@example.org";
const PASSWORD = "stitches-2026";

const share = sharingSession(EMAIL, PASSWORD);
const { readJson, sees, signIn, launch } = share;

/** Opens Send to testers, which fetches the test's notes at once, and closes it again. */
async function sendToTesters(id, during) {
  clickNode(id, await share.form.menu(id, "alt+f", /^Send to testers/));
  await share.form.node(/dialog/, /^Send to testers$/);
  await during();
}

test("a tester's notes show in the panel and as a row badge; Show me moves the cursor; a reply reaches the service", async (t) => {
  const id = await launch(t);
  await signIn(id);

  await sendToTesters(id, async () => {
    await share.form.fill(id, /^Testers 1$/, "Ann");
    await share.form.press(id, /push button/, /^Start the test$/);
    await sees("Tulip · 1 tester");
    await share.form.press(id, /push button/, /^Done$/);
  });
  // No notes yet: the pill names the panel only.
  await share.form.node(/push button/, /^Tester notes$/);

  const [ann] = Object.values(readJson("shares.json"))[0].test.links;
  await share.service.tester.open(ann.url);
  const onStitch = await share.service.tester.note(ann.url, {
    clientId: randomUUID(),
    version: 1,
    cell: [0, 4],
    kind: "color",
    body: "This stitch looks <b>too dark</b>",
    testerName: "Ann's sister",
  });
  const onRow = await share.service.tester.note(ann.url, {
    clientId: randomUUID(),
    version: 1,
    rowIndex: 2,
    kind: "stitch_count",
    body: "Row 3 comes out one short",
  });
  assert.equal(onStitch.ok && onRow.ok, true);

  await sendToTesters(id, async () => {
    await until(() => Object.values(readJson("shares.json"))[0].test.notes.length === 2);
    await share.form.press(id, /push button/, /^Done$/);
  });
  await share.form.node(/push button/, /^Tester notes · 2 new$/);
  await settled(id);
  screenshot(id, "share-notes-pill");
  await share.form.press(id, /push button/, /^Tester notes · 2 new$/);
  await share.form.node(/heading/, /^Tester notes$/);
  await sees("Tulip · 1 tester");
  await until(() => /Stitch 5, chart row 16 · Ann · /.test(share.form.texts()));
  assert.match(share.form.texts(), /Stitch 5, chart row 16 · Ann · /, "the stitch's note says where it is");
  assert.match(share.form.texts(), /Row 3 · /, "the row's note says where it is");
  // A stranger's note is shown as its text, markup and all.
  await sees("This stitch looks <b>too dark</b>");
  await settled(id);
  screenshot(id, "share-notes-panel");

  // The newest note (on the row) is first: the stitch's note is second.
  const showMe = () =>
    share.form.nodes().filter((n) => /push button/.test(n.role) && n.name === "Show me" && n.box?.[2] > 0);
  await until(() => showMe().length === 2);
  // The cursor's announcement counts the chart's columns as its numbering does (from either side).
  const onStitch5 = /Row 16, column (5|20), /;
  assert.doesNotMatch(share.form.texts(), onStitch5);
  clickNode(id, showMe()[1]);
  await until(() => onStitch5.test(share.form.texts()));
  assert.match(share.form.texts(), onStitch5, "the cursor is on the note's stitch");

  const replies = () =>
    share.form.nodes().filter((n) => /push button/.test(n.role) && n.name === "Reply" && n.box?.[2] > 0);
  await until(() => replies().length === 2);
  clickNode(id, replies()[1]);
  await share.form.node(/^(entry|text)$/, /^Reply$/);
  x("xdotool", ["type", "--delay", "30", "Thanks, fixed in the next update"]);
  await settled(id);
  screenshot(id, "share-notes-reply");
  await share.form.press(id, /push button/, /^Send$/);
  await until(async () => {
    const [shared] = await share.service.control("GET", "/__share");
    return shared.notes.some((note) => note.replies.some((reply) => reply.body === "Thanks, fixed in the next update"));
  });
  await sees("You: Thanks, fixed in the next update");

  // Show me on the row's note opens the written instructions at that row, with its badge.
  clickNode(id, showMe()[0]);
  await share.form.node(/heading/, /^Written instructions$/);
  const ask = share.form
    .nodes()
    .find((n) => /radio|push button/.test(n.role) && /^Bottom up/.test(n.name ?? "") && n.box?.[2] > 0);
  if (ask) clickNode(id, ask);
  await until(() => /Row 3 [^\n]*1 tester note/.test(share.form.texts()));
  assert.match(share.form.texts(), /Row 3 [^\n]*1 tester note/, "the row of the open note carries its badge");
  await settled(id);
  screenshot(id, "share-notes-row-badge");
});
