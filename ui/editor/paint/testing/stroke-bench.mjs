// The stroke benchmark in Debian's chromium: the editor on a 2000 × 2000
// cross-stitch chart, zoomed to readable cells, and scripted mouse strokes
// of 60 moves each; for every move that changed the chart, the time from
// the input event to the end of the frame that drew it (a run fails when a
// move's cell is not on the canvas by then).
import { cellLocator, openStrokePage, probe } from "./stroke-driver.mjs";

const RUNS = Number(process.env.STROKE_BENCH_RUNS ?? 5);
const MOVES = 60;
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const line = (name, values, unit) =>
  `${name}: ${median(values).toFixed(2)} ${unit} (${Math.min(...values).toFixed(2)}–${Math.max(...values).toFixed(2)}, ${values.length} runs)`;

const session = await openStrokePage({ size: 2000, width: 1280, height: 800 });
try {
  const { page } = session;
  await page.locator("canvas.vqe-canvas").focus();
  for (let i = 0; i < 40 && (await probe(page, "status")).blockPx < 8; i++) {
    await page.keyboard.press("Control+=");
    await page.waitForTimeout(30);
  }
  const cellPoint = await cellLocator(page);
  const { blockPx } = await probe(page, "status");
  const medians = [];
  const worst = [];
  for (let run = 0; run < RUNS; run++) {
    await page.keyboard.press(String(2 + (run % 4)));
    await probe(page, "clearLatencies");
    const { col, row } = cellPoint.centre;
    const start = cellPoint(col - MOVES / 2, row - 10 + 4 * run);
    const end = cellPoint(col + MOVES / 2, row - 10 + 4 * run + 2);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(end.x, end.y, { steps: MOVES });
    await page.mouse.up();
    await page.waitForTimeout(100);
    const latencies = await probe(page, "latencies");
    const shown = await probe(page, "shown");
    if (shown.painted !== shown.checked)
      throw new Error(
        `run ${run + 1}: only ${shown.painted} of ${shown.checked} moves showed their cell by the end of their frame`,
      );
    if (latencies.length < MOVES / 2)
      throw new Error(`only ${latencies.length} moves changed the chart in run ${run + 1}`);
    medians.push(median(latencies));
    worst.push(Math.max(...latencies));
    console.error(
      `chromium run ${run + 1}: ${latencies.length} moves drew cells, median ${median(latencies).toFixed(2)} ms, worst ${Math.max(...latencies).toFixed(2)} ms`,
    );
  }
  if (session.errors.length > 0) throw new Error(session.errors.join("\n"));
  console.error(`Debian chromium (software canvas), 2000 × 2000 cells, ${blockPx} px cells, strokes of ${MOVES} moves`);
  console.log(line("chromium input to painted frame", medians, "ms"));
  console.log(line("chromium worst move", worst, "ms"));
} finally {
  await session.close();
}
