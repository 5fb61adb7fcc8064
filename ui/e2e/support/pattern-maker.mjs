// What the pattern maker's end-to-end tests share: the window placed and
// sized, nodes found by role and name, and the screen opened from the
// command palette.
import { x } from "./program.mjs";
import { keys, shown } from "../boot-support.mjs";

export const WIDE = [1340, 920];
// The window is no narrower than 960 pixels.
export const NARROW = [960, 700];

/** Sizes the window `id`, at the screen's top left so that the whole window is on the screen and in its screenshots. */
export function sizeWindow(id, [width, height]) {
  x("xdotool", ["windowmove", "--sync", id, "0", "0"]);
  x("xdotool", ["windowsize", "--sync", id, String(width), String(height)]);
  x("xdotool", ["windowfocus", "--sync", id]);
}

/** A finder of nodes shown whose role matches and whose name (or, for text, its text) is or matches `name`. */
export const nodeFinder = (session) => (what, role, name) =>
  shown(session, what, (n) => {
    if (!role.test(n.role)) return false;
    const texts = [n.name ?? "", n.text ?? ""];
    return typeof name === "string" ? texts.includes(name) : texts.some((text) => name.test(text));
  });

/** Opens the pattern maker with the command palette's "Pattern maker: make it to my measurements". */
export async function openPatternMaker(node) {
  keys("ctrl+k");
  await node("the command palette", /dialog/, "Command palette");
  x("xdotool", ["type", "--delay", "60", "pattern maker"]);
  await node("the command in the palette", /option|list item/, /^Pattern maker: make it to my measurements/);
  keys("Return");
  await node("the garment step's title", /heading/, /^What would you like to make\?/);
}
