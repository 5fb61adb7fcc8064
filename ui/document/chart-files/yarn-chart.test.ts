import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { ChartReadError } from "./errors";
import { yarnChartBytes, type YarnChartSpec } from "./testing";
import { readYarnChart } from "./yarn-chart";

const RED = { r: 200, g: 30, b: 35 };
const BLUE = { r: 40, g: 90, b: 200 };
const CREAM = { r: 243, g: 234, b: 210 };

const THREE: YarnChartSpec = {
  cols: 3,
  rows: 2,
  title: "Tulips",
  colors: [
    { rgb: RED, code: "A12 345", name: "Poppy" },
    { rgb: BLUE, code: "B1 2 3" },
    { rgb: CREAM, name: "Cream" },
  ],
  cells: [1, 2, 3, 0, 1, 2],
};

const kinds = (warnings: readonly { kind: string }[]) => warnings.map((w) => w.kind);

describe("readYarnChart", () => {
  it("reads a file of header, palette, separator and grid without warnings", () => {
    const chart = readYarnChart(yarnChartBytes(THREE));
    expect(chart).toMatchObject({ cols: 3, rows: 2, title: "Tulips", warnings: [], skippedSections: [] });
    expect([...chart.cells]).toEqual([1, 2, 3, 0, 1, 2]);
    expect(chart.palette.map((c) => [c.code, c.name])).toEqual([
      ["A12 345", "Poppy"],
      ["B1 2 3", ""],
      ["", "Cream"],
    ]);
  });

  it("believes the file's length over a declared count of 0", () => {
    const chart = readYarnChart(yarnChartBytes({ ...THREE, declared: 0 }));
    expect(chart.palette).toHaveLength(3);
    expect(kinds(chart.warnings)).toEqual(["paletteCountMismatch"]);
  });

  it("finds the grid behind 20 unknown bytes by searching, and reports them", () => {
    const chart = readYarnChart(yarnChartBytes({ ...THREE, gap: 20 }));
    expect([...chart.cells]).toEqual([1, 2, 3, 0, 1, 2]);
    const separator = 1057 + 3 * 341;
    expect(chart.skippedSections).toContainEqual({
      type: "unknown section before grid",
      offset: separator + 1,
      size: 20,
    });
  });

  it("notes colours whose two copies differ and keeps the first", () => {
    const chart = readYarnChart(
      yarnChartBytes({ ...THREE, colors: [{ rgb: RED, second: BLUE }, ...THREE.colors.slice(1)] }),
    );
    expect(chart.palette[0].rgb).toEqual(RED);
    expect(chart.warnings[0].detail).toBe(
      "Colour 1 stores two different values for itself (200,30,35 and 40,90,200); the first was used.",
    );
  });

  it("reads another container version with the version 1 layout and says so", () => {
    expect(kinds(readYarnChart(yarnChartBytes({ ...THREE, version: 2 })).warnings)).toEqual(["unverifiedVersion"]);
  });

  const scrambled = new Uint8Array(64);
  scrambled.set(Array.from("Ursa Version 3", (c) => c.charCodeAt(0)));

  it.each<[string, Uint8Array, string, string?]>([
    [
      "a cloth record flag of 1",
      yarnChartBytes({ ...THREE, clothFlag: 1 }),
      "corrupt",
      "The palette boundary cannot be verified; stitch colours may be shifted.",
    ],
    ["the scrambled kind, body unread", scrambled, "obfuscated"],
    ["no signature", new Uint8Array(2000), "notAChartFile", "Bytes do not start with a chart-file signature."],
    [
      "a header cut short",
      yarnChartBytes(THREE).slice(0, 900),
      "corrupt",
      "File is 900 bytes, too short to hold a header.",
    ],
    [
      "an empty grid",
      yarnChartBytes({ ...THREE, cols: 0, cells: [] }),
      "badGrid",
      "Grid 0x2 is empty or over the 2000 limit.",
    ],
    ["a cell naming a colour past the palette", yarnChartBytes({ ...THREE, cells: [1, 2, 9, 0, 1, 2] }), "corrupt"],
    ["a grid cut short", yarnChartBytes(THREE).slice(0, -3), "corrupt"],
  ])("refuses %s", (_name, bytes, kind, message) => {
    const error = (() => {
      try {
        readYarnChart(bytes);
      } catch (e) {
        return e;
      }
    })();
    expect(error).toBeInstanceOf(ChartReadError);
    expect((error as ChartReadError).kind).toBe(kind);
    if (message) expect((error as ChartReadError).message).toBe(message);
  });

  it("refuses a file over 32 MB before looking at it", () => {
    expect(() => readYarnChart(new Uint8Array(33_554_433))).toThrow(expect.objectContaining({ kind: "tooBig" }));
  });

  it("never fails other than by refusing, whatever the bytes", () => {
    const base = yarnChartBytes(THREE);
    fc.assert(
      fc.property(
        fc.array(fc.tuple(fc.nat(base.length - 1), fc.integer({ min: 0, max: 255 })), { maxLength: 12 }),
        fc.nat(base.length),
        (edits, cut) => {
          const bytes = base.slice(0, Math.max(cut, 30));
          for (const [at, v] of edits) if (at < bytes.length) bytes[at] = v;
          try {
            const chart = readYarnChart(bytes);
            expect(chart.cells.length).toBe(chart.cols * chart.rows);
          } catch (error) {
            expect(
              error instanceof ChartReadError ||
                (error instanceof Error && error.message.startsWith("The file is incomplete")),
            ).toBe(true);
          }
        },
      ),
      { numRuns: 400 },
    );
  });
});
