// The system clipboard held by another program: xclip serves a file on it.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { until } from "../boot-support.mjs";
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
