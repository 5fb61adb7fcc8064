// What the video tests share: the system's "Save video" dialog answered with
// a path, and what ffprobe and ffmpeg make of the file written.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { x } from "./program.mjs";
import { clickNode, isButton, keys, painted, pause, shown, until } from "../boot-support.mjs";

/** The window of the system's save dialog titled "Save video", if one is shown. */
export const saveDialog = () =>
  spawnSync("xdotool", ["search", "--onlyvisible", "--name", "^Save video$"], { encoding: "utf8" })
    .stdout.trim()
    .split("\n")
    .filter(Boolean)[0];

/** The system's save dialog titled "Save video", answered with `path` once it has gone. */
export async function answerSaveDialog(path) {
  const dialog = await until(saveDialog, 20000);
  assert.ok(dialog, "the system's save dialog opened");
  x("xdotool", ["windowfocus", "--sync", dialog]);
  keys("ctrl+a");
  x("xdotool", ["type", "--delay", "30", path]);
  await painted(dialog);
  for (let tries = 0; tries < 5 && saveDialog(); tries++) {
    x("xdotool", ["windowfocus", "--sync", dialog]);
    keys("Return");
    await pause(700);
  }
}

/**
 * Clicks Save video… until the system's save dialog asks (the button stays
 * disabled until the encoder check has answered) and answers it with `path`.
 */
export async function saveVideoTo(session, id, path) {
  const save = await shown(session, "the button Save video…", (n) => isButton(n) && n.name === "Save video…");
  for (let tries = 0; tries < 10 && !saveDialog(); tries++) {
    clickNode(id, save);
    await until(saveDialog, 2000);
  }
  await answerSaveDialog(path);
}

/** The first video stream of a file as ffprobe reads it, its frames counted. */
export const probeVideo = (file) =>
  JSON.parse(
    execFileSync(
      "ffprobe",
      ["-v", "error", "-count_frames", "-select_streams", "v:0", "-show_streams", "-of", "json", file],
      { encoding: "utf8" },
    ),
  ).streams[0];

/** ffmpeg decodes the whole file without a word. */
export function assertDecodesSilently(file) {
  const decoded = spawnSync("ffmpeg", ["-v", "error", "-i", file, "-f", "null", "-"], { encoding: "utf8" });
  assert.equal(decoded.status, 0);
  assert.equal(decoded.stderr, "", "ffmpeg decodes the file without a word");
}
