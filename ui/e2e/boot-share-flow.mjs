// What the sharing tests in the real program share: the stand-in maker
// service with a verified account and a program session (one of each per
// test file), the program's kept files, waiting for a text in the window,
// signing in, and starting the program on a new chart.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { accessibleSession, clickNode, localData, makeCharts, settled, until, windowTitled } from "./boot-support.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import { x } from "./support/program.mjs";
import { serviceWithAccount } from "./support/maker-service.mjs";
import { PROGRAM, PROGRAM_NAME as NAME } from "./support/update-session.mjs";

/** Registers the file's set-up and clean-up; the service, session and window form are set once it ran. */
export function sharingSession(email, password) {
  const share = { service: null, session: null, form: null };
  before(async () => {
    const started = await serviceWithAccount({ email, password, verified: true }, accessibleSession);
    share.service = started.service;
    share.session = started.session;
    share.form = accessibleForm(started.session, NAME);
  });
  after(() => {
    share.session?.close();
    share.service?.child.stdin.end();
  });

  /** A JSON file of the program's local data, or null while there is none. */
  share.readJson = (name) => {
    const file = join(localData(share.session), name);
    return existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : null;
  };

  /**
   * Waits for a text in the window; fails showing what it held. The read that
   * found the text is the answer: a toast may be gone by another read.
   */
  share.sees = async (text, ms) => {
    let texts = [];
    const seen = await until(() => (texts = share.form.texts()).includes(text), ms);
    assert.ok(seen, `"${text}" shows; the window shows: ${texts}`);
  };

  /** Signs in through Account › Sign in…, unless an earlier run's sign-in was kept. */
  share.signIn = async (id) => {
    const { form } = share;
    const item = await form.menu(id, "alt+a", /^Sign (in|out)/);
    if (/^Sign out/.test(item.name)) {
      x("xdotool", ["key", "Escape"]);
      return;
    }
    clickNode(id, item);
    await form.node(/^dialog$/, /^Sign in to Marrowlace$/);
    await form.fill(id, /^E-mail address$/, email);
    await form.fill(id, /^Password$/, password);
    await form.press(id, /push button/, /^Sign in$/);
    await share.sees(`Signed in as ${email}.`);
    await form.press(id, /push button/, /^Close$/);
  };

  /** Starts the program on a new chart, Tulip, and waits until it painted; its window's id. */
  share.launch = async (t) => {
    const chart = makeCharts("Tulip:24x16").Tulip;
    const program = share.session.launch([chart], { program: PROGRAM });
    t.after(() => program.stop());
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Tulip — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    await settled(id);
    return id;
  };
  return share;
}
