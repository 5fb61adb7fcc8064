// Read-aloud in the running program: from pressing N (the next row) to the
// first sound of that row in the sink of a private PulseAudio server, over a
// graphghan chart's rows (target: under 400 ms). Yardstick: the espeak-ng
// program saying the same row's opening words into the same sink, from its
// start to its first sound.
import { spawn } from "node:child_process";
import { startSoundServer, firstSound, millis, spokenAndQuiet } from "../ui/e2e/support/sound-server.mjs";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode,
  makeCharts,
  until,
} from "../ui/e2e/boot-support.mjs";
import { x } from "../ui/e2e/support/program.mjs";
import { summary, vsYardstick } from "../ui/bench-support/summary.ts";

const RUNS = Number(process.argv[2] ?? (process.env.BENCH_SMOKE ? 1 : 7));
const { Rows } = makeCharts(`Rows:40x${RUNS + 2}`);
const sound = await startSoundServer();
const session = await accessibleSession();
Object.assign(session.env, sound.env);
const program = session.launch([Rows]);
const keys = (...names) => x("xdotool", ["key", "--delay", "120", ...names]);
const find = (check) => accessibleNodes(session).find((n) => check(n) && n.box?.[2] > 0);

/**
 * Records until the sink has sounded and gone quiet; answers how long after `start` its first sound came (ms). The
 * recording's first sample is placed in time by what the file holds whenever it is read: a sample reaches the file
 * no sooner than the sink plays it, so every read bounds the start from above and the tightest bound is kept (the
 * time the recorder was seen attached lags by the polling of the sound server, over 100 ms on a busy machine).
 */
async function heardFrom(start) {
  const recording = await sound.record();
  let began = Infinity;
  const samples = () => {
    const held = recording.samples();
    began = Math.min(began, performance.now() - millis(held.length));
    return held;
  };
  const asked = start();
  // A row is read as several phrases; a busy machine can leave more than a
  // second between two of them, so the row has ended only after a longer quiet.
  if (!(await until(() => spokenAndQuiet(samples(), 2500), 20000))) throw new Error("nothing was heard");
  recording.stop();
  const held = samples();
  const from = Math.max(0, Math.ceil((asked - began) / millis(1)));
  const first = firstSound(held, from);
  if (first < 0) throw new Error("nothing was heard after the start");
  return began + millis(first) - asked;
}

const inProgram = [];
const yardstick = [];
try {
  const id = await chartWindow(program, "Rows");
  keys("alt+v");
  clickNode(id, await until(() => find((n) => /menu item/.test(n.role) && n.name?.startsWith("Instructions")), 10000));
  const bottomUp = await until(() => find((n) => n.role === "radio button" && n.name === "Bottom up"), 10000);
  if (bottomUp) clickNode(id, bottomUp);
  const toggle = await until(
    () => find((n) => /^(push|toggle) button$/.test(n.role) && n.name === "Read aloud"),
    10000,
  );
  if (!toggle) throw new Error("no Read aloud button");
  await heardFrom(() => {
    clickNode(id, toggle);
    return performance.now();
  });
  for (let row = 2; row < RUNS + 2; row++) {
    inProgram.push(
      await heardFrom(() => {
        const at = performance.now();
        keys("n");
        return at;
      }),
    );
    yardstick.push(
      await heardFrom(() => {
        const at = performance.now();
        spawn("espeak-ng", [`Row ${row}.`], { env: { ...process.env, ...sound.env }, stdio: "ignore" });
        return at;
      }),
    );
  }
} finally {
  await program.stop();
  session.close();
  sound.close();
}

const program_ = summary("key N to the row's first sound", "ms", inProgram, 0);
const espeak = summary("espeak-ng to its first sound", "ms", yardstick, 0);
vsYardstick("key N to the row's first sound", program_, espeak);
