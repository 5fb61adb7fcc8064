// Keys, typing, the controls and the saved text layers the lettering tests
// in the real program share.
import { spawnSync } from "node:child_process";
import { resolve } from "node:path";
import { x } from "./support/program.mjs";

const UI = resolve(import.meta.dirname, "..");

export const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);
export const typeText = (text) => x("xdotool", ["type", "--delay", "60", text]);
export const isButton = (n) => /button/.test(n.role);
/** The panel's words field, not the hidden input that carries typing on the chart. */
export const isWords = (n) =>
  /text|entry/.test(n.role) && n.name?.startsWith("Words") && n.name !== "Words on the chart";

/** The text layers of a saved chart file, as e2e/text-read.ts prints them. */
export function textLayers(file) {
  const run = spawnSync("npx", ["tsx", "e2e/text-read.ts", file], { cwd: UI, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`reading ${file} failed: ${run.stderr}`);
  return JSON.parse(run.stdout);
}
