// The render benchmark's page inside the real program: runs the scripted pan
// and zoom and reports on the console, which the program's tracing sends to
// its output ("bench run {...}" per run, then "bench done").
import { runPanZoom } from "./pan-zoom";

const RUNS = 3;

async function main(): Promise<void> {
  for (let i = 0; i < RUNS; i++) {
    const run = await runPanZoom({ width: 1280, height: 800, seconds: 10, dpr: 1 });
    console.log(
      "bench run " +
        JSON.stringify({
          frames: run.frames,
          levels: run.levels,
          tilesRendered: run.tilesRendered,
          slowest: run.slowest,
        }),
    );
  }
  console.log("bench done");
}

main().catch((failure) => console.log("bench failed " + String(failure)));
