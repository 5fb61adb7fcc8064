// The web view stays on the program's own pages: the end-to-end program's
// navigation page (tests/e2e-pages/navigation.ts) sends the window and a
// frame to a plain http page. Both are refused, and the page that asked is
// still there: a later launch's files reach it as an event.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { tmpdir } from "node:os";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");

let session;
let program;
let folder;

before(async () => {
  session = await startSession();
  folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-navigation-")));
  writeFileSync(join(folder, "x.marrowlace"), "x");
  program = session.launch(["marrowlace:e2e-navigation"], { cwd: folder, program: PROGRAM });
});

after(async () => {
  await program?.stop();
  session?.close();
  rmSync(folder, { recursive: true, force: true });
});

test("a navigation to an http page is refused and the program stays on its own page", async () => {
  // A frame is stopped by the page's content policy already; the window's
  // navigation policy stands behind it.
  await program.waitFor(/(navigation refused: |Refused to load )http:\/\/127\.0\.0\.1:47819\/frame\.html/);
  await program.waitFor(/navigation refused: http:\/\/127\.0\.0\.1:47819\/top\.html/);
  const from = program.lines.length;
  const later = session.launch(["x.marrowlace"], { cwd: folder, program: PROGRAM });
  assert.equal((await later.exited).code, 0);
  const line = await program.waitFor(/e2e event \{"name":"open-files"/, from);
  assert.deepEqual(JSON.parse(line.slice(line.indexOf("{"))).payload.paths, [join(folder, "x.marrowlace")]);
  assert.ok(!program.lines.some((l) => /page loaded: http/.test(l)), program.lines.join("\n"));
});
