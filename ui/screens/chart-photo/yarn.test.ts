import { describe, expect, it } from "vitest";
import { createYarnCatalog } from "../../document/yarn-library";
import { FIXTURE_TABLE } from "../../document/yarn-library/testing/fixture-table";
import { madeYarnTable } from "../../document/yarn-library/testing/made-table";
import { findShades, pickedYarn, SHADE_RESULTS } from "./yarn";

const library = createYarnCatalog(FIXTURE_TABLE).defaultLibrary;
const names = (query: string) => findShades(library, query).map((hit) => hit.shade.name);

describe("the shade search", () => {
  it.each([
    ["a name, in any case and with blanks around", "  soft LICORICE ", ["Soft Licorice"]],
    ["part of a name", "retired", ["Test Retired", "Test Retired Print"]],
    ["a code", "B5200", ["Test Black"]],
    ["part of a code, in any case", "b52", ["Test Black"]],
    ["part of several codes", "1000", ["Test Item", "Test Retired"]],
    ["nothing that matches", "heather", []],
  ])("finds shades by %s", (_, query, found) => {
    expect(names(query)).toEqual(found);
  });

  it("shows the first 30 shades in library order, an empty query included", () => {
    const big = createYarnCatalog(madeYarnTable(2, 40)).defaultLibrary;
    const first = findShades(big, "shade");
    expect(first).toHaveLength(SHADE_RESULTS);
    expect([first[0].shade.name, first[29].shade.name]).toEqual(["Shade 0-0", "Shade 0-29"]);
    expect(findShades(big, "")).toHaveLength(SHADE_RESULTS);
    // Only the second line's shades are "1-…": past the cap of the first line, the search reaches it.
    expect(findShades(big, "shade 1-").map((hit) => hit.line.id)).toEqual(Array(SHADE_RESULTS).fill("made-01"));
  });
});

describe("a picked shade", () => {
  it.each([
    ["with a colour", "13", { r: 0x2b, g: 0x2b, b: 0x2b }],
    ["without one is grey", "10099", { r: 200, g: 200, b: 200 }],
  ])("%s", (_, code, rgb) => {
    const [hit] = findShades(library, code);
    expect(pickedYarn(hit)).toEqual({
      lineId: hit.line.id,
      shadeId: code,
      name: `${hit.shade.name} ${code} · ${hit.line.fullName}`,
      rgb,
    });
  });
});
