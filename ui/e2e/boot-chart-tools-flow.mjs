// What the chart-tool flows in the real program share: the fixture charts'
// size, and reading and pressing the panels' nodes by name.
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { accessibleNodes, until, clickNode as click } from "./boot-support.mjs";

export const COLS = 40;
export const ROWS = 30;

export const named = (session, pattern) =>
  accessibleNodes(session).filter((n) => pattern.test(n.name ?? "") || pattern.test(n.text ?? ""));

/** Waits for a shown node whose name or text matches, and clicks it. */
export async function press(session, id, pattern) {
  const node = await until(() => named(session, pattern).find((n) => n.box?.[2] > 0), 15000);
  assert.ok(node, `${pattern} is shown`);
  click(id, node);
  return node;
}

/** Opens a menu by its key and chooses the item whose name starts with `label`. */
export async function menu(session, id, key, label) {
  x("xdotool", ["windowfocus", "--sync", id]);
  x("xdotool", ["key", "--delay", "120", key]);
  await press(session, id, new RegExp(`^${label}`));
}
