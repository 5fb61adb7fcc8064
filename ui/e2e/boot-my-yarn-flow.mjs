// The steps the My yarn tests in the real program share: its controls found
// in the accessibility tree of the program named `app` ("marrowlace", or the
// tests-only "marrowlace_e2e_yarn" with the yarn library's test table), the
// program started on its start screen, the dialog opened from the command
// palette, typing into a field, the own-item
// form and stash.json in the session's settings folder.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  clickNode as click,
  configFolder,
  keys,
  shown,
  until,
  windowTitled,
} from "./boot-support.mjs";

export const stashFile = (session) => join(configFolder(session), "stash.json");
export const readStash = (session) =>
  existsSync(stashFile(session)) ? readFileSync(stashFile(session), "utf8") : null;

/** The My yarn steps of one session's program. */
export function myYarnFlow(session, app = "marrowlace") {
  /** A node shown on screen whose role and name (or text) match. */
  const node = (what, role, name) =>
    shown(
      session,
      what,
      (n) => {
        if (!role.test(n.role)) return false;
        const texts = [n.name ?? "", n.text ?? ""];
        return typeof name === "string" ? texts.includes(name) : texts.some((text) => name.test(text));
      },
      app,
    );
  // A row's menu button, with its pop-up, reads as a combo box.
  const button = (name) => node(`the button ${name}`, /button|combo box/, name);
  const gone = (role, name) =>
    until(
      () => !accessibleNodes(session, app).some((n) => role.test(n.role) && n.name === name && n.box?.[2] > 0),
      10000,
    );

  /** Starts the program (`program`: a tests-only one's path) on the start screen, its window 1200 × 820. */
  async function start(program) {
    const started = session.launch([], program ? { program } : {});
    await started.waitFor(/\[shell\] start screen drawn/);
    const { id } = await windowTitled(/Marrowlace/);
    x("xdotool", ["windowsize", "--sync", id, "1200", "820"]);
    x("xdotool", ["windowfocus", "--sync", id]);
    return { program: started, id };
  }

  /** Ctrl+K, "my yarn", Enter: the My yarn dialog. */
  async function openMyYarn(id) {
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+k");
    await node("the command palette", /dialog/, "Command palette");
    x("xdotool", ["type", "--delay", "60", "my yarn"]);
    await node("My yarn in the palette", /option|list item/, /^My yarn…/);
    keys("Return");
    await node("the My yarn dialog", /dialog/, "My yarn");
  }

  async function typeInto(id, role, name, text) {
    click(id, await node(`the field ${name}`, role, name));
    x("xdotool", ["type", "--delay", "40", text]);
  }

  return { node, button, gone, start, openMyYarn, typeInto };
}
