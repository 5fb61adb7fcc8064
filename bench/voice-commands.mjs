// Voice commands in the running program: from the end of a spoken "next" in
// the microphone to the read-aloud bar's trace of the next row's title
// (target: under 800 ms). Yardstick: key N to the same trace, the reader's
// own path without listening. Each move waits for the reader's sentence to
// end in the sink first, so the voice is never heard over the reader.
import { spokenSamples, startSoundServer } from "../ui/e2e/support/sound-server.mjs";
import { accessibleSession, chartWindow, clickNode, keys, makeCharts, until } from "../ui/e2e/boot-support.mjs";
import { button, find, fromViewMenu, speechIn, titled } from "../ui/e2e/boot-read-aloud-flow.mjs";
import { settledChartBox } from "../ui/e2e/boot-chart-cells.mjs";
import { summary, vsYardstick } from "../ui/bench-support/summary.ts";

const RUNS = Number(process.argv[2] ?? (process.env.BENCH_SMOKE ? 1 : 7));
const COLS = 20;
const ROWS = RUNS * 2 + 2;
const { Rows } = makeCharts(`Rows:${COLS}x${ROWS}`);
const sound = await startSoundServer({ microphone: true });
const next = spokenSamples("next");
const session = await accessibleSession();
Object.assign(session.env, sound.env);
const program = session.launch([Rows]);

/** Answers when (ms, `performance.now`) the bar traced the title of row `n` after output line `from`. */
const titleDrawn = (n, from) =>
  program
    .waitFor(new RegExp(`\\[read-aloud\\] bar shows title "Reading row ${n}"`), from)
    .then(() => performance.now());

const spoken = [];
const keyed = [];
try {
  const id = await chartWindow(program, "Rows");
  const box = await settledChartBox(id, "bench-voice-commands", COLS, ROWS);
  await fromViewMenu(session, id, "Instructions");
  const bottomUp = await until(() => find(session, (n) => n.role === "radio button" && n.name === "Bottom up"), 10000);
  if (bottomUp) clickNode(id, bottomUp);
  let heard = await sound.record();
  clickNode(id, await button(session, "Read aloud"));
  // The bar's buttons take clicks once it reads.
  if (!(await titled(session, "Reading row 1"))) throw new Error("not reading");
  clickNode(id, await button(session, "Listen for 'next'"));
  if (!(await until(() => find(session, (n) => n.name === "Stop listening"), 15000))) throw new Error("not listening");
  // N goes to the chart, not to a button of the bar.
  const margin = { box: [box.left - 20, box.top, 10, 10] };
  for (let row = 2; row < ROWS; row += 2) {
    await speechIn(heard, `row ${row - 1}`);
    heard = await sound.record();
    let from = program.lines.length;
    const drawn = titleDrawn(row, from);
    const end = await sound.say(next);
    spoken.push((await drawn) - end);

    await speechIn(heard, `row ${row}`);
    heard = await sound.record();
    clickNode(id, margin);
    from = program.lines.length;
    const pressed = performance.now();
    keys("n");
    keyed.push((await titleDrawn(row + 1, from)) - pressed);
  }
} finally {
  await program.stop();
  session.close();
  sound.close();
}

const voice = summary("spoken next to the bar's new title", "ms", spoken, 0);
const key = summary("key N to the bar's new title", "ms", keyed, 0);
vsYardstick("spoken next to the bar's new title", voice, key);
