// A window closes when asked unless a live handler of its page holds the
// request: a page that never installed close handling (as when the
// interface failed to boot) and a page whose web process is gone cannot
// keep the user in.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { ROOT, startSession } from "./support/program.mjs";
import { askToClose, windowTitled } from "./boot-support.mjs";

/** Waits for the program to end; past `ms` fails with what the program said, so a close that went unanswered shows why. */
async function ended(program, ms = 90_000) {
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(
      () =>
        fail(
          new Error(
            `the program was still running ${ms / 1000} s after the close request:\n${program.lines.join("\n")}`,
          ),
        ),
      ms,
    );
  });
  try {
    return await Promise.race([program.exited, late]);
  } finally {
    clearTimeout(timer);
  }
}

async function inSession(body) {
  const session = await startSession();
  try {
    await body(session);
  } finally {
    session.close();
  }
}

test("a page without close handling lets the window close", () =>
  inSession(async (session) => {
    // The tests-only program's page reports events but installs no handler.
    const program = session.launch([], { program: join(ROOT, "build", "marrowlace_e2e") });
    await program.waitFor(/e2e done/);
    askToClose((await windowTitled(/Marrowlace/)).id);
    assert.deepEqual(await ended(program), { code: 0, signal: null });
    assert.ok(program.lines.some((l) => l.includes("close request: no live handler, closing")));
  }));

test("the program's window closes when its page's web process is gone", () =>
  inSession(async (session) => {
    const program = session.launch();
    await program.waitFor(/\[shell\] start screen drawn/);
    const { id } = await windowTitled(/Marrowlace/);
    const children = spawnSync("pgrep", ["-P", String(program.child.pid), "-f", "WebKitWebProcess"], {
      encoding: "utf8",
    })
      .stdout.trim()
      .split("\n")
      .filter(Boolean);
    assert.equal(children.length, 1);
    process.kill(Number(children[0]), "SIGKILL");
    askToClose(id);
    assert.deepEqual(await ended(program), { code: 0, signal: null });
  }));

test("the booted interface holds the close request and ends the program once nothing is unsaved", () =>
  inSession(async (session) => {
    const program = session.launch();
    await program.waitFor(/\[shell\] start screen drawn/);
    askToClose((await windowTitled(/Marrowlace/)).id);
    assert.deepEqual(await ended(program), { code: 0, signal: null });
    assert.ok(program.lines.some((l) => l.includes("close request held by the page")));
  }));
