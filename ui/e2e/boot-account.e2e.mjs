// Signing in, in the real program (build/marrowlace_e2e_updates) against the
// stand-in maker service: Account > Sign in…, an account whose address is
// not confirmed yet, the e-mail code, signed in once the session route
// (asked with the token as the bearer) says so; Sign out in the menu. With
// the service stopped, signing in says the service cannot be reached.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { accessibleSession, clickNode, screenshot, settled, until, windowTitled } from "./boot-support.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import { serviceWithAccount } from "./support/maker-service.mjs";
import { PROGRAM, PROGRAM_NAME as NAME } from "./support/update-session.mjs";

const EMAIL = "ada@example.org";
const PASSWORD = "stitches-2026";

let service;
let session;
let form;
before(async () => {
  ({ service, session } = await serviceWithAccount(
    { email: EMAIL, password: PASSWORD, verified: false },
    accessibleSession,
  ));
  form = accessibleForm(session, NAME);
});
after(() => {
  session?.close();
  service?.child.stdin.end();
});

const nodes = () => form.nodes();
const texts = () => form.texts();
const node = (role, pattern) => form.node(role, pattern);
const press = (id, role, pattern) => form.press(id, role, pattern);
const fill = (id, label, text) => form.fill(id, label, text);
/** Opens the Account menu by its access key until the item named like `item` shows. */
const accountMenu = (id, item) => form.menu(id, "alt+a", item);

async function openSignIn(id) {
  clickNode(id, await accountMenu(id, /^Sign in/));
  await node(/^dialog$/, /^Sign in to Marrowlace$/);
}

test("Account > Sign in…, the e-mail code, then signed in with the session asked by the bearer", async (t) => {
  const program = session.launch([], { program: PROGRAM });
  t.after(() => program.stop());
  const { id } = await windowTitled(/Marrowlace$/);
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  await settled(id);

  await openSignIn(id);
  await fill(id, /^E-mail address$/, EMAIL);
  await fill(id, /^Password$/, PASSWORD);
  await service.control("DELETE", "/__requests");
  await press(id, /push button/, /^Sign in$/);
  await node(/^dialog$/, /^Check your e-mail$/);
  await settled(id);
  screenshot(id, "account-code");

  await fill(id, /^Code from the e-mail$/, service.code);
  await press(id, /push button/, /^Confirm$/);
  await until(() => texts().includes(`Signed in as ${EMAIL}.`));
  assert.match(texts(), new RegExp(`Signed in as ${EMAIL.replace(".", "\\.")}\\.`));
  await settled(id);
  screenshot(id, "account-signed-in");

  const seen = await service.control("GET", "/__requests");
  const paths = seen.map((r) => `${r.method} ${r.url}`);
  assert.deepEqual(
    paths.filter((p) => p.includes("/auth/")),
    ["POST /api/v1/auth/sign-in", "POST /api/v1/auth/verify-email", "GET /api/v1/auth/session"],
  );
  const sessionRequest = seen.find((r) => r.url === "/api/v1/auth/session");
  assert.match(sessionRequest.headers.authorization, /^Bearer .+/);
  assert.equal(JSON.parse(seen.find((r) => r.url === "/api/v1/auth/verify-email").body).code, service.code);

  // The menu offers Sign out now, and Sign in no more.
  await press(id, /push button/, /^Close$/);
  await accountMenu(id, /^Sign out/);
  assert.ok(!nodes().some((n) => /menu item/.test(n.role) && /^Sign in/.test(n.name ?? "") && n.box?.[2] > 0));
  await press(id, /menu item/, /^Sign out/);
});

test("with the service stopped, signing in says it cannot be reached", async (t) => {
  service.child.stdin.end();
  await until(() => service.child.exitCode !== null);
  const program = session.launch([], { program: PROGRAM });
  t.after(() => program.stop());
  const { id } = await windowTitled(/Marrowlace$/);
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  await settled(id);

  await openSignIn(id);
  await fill(id, /^E-mail address$/, EMAIL);
  await fill(id, /^Password$/, PASSWORD);
  await press(id, /push button/, /^Sign in$/);
  await until(() => texts().includes("Can't reach the Marrowlace service right now."));
  assert.match(texts(), /Can't reach the Marrowlace service right now\. Check your connection and try again\./);
  await settled(id);
  screenshot(id, "account-offline");
});
