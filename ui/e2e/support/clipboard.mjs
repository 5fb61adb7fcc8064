// The system clipboard held by another program: xclip serves a file on it.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { accessibleNodes, clickNode as click, isButton, keys, screenshot, shown, until } from "../boot-support.mjs";
import { x } from "./program.mjs";

/** Serves the file on the system clipboard as `target` until the answer is killed; answers once the clipboard offers it. */
export async function putOnClipboard(file, target) {
  const server = spawn("xclip", ["-quiet", "-selection", "clipboard", "-t", target, "-i", file], { stdio: "ignore" });
  const offered = () => {
    try {
      return x("xclip", ["-o", "-selection", "clipboard", "-t", "TARGETS"]).includes(target);
    } catch {
      return false;
    }
  };
  assert.ok(await until(offered, 10000), `the clipboard offers ${target}`);
  return server;
}

/**
 * Ctrl+V in the chart window `id` with a picture on the clipboard: "Paste
 * into this chart", the Paste picture dialog with its width and preview
 * (screenshot `shot`), Paste, and the floating "Pasted picture 1" placed with
 * Enter; answers once the layers button reads `layers`.
 */
export async function pastePicture(session, id, shot, layers) {
  keys("ctrl+v");
  click(
    id,
    await shown(
      session,
      "Paste into this chart",
      (n) => /menu item/.test(n.role) && n.name === "Paste into this chart",
    ),
  );
  const dialog = (n) => /dialog/.test(n.role) && n.name === "Paste picture";
  await shown(session, "the Paste picture dialog", dialog);
  await shown(session, "the width", (n) => /slider/.test(n.role) && n.name === "Width");
  await shown(session, "the preview", (n) => /image/.test(n.role) && n.name === "Preview");
  screenshot(id, shot);
  click(id, await shown(session, "Paste", (n) => isButton(n) && n.name === "Paste"));
  await shown(session, "the pasted piece", (n) => /heading/.test(n.role) && n.name === "Pasted picture 1");
  assert.ok(await until(() => !accessibleNodes(session).some(dialog), 10000), "the dialog closes");
  keys("Return");
  await shown(session, "the pasted layer", (n) => isButton(n) && n.name === layers);
}
