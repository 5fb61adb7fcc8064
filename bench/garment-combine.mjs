// The combining search in the real program against Python's zipfile, run
// in turns (program, Python, program, Python …) over the same 400 files.
// The program's figures are its own trace of each search: the time from the
// dialog asking to the candidates found, and the longest time the page went
// without a frame meanwhile. Python's is timed inside Python, from the
// folder's listing to its count. Both must find the same number of garments.
import { spawnSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode,
  fromMenu,
  keys,
  makeCharts,
  runTsx,
  shown,
  until,
} from "../ui/e2e/boot-support.mjs";
import { summary, vsYardstick } from "../ui/bench-support/summary.ts";

const RUNS = Number(process.argv[2] ?? (process.env.BENCH_SMOKE ? 1 : 7));

// The same rule as the program's: names of three " · " parts, garment files skipped, grouped by set and piece.
const PYTHON = String.raw`
import json, os, sys, time, zipfile
folder = sys.argv[1]
start = time.perf_counter()
sets = {}
for name in os.listdir(folder):
    stem, ext = os.path.splitext(name)
    if ext.lower() != ".marrowlace" or len(stem.split(" · ")) < 3:
        continue
    with zipfile.ZipFile(os.path.join(folder, name)) as z:
        if any(n.lower() == "garment.json" for n in z.namelist()):
            continue
        pattern = json.loads(z.read("pattern.json"))
    record = (pattern.get("extensions") or {}).get("marrowlace.patternMaker")
    if not isinstance(record, dict) or record.get("version") != 1:
        continue
    key = record.get("setId") or f"{record.get('garmentId')}|{record.get('size')}"
    sets.setdefault(key, set()).add(record.get("pieceId"))
found = sum(1 for pieces in sets.values() if len(pieces) >= 2)
print(found, (time.perf_counter() - start) * 1000)
`;

function python(folder) {
  const run = spawnSync("python3", ["-c", PYTHON, folder], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`python failed: ${run.stderr}`);
  const [found, ms] = run.stdout.trim().split(" ").map(Number);
  return { found, ms };
}

const TRACE = /\[pm\] combine search found (\d+) garments in (\d+) ms, longest frame (\d+) ms/;

/** File > Combine garment pieces… once: the program's trace of its search, the dialog closed again. */
async function search(session, program, id) {
  const from = program.lines.length;
  await fromMenu(session, id, "alt+f", "Combine garment pieces");
  const [, found, ms, longest] = TRACE.exec(await program.waitFor(TRACE, from, 60000)).map(Number);
  keys("Escape");
  await until(
    () => !accessibleNodes(session).some((n) => /dialog/.test(n.role) && n.name === "Combine garment pieces"),
    10000,
  );
  return { found, ms, longest };
}

const session = await accessibleSession();
let program;
try {
  const folder = join(session.home, "Documents/Marrowlace");
  mkdirSync(folder, { recursive: true });
  runTsx("the benchmark's chart files", ["e2e/garment-combine-fixtures.ts", folder, "bench"]);
  const { Start } = makeCharts("Start:20x20");
  program = session.launch([Start]);
  const id = await chartWindow(program, "Start");

  const first = await search(session, program, id);
  const yardstick = python(folder);
  if (first.found !== 20 || yardstick.found !== 20)
    throw new Error(`both should find 20 garments: the program ${first.found}, Python ${yardstick.found}`);

  const ours = [];
  const longest = [];
  const theirs = [];
  for (let i = 0; i < RUNS; i++) {
    const run = await search(session, program, id);
    if (run.found !== 20) throw new Error(`the program found ${run.found} garments`);
    ours.push(run.ms);
    longest.push(run.longest);
    theirs.push(python(folder).ms);
  }
  const name = "find garments saved as separate piece files among 400 chart files";
  const median = summary(name, "ms", ours, 0);
  summary("longest wait for a frame during that search", "ms", longest, 0);
  const pythonMedian = summary("python zipfile reading the same 400 files' set and piece", "ms", theirs, 0);
  vsYardstick(name, median, pythonMedian);
} catch (error) {
  console.error(program?.lines.slice(-60).join("\n"));
  throw error;
} finally {
  await program?.stop();
  session.close();
}
