// H.264 videos in the real web view: the tests-only program's video page
// (tests/e2e-pages/video.ts) encodes 90 frames of 1080 × 1920 with
// `encodeH264` through WebKitGTK's WebCodecs and GStreamer's openh264, at 30
// and at 60 frames a second, and prints the MP4 files. ffprobe reads each
// back: H.264, 90 frames, a key frame every 2 × fps frames (0 and 60 at
// 30 fps, 0 at 60 fps), level 4.0 at 30 fps and 4.2 at 60 fps (1080 × 1920 at 60 fps passes level 4.0's macroblock rate), and
// ffmpeg decodes it without a message.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");

let session;
let program;
const checks = {};
const files = {};

before(async () => {
  session = await startSession();
  program = session.launch(["marrowlace:e2e-video"], { program: PROGRAM });
  const done = await program.waitFor(/e2e video (done|failed) /, 0, 180000);
  assert.match(done, /done \d+/, program.lines.filter((l) => !l.includes("e2e-video-bytes")).join("\n"));
  const parts = {};
  for (const line of program.lines) {
    const found = /e2e video (\w+) (\{.*\})$/.exec(line);
    if (found) checks[found[1]] = JSON.parse(found[2]);
    const bytes = /e2e-video-bytes (\w+) (\d+) (\S+)$/.exec(line);
    if (bytes) (parts[bytes[1]] ??= [])[Number(bytes[2])] = bytes[3];
  }
  const folder = mkdtempSync(join(tmpdir(), "marrowlace-e2e-video-"));
  for (const [name, texts] of Object.entries(parts)) {
    files[name] = join(folder, `${name}.mp4`);
    writeFileSync(files[name], Buffer.from(texts.join(""), "base64"));
  }
});

after(async () => {
  await program?.stop();
  session?.close();
});

function probe(path) {
  const args = ["-v", "error", "-select_streams", "v:0", "-of", "json"];
  const entries = "stream=codec_name,level,width,height,nb_frames:frame=key_frame";
  const result = spawnSync("ffprobe", [...args, "-show_entries", entries, path], { encoding: "utf8" });
  assert.equal(result.status, 0, result.stderr);
  const { streams, frames } = JSON.parse(result.stdout);
  const { codec_name: codec, level, width, height, nb_frames: count } = streams[0];
  const keyFrames = frames.flatMap((frame, i) => (frame.key_frame === 1 ? [i] : []));
  return { codec, level, width, height, frames: Number(count), keyFrames };
}

for (const [name, fps, level, keyFrames] of [
  ["fps30", 30, 40, [0, 60]],
  ["fps60", 60, 42, [0]],
]) {
  test(`90 frames at ${fps} fps become an H.264 MP4 file of level ${level / 10} that ffmpeg plays`, () => {
    const check = checks[name];
    assert.equal(check?.ok, true, JSON.stringify(check));
    const { bytes, lines, config } = check.value;
    assert.match(config.codec, new RegExp(`^avc1\\.[0-9A-F]{4}${level === 40 ? "28" : "2A"}$`));
    assert.ok(files[name], `no bytes printed for ${name}`);
    const file = spawnSync("stat", ["-c", "%s", files[name]], { encoding: "utf8" }).stdout.trim();
    assert.equal(Number(file), bytes, `${lines} lines joined`);
    assert.deepEqual(probe(files[name]), { codec: "h264", level, width: 1080, height: 1920, frames: 90, keyFrames });
    const decoded = spawnSync("ffmpeg", ["-v", "error", "-i", files[name], "-f", "null", "-"], { encoding: "utf8" });
    assert.equal(decoded.status, 0);
    assert.equal(decoded.stderr, "");
  });
}
