import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { createVisionDispatcher } from "../dispatcher";
import { VISION_OPERATIONS } from "../operations";
import type { SkeinReading } from "../protocol";
import type { VisionState } from "../state";
import type { SkeinAnalysis } from "./operations";
import { fuzzPicture, type FuzzKind } from "../testing/fuzz-pictures";
import { CLUSTER_SAMPLES } from "./settings";

const isColour = (rgb: unknown) =>
  rgb !== null && typeof rgb === "object" && Object.values(rgb).every((v) => Number.isInteger(v) && v >= 0 && v <= 255);

function checkReading(value: SkeinReading): void {
  const colours = [value.paper?.rgb, value.result?.asPhotographed, value.result?.corrected];
  for (const rgb of [...colours, ...(value.result?.colors ?? []).map((c) => c.rgb)])
    if (rgb !== undefined) expect(isColour(rgb)).toBe(true);
  for (const segment of [...(value.paper?.outline ?? []), ...(value.yarn?.outline ?? [])])
    for (const v of segment) expect(v >= 0 && v <= 1).toBe(true);
}

describe("random pictures with random taps", () => {
  it("always answer a reading or a failure, with one block grid and bounded clustering", () => {
    const tap = fc.record({
      which: fc.constantFrom("paper", "yarn"),
      x: fc.double({ min: 0, max: 1, noNaN: true }),
      y: fc.double({ min: 0, max: 1, noNaN: true }),
      mode: fc.constantFrom("full", "whiteBalanceOnly", undefined),
      settings: fc.option(
        fc.dictionary(fc.constantFrom("trimPercent", "paperTargetL", "clippedPercent"), fc.double()),
        {
          nil: undefined,
        },
      ),
    });
    fc.assert(
      fc.property(
        fc.constantFrom<FuzzKind>("noise", "flat", "stripes"),
        fc.integer({ min: 1, max: 2000 }),
        fc.integer({ min: 1, max: 2000 }),
        fc.integer(),
        fc.array(tap, { maxLength: 4 }),
        (kind, width, height, seed, taps) => {
          const dispatcher = createVisionDispatcher({
            ...VISION_OPERATIONS,
            skeinWork: (_request: object, state: VisionState) => (state.skein as SkeinAnalysis).work,
          });
          const ask = (rid: number, op: string, fields: object = {}) => dispatcher.handle({ rid, op, ...fields });
          const replies = [
            ask(1, "skeinStart", { image: fuzzPicture(kind, width, height, seed) }),
            ...taps.map((fields, i) => ask(i + 2, "skeinTap", fields)),
            ask(9, "skeinRead"),
          ];
          for (const reply of replies) {
            if (reply.ok) checkReading(reply.value as SkeinReading);
            else expect(reply.message.length).toBeLessThanOrEqual(300);
          }
          expect(replies[0].ok).toBe(true);
          const work = ask(10, "skeinWork");
          expect(work.ok && work.value).toMatchObject({ blockGrids: 1 });
          expect(work.ok && (work.value as SkeinAnalysis["work"]).clusterSamples).toBeLessThanOrEqual(CLUSTER_SAMPLES);
        },
      ),
      { numRuns: 12, seed: 0x5e1e },
    );
  });
});
