// Opens a 2000 × 2000 chart file named on the command line RUNS times and
// takes two figures from each start: the interface's own measure from the
// moment the documents manager began to read the file to the first frame
// the renderer painted of it, and, with this process's clock, from spawning
// the program to that frame.
import { startSession } from "../ui/e2e/support/program.mjs";
import { makeCharts } from "../ui/e2e/boot-support.mjs";
import { summary } from "../ui/bench-support/summary.ts";

const RUNS = Number(process.argv[2] ?? (process.env.BENCH_SMOKE ? 1 : 7));
const { Large } = makeCharts("Large:2000x2000");
const inPage = [];
const fromSpawn = [];
const session = await startSession();
for (let i = 0; i < RUNS; i++) {
  const started = performance.now();
  const program = session.launch([Large]);
  const line = await program.waitFor(/\[shell\] chart painted \d+ ms/, 0, 60000);
  fromSpawn.push(performance.now() - started);
  inPage.push(Number(/chart painted (\d+) ms/.exec(line)[1]));
  await program.stop();
}
session.close();

summary("open 2000×2000 chart to its first painted frame", "ms", inPage, 0);
summary("start with a 2000×2000 chart to its first painted frame", "ms", fromSpawn, 0);
