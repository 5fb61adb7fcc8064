import { describe, expect, it } from "vitest";
import { draftGarmentAsWorn } from "../draft";
import { mensJacketEngine } from "../engines";
import { garmentEngines } from "../registry";
import {
  canonicalJson,
  chartSetCounts,
  rowCountsOf,
  rowCountsText,
  sameCountsCases,
  sameCountsMismatches,
  sha256Hex,
  type CaseCounts,
  type DraftedCounts,
  type SameCountsRecord,
} from ".";
import { checkSameCounts } from "./testing/check";

describe("the same counts on every machine", () => {
  it("drafts every case of every registered engine as golden.json has it (update-golden.ts writes it again)", async () => {
    const { digests, mismatches } = await checkSameCounts();
    expect(mismatches).toEqual([]);
    expect(Object.keys(digests)).toEqual(garmentEngines.map((engine) => engine.id));
  });

  it("takes each engine's gauge corners from its usual window and its measurement edges from its validation", () => {
    const step = 1 / 16;
    for (const { engine, name, input } of sameCountsCases()) {
      const { errors, warnings } = engine.validate(input);
      if (input.gauge)
        expect(
          warnings.map((issue) => issue.code),
          `${engine.id} ${name}`,
        ).not.toContain("gaugeUnlikely");
      const [field, value] = Object.entries(input.measurements ?? {})[0] ?? [];
      if (field === undefined) continue;
      expect(errors, `${engine.id} ${name}`).toEqual([]);
      const beyond = name.endsWith(" smallest") ? value - step : value + step;
      const further = engine.validate({ size: input.size, measurements: { [field]: beyond } });
      expect(further.errors.length, `${engine.id} ${name}: ${field} ${beyond} fails`).toBeGreaterThan(0);
    }
    const jacket = sameCountsCases([mensJacketEngine]).filter(({ input }) => input.gauge);
    expect(jacket.map(({ input }) => input.gauge)).toEqual([
      { stitchesPer4in: 8, rowsPer4in: 8 },
      { stitchesPer4in: 8, rowsPer4in: 30 },
      { stitchesPer4in: 24, rowsPer4in: 8 },
      { stitchesPer4in: 24, rowsPer4in: 30 },
    ]);
  });

  it("names the engine, the case, the piece and the row of a count planted in a chart set", async () => {
    const set = draftGarmentAsWorn(mensJacketEngine, { size: "M" }, {}, { exportMetadata: true, now: new Date(0) });
    const planted = structuredClone(set);
    const rows = planted.patterns.pieces[3].piece.rowCounts as number[];
    rows[40] += 1;
    const asCase = (counts: Awaited<ReturnType<typeof chartSetCounts>>) => ({
      [mensJacketEngine.id]: { M: { input: { size: "M" }, ...counts } },
    });
    const was = asCase(await chartSetCounts(set));
    expect(sameCountsMismatches(was, asCase(await chartSetCounts(planted)))).toEqual([
      `varsity-jacket-mens, M: sleeve, row 41: ${rows[40]} stitches, golden ${rows[40] - 1} stitches`,
    ]);
    expect(sameCountsMismatches(was, asCase(await chartSetCounts(set)))).toEqual([]);
  });

  const part = (digest: string, rowCounts?: string) => ({ digest, ...(rowCounts !== undefined && { rowCounts }) });
  const drafted = (parts: Record<string, ReturnType<typeof part>>, input = { size: "M" }): DraftedCounts => ({
    input,
    digest: Object.values(parts)
      .map((p) => p.digest)
      .join(""),
    parts,
  });
  const base = drafted({ back: part("a", "10*3 8"), recipe: part("r") });
  it.each<[string, CaseCounts | undefined, string | undefined]>([
    ["the same", base, undefined],
    [
      "a row more",
      drafted({ back: part("b", "10*3 8 6"), recipe: part("r") }),
      "back, row 5: 6 stitches, golden no row",
    ],
    [
      "a cell",
      drafted({ back: part("b", "10*3 8"), recipe: part("r") }),
      "back: every row has its golden stitch count, but the chart or its record differs",
    ],
    ["the recipe", drafted({ back: part("a", "10*3 8"), recipe: part("s") }), "recipe differs"],
    ["a piece gone", drafted({ recipe: part("r") }), "back is not drafted here"],
    ["another input", drafted(base.parts, { size: "L" }), 'drafted from {"size":"L"}, golden from {"size":"M"}'],
    ["a refusal", { input: { size: "M" }, refused: "gaugeRange" }, "refused with gaugeRange, golden drafted"],
    ["no case", undefined, "not drafted here"],
  ])("reports %s against the golden record", (_, here, found) => {
    const record = (counts: CaseCounts | undefined): SameCountsRecord => ({ engine: counts ? { M: counts } : {} });
    expect(sameCountsMismatches(record(base), record(here))).toEqual(found ? [`engine, M: ${found}`] : []);
  });
});

describe("canonical JSON and its digest", () => {
  it("sorts keys, writes typed arrays as arrays and keeps what plain JSON loses", () => {
    const value = { b: [1, undefined, -0], a: { d: Uint16Array.of(3, 65535), c: Number.NaN, skip: undefined } };
    expect(canonicalJson(value)).toBe('{"a":{"c":"NaN","d":[3,65535]},"b":[1,null,-0]}');
    expect(canonicalJson({ at: new Date(0), n: 0.1 + 0.2, big: 1e21 })).toBe(
      '{"at":"1970-01-01T00:00:00.000Z","big":1e+21,"n":0.30000000000000004}',
    );
  });

  it("digests the UTF-8 bytes with SHA-256", async () => {
    expect(await sha256Hex("abc")).toBe("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  });

  it.each([
    [[], ""],
    [[5], "5"],
    [[68, 68, 70, 62, 62, 62], "68*2 70 62*3"],
  ])("writes row counts %j as runs %j and reads them back", (counts, text) => {
    expect(rowCountsText(counts)).toBe(text);
    expect(rowCountsOf(text)).toEqual(counts);
  });
});
