import { describe, expect, it } from "vitest";
import { DERIVED_SIZES, kidsGeometry, kidsInputs, kidsJacketEngine, KIDS_TABLE, type KidsGarment } from ".";

const geometryOf = (garment: KidsGarment, size: string, extra: object = {}) =>
  kidsGeometry(kidsInputs(garment, { size, ...extra })!);

// At the default 16 × 18 gauge: 4 stitches and 4.5 rows an inch, 5.5 rib rows (4.5 × 22 / 18).
// 4T's body is the chart's (23, 21.5, 23.5, 9.75, 4.75, 7.5, 10.5, 9.5, 19.5), 14's likewise
// (31.5, 26.5, 33, 12.25, 7, 9.25, 16, 15.5, 27); the hip lengths are 12.5 (ours, between 2T's 10.5 and
// 14's 17.5) and 17.5.
describe("the children's table", () => {
  it("quotes NB, 4T, 4 and 14 and derives the sizes between in a straight line over the size steps", () => {
    expect(KIDS_TABLE.sizes.filter((size) => !DERIVED_SIZES.includes(size))).toEqual(["NB", "4T", "4", "14"]);
    expect(KIDS_TABLE.rows["4"].body).toEqual(KIDS_TABLE.rows["4T"].body);
    // 2T, six steps of eight from NB to 4T: 13.5 + 9.5 × 6 / 8 = 20.625, to 1/100 half to even.
    expect(KIDS_TABLE.rows["2T"].body.chest).toBe(20.62);
    // 8, two steps of five from 4 to 14: 23 + 8.5 × 2 / 5.
    expect(KIDS_TABLE.rows["8"].body.chest).toBe(26.4);
    // Hip lengths: 2T and 14 quoted (10.5, 17.5), 4T two steps of seven between.
    expect([KIDS_TABLE.rows["2T"].hipLength, KIDS_TABLE.rows["4T"].hipLength]).toEqual([10.5, 12.5]);
  });
});

describe("the children's block, worked by hand", () => {
  it.each([
    {
      name: "jacket 4T",
      garment: "jacket" as const,
      size: "4T",
      D: 14, // (23 + roomy 5) / 2
      E: 14, // max(14, quarter((23.5 + 0.5) / 2) = 12)
      Cneck: 11.25, // quarter(max(0.8 × 14 = 11.2, 9.75 + 2 × 0.4))
      C: 14, // 9.75 + 2 × min((14 − 9.75) / 2 = 2.125, floor(0.16 × 15.25 / 0.125) × 0.125 = 2.375)
      drop: 2.125,
      o: 0, // 14 / 2 − 14 / 2
      step: 0, // min(1 / 4, 0)
      bodyRows: 51, // even((12.5 + 9.5 − 9.5 + 3 / 4.5 − 1.75) × 4.5 = 51.375)
      armholeRows: 26, // even(max(4.75 × 1.2, 7.5 × 1.45 / 2) × 4.5 = 25.65): bicep and bottom reached at once
      slopeRows: 4, // even(tan 18° × (11.25 − 5.5) / 2 × 4.5 = 4.2)
      sleeveRows: 53, // even((10.5 + 4.75 + 0.5 − 2.125 − 1.75) × 4.5 = 53.44)
      neck: "crew-strict",
      width: 5.5, // quarter(0.5 × 11.25 = 5.625): 22.5 quarters to even
      frontDepth: 12 / 4.5, // even(0.5 × 5.5 × 4.5 = 12.375) rows
      opening: 15.615, // back 2 × 2.939 + front 2 × quarter ellipse(2.25, 2.667) + 2 × 1
      band: 14.366, // collar: 0.92 × 15.615
    },
    {
      name: "jacket 14",
      garment: "jacket" as const,
      size: "14",
      D: 18.25, // (31.5 + 5) / 2
      E: 18.25, // max(18.25, quarter(33.5 / 2 = 16.75))
      Cneck: 14.5, // quarter(max(0.8 × 18.25 = 14.6, 12.25 + 0.8)): 58.4 quarters
      C: 18.25, // 12.25 + 2 × min(3, floor(0.16 × 23 / 0.125) × 0.125 = 3.625)
      drop: 3,
      o: 0,
      step: 0,
      bodyRows: 72, // even((17.5 + 0.667 − 2.25) × 4.5 = 71.625)
      armholeRows: 38, // even(max(7 × 1.2 = 8.4, 9.25 × 1.45 / 2 = 6.71) × 4.5 = 37.8)
      slopeRows: 6, // even(tan 18° × (14.5 − 6.75) / 2 × 4.5 = 5.67)
      sleeveRows: 82, // even((16 + 7 + 0.5 − 3 − 2.25) × 4.5 = 82.125)
      neck: "crew-strict",
      width: 6.75, // quarter(0.46 × 14.5 = 6.67)
      frontDepth: 15 / 4.5, // even(0.5 × 6.75 × 4.5 = 15.19)
      opening: 19.161,
      band: 17.628, // 0.92 × 19.161
    },
    {
      name: "pullover 4T",
      garment: "pullover" as const,
      size: "4T",
      D: 13, // (23 + classic 3) / 2
      E: 13,
      Cneck: 11.25, // quarter(max(0.86 × 13 = 11.18, 9.75 + 0.5))
      C: 13, // 9.75 + 2 × min(1.625, 2.375)
      drop: 1.625,
      o: 0,
      step: 0,
      bodyRows: 51, // even((12.5 + 0.667 − 1.75) × 4.5 = 51.375)
      armholeRows: 24, // even(max(4.75 × 1.1 = 5.225, 7.5 × 1.3 / 2 = 4.875) × 4.5 = 23.5)
      slopeRows: 3, // even(tan 18° × (11.25 − 7.75) / 2 × 4.5 = 2.56)
      sleeveRows: 55, // even((10.5 + 4.75 + 0.25 − 1.625 − 1.75) × 4.5 = 54.56)
      neck: "crew-stretch", // 0.92 × 20.077 = 18.47 < 21.2, 1.1 × 20.077 = 22.08 ≥ 21.2 at 48 months
      width: 7.75, // quarter(11.25 − 2 × max(1.25, 1.8))
      frontDepth: 17 / 4.5, // min(even(0.5 × 7.75 × 4.5 = 17.4), even(0.9 × 24 / 4.5 × 4.5 = 21.6))
      opening: 20.077,
      band: 18.471, // neckband: 0.92 × 20.077
    },
    {
      name: "pullover 14",
      garment: "pullover" as const,
      size: "14",
      D: 17.25, // (31.5 + 3) / 2
      E: 17.25,
      Cneck: 14.75, // quarter(max(0.86 × 17.25 = 14.835, 12.75))
      C: 17.25, // 12.25 + 2 × min(2.5, 3.625)
      drop: 2.5,
      o: 0,
      step: 0,
      bodyRows: 73, // even((17.5 + 0.667 − 2) × 4.5 = 72.75)
      armholeRows: 35, // even(max(7.7, 6.0125) × 4.5 = 34.65)
      slopeRows: 3, // even(tan 18° × (14.75 − 10) / 2 × 4.5 = 3.47)
      sleeveRows: 83, // even((16 + 7 + 0.25 − 2.5 − 2.25) × 4.5 = 83.25)
      neck: "crew-strict", // 0.92 × 25.792 = 23.73 ≥ 21.2
      width: 10, // quarter(14.75 − 2 × 2.36)
      frontDepth: 22 / 4.5, // min(even(22.5) = 22, even(0.9 × 35 = 31.5))
      opening: 25.792,
      band: 23.729,
    },
  ])("$name", ({ name: _, garment, size, ...want }) => {
    const g = geometryOf(garment, size);
    expect({
      D: g.D,
      E: g.E,
      Cneck: g.Cneck,
      C: g.C,
      drop: g.drop,
      o: g.o,
      step: g.step,
      bodyRows: g.back.rows,
      armholeRows: g.armholeRows,
      slopeRows: g.back.slopeRows,
      sleeveRows: g.sleeveRows,
      neck: g.neck.kind,
      width: g.neck.frontWidth,
      frontDepth: g.neck.frontDepth,
      opening: Number(g.neck.opening.toFixed(3)),
      band: Number((0.92 * g.neck.opening).toFixed(3)),
    }).toEqual(want);
    expect(g.startRows).toBe(g.armholeRows);
  });

  it("gives the jacket's waistband its length: the larger of 0.8 of the hem and the waist and hips, to ½ in", () => {
    // 4T: ceil(max(0.8 × (28 − 1) + 1 = 22.6, (21.5 + 23.5) / 2 = 22.5) × 2) / 2 − 1
    expect(geometryOf("jacket", "4T").waistbandLength).toBe(22);
    // 14: ceil(max(0.8 × (36.5 − 1.25) + 1.25 = 29.45, 29.75) × 2) / 2 − 1.25
    expect(geometryOf("jacket", "14").waistbandLength).toBe(28.75);
  });

  // The crew opening (two quarter ellipses of the back and two of the front) against the head-opening floor:
  // crew-strict when 0.92 × opening reaches it, crew-stretch from 48 months when 1.1 × opening does, else the
  // envelope. [size, crew opening, floor, months, kind]; 4T, 4 and 14 are the chart's rows, the rest ours.
  it.each([
    ["3M", 12.733, 17.7, 3, "envelope"], // 1.1 × 12.733 = 14.01: short, and too young anyway
    ["6M", 13.951, 18.7, 6, "envelope"],
    ["12M", 14.387, 19.7, 12, "envelope"],
    ["18M", 15.959, 20.3, 18, "envelope"],
    ["24M", 16.396, 20.7, 24, "envelope"],
    ["2T", 18.409, 21, 30, "envelope"], // 1.1 × 18.409 = 20.25 < 21
    ["3T", 18.848, 21.2, 37, "envelope"], // 20.73 < 21.2
    ["4T", 20.077, 21.2, 48, "crew-stretch"], // 0.92 × 20.077 = 18.47 < 21.2 ≤ 22.08
    ["4", 20.077, 21.2, 53, "crew-stretch"],
    ["6", 21.656, 21.2, 80, "crew-stretch"], // 19.92 < 21.2
    ["8", 22.886, 21.2, 100, "crew-stretch"], // 21.055 < 21.2
    ["10", 23.327, 21.2, 123, "crew-strict"], // 0.92 × 23.327 = 21.46 ≥ 21.2
    ["12", 24.559, 21.2, 140, "crew-strict"],
    ["14", 25.792, 21.2, 153, "crew-strict"],
  ])("pullover %s: crew opening %d against %d at %d months is %s", (size, crewOpening, floor, months, kind) => {
    const row = KIDS_TABLE.rows[size];
    expect([row.headOpeningFloor, row.ageMonths]).toEqual([floor, months]);
    const g = geometryOf("pullover", size);
    expect(g.neck.kind).toBe(kind);
    if (kind !== "envelope") expect(Number(g.neck.opening.toFixed(3))).toBe(crewOpening);
    else expect(1.05 * g.neck.opening).toBeGreaterThanOrEqual(floor);
  });

  it("places the 4T jacket's snaps: half the waistband, then four body snaps down the front edge", () => {
    // Front edge 51 / 4.5 − 12 / 4.5 = 8.667; span 8.667 − 0.75 = 7.917; count max(3, ceil(6.917 / 2.5) + 1) = 4.
    // Body snaps 1.75 + 7.917 − k × 6.917 / 3; the waistband's 1.75 / 2 = 0.875, to even: 0.88.
    expect(geometryOf("jacket", "4T").snaps).toEqual([0.88, 2.75, 5.06, 7.36, 9.67]);
  });

  it("cuts the 4T jacket's slit and drafts its welt and pouch", () => {
    const g = geometryOf("jacket", "4T");
    // Top = underarm (47 − 26) / 4.5 − 0.5 = 4.167; length min(½-in round(0.27 × 14) = 4, floor(2 × 3.167 /
    // cos 18°) / 2 = 3); centre 0.45 × (7 − 0.5) = 2.925; bottom (2.925 + 1.5 sin 18°, 4.167 − 3 cos 18°).
    expect(g.slit).toMatchObject({ length: 3, first: 7, last: 19 });
    expect(g.slit!.bottom.map((v) => Number(v.toFixed(4)))).toEqual([3.3885, 1.3135]);
    const draft = kidsJacketEngine.draft({ size: "4T" });
    const welt = draft.pieces.find((piece) => piece.id === "pocket_welt")!;
    const pouch = draft.pieces.find((piece) => piece.id === "pocket_pouch")!;
    // Welt: even(1 × 4) stitches, 2 × half-up(3 × 5.5 / 2 = 8.25) rows.
    expect([welt.cols, welt.rows, welt.qty]).toEqual([4, 16, 2]);
    // Pouch: (3 + 1) × 4 stitches; 3 cos 18° + 1.5 = 4.353 → 4.35 in, half-up(4.35 × 4.5 = 19.575) rows.
    expect([pouch.cols, pouch.rows, pouch.finished.height]).toEqual([16, 20, 4.35]);
  });
});
