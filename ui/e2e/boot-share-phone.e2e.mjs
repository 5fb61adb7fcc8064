// Following a chart on a phone, in the real program (build/marrowlace_e2e_updates)
// against the stand-in maker service: signed in, Follow on my phone (from the
// command palette) shows the link as a QR code that reads back (zbarimg) as
// the link; the phone opening it shows "Your phone is connected." and the
// dialog closes itself; a row the phone marks done comes back with a toast;
// a row marked done here with Track progress reaches the service; "Phone
// linked" in the status bar opens the dialog again. Screenshots in
// build/screenshots/share-phone-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { clickNode, screenshot, settled, until } from "./boot-support.mjs";
import { x } from "./support/program.mjs";
import { sharingSession } from "./boot-share-flow.mjs";

const EMAIL = "ada@example.org";
const PASSWORD = "stitches-2026";
/** The interval of background exchanges with the built-in settings, and some room for a loaded machine. */
const EXCHANGE_MS = 45_000;

const share = sharingSession(EMAIL, PASSWORD);
const { readJson, sees, signIn, launch } = share;

const keys = (id, ...names) => {
  x("xdotool", ["windowfocus", "--sync", id]);
  x("xdotool", ["key", "--delay", "120", ...names]);
};

const followDialog = () =>
  share.form.nodes().find((n) => n.role === "dialog" && n.name === "Follow on my phone" && n.box?.[2] > 0);

/** The service's progress of the followed chart. */
const followed = async () =>
  (await share.service.control("GET", "/__share")).find((s) => s.pattern.purpose === "follow");

test("a chart followed on the phone: the QR code, the phone connecting, rows marked on either side, Phone linked", async (t) => {
  const id = await launch(t);
  await signIn(id);

  // Follow on my phone, from the command palette.
  keys(id, "ctrl+k");
  await share.form.node(/combo box|entry/, /.*/);
  x("xdotool", ["type", "--delay", "40", "follow on my phone"]);
  await share.form.node(/list item|option|menu item/, /^Follow on my phone/);
  keys(id, "Return");
  await share.form.node(/dialog/, /^Follow on my phone$/);
  await sees("Scan with your phone's camera.");
  await share.form.node(/image/, /^QR code for the link to this pattern$/);
  await settled(id);
  const shot = screenshot(id, "share-phone-code");

  const follow = Object.values(readJson("shares.json") ?? {})[0]?.follow;
  assert.ok(follow, "shares.json holds the follow record");
  const read = x("zbarimg", ["--quiet", "--raw", shot]).trim();
  assert.equal(read, follow.link.url, "the QR code in the dialog reads back as the link");

  // The phone opens the link: connected, and the dialog closes by itself.
  await share.service.phone.open(follow.link.url);
  await sees("Your phone is connected.", 15_000);
  screenshot(id, "share-phone-connected");
  assert.ok(await until(() => !followDialog(), 15_000), "the dialog closes once the phone is connected");

  // The phone marks row 3 done.
  await share.service.phone.markDone(follow.link.url, [2]);
  await sees("Row 3 marked done on your phone.", EXCHANGE_MS);
  screenshot(id, "share-phone-marked");

  // Row 1 marked done here reaches the service.
  clickNode(id, await share.form.menu(id, "alt+v", /^Track progress/));
  await share.form.press(id, /push button/, /^Next row$/);
  const pushed = await until(async () => {
    const progress = (await followed())?.progress;
    return progress?.marks.some(([row, at]) => row === 0 && at > 0) ? progress : null;
  }, 15_000);
  assert.ok(pushed, "row 1 marked done here is on the service");
  assert.ok(
    pushed.marks.some(([row, at]) => row === 2 && at > 0),
    "and row 3 stays done",
  );
  await settled(id);
  screenshot(id, "share-phone-progress");

  // Phone linked, in the status bar, opens the dialog again.
  await share.form.press(id, /push button/, /^Phone linked$/);
  await share.form.node(/dialog/, /^Follow on my phone$/);
  await sees("Your phone is connected.");
  await settled(id);
  screenshot(id, "share-phone-linked");
});
