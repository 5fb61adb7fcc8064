// The steps the library and font maker tests in the real program share:
// a field clicked until it holds the focus, a command run by its name from
// the command palette.
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { accessibleNodes, clickNode as click, keys, shown, until } from "./boot-support.mjs";
import { typeText } from "./boot-text-flow.mjs";

/** Clicks a field until it holds the focus (the command palette hands the focus back a moment after it closes). */
export async function focusField(session, id, what, match) {
  for (let tries = 0; tries < 3; tries++) {
    click(id, await shown(session, what, match));
    if (await until(() => accessibleNodes(session).some((n) => match(n) && n.focused), 3000)) return;
  }
  assert.fail(`${what} does not take the focus`);
}

/** Runs a command by its name from the command palette. */
export async function fromPalette(session, id, name) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("ctrl+k");
  typeText(name);
  const item = (n) => /option|list item/.test(n.role) && n.name?.startsWith(name);
  // The list is laid out again while the typed name filters it: a click that
  // met it mid-way leaves the palette open, and is given again.
  for (let tries = 0; tries < 3; tries++) {
    click(id, await shown(session, `${name} in the command palette`, item));
    const palette = (n) => /dialog/.test(n.role) && n.name === "Command palette";
    if (await until(() => !accessibleNodes(session).some(palette), 3000)) return;
  }
  assert.fail(`${name} in the command palette does not run`);
}
