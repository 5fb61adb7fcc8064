// Following a chart on a phone, in the real program (build/marrowlace_e2e_updates)
// against the stand-in maker service: signed in, Follow on my phone (from the
// command palette) shows the link as a QR code that reads back (zbarimg) as
// the link; the phone opening it shows "Your phone is connected." and the
// dialog closes itself; a row the phone marks done comes back with a toast;
// a row marked done here with Track progress reaches the service; "Phone
// linked" in the status bar opens the dialog again. Screenshots in
// build/screenshots/share-phone-*.png.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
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
/** The interval of background exchanges with the built-in settings, and some room for a loaded machine. */
const EXCHANGE_MS = 45_000;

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
const keys = (id, ...names) => {
  x("xdotool", ["windowfocus", "--sync", id]);
  x("xdotool", ["key", "--delay", "120", ...names]);
};

/** Waits for a text in the window; fails showing what it holds. */
async function sees(text, ms) {
  await until(() => form.texts().includes(text), ms);
  assert.ok(form.texts().includes(text), `"${text}" shows; the window shows: ${form.texts()}`);
}

async function signIn(id) {
  clickNode(id, await form.menu(id, "alt+a", /^Sign in/));
  await form.node(/^dialog$/, /^Sign in to Marrowlace$/);
  await form.fill(id, /^E-mail address$/, EMAIL);
  await form.fill(id, /^Password$/, PASSWORD);
  await form.press(id, /push button/, /^Sign in$/);
  await sees(`Signed in as ${EMAIL}.`);
  await form.press(id, /push button/, /^Close$/);
}

const followDialog = () =>
  form.nodes().find((n) => n.role === "dialog" && n.name === "Follow on my phone" && n.box?.[2] > 0);

/** The service's progress of the followed chart. */
const followed = async () => (await service.control("GET", "/__share")).find((s) => s.pattern.purpose === "follow");

test("a chart followed on the phone: the QR code, the phone connecting, rows marked on either side, Phone linked", async (t) => {
  const chart = makeCharts("Tulip:24x16").Tulip;
  const program = session.launch([chart], { program: PROGRAM });
  t.after(() => program.stop());
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  const { id } = await windowTitled(/^Tulip — Marrowlace$/);
  await program.waitFor(/\[shell\] chart painted/);
  await settled(id);
  await signIn(id);

  // Follow on my phone, from the command palette.
  keys(id, "ctrl+k");
  await form.node(/combo box|entry/, /.*/);
  x("xdotool", ["type", "--delay", "40", "follow on my phone"]);
  await form.node(/list item|option|menu item/, /^Follow on my phone/);
  keys(id, "Return");
  await form.node(/dialog/, /^Follow on my phone$/);
  await sees("Scan with your phone's camera.");
  await form.node(/image/, /^QR code for the link to this pattern$/);
  await settled(id);
  const shot = screenshot(id, "share-phone-code");

  const follow = Object.values(readJson("shares.json") ?? {})[0]?.follow;
  assert.ok(follow, "shares.json holds the follow record");
  const read = x("zbarimg", ["--quiet", "--raw", shot]).trim();
  assert.equal(read, follow.link.url, "the QR code in the dialog reads back as the link");

  // The phone opens the link: connected, and the dialog closes by itself.
  await service.phone.open(follow.link.url);
  await sees("Your phone is connected.", 15_000);
  screenshot(id, "share-phone-connected");
  assert.ok(await until(() => !followDialog(), 15_000), "the dialog closes once the phone is connected");

  // The phone marks row 3 done.
  await service.phone.markDone(follow.link.url, [2]);
  await sees("Row 3 marked done on your phone.", EXCHANGE_MS);
  screenshot(id, "share-phone-marked");

  // Row 1 marked done here reaches the service.
  clickNode(id, await form.menu(id, "alt+v", /^Track progress/));
  await form.press(id, /push button/, /^Next row$/);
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
  await form.press(id, /push button/, /^Phone linked$/);
  await form.node(/dialog/, /^Follow on my phone$/);
  await sees("Your phone is connected.");
  await settled(id);
  screenshot(id, "share-phone-linked");
});
