// @vitest-environment jsdom
import type { Craft } from "../../base/vocabulary";
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { ChartDocument, constructionForWorked, createPattern, GARMENT_PIECE_KEY } from "../../document";
import { stubMeasuring } from "../testing/jsdom";
import { mountEditor } from "../testing/inspector-mount";
import { sheetAfterDrag } from "./panel";

beforeAll(stubMeasuring);

afterEach(cleanup);

const openChart = () => fireEvent.click(screen.getByRole("button", { name: /^Chart settings:/ }));
const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));
const radio = (name: string) => screen.getByRole("radio", { name });

describe("the chart settings' sizes", () => {
  it.each<[Craft, number, number, string, string]>([
    // graphghan: 16 sts and 18 rows per 4 in
    ["graphghan", 40, 36, "about 10 × 8 in", "0.25 × 0.22 in"],
    // cross stitch on 14-count fabric
    ["crossStitch", 70, 28, "about 5 × 2 in", ""],
  ])("a %s chart of %i × %i works up %s", (craft, cols, rows, finished, cell) => {
    mountEditor({ craft, cols, rows });
    expect(screen.getByRole("button", { name: /^Chart settings:/ }).getAttribute("aria-label")).toMatch(
      new RegExp(` · ${finished}$`),
    );
    openChart();
    expect(screen.getByText(finished, { selector: "p" })).toBeTruthy();
    expect(screen.queryByText("Yarn and gauge")?.nextElementSibling?.textContent ?? "").toBe(cell);
  });

  it("measures a garment band drawn as worn by its gauge turned with it", () => {
    // 9 stitches and 96 rows at 14 stitches and 20 rows per 4 in: 96 columns of 9 rows on the chart.
    const band = createPattern({ craft: "graphghan", cols: 96, rows: 9, title: "Band" });
    const doc = new ChartDocument({
      ...band,
      gauge: { stitchesPer4in: 14, rowsPer4in: 20, cellStitches: 1, cellRows: 1 },
      extensions: {
        [GARMENT_PIECE_KEY]: {
          version: 1,
          chartOrientation: "asWorn",
          constructionDirection: constructionForWorked("sideways"),
        },
      },
    });
    mountEditor({ props: { doc } });
    openChart();
    expect(screen.getByText("about 19 × 3 in", { selector: "p" })).toBeTruthy();
    expect(screen.getByText("Yarn and gauge").nextElementSibling?.textContent).toBe("0.20 × 0.29 in");
  });

  it("shows the finished size in centimetres once the chart's units are metric, as one undo step", () => {
    const { doc } = mountEditor({ craft: "graphghan", cols: 40, rows: 36 });
    openChart();
    tab("Display");
    fireEvent.click(radio("Centimeters and meters"));
    expect([
      doc.pattern.units,
      doc.history.entries.at(-1)?.label,
      screen.getByText(/^about/, { selector: "p" }).textContent,
    ]).toEqual(["metric", "Changed units", "about 25 × 20 cm"]);
  });

  it("a cross-stitch chart without a fabric shows count 14 and white", () => {
    mountEditor({ craft: "crossStitch" });
    openChart();
    expect([
      (screen.getByRole("spinbutton", { name: "Fabric count" }) as HTMLInputElement).value,
      (screen.getByLabelText("Fabric color") as HTMLInputElement).value,
    ]).toEqual(["14", "#ffffff"]);
  });
});

describe("the chart settings' choices", () => {
  it("a knitted chart is worked flat or in the round, one labelled step", () => {
    const { doc } = mountEditor({ craft: "knitStranded" });
    openChart();
    expect(radio("Flat").getAttribute("aria-checked")).toBe("true");
    fireEvent.click(radio("In the round"));
    expect([doc.pattern.instructions.knitConstruction, doc.history.entries.at(-1)?.label]).toEqual([
      "inTheRound",
      "Change flat / in the round",
    ]);
  });

  it("numbers rows from the top or the bottom", () => {
    const { doc } = mountEditor({ craft: "tapestry" });
    openChart();
    tab("Display");
    fireEvent.click(radio("From the top"));
    expect([doc.pattern.instructions.rowNumbering, doc.history.entries.at(-1)?.label]).toEqual([
      "topDown",
      "Changed row numbering",
    ]);
  });

  it("in the advanced mode chooses the display mode and the major line spacing", () => {
    mountEditor({ craft: "tapestry" });
    openChart();
    tab("Display");
    const mode = screen.getByRole("combobox", { name: "Display mode" }) as HTMLSelectElement;
    fireEvent.change(mode, { target: { value: "coloredSymbols" } });
    expect(mode.value).toBe("coloredSymbols");
    expect((screen.getByRole("option", { name: "Finished look" }) as HTMLOptionElement).disabled).toBe(false);
    const major = screen.getByRole("spinbutton", { name: "Major line every" }) as HTMLInputElement;
    fireEvent.change(major, { target: { value: "5" } });
    expect(major.value).toBe("5");
  });

  it("in the simple mode picks a style instead", () => {
    mountEditor({ craft: "tapestry", uiMode: "simple" });
    openChart();
    tab("Display");
    fireEvent.click(radio("Color + symbols"));
    expect(radio("Color + symbols").getAttribute("aria-checked")).toBe("true");
    expect(screen.queryByRole("combobox", { name: "Display mode" })).toBeNull();
  });
});

describe("above the inspector", () => {
  it("leaves out the instructions for cross stitch; print says it is coming when the application has no export", async () => {
    mountEditor({ craft: "crossStitch" });
    expect(screen.queryByRole("button", { name: "Instructions" })).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Print" })));
    expect(screen.getByText("Printing isn't in this build yet.")).toBeTruthy();
  });

  it.each<["medium" | "large", number, string]>([
    ["medium", -30, "large"],
    ["medium", 30, "closed"],
    ["medium", 20, "large"],
    ["large", 30, "medium"],
    ["large", -10, "medium"],
  ])("a sheet at %s dragged %i px goes to %s", (from, dy, to) => {
    expect(sheetAfterDrag(from, dy)).toBe(to);
  });
});
