// A private PulseAudio server with one null sink ("speech") for the tests and
// benches that listen to what the program says: recordings of the sink's
// monitor as raw 16 kHz mono 16-bit samples, where the first sound is in a
// recording, and what PocketSphinx hears in one against a grammar. With a
// microphone, a pipe source ("mic") is the default source and the test
// speaks into it with espeak-ng recordings.
import { spawn, spawnSync } from "node:child_process";
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync, writeSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PATIENCE, startBus } from "./program.mjs";

const RATE = 16000;
/** A sample louder than this is sound; the null sink's silence is all zeros. */
const LOUD = 300;

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(what, check, ms = 20000) {
  const end = Date.now() + ms * PATIENCE;
  while (!check()) {
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
    await pause(20);
  }
}

/**
 * Starts the server; `env` then points PulseAudio clients (the program) at it.
 * With `microphone`, a pipe source is the default source: `say` writes
 * samples into it and `unplug` unloads it, leaving the sink's monitor as the
 * default source.
 */
export async function startSoundServer({ microphone = false } = {}) {
  const folder = mkdtempSync(join(tmpdir(), "vq-sound-"));
  // The server claims a name on its session bus, so servers of tests running
  // side by side each get a bus of their own.
  const { bus, address } = await startBus();
  const env = {
    ...process.env,
    HOME: folder,
    XDG_RUNTIME_DIR: folder,
    PULSE_SERVER: `unix:${folder}/native`,
    DBUS_SESSION_BUS_ADDRESS: address,
  };
  const run = (tool, args) => spawnSync(tool, args, { env, encoding: "utf8" });
  const children = [bus];
  const start = (tool, args) => {
    const child = spawn(tool, args, { env, stdio: ["ignore", "ignore", "pipe"] });
    // The end of what it said, for a start that fails.
    child.said = "";
    child.stderr.on("data", (data) => (child.said = (child.said + data).slice(-2000)));
    children.push(child);
    return child;
  };
  const server = start("/usr/bin/pulseaudio", [
    "-n",
    "--daemonize=no",
    "--exit-idle-time=-1",
    "--disallow-exit",
    "--use-pid-file=no",
    "-L",
    `module-native-protocol-unix auth-anonymous=1 socket=${folder}/native`,
    "-L",
    `module-null-sink sink_name=speech rate=${RATE} channels=1`,
    "-L",
    "module-always-sink",
  ]);
  // A loaded machine can take long to start it; one that ended says why.
  await waitFor(
    "the sound server",
    () => {
      if (server.exitCode !== null) throw new Error(`the sound server ended (${server.exitCode}): ${server.said}`);
      return run("/usr/bin/pactl", ["info"]).status === 0;
    },
    60000,
  );
  // Left alone, the null sink consumes in blocks of up to 2 s and notices a
  // new stream only when it wakes; a stream of silence at a short latency
  // makes it keep time as a device does.
  start("/usr/bin/pacat", [
    "-d",
    "speech",
    "--raw",
    "--format=s16le",
    `--rate=${RATE}`,
    "--channels=1",
    "--latency-msec=10",
    "/dev/zero",
  ]);
  await waitFor("the sink's short blocks", () => {
    const latency = /Latency: ([0-9]+) usec/.exec(run("/usr/bin/pactl", ["list", "sinks"]).stdout);
    return latency !== null && Number(latency[1]) < 50000;
  });
  const mic = microphone ? plugMicrophone(folder, run) : null;
  let recordings = 0;
  return {
    env: { PULSE_SERVER: env.PULSE_SERVER },
    /**
     * Writes samples into the microphone at the pace they would be spoken;
     * answers when the last loud sample went in (ms, `performance.now`).
     */
    async say(samples) {
      if (!mic?.pipe) throw new Error("the sound server has no microphone");
      let lastLoud = 0;
      for (let i = 0; i < samples.length; i++) if (Math.abs(samples[i]) > LOUD) lastLoud = i;
      const piece = RATE / 100;
      const begin = performance.now();
      let speechEnd = begin;
      for (let at = 0; at < samples.length; at += piece) {
        const chunk = samples.subarray(at, Math.min(samples.length, at + piece));
        writeSync(mic.pipe, new Uint8Array(chunk.buffer, chunk.byteOffset, chunk.byteLength));
        if (at <= lastLoud && lastLoud < at + piece) speechEnd = performance.now();
        const due = begin + millis(at + piece);
        const wait = due - performance.now();
        if (wait > 0) await pause(wait);
      }
      return speechEnd;
    },
    /** Unloads the microphone; the default source falls back to the sink's monitor. */
    unplug() {
      if (!mic?.pipe) return;
      closeSync(mic.pipe);
      mic.pipe = null;
      if (run("/usr/bin/pactl", ["unload-module", mic.module]).status !== 0)
        throw new Error("cannot unload the microphone");
      run("/usr/bin/pactl", ["set-default-source", "speech.monitor"]);
    },
    /** Starts recording what the sink plays; `started` is when the recorder was attached (ms, `performance.now`). */
    async record() {
      const file = join(folder, `recording-${++recordings}.raw`);
      const recorder = start("/usr/bin/parec", [
        "-d",
        "speech.monitor",
        `--rate=${RATE}`,
        "--channels=1",
        "--format=s16le",
        "--raw",
        "--latency-msec=20",
        file,
      ]);
      await waitFor(
        "the recorder",
        () => run("/usr/bin/pactl", ["list", "short", "source-outputs"]).stdout.trim() !== "",
      );
      const started = performance.now();
      return {
        file,
        started,
        samples: () => samplesOf(file),
        stop() {
          recorder.kill("SIGINT");
        },
      };
    },
    close() {
      if (mic?.pipe) closeSync(mic.pipe);
      for (const child of children) child.kill("SIGTERM");
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

/** Loads a pipe source as the default source and opens its pipe for writing. */
function plugMicrophone(folder, run) {
  const fifo = join(folder, "mic");
  const loaded = run("/usr/bin/pactl", [
    "load-module",
    "module-pipe-source",
    "source_name=mic",
    `file=${fifo}`,
    "format=s16le",
    `rate=${RATE}`,
    "channels=1",
  ]);
  if (loaded.status !== 0) throw new Error(`the sound server has no pipe source: ${loaded.stderr}`);
  if (run("/usr/bin/pactl", ["set-default-source", "mic"]).status !== 0)
    throw new Error("cannot choose the microphone");
  // The server made the pipe and holds it open for reading, so this does not block.
  return { module: loaded.stdout.trim(), pipe: openSync(fifo, "w") };
}

/** Faint noise, as a quiet room gives a microphone: the same samples every time. */
function quiet(seconds) {
  const samples = new Int16Array(Math.round(seconds * RATE));
  let state = 12345;
  for (let i = 0; i < samples.length; i++) {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    samples[i] = ((state >>> 24) % 16) - 8;
  }
  return samples;
}

/**
 * espeak-ng's US English voice saying the text at 16 kHz, over faint noise,
 * after a second of that noise and before 1.5 s of it.
 */
export function spokenSamples(text) {
  const folder = mkdtempSync(join(tmpdir(), "vq-said-"));
  try {
    const wav = join(folder, "said.wav");
    const raw = join(folder, "said.raw");
    const said = spawnSync("/usr/bin/espeak-ng", ["-v", "en-us", "-w", wav, text]);
    // No dither (-D), so every run gives the same samples.
    const made = spawnSync("/usr/bin/sox", [
      "-D",
      wav,
      "-t",
      "raw",
      "-r",
      `${RATE}`,
      "-e",
      "signed",
      "-b",
      "16",
      "-c",
      "1",
      raw,
    ]);
    if (said.status !== 0 || made.status !== 0) throw new Error(`could not record "${text}"`);
    const speech = samplesOf(raw);
    const before = quiet(1);
    const after = quiet(1.5);
    const samples = new Int16Array(before.length + speech.length + after.length);
    samples.set(before);
    for (let i = 0; i < speech.length; i++) {
      samples[before.length + i] = Math.max(-32768, Math.min(32767, speech[i] + before[i % before.length]));
    }
    samples.set(after, before.length + speech.length);
    return samples;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function samplesOf(file) {
  let bytes;
  try {
    bytes = readFileSync(file);
  } catch {
    return new Int16Array(0);
  }
  return new Int16Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 2));
}

/** The index of the first sample that is sound, or -1. */
export function firstSound(samples, from = 0) {
  for (let i = from; i < samples.length; i++) if (Math.abs(samples[i]) > LOUD) return i;
  return -1;
}

/** Milliseconds of the samples. */
export const millis = (count) => (count * 1000) / RATE;

/** Whether the recording holds sound followed by at least `quietMs` of silence (the speech has ended). */
export function spokenAndQuiet(samples, quietMs = 1200) {
  if (firstSound(samples) < 0) return false;
  let last = samples.length - 1;
  while (last >= 0 && Math.abs(samples[last]) <= LOUD) last--;
  return millis(samples.length - 1 - last) >= quietMs;
}

/** What PocketSphinx hears in a recording, decoded against a grammar of the given phrases. */
export function recognised(file, phrases) {
  const grammar = `${file}.jsgf`;
  writeFileSync(grammar, `#JSGF V1.0;\ngrammar phrases;\npublic <phrase> = ${phrases.join(" | ")};\n`);
  const model = "/usr/share/pocketsphinx/model/en-us/";
  const heard = spawnSync(
    "/usr/bin/pocketsphinx_continuous",
    [
      "-infile",
      file,
      "-jsgf",
      grammar,
      "-hmm",
      `${model}en-us`,
      "-dict",
      `${model}cmudict-en-us.dict`,
      "-logfn",
      "/dev/null",
    ],
    { encoding: "utf8" },
  );
  return heard.stdout.trim();
}
