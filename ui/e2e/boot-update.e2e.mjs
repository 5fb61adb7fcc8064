// Updating in the real program against the stand-in release service (see
// support/update-session.mjs). A stand-in installer that answers as a
// dismissed authentication leaves the program running with its chart, the
// "downloaded, not installed" text and the verified file kept to show; a
// package signed with another key shows the signature failure and installs
// nothing. Installing for real is boot-update-install.e2e.mjs.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { localData, makeCharts, screenshot, settled, until, windowTitled } from "./boot-support.mjs";
import { PROGRAM, updateSession } from "./support/update-session.mjs";

// A Debian package as far as the installation can tell: an ar archive whose
// first member is "debian-binary".
const STAND_IN_DEB = Buffer.concat([
  Buffer.from("!<arch>\ndebian-binary   0           0     0     100644  4         `\n2.0\n"),
  Buffer.alloc(60000, 1),
]);

let u;
before(async () => (u = await updateSession()));
after(() => u?.close());

test("a dismissed authentication leaves the program running with its chart and the verified file to show", async (t) => {
  await u.offer(u.keys.release, STAND_IN_DEB);
  const standIn = join(u.session.home, "dismissing-installer");
  writeFileSync(
    standIn,
    "#!/bin/sh\necho 'Error executing command as another user: Request dismissed' >&2\nexit 126\n",
    { mode: 0o755 },
  );
  u.useInstaller([standIn]);
  const charts = makeCharts("Lantern:30x30");
  const program = u.session.launch([charts.Lantern], { program: PROGRAM });
  t.after(() => program.stop());
  // The log first: a program that never paints its chart fails with what it printed.
  await program.waitFor(/\[shell\] chart painted/, 0, 40000);
  const { id } = await windowTitled(/— Marrowlace$/);
  await settled(id);

  await u.press(id, "push button", /^Install now$/);
  await u.nodeNamed("push button", /^Show the verified file$/);
  assert.match(u.texts(), /The update was downloaded, not installed/);
  assert.doesNotMatch(u.texts(), /Close other installers/);
  await u.nodeNamed("page tab", /Lantern/);
  await settled(id);
  screenshot(id, "update-not-installed-banner");

  await u.press(id, "push button", /^Details$/);
  await until(() => /Support details: install\/notInstalled/.test(u.texts()), 20000);
  screenshot(id, "update-not-installed-dialog");
  const [kept] = readdirSync(u.updates)
    .map((name) => join(u.updates, name, "Marrowlace-1.1.0.deb"))
    .filter(existsSync);
  assert.deepEqual([...readFileSync(kept)], [...STAND_IN_DEB], "the verified package stays for the user");
  assert.equal(program.child.exitCode, null, "the program keeps running");
  assert.equal(existsSync(join(localData(u.session), "update-install-failure.json")), false);
});
test("a package signed with another key shows the signature failure and installs nothing", async (t) => {
  await u.offer(u.keys.other, STAND_IN_DEB);
  u.useInstaller([join(u.session.home, "no-installer-runs")]);
  const program = u.session.launch([], { program: PROGRAM });
  t.after(() => program.stop());
  const { id } = await windowTitled(/Marrowlace$/);
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  await settled(id);
  // Counted once the program has started: at start it removes the download
  // folders that stopped programs left behind.
  const before = existsSync(u.updates) ? readdirSync(u.updates).length : 0;

  await u.press(id, "push button", /^Install now$/);
  await u.nodeNamed("push button", /^Retry$/);
  assert.match(u.texts(), /The update file could not be verified\. Try downloading it again\./);
  screenshot(id, "update-failure-banner");

  await u.press(id, "push button", /^Details$/);
  await until(() => /Support details: install\/signature/.test(u.texts()), 20000);
  assert.match(u.texts(), /Support details: install\/signature/);
  screenshot(id, "update-failure-dialog");

  assert.equal(existsSync(u.updates) ? readdirSync(u.updates).length : 0, before, "no package was written");
  assert.equal(program.child.exitCode, null, "the program keeps running");
});
