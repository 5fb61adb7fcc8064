// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { createPattern, type Pattern } from "../../document";
import { createTranslator } from "../../shell/text";
import { choiceGrid } from "./compute";
import { multiSizePresets, readMultiSizeSettings } from "./settings";
import { OTHER_SIZES_TEXT_EN } from "./text.en";
import { OtherSizesView } from "./OtherSizesView";

afterEach(cleanup);
beforeAll(() => {
  // jsdom draws nothing: the previews' canvases have no context.
  HTMLCanvasElement.prototype.getContext = () => null;
});

const t = createTranslator({ ...OTHER_SIZES_TEXT_EN, "a11y.dialogClose": "Close" });
const DEFAULTS = readMultiSizeSettings({});

/** A graphghan chart of `cols` × `rows`: a block of the second colour on the first. */
function chart(cols: number, rows: number, title = "Owl"): Pattern {
  const pattern = createPattern({ craft: "graphghan", cols, rows, id: "owl", now: new Date(0) });
  const [background, design] = pattern.palette.map((entry) => entry.key);
  for (let row = 0; row < rows; row++)
    for (let col = 0; col < cols; col++) {
      const inside = row > rows / 4 && row < (3 * rows) / 4 && col > cols / 4 && col < (3 * cols) / 4;
      pattern.cells[row * cols + col] = inside ? design : background;
    }
  return { ...pattern, meta: { ...pattern.meta, title } };
}

/** A folder export over a map of names, holding `existing`; the write numbered `failAt` (from 1) rejects. */
function folder(existing: readonly string[] = [], picked: string | null = "/out", failAt = 0) {
  const written: string[] = [];
  const files = {
    pickExportFolder: vi.fn(async () => picked),
    existingInExportFolder: vi.fn(async (_folder: string, names: readonly string[]) =>
      names.filter((name) => existing.includes(name)),
    ),
    writeExportInFolder: vi.fn(async (_folder: string, name: string) => {
      if (written.length + 1 === failAt) throw new Error("limitReached");
      written.push(name);
    }),
    releaseExportFolder: vi.fn(async () => undefined),
    join: (a: string, b: string) => `${a}/${b}`,
  };
  return { files, written };
}

function open(
  pattern: Pattern,
  options: { files?: ReturnType<typeof folder>["files"]; advanced?: boolean; name?: string } = {},
) {
  const files = options.files ?? folder().files;
  const log = { info: vi.fn(), warn: vi.fn() };
  const openChart = vi.fn();
  const onClose = vi.fn();
  render(
    <OtherSizesView
      chart={{ pattern, name: options.name ?? "Owl tab", path: null, background: pattern.palette[0].key }}
      settings={DEFAULTS}
      metric={false}
      advanced={options.advanced ?? false}
      loadFonts={async () => new Map()}
      downloadedMin={() => null}
      files={files}
      encode={async () => new Uint8Array(4)}
      dirname={(path) => path.slice(0, path.lastIndexOf("/"))}
      basename={(path) => path.slice(path.lastIndexOf("/") + 1)}
      openChart={openChart}
      log={log}
      t={t}
      onClose={onClose}
    />,
  );
  return { files, log, openChart, onClose };
}

const card = (name: RegExp) => screen.getByRole("region", { name });
const chip = (name: RegExp) => screen.getByRole("button", { name });
/** Waits until no size is still being worked out. */
// The sizes are worked out one per timer turn; a loaded machine needs more than the default second.
const WAIT = { timeout: 10_000 };
const settled = () => waitFor(() => expect(screen.queryAllByText("Checking rows…")).toHaveLength(0), WAIT);

function addCustom(w: string, h: string, unit: "in" | "cm" | "cells") {
  fireEvent.click(chip(/^Custom$/));
  fireEvent.change(screen.getByLabelText("Width"), { target: { value: w } });
  fireEvent.change(screen.getByLabelText("Length"), { target: { value: h } });
  fireEvent.change(screen.getByLabelText("Unit"), { target: { value: unit } });
}

describe("the sizes and their cards", () => {
  it("opens with Baby, Throw and Twin chosen, each card checked and Make offering the three", async () => {
    open(chart(100, 100));
    expect(chip(/^Baby 40 × 40 in$/).getAttribute("aria-pressed")).toBe("true");
    expect(chip(/^Throw 50 × 60 in$/).getAttribute("aria-pressed")).toBe("true");
    expect(chip(/^Twin 66 × 90 in$/).getAttribute("aria-pressed")).toBe("true");
    expect(chip(/^Queen/).getAttribute("aria-pressed")).toBe("false");
    await settled();
    for (const name of [/^Baby/, /^Throw/, /^Twin/])
      expect(within(card(name)).getByText("✓ Rows checked")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Make 3 files" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("a preset of the chart's own cells says so and is not offered for saving", async () => {
    const baby = choiceGrid(chart(10, 10), multiSizePresets(["baby"])[0]);
    open(chart(baby.cols, baby.rows));
    await settled();
    expect(within(card(/^Baby/)).getByText("Same as this chart")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Make 2 files" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("pad with a size smaller than the design in either direction stretches it, and says so", async () => {
    open(chart(100, 100), { advanced: true });
    fireEvent.click(screen.getByRole("radio", { name: "Add background around" }));
    for (const [w, h] of [
      ["60", "120"],
      ["120", "60"],
    ]) {
      addCustom(w, h, "cells");
      fireEvent.click(chip(/^Add size$/));
    }
    await settled();
    for (const name of [/^Custom 60 × 120$/, /^Custom 120 × 60$/])
      expect(
        within(card(name)).getByText("This size is smaller than the design, so it's stretched to fit."),
      ).toBeTruthy();
  });

  it("a size that cannot be worked out says so and logs why; nothing can be made", async () => {
    const { log } = open({ ...chart(100, 100), craft: "lace" as Pattern["craft"], gauge: undefined });
    await waitFor(() => expect(screen.getAllByText("This size couldn't be worked out.")).toHaveLength(3), WAIT);
    expect(log.warn).toHaveBeenCalledWith("sizes.compute.failed", { error: "RangeError: No gauge for craft lace" });
    expect((screen.getByRole("button", { name: "Make 0 files" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("a custom cell count beyond the chart limit cannot be added, with the reason", () => {
    open(chart(100, 100), { advanced: true });
    addCustom("2001", "40", "cells");
    expect((chip(/^Add size$/) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("A chart can have at most 2,000 × 2,000 cells.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Width"), { target: { value: "2000" } });
    expect((chip(/^Add size$/) as HTMLButtonElement).disabled).toBe(false);
  });

  it("cells are a unit only in the advanced mode", () => {
    open(chart(100, 100));
    fireEvent.click(chip(/^Custom$/));
    const units = within(screen.getByLabelText("Unit")).getAllByRole("option");
    expect(units.map((option) => option.textContent)).toEqual(["in", "cm"]);
  });

  it("the selection stops at the folder grant's 24 files: the 25th chip and the custom chip are disabled", async () => {
    open(chart(20, 20), { advanced: true });
    for (let n = 1; n <= 21; n++) {
      addCustom(String(10 + n), "10", "cells");
      fireEvent.click(chip(/^Add size$/));
    }
    expect((chip(/^Queen/) as HTMLButtonElement).disabled).toBe(true);
    expect((chip(/^Custom$/) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("You can make at most 24 sizes at once.")).toBeTruthy();
    fireEvent.click(chip(/^Custom 11 × 10$/));
    expect((chip(/^Queen/) as HTMLButtonElement).disabled).toBe(false);
    await settled();
  });
});

describe("making the files", () => {
  it("writes every size that can be made and offers to open each; a button closes and opens it", async () => {
    const { files, written } = folder();
    const { openChart, onClose, log } = open(chart(100, 100), { files });
    await settled();
    fireEvent.click(screen.getByRole("button", { name: "Make 3 files" }));
    await screen.findByText("Made 3 files. Open one?", {}, WAIT);
    expect(written).toEqual(["Owl – Baby.marrowlace", "Owl – Throw.marrowlace", "Owl – Twin.marrowlace"]);
    expect(files.pickExportFolder).toHaveBeenCalledWith(
      expect.objectContaining({ kind: "sizes", maxWrites: 3, title: "Choose where to save the new sizes" }),
    );
    expect(log.info).toHaveBeenCalledWith("sizes.made", { count: 3, fit: "stretch" });
    fireEvent.click(screen.getByRole("button", { name: "Open Owl – Throw.marrowlace" }));
    expect(onClose).toHaveBeenCalled();
    expect(openChart).toHaveBeenCalledWith("/out/Owl – Throw.marrowlace");
  });

  it("a blank title names the files after the tab", async () => {
    const { files, written } = folder();
    open(chart(100, 100, "   "), { files, name: "Blanket 2" });
    await settled();
    fireEvent.click(screen.getByRole("button", { name: "Make 3 files" }));
    await screen.findByText("Made 3 files. Open one?", {}, WAIT);
    expect(written[0]).toBe("Blanket 2 – Baby.marrowlace");
  });

  it("a cancelled folder choice shows nothing", async () => {
    const { files } = folder([], null);
    const { log } = open(chart(100, 100), { files });
    await settled();
    fireEvent.click(screen.getByRole("button", { name: "Make 3 files" }));
    await waitFor(() => expect(files.pickExportFolder).toHaveBeenCalled());
    await waitFor(() =>
      expect((screen.getByRole("button", { name: "Make 3 files" }) as HTMLButtonElement).disabled).toBe(false),
    );
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByText(/Open one\?/)).toBeNull();
    expect(log.info).not.toHaveBeenCalled();
  });

  it("a write refused shows the failure notice and keeps the files written before it", async () => {
    const { files, written } = folder([], "/out", 2);
    const { log } = open(chart(100, 100), { files });
    await settled();
    fireEvent.click(screen.getByRole("button", { name: "Make 3 files" }));
    expect((await screen.findByRole("alert")).textContent).toContain(
      "Couldn't save the new sizes. Try another folder.",
    );
    expect(written).toEqual(["Owl – Baby.marrowlace"]);
    expect(files.releaseExportFolder).toHaveBeenCalled();
    expect(log.warn).toHaveBeenCalledWith("sizes.failed", { error: "Error: limitReached" });
  });
});
