// The time-lapse video in the real program: a chart gets a few strokes, File >
// Time-lapse video… plays the preview, Save video… through the system's save
// dialog writes an MP4 file that ffprobe reads as H.264 1080 × 1920 at 30 fps
// with the frame count the program logged, its moov box before its mdat, and
// that ffmpeg decodes without a word; a stopped run leaves no file; the print
// dialog's Time-lapse video… button opens the same dialog. Screenshots in
// build/screenshots.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readdirSync, readFileSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  clickNode as click,
  keys,
  logLines,
  makeCharts,
  painted,
  pause,
  screenshot,
  shown,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { drawStroke, settledChartBox } from "./boot-chart-cells.mjs";
import { assertDecodesSilently, probeVideo, saveDialog, saveVideoTo } from "./support/video-files.mjs";

const COLS = 40;
const ROWS = 30;
const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-video-")));

let session;
let program;
let id;

before(async () => {
  const charts = makeCharts(`Reel:${COLS}x${ROWS}`);
  session = await accessibleSession();
  program = session.launch([charts.Reel]);
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  ({ id } = await windowTitled(/^Reel — Marrowlace$/));
  await program.waitFor(/\[shell\] chart painted/);
  const box = await settledChartBox(id, "boot-video-chart", COLS, ROWS);
  x("xdotool", ["windowfocus", "--sync", id]);
  // Straight strokes: whatever motion the display merges, the cells between their ends are painted.
  for (const [band, row] of [
    [2, 4],
    [3, 9],
    [4, 14],
  ]) {
    keys(String(band));
    drawStroke(id, box, [
      [3, row],
      [30, row],
    ]);
    await pause(300);
  }
});

after(async () => {
  await program?.stop();
  session?.close();
});

const named = (role, name) => (n) =>
  n.role === role && (typeof name === "string" ? n.name === name : name.test(n.name ?? ""));
const button = (name) => shown(session, `the button ${name}`, named("push button", name));
const anyText = (pattern) => (n) => [n.name, n.text].some((words) => pattern.test(words ?? ""));
const visible = (test) => accessibleNodes(session).some((n) => test(n) && n.box?.[2] > 0);

/** Opens File > Time-lapse video… and waits for the preview to play. */
async function openFromMenu() {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("alt+f");
  const item = await shown(session, "File > Time-lapse video…", named("menu item", /^Time-lapse video/));
  click(id, item);
  await shown(session, "the video preview", named("image", "Video preview"));
}

/**
 * Closes what an earlier case may have left open: a save dialog still
 * asking, then the video dialog (closing it stops its job).
 */
async function closeLeftovers() {
  for (let tries = 0; tries < 5; tries++) {
    const dialog = saveDialog();
    if (!dialog) break;
    x("xdotool", ["windowfocus", "--sync", dialog]);
    keys("Escape");
    await until(() => !saveDialog(), 5000);
  }
  assert.ok(!saveDialog(), "no save dialog is left asking");
  for (let tries = 0; tries < 5 && visible(named("image", "Video preview")); tries++) {
    // The focus may be anywhere after a save, so the dialog's own close button (the topmost "Close") is clicked.
    const close = accessibleNodes(session)
      .filter((n) => named("push button", "Close")(n) && n.box?.[2] > 0)
      .sort((a, b) => a.box[1] - b.box[1])[0];
    if (close) click(id, close);
    await until(() => !visible(named("image", "Video preview")), 5000);
  }
  assert.ok(!visible(named("image", "Video preview")), "the earlier video dialog has closed");
}

/** The preview's time text ("0:03 / 0:15"). */
const clock = () =>
  accessibleNodes(session)
    .flatMap((n) => [n.name, n.text])
    .find((words) => /^\d+:\d\d \/ \d+:\d\d$/.test(words ?? ""));

/** Top-level MP4 box types in file order. */
function topBoxes(bytes) {
  const types = [];
  for (let at = 0; at + 8 <= bytes.length; ) {
    const size = bytes.readUInt32BE(at);
    types.push(bytes.toString("latin1", at + 4, at + 8));
    if (size < 8) break;
    at += size;
  }
  return types;
}

test("File > Time-lapse video… plays the preview and Save video writes an H.264 file ffmpeg decodes", async () => {
  const target = join(folder, "Reel time-lapse.mp4");
  await openFromMenu();
  await button("Pause");
  const first = await until(clock, 10000);
  assert.match(first ?? "", / \/ 0:1\d$/, "the time reads against a video of about 15 seconds");
  assert.ok(await until(() => clock() !== first, 10000), "the preview plays: its time moves on");
  await painted(id);
  screenshot(id, "boot-video-dialog");

  await saveVideoTo(session, id, target);
  await shown(session, "the progress", anyText(/^Making your video… \d+%$/));
  screenshot(id, "boot-video-progress");
  // The toast's text ends with its "Show in folder" action, so only its start is matched.
  const toast = await until(() => visible(anyText(/^Video saved \(\d+\.\d MB\)\./)), 120000);
  assert.ok(toast, "the toast says the video is saved");
  screenshot(id, "boot-video-saved");
  assert.ok(existsSync(target), "the file is written");

  const saved = await until(() => logLines(session).find((line) => / video\.saved /.test(line)), 10000);
  assert.ok(saved, "the save is logged");
  const frames = Number(/ frames=(\d+)/.exec(saved)[1]);
  const probe = probeVideo(target);
  assert.equal(probe.codec_name, "h264");
  assert.deepEqual([probe.width, probe.height], [1080, 1920]);
  assert.equal(probe.r_frame_rate, "30/1");
  assert.equal(Number(probe.nb_read_frames), frames);
  const boxes = topBoxes(readFileSync(target));
  assert.ok(boxes.indexOf("moov") >= 0 && boxes.indexOf("moov") < boxes.indexOf("mdat"), boxes.join(" "));
  assertDecodesSilently(target);
});

test("Cancel while the video is made stops it and leaves no file", async () => {
  // A folder of its own, so that nothing an earlier case wrote is counted.
  const own = mkdtempSync(join(folder, "stopped-"));
  const target = join(own, "Stopped.mp4");
  await closeLeftovers();
  await openFromMenu();
  await saveVideoTo(session, id, target);
  await shown(session, "the progress", anyText(/^Making your video… \d+%$/));
  click(id, await button("Cancel"));
  assert.ok(await until(() => !visible(anyText(/^Making your video/)), 20000), "the job stops");
  await shown(session, "the stopped toast", anyText(/^Stopped\. No video was saved\./));
  screenshot(id, "boot-video-stopped");
  assert.equal(existsSync(target), false);
  assert.deepEqual(readdirSync(own), [], "no partial file is left beside it");
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("Escape");
  assert.ok(await until(() => !visible(named("image", "Video preview")), 10000), "the dialog closes");
});

test("the print dialog's Time-lapse video… button opens the video dialog in its place", async () => {
  await closeLeftovers();
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("ctrl+p");
  click(id, await button("Time-lapse video…"));
  await shown(session, "the video preview", named("image", "Video preview"));
  assert.equal(visible(named("push button", "Save PDF…")), false, "the print dialog has closed");
  await painted(id);
  screenshot(id, "boot-video-from-print");
});
