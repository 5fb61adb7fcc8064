// Resident memory of the real program over a long drawing session: a
// 2000 × 2000 chart is opened, zoomed in, and STROKES scripted mouse strokes
// (xdotool) are drawn on it. Prints the resident memory of all the
// program's processes (the window's and the web engine's) after opening and
// after the strokes, the growth, and beside it the memory the strokes'
// history entries need (each changed cell's index and its colour before and
// after). Target: growth under 100 MiB.
//
// xdotool hands the events over faster than a loaded machine's program
// draws them, so each reading waits until the program has used almost no
// processor time for a few seconds (it has drawn every stroke and written
// its recovery snapshot), and then half a minute more, in which the
// serialize worker is ended for being idle and the window has had the page
// process collect its script heap in full.
//
// It also prints how long the strokes took to send and how long the program
// went on working on them after the last was sent: on a loaded machine it
// falls behind xdotool and works through the backlog afterwards.
//
// The web engine's collector on its own lets its script heap about double
// before it collects in full, so runs used to spread (most near +40 MiB,
// some past +100 MiB) with the strokes' garbage it had not yet freed at the
// second reading. The window now has the page process collect in full once
// the user has left it alone for a few seconds, which the second reading
// waits well past; the growth left is what the strokes keep (history,
// drawn tiles) and the allocators have not yet given back.
import { startSession, x } from "../ui/e2e/support/program.mjs";
import { memoryOf, untilQuiet } from "../ui/e2e/support/processes.mjs";
import { makeCharts, pause, windowTitled } from "../ui/e2e/boot-support.mjs";

const STROKES = Number(process.argv[2] ?? (process.env.BENCH_SMOKE ? 10 : 500));
const MOVES = 24;
/** How far each move goes, in screen pixels: a cell or more at the zoom used. */
const STEP = 12;
/** Well past the serialize worker's idle time (it is ended then) and the window's idle collection; a second in a smoke run, which judges no figure. */
const IDLE_MS = process.env.BENCH_SMOKE ? 1_000 : 30_000;
/** The program counts as caught up once it has used almost no processor time for this long. */
const QUIET_MS = 3_000;
const MIB = 2 ** 20;
/** One history entry keeps, per changed cell, its index (4 bytes) and its colour before and after (2 bytes each). */
const BYTES_PER_CHANGED_CELL = 8;

/** Resident memory of the program's processes, in bytes, by process name. */
const resident = (root) => memoryOf(root, "VmRSS");
const total = (list) => list.reduce((sum, p) => sum + p.rss, 0);
const mib = (bytes) => `${(bytes / MIB).toFixed(0)} MiB`;
const byName = (list) =>
  list
    .filter((p) => p.rss > 0)
    .map((p) => `${p.name} ${mib(p.rss)}`)
    .join(", ");

const { Large } = makeCharts("Large:2000x2000");
const session = await startSession();
const program = session.launch([Large]);
try {
  const { id } = await windowTitled(/^Large — Marrowlace$/, 90_000);
  await program.waitFor(/\[shell\] chart painted/, 0, 90_000);
  x("xdotool", ["windowfocus", "--sync", id]);
  // Zoom in until a move of STEP pixels crosses a cell or more.
  for (let i = 0; i < 10; i++) x("xdotool", ["key", "--delay", "60", "ctrl+equal"]);
  x("xdotool", ["key", "d"]);
  const [width, height] = x("xdotool", ["getwindowgeometry", "--shell", id])
    .split("\n")
    .filter((l) => /^(WIDTH|HEIGHT)=/.test(l))
    .map((l) => Number(l.split("=")[1]));
  /** Waits until the program is quiet and then IDLE_MS more; answers its memory and when its work ended. */
  const settled = async () => {
    await untilQuiet(program.child.pid, { quietMs: QUIET_MS });
    const caughtUp = Date.now() - QUIET_MS;
    await pause(IDLE_MS);
    return { memory: resident(program.child.pid), caughtUp };
  };
  const { memory: opened } = await settled();

  const left = Math.round(width / 2 - (MOVES * STEP) / 2);
  const rowsOnScreen = Math.floor((height - 260) / STEP);
  const sending = Date.now();
  for (let s = 0; s < STROKES; s++) {
    const y = String(130 + (s % rowsOnScreen) * STEP);
    const chain = ["mousemove", "--window", id, String(left), y, "mousedown", "1"];
    for (let m = 1; m <= MOVES; m++)
      chain.push("mousemove", "--window", id, String(left + m * STEP), y, "sleep", "0.005");
    chain.push("mouseup", "1");
    x("xdotool", chain);
  }
  const sent = Date.now();
  const { memory: drawn, caughtUp } = await settled();

  const growth = total(drawn) - total(opened);
  // Each stroke changes at most one cell per move and its start.
  const history = STROKES * (MOVES + 1) * BYTES_PER_CHANGED_CELL;
  console.log(`memory: resident after opening a 2000×2000 chart: ${mib(total(opened))} (${byName(opened)})`);
  console.log(`memory: resident after ${STROKES} strokes: ${mib(total(drawn))} (${byName(drawn)})`);
  console.log(
    `memory: growth over ${STROKES} strokes: ${mib(growth)} (target under 100 MiB); the strokes' history needs at most ${(history / MIB).toFixed(2)} MiB`,
  );
  const seconds = (ms) => `${(Math.max(0, ms) / 1000).toFixed(1)} s`;
  console.log(
    `memory: strokes sent in ${seconds(sent - sending)}; the program worked on them until ${seconds(caughtUp - sent)} after the last`,
  );
  console.log(`memory growth vs 100 MiB target: ${(growth / (100 * MIB)).toFixed(2)}`);
} finally {
  await program.stop();
  session.close();
}
