// The garment video in the real program. The men's varsity jacket of size M
// as one garment file (garment-jacket-fixtures.ts): "See finished garment"
// opens the dock, its "Watch it come together" opens the garment video
// dialog, whose preview plays; Save video… through the system's save dialog
// writes an MP4 file that ffprobe reads as H.264 1080 × 1920 at 30 fps with
// the frame count the program logged and ffmpeg decodes without a word;
// Square at 10 s gives 1080 × 1080; a stopped run leaves no file. Then the
// jacket as separate piece files (garment-combine-fixtures.ts) with the
// collar's file moved away: the dialog warns of one missing piece and the
// video still saves.
// Screenshots (build/screenshots): the dialog, the progress, the toast, the
// stopped run, the missing piece.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode,
  configFolder,
  isButton,
  logLines,
  pause,
  place,
  runTsx,
  screenshot,
  shown,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { boxSamples, garmentFixtures, pieceShown, withGarmentWindow } from "./support/garment-charts.mjs";
import { assertDecodesSilently, probeVideo, saveVideoTo } from "./support/video-files.mjs";

const button = (name) => (n) => isButton(n) && n.name === name;
const radio = (name) => (n) => /radio/.test(n.role) && n.name === name;
const anyText = (pattern) => (n) => [n.name, n.text].some((words) => pattern.test(words ?? ""));

let fixture;
before(() => {
  fixture = garmentFixtures("vq-garment-video-", "Jacket");
});
after(() => fixture && rmSync(dirname(fixture.file), { recursive: true, force: true }));

test("Watch it come together plays the jacket and saves H.264 videos in both shapes; a stopped run leaves none", async () => {
  const folder = mkdtempSync(join(dirname(fixture.file), "videos-"));
  await withGarmentWindow(fixture.file, "Jacket", async (session, id) => {
    const visible = (test) => accessibleNodes(session).some((n) => test(n) && n.box?.[2] > 0);
    await pieceShown(session, "Back · 1 of 10");
    clickNode(id, await shown(session, "See finished garment", button("See finished garment")));
    await shown(session, "the dock", (n) => /dialog/.test(n.role) && n.name === "Finished garment");
    clickNode(id, await shown(session, "Watch it come together", button("Watch it come together")));
    await shown(session, "the title", anyText(/^Watch it come together/));
    await shown(session, "the note", anyText(/^Rows fill in crochet order, then the pieces join up\./));
    const canvas = await shown(session, "the video preview", (n) => n.role === "image" && n.name === "Video preview");
    await shown(session, "Pause", button("Pause"));

    // Playing: a second apart, the preview shows another frame.
    const first = boxSamples(id, canvas.box, "boot-garment-video-dialog", 30);
    await pause(1000);
    assert.ok(
      await until(() => boxSamples(id, canvas.box, "boot-garment-video-later", 30) !== first, 10000),
      "the preview plays: its picture changes",
    );

    const saveTo = async (path) => {
      await saveVideoTo(session, id, path);
      await shown(session, "the progress", anyText(/^Making your video… \d+%$/));
    };
    /** Saves to `name` and checks the file against the frames the program logged. */
    const saveAndProbe = async (name, size, shot) => {
      const target = join(folder, name);
      const before = logLines(session).filter((line) => / pm\.timelapse\.saved /.test(line)).length;
      await saveTo(target);
      if (shot) screenshot(id, "boot-garment-video-progress");
      assert.ok(await until(() => visible(anyText(/^Video saved \(\d+\.\d MB\)\./)), 180000), "the saved toast");
      if (shot) screenshot(id, "boot-garment-video-saved");
      const saved = await until(
        () => logLines(session).filter((line) => / pm\.timelapse\.saved /.test(line))[before],
        10000,
      );
      assert.ok(saved, "the save is logged");
      assert.ok(existsSync(target), "the file is written");
      const probe = probeVideo(target);
      assert.equal(probe.codec_name, "h264");
      assert.deepEqual([probe.width, probe.height], size);
      assert.equal(probe.r_frame_rate, "30/1");
      assert.equal(Number(probe.nb_read_frames), Number(/ frames=(\d+)/.exec(saved)[1]));
      assertDecodesSilently(target);
    };

    await saveAndProbe("Jacket.mp4", [1080, 1920], true);
    // The toasts leave; then Square at the shortest length.
    clickNode(id, await shown(session, "Square", radio("Square")));
    clickNode(id, await shown(session, "10 s", radio("10 s")));
    await shown(session, "the 10 s preview", anyText(/^\d+:\d\d \/ 0:10$/));
    await saveAndProbe("Jacket square.mp4", [1080, 1080], false);

    // Cancel while it is made: stopped, and no file beside the others.
    const stopped = join(folder, "Stopped.mp4");
    await saveTo(stopped);
    clickNode(id, await shown(session, "Cancel", button("Cancel")));
    await shown(session, "the stopped toast", anyText(/^Stopped\. No video was saved\./));
    screenshot(id, "boot-garment-video-stopped");
    assert.equal(existsSync(stopped), false);
    assert.deepEqual(readdirSync(folder).sort(), ["Jacket square.mp4", "Jacket.mp4"], "no partial file is left");
  });
});

test("separate piece files, the collar's moved away: one piece is left out and the video still saves", async () => {
  const session = await accessibleSession();
  let program;
  try {
    const folder = join(session.home, "Documents/Marrowlace");
    const away = join(session.home, "Elsewhere");
    mkdirSync(folder, { recursive: true });
    mkdirSync(away, { recursive: true });
    runTsx("separate piece files", ["e2e/garment-combine-fixtures.ts", folder]);
    place(configFolder(session), "settings.json", JSON.stringify({ dismissedHints: ["patternMaker:addHint"] }));
    const pieces = JSON.parse(readFileSync(join(folder, "pieces.json"), "utf8"));
    const collar = pieces.find((p) => p.name === "Collar").file;
    renameSync(join(folder, collar), join(away, collar));
    const open = pieces.filter((p) => p.name !== "Collar").map((p) => join(folder, p.file));
    program = session.launch(open);
    const id = await chartWindow(program, "Varsity jacket · M · .+");
    clickNode(id, await shown(session, "the set's Back in the piece bar", button("Back")));
    await windowTitled(/^Varsity jacket · M · Back — Marrowlace$/);
    clickNode(id, await shown(session, "See finished garment", button("See finished garment")));
    await shown(session, "the dock", (n) => /dialog/.test(n.role) && n.name === "Finished garment");
    clickNode(id, await shown(session, "Watch it come together", button("Watch it come together")));
    await shown(session, "the warning", anyText(/^1 piece can't be found, so it is left out\.$/));
    await shown(session, "the video preview", (n) => n.role === "image" && n.name === "Video preview");
    screenshot(id, "boot-garment-video-missing");

    const target = join(dirname(fixture.file), "Without collar.mp4");
    await saveVideoTo(session, id, target);
    assert.ok(
      await until(() => accessibleNodes(session).some((n) => anyText(/^Video saved \(\d+\.\d MB\)\./)(n)), 180000),
      "the saved toast",
    );
    assert.equal(probeVideo(target).codec_name, "h264");
  } finally {
    await program?.stop();
    session.close();
  }
});
