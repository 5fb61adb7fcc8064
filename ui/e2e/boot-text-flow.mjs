// Keys, typing, the controls and the saved text layers the lettering tests
// in the real program share.
import { spawnSync } from "node:child_process";
import { resolve } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleNodes, until } from "./boot-support.mjs";
import { middle } from "./boot-chart-cells.mjs";

const UI = resolve(import.meta.dirname, "..");

export const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);
export const typeText = (text) => x("xdotool", ["type", "--delay", "60", text]);
export { isButton } from "./boot-support.mjs";
/** The panel's words field, not the hidden input that carries typing on the chart. */
export const isWords = (n) =>
  /text|entry/.test(n.role) && n.name?.startsWith("Words") && n.name !== "Words on the chart";

/**
 * Opens the text whose stamp covers the cell with a double click and answers
 * once the Text panel's words field shows. On a loaded machine the two
 * clicks can land further apart than a double click allows, and the chart
 * takes them as single clicks: they are made again then.
 */
export async function openText(session, id, box, col, row, program = "marrowlace") {
  const [px, py] = middle(box, col, row);
  const field = () => accessibleNodes(session, program).find((n) => isWords(n) && n.box?.[2] > 0);
  for (let tries = 0; tries < 3; tries++) {
    x("xdotool", ["mousemove", "--window", id, String(px), String(py), "click", "--repeat", "2", "--delay", "80", "1"]);
    const shown = await until(field, 8000);
    if (shown) return shown;
  }
  throw new Error(`the text at column ${col}, row ${row} doesn't open with a double click`);
}

/** The text layers of a saved chart file, as e2e/text-read.ts prints them. */
export function textLayers(file) {
  const run = spawnSync("npx", ["tsx", "e2e/text-read.ts", file], { cwd: UI, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`reading ${file} failed: ${run.stderr}`);
  return JSON.parse(run.stdout);
}
