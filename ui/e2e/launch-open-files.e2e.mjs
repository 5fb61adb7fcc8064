// Files named on the command line reach the page of the real start-up (the
// end-to-end test program, whose pages report on the console): queued until
// the page takes them, "open-files" events after that, queued again while
// the page reloads. Later launches hand over through the session's bus.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, mkdirSync, realpathSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { tmpdir } from "node:os";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");

let session;
let first;
let folder;

/** Starts the test program; its output lines can be waited for. */
function launch(args, cwd) {
  const program = session.launch(args, { cwd, program: PROGRAM });
  return { ...program, exited: program.exited.then(({ code }) => code) };
}

/** A later launch: it hands over and ends with 0. */
async function later(args, cwd = folder) {
  assert.equal(await launch(args, cwd).exited, 0);
}

const payload = (line) => JSON.parse(line.slice(line.indexOf("{")));

before(async () => {
  session = await startSession();
  folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-open-files-")));
  mkdirSync(join(folder, "sub"));
  for (const name of ["a.marrowlace", "b.png", "c.marrowlace", "sub/d.marrowlace"]) {
    writeFileSync(join(folder, name), "x");
  }
  symlinkSync(join(folder, "a.marrowlace"), join(folder, "link.marrowlace"));
  first = launch(["a.marrowlace", "--verbose", "missing.marrowlace", "file://" + join(folder, "b.png"), "sub"], folder);
});

after(async () => {
  await first?.stop();
  session?.close();
  rmSync(folder, { recursive: true, force: true });
});

test("the launch's files wait for the page, relative ones made absolute", async () => {
  const taken = await first.waitFor(/e2e taken /);
  assert.deepEqual(JSON.parse(taken.slice(taken.indexOf("["))), [join(folder, "a.marrowlace"), join(folder, "b.png")]);
});

test("a later launch's files arrive as open-files, against its own folder", async () => {
  const from = first.lines.length;
  await later(["d.marrowlace", "../link.marrowlace", "../c.marrowlace", "../c.marrowlace"], join(folder, "sub"));
  const event = payload(await first.waitFor(/e2e event \{"name":"open-files"/, from));
  assert.deepEqual(event.payload, {
    paths: [join(folder, "sub/d.marrowlace"), join(folder, "link.marrowlace"), join(folder, "c.marrowlace")],
    source: "second-instance",
  });
});

test("a later launch without files sends nothing", async () => {
  const from = first.lines.length;
  await later(["--new-window", "missing.marrowlace"]);
  await first.waitFor(/second launch: 3 arguments/, from);
  const marker = first.lines.length;
  await later(["b.png"]);
  const event = payload(await first.waitFor(/e2e event \{"name":"open-files"/, from));
  assert.deepEqual(event.payload.paths, [join(folder, "b.png")]);
  // The first event after both launches holds only the second one's file.
  assert.ok(first.lines.slice(from, marker).every((l) => !l.includes("open files sent")));
});

test("files that arrive while the page reloads wait for the new page", async () => {
  const from = first.lines.length;
  await later(["marrowlace:e2e-reload"]);
  await first.waitFor(/e2e held/, from);
  await later(["c.marrowlace"]);
  await first.waitFor(/open files queued \(second-instance\)/, from);
  await later(["marrowlace:e2e-take"]);
  const taken = await first.waitFor(/e2e taken /, from);
  assert.deepEqual(JSON.parse(taken.slice(taken.indexOf("["))), [join(folder, "c.marrowlace")]);
  assert.ok(first.lines.slice(from).every((l) => !l.includes('"open-files"')));
});
