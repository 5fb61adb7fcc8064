// The measurements step after one keystroke in the chest field, in Debian's
// chromium at 1340 × 920 (the three columns, the measuring figure drawn
// too): the men's varsity jacket at size L, a new chest typed into its
// field and timed to the painted frame whose finished panel shows the new
// finished chest (target under 50 ms); the yardstick is the same derivation
// (input, checks, geometry, finished measurements) run on its own in the
// same page, outside React. The runs interleave; both must agree on the
// finished chest before anything is timed.
import { withBenchPage } from "../../../bench-support/bench-page";
import { summary, vsYardstick } from "../../../bench-support/summary";

const RUNS = Number(process.env.PATTERN_MAKER_TYPING_RUNS ?? 30);
// Chests that each give another finished chest, so that every run repaints the panel.
const CHESTS = Array.from({ length: 12 }, (_, i) => String(40 + i * 0.5));

interface Timed {
  readonly ms: number;
  readonly shown: string;
  readonly wide?: boolean;
}

const PAGE_SCRIPT = `import ${JSON.stringify(new URL("./typing-page.tsx", import.meta.url).pathname)};\n`;

await withBenchPage(PAGE_SCRIPT, "typeChest", async (call, tab) => {
  // The three columns, with the measuring figure drawn beside the finished panel.
  await tab.setViewportSize({ width: 1340, height: 920 });
  for (const chest of CHESTS.slice(0, 3)) {
    const [typed, alone] = [await call<Timed>("typeChest", chest), await call<Timed>("deriveChest", chest)];
    if (typed.shown !== alone.shown) throw new Error(`the step shows ${typed.shown}, the derivation ${alone.shown}`);
    if (!typed.wide) throw new Error("the step is not in its three columns");
  }
  const ours: number[] = [];
  const theirs: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const chest = CHESTS[(i + 3) % CHESTS.length];
    ours.push((await call<Timed>("typeChest", chest)).ms);
    theirs.push((await call<Timed>("deriveChest", chest)).ms);
  }
  const name = "men's varsity jacket L: a chest keystroke to the painted finished panel (target 50)";
  const mine = summary(name, "ms", ours);
  const yardstick = summary("the same derivation outside React", "ms", theirs);
  vsYardstick(name, mine, yardstick);
});
