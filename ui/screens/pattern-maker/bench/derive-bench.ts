// The pattern maker's live derivation after one keystroke, for every
// offered engine at its default size: a measurement typed a little above
// the size's own, then the drafting input, the checks, the front
// geometry, the finished measurements, the preview colours and the
// figure's numbers (target under 16 ms median, under 50 ms worst). The
// yardstick is the floor under it: the engine's own validate and the
// record's geometry builder called directly on the same input. Both give
// the same checks and geometry before anything is timed; the runs
// interleave, a different value every run so nothing is answered twice.
import { isDeepStrictEqual } from "node:util";
import { garmentEngines, isEngineOffered, screenRecord } from "../../../garments";
import { defaultLibrary } from "../../../document/yarn-library";
import { summary, vsYardstick } from "../../../bench-support/summary";
import { derive, GeometryMemory } from "../state/derive";
import { garmentInput } from "../state/input";
import { defaultColours, initialState } from "../state/state";

const RUNS = Number(process.env.PATTERN_MAKER_BENCH_RUNS ?? 40);

const cases = garmentEngines
  .filter((engine) => isEngineOffered(engine.id))
  .map((engine) => {
    const record = screenRecord(engine.id)!;
    const start = initialState(engine, { colors: defaultColours(engine, defaultLibrary) });
    const prefilled = engine.prefill(start.size);
    /** The state after typing into a measurement a value a little above the size's own (by 1/16 in a run). */
    const typing = (field: string) => (run: number) => ({
      ...start,
      typed: { [field]: String(prefilled[field] + ((run % 8) + 1) / 16) },
    });
    // The first numbered measurement the engine takes such values of.
    const accepted = record.numbers
      .map((number) => typing(number.field))
      .find((typed) =>
        Array.from({ length: 8 }, (_, run) => engine.validate(garmentInput(typed(run), record))).every(
          (validation) => validation.errors.length === 0,
        ),
      );
    if (!accepted) throw new Error(`${engine.id}: no measurement takes a small change`);
    const typedAt = accepted;
    return { engine, record, typedAt };
  });

const ours = (c: (typeof cases)[number], run: number, memory: GeometryMemory) => {
  const state = c.typedAt(run);
  const input = garmentInput(state, c.record);
  return derive(state, c.engine, c.record, { input, pending: false }, memory);
};

const floor = (c: (typeof cases)[number], run: number) => {
  const input = garmentInput(c.typedAt(run), c.record);
  const validation = c.engine.validate(input);
  return { validation, geometry: c.record.geometry!(input, "front") };
};

for (const c of cases) {
  const derived = ours(c, 0, new GeometryMemory());
  const direct = floor(c, 0);
  if (
    !isDeepStrictEqual(derived.validation, direct.validation) ||
    !isDeepStrictEqual(derived.geometry.front, direct.geometry) ||
    derived.validation.errors.length > 0
  )
    throw new Error(`${c.engine.id}: the derivation and the engine disagree, or the keystroke is refused`);
}

const time = (run: () => unknown) => {
  const at = performance.now();
  run();
  return performance.now() - at;
};

const all: number[] = [];
const allFloor: number[] = [];
const memory = new GeometryMemory();
for (const c of cases) {
  // One warm-up of each, then the timed runs in turn.
  ours(c, RUNS, memory);
  floor(c, RUNS);
  const times: number[] = [];
  const floors: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    times.push(time(() => ours(c, run, memory)));
    floors.push(time(() => floor(c, run)));
  }
  summary(`derivation after a keystroke, ${c.engine.id} ${c.typedAt(0).size}`, "ms", times, 2);
  all.push(...times);
  allFloor.push(...floors);
}
const median = summary("derivation after a keystroke, every engine", "ms", all, 2);
const yardstick = summary("validate and front geometry called directly, every engine", "ms", allFloor, 2);
vsYardstick("derivation after a keystroke", median, yardstick);
