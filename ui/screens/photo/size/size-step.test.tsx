// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { Units } from "../../../document";
import {
  BUILT_IN_PORTRAIT_COLORS,
  PORTRAIT_ENTRY,
  SIZE_PRESETS,
  projectSizeGroup,
  type ChartSizeChoice,
  type ChartSizePlan,
  type PhotoProject,
} from "../../../photo";
import { EDITOR_STRINGS_EN } from "../../../editor";
import { SHELL_TABLE_EN } from "../../../shell/boot";
import { testCore } from "../../../shell/tabs/testing/core";
import { commitSide, fabricTitleKey, setLinked, withKind, withWeight } from "./size";
import { SizeReadout } from "./SizeReadout";
import { SizeStep } from "./SizeStep";
import { initialSettings, planFor, type PhotoSettings } from "../settings/state";

afterEach(cleanup);

const c2c: PhotoProject = { kindId: "c2c", weight: 4 };
const custom = (size: ChartSizeChoice): PhotoSettings => ({ ...initialSettings(c2c), size });
/** A 400 × 200 picture: c2c cells are square, so a linked size is twice as wide as long. */
const plan = (s: PhotoSettings) => planFor(s, 400, 200);

describe("the size rules", () => {
  it.each<[string, PhotoSettings, "cols" | "rows", number, ChartSizeChoice, { cols: number; rows: number }]>([
    [
      "a linked width leaves the length to the picture",
      custom({ kind: "custom", cols: 80 }),
      "cols",
      60,
      { kind: "custom", cols: 60 },
      { cols: 60, rows: 30 },
    ],
    [
      "a linked length leads, the width follows the picture",
      custom({ kind: "custom", cols: 80 }),
      "rows",
      30,
      { kind: "custom", cols: 80, rows: 30, lead: "rows" },
      { cols: 60, rows: 30 },
    ],
    [
      "a free width keeps the typed length",
      custom({ kind: "custom", cols: 80, rows: 10, free: true }),
      "cols",
      50,
      { kind: "custom", cols: 50, rows: 10, free: true },
      { cols: 50, rows: 10 },
    ],
    [
      "a free length keeps the typed width",
      custom({ kind: "custom", cols: 80, rows: 10, free: true }),
      "rows",
      70,
      { kind: "custom", cols: 80, rows: 70, free: true },
      { cols: 80, rows: 70 },
    ],
  ])("%s", (_case, s, side, cells, size, planned) => {
    const next = commitSide(s, plan(s), side, cells);
    expect(next.size).toEqual(size);
    expect(plan(next)).toMatchObject(planned);
  });

  it("links and unlinks from the size the plan wants, a linked length's width included", () => {
    const lengthLed = custom({ kind: "custom", cols: 80, rows: 30, lead: "rows" });
    const free = setLinked(lengthLed, plan(lengthLed), false);
    expect(free.size).toEqual({ kind: "custom", cols: 60, rows: 30, free: true });
    expect(setLinked(free, plan(free), true).size).toEqual({ kind: "custom", cols: 60 });
  });

  it("changes the project: the weight and row stitch stay, a fabric count goes, another size group starts at its default", () => {
    const cross = {
      ...initialSettings({ kindId: "crossStitch", weight: 3, fabricCount: 16 }),
      size: { kind: "preset" as const, id: "card" },
    };
    const crochet = withKind(cross, "c2c");
    expect(crochet.project).toEqual({ kindId: "c2c", weight: 3 });
    expect(crochet.size).toEqual({ kind: "preset", id: "throw" });
    const graphghan = withKind(
      { ...custom({ kind: "custom", cols: 80 }), project: { kindId: "c2c", weight: 4, rowStitch: "hdc" } },
      "graphghan",
    );
    expect(graphghan).toMatchObject({
      project: { kindId: "graphghan", weight: 4, rowStitch: "hdc" },
      size: { kind: "custom", cols: 80 },
    });
  });

  it("a heavier yarn makes the same preset fewer cells", () => {
    const throwSize = initialSettings(c2c);
    expect(plan(withWeight(throwSize, 6)).cols).toBeLessThan(plan(throwSize).cols);
  });

  it.each([
    [{ kindId: "crossStitch", weight: 4, fabricCount: 16 }, "newPattern.fabric.aida16"],
    [{ kindId: "crossStitch", weight: 4, fabricCount: 14 }, "newPattern.fabric.aida14"],
    [{ kindId: "crossStitch", weight: 4, fabricCount: 22 }, "start.tile.crossStitch.title"],
    [{ kindId: "crossStitch", weight: 4 }, "start.tile.crossStitch.title"],
  ])("names the fabric of %j", (project, key) => expect(fabricTitleKey(project)).toBe(key));
});

/** The size step over a 400 × 200 picture, with the readout of its plan. */
function Harness({ start, units = "imperial" }: { readonly start: PhotoSettings; readonly units?: Units }) {
  const [settings, setSettings] = useState(start);
  const planned = plan(settings);
  return (
    <>
      <SizeStep settings={settings} onSettings={setSettings} plan={planned} units={units} />
      <SizeReadout plan={planned} project={settings.project} units={units} />
    </>
  );
}

function renderStep(start: PhotoSettings, units?: Units) {
  const { wrap } = testCore({ texts: [SHELL_TABLE_EN, EDITOR_STRINGS_EN] });
  render(wrap(<Harness start={start} units={units} />));
  const field = (name: string) => screen.getByRole("textbox", { name }) as HTMLInputElement;
  const type = (name: string, text: string) => {
    fireEvent.focus(field(name));
    fireEvent.change(field(name), { target: { value: text } });
    fireEvent.blur(field(name));
  };
  const readout = () => document.querySelector("[data-chart-size]")?.getAttribute("data-chart-size");
  return { field, type, readout };
}

describe("the size step", () => {
  it("types a length that leads, then fixes both sides when unlinked", () => {
    const { field, type, readout } = renderStep(custom({ kind: "custom", cols: 80 }));
    expect([field("Width").value, field("Length").value]).toEqual(["80", "40"]);
    type("Length", "30");
    expect(readout()).toBe("60x30");
    expect(field("Width").value).toBe("60");
    fireEvent.click(screen.getByRole("button", { name: /Unlink to type both sides/ }));
    type("Width", "90");
    expect(readout()).toBe("90x30");
    expect(screen.getByText(/both fixed/)).toBeTruthy();
  });

  it.each([
    ["0", "80x40"],
    ["-3", "80x40"],
    ["abc", "80x40"],
    ["2001", "80x40"],
    ["120", "120x60"],
  ])("a width typed as %j gives a %s chart, the field back at the plan when refused", (text, size) => {
    const { field, type, readout } = renderStep(custom({ kind: "custom", cols: 80 }));
    type("Width", text);
    expect(readout()).toBe(size);
    expect(field("Width").value).toBe(size.split("x")[0]);
  });

  it("reads a finished width in centimetres by one cell's width", () => {
    const s = { ...custom({ kind: "custom", cols: 80 }), sizeUnit: "finished" as const };
    const { field, type, readout } = renderStep(s, "metric");
    type("Width", "100,5");
    const cols = Number(readout()!.split("x")[0]);
    const cellIn = plan(s).cellWidthIn;
    expect(cols).toBe(Math.round(100.5 / 2.54 / cellIn));
    expect(field("Width").value).toBe("100,5");
  });

  it("tells the finished size with the yarn, and no yarn weight for cross stitch", () => {
    renderStep(initialSettings({ kindId: "crossStitch", weight: 4, fabricCount: 16 }));
    expect(screen.getByText(/^About 8 × .* in on 16-count aida, about 0.1 in per/)).toBeTruthy();
    expect(screen.queryByRole("button", { name: "More options" })).toBeNull();
    cleanup();
    renderStep(initialSettings(c2c));
    fireEvent.click(screen.getByRole("button", { name: "More options" }));
    fireEvent.change(screen.getByRole("combobox", { name: "Yarn weight" }), { target: { value: "6" } });
    expect(screen.getByText(/with super bulky yarn/i)).toBeTruthy();
  });
});

describe("a portrait's size step", () => {
  const portrait = () =>
    initialSettings(PORTRAIT_ENTRY.project, PORTRAIT_ENTRY.size, undefined, true, BUILT_IN_PORTRAIT_COLORS);

  it("asks Craft and size: the kinds as buttons, the presets closed under their disclosure", () => {
    const { field, readout } = renderStep(portrait());
    expect(screen.queryByText("How big should it be?")).toBeNull();
    const kinds = screen.getAllByRole("button", { pressed: false }).map((b) => b.textContent);
    expect(kinds).toEqual(["Corner to corner", "Tapestry", "Intarsia", "Stranded"]);
    fireEvent.click(screen.getByRole("button", { name: "Corner to corner" }));
    expect(screen.getByRole("button", { name: "Corner to corner", pressed: true })).toBeTruthy();

    fireEvent.click(screen.getByRole("radio", { name: "Size" }));
    expect(field("Width").value).toBe("80");
    expect(screen.queryByRole("radiogroup", { name: "Choose a preset size" })).toBeNull();
    const summary = screen.getByRole("button", { name: "Choose a preset size" });
    fireEvent.click(summary);
    // While the presets are open, the custom note and More options step aside.
    expect(screen.queryByText(/linked/i, { selector: ".vq-photo__note" })).toBeNull();
    expect(screen.queryByRole("button", { name: "More options" })).toBeNull();
    fireEvent.click(screen.getAllByRole("radio")[3]);
    expect(screen.queryByRole("radiogroup", { name: "Choose a preset size" })).toBeNull();
    expect(document.activeElement).toBe(summary);
    expect(readout()).not.toBe("80x40");
    expect(document.querySelector("[data-preset-size] strong")?.textContent).toMatch(/^\d+(\.\d)? in$/);
  });

  it("takes the focus to the width when Custom is chosen by the keyboard", () => {
    const [first] = SIZE_PRESETS[projectSizeGroup(PORTRAIT_ENTRY.project)].presets;
    const { field } = renderStep({ ...portrait(), size: { kind: "preset", id: first.id } });
    fireEvent.click(screen.getByRole("radio", { name: "Size" }));
    fireEvent.click(screen.getByRole("button", { name: "Choose a preset size" }));
    // jsdom lays nothing out, so it has nothing to scroll.
    Element.prototype.scrollIntoView = () => undefined;
    // Up from the first preset wraps round to Custom.
    fireEvent.keyDown(screen.getByRole("radiogroup", { name: "Choose a preset size" }), { key: "ArrowUp" });
    expect(document.activeElement).toBe(field("Width"));
  });
});

describe("the chart limit", () => {
  const capped: ChartSizePlan = {
    cols: 2000,
    rows: 1333,
    capped: true,
    wantCols: 3000,
    wantRows: 2000,
    widthIn: 0,
    heightIn: 0,
    wantWidthIn: 0,
    wantHeightIn: 0,
    cellWidthIn: 0.5,
    cellHeightIn: 0.5,
  };

  it("warns only when the plan was cut, with the size asked for and the size given", () => {
    const { wrap } = testCore({ texts: [SHELL_TABLE_EN, EDITOR_STRINGS_EN] });
    render(wrap(<SizeReadout plan={capped} project={c2c} units="imperial" />));
    expect(screen.getByRole("alert").textContent).toBe(
      "3,000 × 2,000 tiles is more than a chart can hold (2,000 × 2,000), so your chart is 2,000 × 1,333: about 0.5 in per tile.",
    );
    cleanup();
    render(wrap(<SizeReadout plan={{ ...capped, capped: false }} project={c2c} units="imperial" />));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
