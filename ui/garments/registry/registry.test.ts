import { describe, expect, it } from "vitest";
import { englishGarmentWording } from "../wording";
import { findGarmentEngine, GARMENT_ENGINE_TABLE, garmentEngines, garmentTableRow } from ".";

describe("the garment table", () => {
  it("lists thirty garments once each, every one with a catalogue name", () => {
    const ids = GARMENT_ENGINE_TABLE.map((row) => row.id);
    expect(ids).toHaveLength(30);
    expect(new Set(ids).size).toBe(30);
    for (const row of GARMENT_ENGINE_TABLE) {
      expect(englishGarmentWording.text(row.nameKey), row.id).not.toBe(row.nameKey);
    }
  });

  it.each([
    ["pullover-sweater-kids-newborn", [], []],
    ["cardigan-mens-hood", ["classic"], ["sc"]],
    ["cardigan-womens", ["classic"], ["sc"]],
  ])("lists the coming %s with the fits and stitches it offers: %j, %j", (id, fits, stitches) => {
    const row = garmentTableRow(id)!;
    expect(row.status).toBe("comingSoon");
    expect(row.fits.filter((fit) => fit.available).map((fit) => fit.id)).toEqual(fits);
    expect(row.stitches.filter((stitch) => stitch.available).map((stitch) => stitch.id)).toEqual(stitches);
  });

  it("ends every colour section's fallbacks at a section with a default colour", () => {
    for (const row of GARMENT_ENGINE_TABLE) {
      const byId = new Map(row.sections.map((section) => [section.id, section]));
      for (const start of row.sections) {
        const seen = new Set<string>();
        let section = start;
        while (section.fallback !== null) {
          expect(seen.has(section.id), `${row.id}: ${start.id} goes round`).toBe(false);
          seen.add(section.id);
          const next = byId.get(section.fallback);
          expect(next, `${row.id}: ${section.id} falls back to a missing ${section.fallback}`).toBeDefined();
          section = next!;
        }
        expect(section.default?.hex, `${row.id}: ${start.id}`).toMatch(/^#[0-9a-f]{6}$/i);
      }
    }
  });

  it("gives the body worksheet to the women's, men's and children's varsity jackets, in that order", () => {
    const sheets = GARMENT_ENGINE_TABLE.filter((row) => row.bodyWorksheet)
      .map((row) => [row.bodyWorksheet!.order, row.id, row.bodyWorksheet!.widthBodyFields])
      .sort(([a], [b]) => (a as number) - (b as number));
    expect(sheets).toEqual([
      [0, "varsity-jacket-womens", ["bust", "chest"]],
      [1, "varsity-jacket-mens", ["bust", "chest"]],
      [2, "varsity-jacket-kids", ["chest"]],
    ]);
  });
});

describe("the registry", () => {
  it("holds the built engines in the table's order and finds nothing for a garment not built", () => {
    const order = garmentEngines.map((engine) => GARMENT_ENGINE_TABLE.findIndex((row) => row.id === engine.id));
    expect(order.every((index) => index >= 0)).toBe(true);
    expect(order).toEqual([...order].sort((a, b) => a - b));
    for (const row of GARMENT_ENGINE_TABLE) {
      expect(findGarmentEngine(row.id)).toBe(garmentEngines.find((engine) => engine.id === row.id));
    }
    expect(findGarmentEngine("no-such-garment")).toBeUndefined();
  });

  it.each(garmentEngines.map((engine) => [engine.id, engine] as const))("holds %s to its table row", (id, engine) => {
    const row = garmentTableRow(id)!;
    expect({
      shape: engine.shape,
      status: engine.status,
      sizes: engine.sizes,
      estimatedSizes: engine.estimatedSizes,
      stitches: engine.stitches,
      defaultGauge: engine.defaultGauge,
      sections: engine.sections,
      bodyWorksheet: engine.bodyWorksheet,
    }).toEqual({
      shape: row.shape,
      status: row.status,
      sizes: row.sizes,
      estimatedSizes: row.estimatedSizes,
      stitches: row.stitches,
      defaultGauge: row.defaultGauge,
      sections: row.sections,
      bodyWorksheet: row.bodyWorksheet,
    });
    // An ease the table leaves to the sizes is the engine's to choose.
    expect(engine.fits.map(({ id, available, ease, easeUnit }) => ({ id, available, ease, easeUnit }))).toEqual(
      row.fits.map((fit, i) => ({ easeUnit: undefined, ...fit, ease: fit.ease ?? engine.fits[i]?.ease })),
    );
  });

  // An engine held back (no fit it drafts) answers its hold whatever the adjusts; its own test holds it to that.
  const drafting = garmentEngines.filter((engine) => engine.fits.some((fit) => fit.available));
  it.each(drafting.map((engine) => [engine.id, engine] as const))(
    "leaves %s's adjusts to the shared check: ±6 pass, beyond it or NaN is out of range",
    (_, engine) => {
      const size = engine.sizes[Math.floor(engine.sizes.length / 2)];
      for (const field of ["lengthAdjust", "sleeveAdjust"]) {
        for (const value of [6, -6]) {
          // A garment too short to lose 6 in may say its shape has no room (naming the adjust among its
          // fields), never that the adjust itself is out of range.
          const { errors } = engine.validate({ size, [field]: value });
          const refused = errors.filter((issue) => issue.fields[0] === field || !issue.fields.includes(field));
          expect(refused, `${field} ${value}`).toEqual([]);
        }
        for (const value of [6.01, -6.01, Number.NaN]) {
          const { errors } = engine.validate({ size, [field]: value });
          expect(errors, `${field} ${value}`).toEqual([
            expect.objectContaining({ code: "adjustOutOfRange", fields: [field], params: { min: -6, max: 6 } }),
          ]);
        }
      }
    },
  );
});
