// Keys, typing and the controls the lettering tests in the real program share.
import { x } from "./support/program.mjs";

export const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);
export const typeText = (text) => x("xdotool", ["type", "--delay", "60", text]);
export const isButton = (n) => /button/.test(n.role);
/** The panel's words field, not the hidden input that carries typing on the chart. */
export const isWords = (n) =>
  /text|entry/.test(n.role) && n.name?.startsWith("Words") && n.name !== "Words on the chart";
