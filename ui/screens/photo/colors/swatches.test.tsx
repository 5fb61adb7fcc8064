// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import type { ConversionResult } from "../../../photo";
import { SHELL_TABLE_EN } from "../../../shell/boot";
import { testCore } from "../../../shell/tabs/testing/core";
import { Swatches } from "./Swatches";

afterEach(cleanup);

const conversion = (colors: ConversionResult["colors"]): ConversionResult =>
  ({
    cols: colors.length,
    rows: 1,
    cells: Uint16Array.from(colors.map((_, i) => i + 1)),
    colors,
    stats: {},
  }) as unknown as ConversionResult;
const red = { rgb: { r: 220, g: 30, b: 40 }, count: 5 };
const blue = { rgb: { r: 30, g: 60, b: 200 }, count: 3 };
const cream = { rgb: { r: 250, g: 245, b: 225 }, count: 9, background: true as const };

it.each([
  ["two colours, no background", [red, blue], 2, null],
  ["one colour and a background fill", [red, cream], 2, /^1 color, plus .+ for the background\.$/],
  ["two colours and a background fill", [red, blue, cream], 3, /^2 colors, plus .+ for the background\.$/],
])("shows a named chip for each colour of %s", (_case, colors, chips, note) => {
  const { wrap } = testCore({ texts: [SHELL_TABLE_EN] });
  render(wrap(<Swatches chart={conversion(colors)} project={{ kindId: "c2c", weight: 4 }} />));
  const items = screen.getAllByRole("listitem");
  expect(items).toHaveLength(chips);
  const names = items.map((li) => li.textContent ?? "");
  expect(new Set(names).size).toBe(chips);
  expect(names.every((n) => n.length > 0 && !n.includes("."))).toBe(true);
  const fill = screen.queryByText(/for the background/);
  if (note === null) expect(fill).toBeNull();
  else {
    expect(fill?.textContent).toMatch(note);
    // The note names the fill as the swatch (and the chart's palette) does.
    expect(fill?.textContent).toContain(names[names.length - 1]);
  }
});
