// A settings write that fails at quit keeps the program open and says so,
// instead of ending as if all was saved; once the settings can be written
// again, closing ends the program. The configuration folder is made
// unusable by putting a file where it belongs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { startSession } from "./support/program.mjs";
import { askToClose, configFolder, logLines, screenshot, until, windowTitled } from "./boot-support.mjs";

test("a failed settings write at quit keeps the program open with a message", async (t) => {
  const session = await startSession();
  const folder = configFolder(session);
  mkdirSync(folder, { recursive: true });
  rmSync(folder, { recursive: true });
  writeFileSync(folder, "not a folder");
  const program = session.launch();
  t.after(async () => {
    await program.stop();
    session.close();
  });
  await program.waitFor(/\[shell\] start screen drawn/);
  const { id } = await windowTitled(/Marrowlace/);

  askToClose(id);
  await program.waitFor(/close request held by the page/);
  // The failure reaches the log file with the log's next timed write.
  const failed = (await until(() => logLines(session).find((l) => / ERROR quit\.failed /.test(l)))) ?? "";
  assert.match(failed, /message="[^"]+"$/);
  assert.equal(program.child.exitCode, null);
  screenshot(id, "boot-quit-settings-failed");

  // The folder comes back: the next close writes the settings and ends.
  rmSync(folder);
  mkdirSync(folder);
  askToClose(id);
  assert.deepEqual(await program.exited, { code: 0, signal: null });
});
