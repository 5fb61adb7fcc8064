// The garment video made end to end in Debian's chromium: drafted garments
// (a beanie, 10 s at 24 fps, and the men's varsity jacket, 15 s at 30 fps,
// both cards) are encoded by the video job in its worker with the real H.264
// encoder; ffprobe reads every frame at its time, ffmpeg decodes without a
// word, and the decoded frames at the phase boundaries are nearest the
// frames painted in Node. The jacket's contact sheet is kept in
// build/screenshots.
import { after, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { scratchPageChecks } from "./support/browser.mjs";

const UI = resolve(import.meta.dirname, "..");
const SCREENSHOTS = resolve(UI, "../build/screenshots");
const support = (file) => JSON.stringify(join(UI, "e2e/support", file));

const PAGE_SCRIPT = `
import { base64Of, GARMENT_VIDEOS, garmentVideoOptions, garmentVideoScene } from ${support("garment-video.ts")};
import { loadProductLogos, startGarmentVideoJob } from ${JSON.stringify(join(UI, "video/jobs/index.ts"))};


window.runChecks = async () => {
  const logos = await loadProductLogos();
  const out = [];
  for (const which of GARMENT_VIDEOS) {
    const progress = [];
    const job = startGarmentVideoJob(garmentVideoScene(which), garmentVideoOptions(which, logos), (done, total) =>
      progress.push([done, total]),
    );
    const bytes = await job.promise;
    out.push({ name: which.name, bytes: base64Of(bytes), calls: progress.length, last: progress[progress.length - 1] });
  }
  return out;
};
`;

const page = scratchPageChecks(PAGE_SCRIPT);
const folder = mkdtempSync(join(tmpdir(), "marrowlace-garment-video-"));
after(() => rmSync(folder, { recursive: true, force: true }));

test("garment videos encoded in the video worker decode frame for frame", async () => {
  const { result, errors, workers } = await page.runChecks();
  assert.deepEqual(errors, []);
  assert.ok(
    workers.some((url) => /video/.test(url)),
    `the video worker ran: ${workers.join(", ")}`,
  );
  mkdirSync(SCREENSHOTS, { recursive: true });
  for (const { name, bytes, calls, last } of result) {
    const mp4 = join(folder, `${name}.mp4`);
    writeFileSync(mp4, Buffer.from(bytes, "base64"));
    const read = JSON.parse(
      execFileSync(
        process.execPath,
        ["--import", "tsx", "e2e/support/garment-video-frames.ts", name, mp4, SCREENSHOTS],
        {
          cwd: UI,
          encoding: "utf8",
          maxBuffer: 16 << 20,
        },
      ),
    );
    console.log(name, JSON.stringify(read));
    const fps = name === "beanie" ? 24 : 30;
    assert.deepEqual(
      [read.codec, read.width, read.height, read.avgFrameRate, read.readFrames, read.ptsOff],
      ["h264", 1080, 1920, `${fps}/1`, read.frameCount, 0],
      name,
    );
    assert.deepEqual([calls, last], [read.frameCount, [read.frameCount, read.frameCount]], `${name}: progress`);
    assert.deepEqual([read.decodeStatus, read.decodeMessages], [0, ""], `${name}: ffmpeg decodes silently`);
    for (const { label, self, neighbours } of read.near) {
      assert.ok(self > 30, `${name} ${label}: ${self} dB`);
      assert.ok(neighbours.length > 0, `${name} ${label}: a neighbour differs by a clear margin`);
      for (const n of neighbours)
        assert.ok(self > n.decoded, `${name} ${label}: ${self} dB, frame ${n.frame} ${n.decoded}`);
    }
    for (const { label, self } of read.same) assert.ok(self > 30, `${name} ${label}: ${self} dB`);
  }
});
