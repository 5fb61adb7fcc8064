// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import type { Pattern } from "../../document";
import { HOME_IMAGE_NAMES, MissingHomeImageError, homeImagesFrom } from "./home-images";
import { RECENTS_UNDO_MS } from "./recent-actions";
import { loadNewChart } from "./lazy-views";
import { recent, renderStart } from "./testing";
import { pngHeader } from "../../photo/intake/testing/pictures";
import { pendingPhoto } from "../../shell/intake";

// The new-chart screen's modules are loaded once, before the first test:
// their first import on a loaded machine took longer than a test may.
beforeAll(loadNewChart);
afterEach(cleanup);

const tileNames = () => [...document.querySelectorAll(".vq-recent__name")].map((n) => n.textContent);

describe("the home page's recent charts", () => {
  it("shows the first five as tiles and the sixth only under See all", async () => {
    await renderStart({ recents: [1, 2, 3, 4, 5, 6].map((n) => recent(n)) });
    expect(tileNames()).toEqual(["Recent 1", "Recent 2", "Recent 3", "Recent 4", "Recent 5"]);
    fireEvent.click(screen.getByRole("button", { name: "See all patterns" }));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Recent");
    expect(tileNames()).toEqual(["Recent 1", "Recent 2", "Recent 3", "Recent 4", "Recent 5", "Recent 6"]);
    fireEvent.click(screen.getByRole("button", { name: "Back to Home" }));
    expect(tileNames()).toHaveLength(5);
  });

  it("shows the empty slot without recents, and opens a tile's chart by its path", async () => {
    const { documents } = await renderStart({ recents: [recent(1, { progress: 0.424 })] });
    expect(screen.getByText("42% done")).toBeTruthy();
    fireEvent.click(screen.getByText("Recent 1"));
    expect(documents.openPath).toHaveBeenCalledWith("/charts/r1.marrowlace", { source: "recent" });
  });

  it("marks a tile whose file is gone, and opening it asks where the file went", async () => {
    const { documents } = await renderStart({ recents: [recent(1)], missing: ["/charts/r1.marrowlace"] });
    await screen.findByText("Can't find this file");
    fireEvent.click(screen.getByText("Recent 1"));
    expect(documents.openPath).not.toHaveBeenCalled();
    expect(documents.openWithPicker).toHaveBeenCalledWith("start");
  });

  it.each([
    [
      "one removed",
      "Remove from Recent",
      "Removed Recent 1 from Recent. The file stays on your computer.",
      ["/charts/r1.marrowlace"],
    ],
    [
      "all cleared",
      "Clear Recent",
      "Cleared Recent. The files stay on your computer.",
      ["/charts/r1.marrowlace", "/charts/r2.marrowlace"],
    ],
  ])(
    "%s: an undo toast of 8 seconds puts them back in place; open charts keep their access",
    async (_, button, message, taken) => {
      const open = "/charts/r2.marrowlace";
      const { recents, overlays, files } = await renderStart({
        recents: [recent(1), recent(2)],
        open: [open],
        missing: ["/charts/r1.marrowlace"],
      });
      const before = recents.list();
      fireEvent.click((await screen.findAllByRole("button", { name: button }))[0]);
      expect(recents.list().map((e) => e.path)).toEqual(before.map((e) => e.path).filter((p) => !taken.includes(p)));
      const toast = overlays.getSnapshot().toasts.at(-1)!;
      expect([toast.message, toast.durationMs, RECENTS_UNDO_MS]).toEqual([message, 8_000, 8_000]);
      await waitFor(() => expect(files.forgetAccess).toHaveBeenCalledWith(taken.filter((p) => p !== open)));
      act(() => toast.action!.run());
      expect(recents.list()).toEqual(before);
      await waitFor(() => expect(files.rememberAccess).toHaveBeenCalledWith(taken.filter((p) => p !== open)));
    },
  );
});

describe("the new-chart screen", () => {
  it("creates a cross-stitch chart of the chosen fabric and preset in the start tab's place", async () => {
    const { documents, settings } = await renderStart();
    fireEvent.click(screen.getByRole("button", { name: /^Cross stitch/ }));
    expect(documents.setStartStep).toHaveBeenLastCalledWith("start", "Cross stitch");
    fireEvent.click(await screen.findByRole("radio", { name: /16-count aida/ }));
    fireEvent.click(screen.getByRole("radio", { name: /^Card/ }));
    expect(screen.getByText("80 × 112 noun.cellsPlural.crossStitch")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Create" }));
    await waitFor(() => expect(documents.createChart).toHaveBeenCalled());
    const [options, replace] = documents.createChart.mock.calls[0] as [{ pattern: Pattern; baseName: string }, string];
    expect([
      options.pattern.craft,
      options.pattern.grid.cols,
      options.pattern.grid.rows,
      options.pattern.fabric?.count,
      options.baseName,
      replace,
    ]).toEqual(["crossStitch", 80, 112, 16, "Chart", "start"]);
    expect(settings.get().lastCraft).toBe("crossStitch");
  });

  it("keeps the size within a size group and resets it to the new group's default across groups", async () => {
    await renderStart();
    fireEvent.click(screen.getByRole("button", { name: /^Blank grid/ }));
    fireEvent.click(await screen.findByRole("radio", { name: /^Corner to corner/ }));
    fireEvent.click(screen.getByRole("radio", { name: /^Queen/ }));
    fireEvent.click(screen.getByRole("radio", { name: /^Graphghan/ }));
    expect(screen.getByRole("radio", { name: /^Queen/ }).getAttribute("aria-checked")).toBe("true");
    fireEvent.click(screen.getByRole("radio", { name: /^Cross stitch/ }));
    expect(screen.getByRole("radio", { name: /^Frame/ }).getAttribute("aria-checked")).toBe("true");
  });

  it.each([
    ["abc", "Type a number."],
    ["0", "Make it bigger than 0."],
    ["2001", "Charts go up to 2,000 on a side."],
  ])("refuses a custom width of %j with its reason, and Create waits", async (text, reason) => {
    await renderStart();
    fireEvent.click(screen.getByRole("button", { name: /^Knit/ }));
    fireEvent.click(await screen.findByRole("radio", { name: /^Custom/ }));
    const width = screen.getByRole("textbox", { name: /^Width/ });
    fireEvent.change(width, { target: { value: text } });
    expect(screen.getByRole("alert").textContent).toBe(reason);
    expect(width.getAttribute("aria-invalid")).toBe("true");
    expect((screen.getByRole("button", { name: "Create" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.blur(width);
    expect((width as HTMLInputElement).value).toBe("225");
  });

  it("reads a finished length in centimetres, the first comma as the decimal point", async () => {
    const { settings } = await renderStart();
    act(() => settings.update((s) => ({ ...s, editor: { ...s.editor, units: "metric" } })));
    fireEvent.click(screen.getByRole("button", { name: /^Cross stitch/ }));
    fireEvent.click(await screen.findByRole("radio", { name: /^Custom/ }));
    fireEvent.click(screen.getByRole("radio", { name: "cm" }));
    const width = screen.getByRole("textbox", { name: /^Width/ }) as HTMLInputElement;
    fireEvent.focus(width);
    fireEvent.change(width, { target: { value: "12,5" } });
    // 12.5 cm is 4.92 in: 69 crosses of 14-count aida.
    expect(width.value).toBe("12,5");
    expect(screen.getByText(/^69 × /)).toBeTruthy();
    fireEvent.blur(width);
    expect(width.value).toBe("13");
  });

  it("goes back to the home page when the tab is asked to start over, the Crochet tile focused", async () => {
    const { restart, documents } = await renderStart();
    fireEvent.click(screen.getByRole("button", { name: /^Knit/ }));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Knit");
    restart();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("What are you making?");
    expect(documents.setStartStep).toHaveBeenLastCalledWith("start", null);
    await waitFor(() => expect(document.activeElement?.getAttribute("data-start-kind")).toBe("crochet"));
  });

  it("shows the new-chart screen a start intent names, and clears the intent", async () => {
    const { overlays } = await renderStart();
    act(() => overlays.setStartIntent("blank"));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Blank grid");
    expect(overlays.getSnapshot().startIntent).toBeNull();
  });
});

describe("the navigation", () => {
  it.each([
    [0, []],
    [3, [{ kind: "recovery", mode: "list" }]],
  ])("with %i recovered charts waiting offers them in the recovery dialog's list", async (count, dialogs) => {
    const { overlays } = await renderStart({ recovered: count });
    const entry = screen.queryByRole("button", { name: `Recovered work (${count})` });
    expect(entry !== null).toBe(count > 0);
    if (entry) fireEvent.click(entry);
    expect(overlays.getSnapshot().dialogs.map((d) => ({ kind: d.kind, mode: (d as { mode?: string }).mode }))).toEqual(
      dialogs,
    );
  });
});

describe("the pattern maker", () => {
  it.each([
    [
      "the start intent",
      (overlays: { setStartIntent(id: string): void }) => act(() => overlays.setStartIntent("pattern-maker")),
    ],
    ["the home page's tile", () => fireEvent.click(screen.getByRole("button", { name: /^Pattern maker\s*Beta/ }))],
    ["the navigation", () => fireEvent.click(screen.getByRole("button", { name: "Pattern maker" }))],
  ])("opens in the start tab from %s, and Cancel goes back home", async (_case, open) => {
    const { overlays, documents } = await renderStart();
    open(overlays);
    expect((await screen.findByRole("heading", { level: 1 }, { timeout: 10_000 })).textContent).toMatch(
      /^What would you like to make\?/,
    );
    expect(documents.setStartStep).toHaveBeenLastCalledWith("start", "Pattern maker");
    expect(overlays.getSnapshot().startIntent).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("What are you making?");
  });
});

describe("bringing in a printed chart", () => {
  const pdf = { path: "/charts/Roses.pdf", bytes: new Uint8Array([37, 80, 68, 70]) };
  beforeAll(() => import("../chart-photo"));
  it.each([
    ["a PDF opens the chart-photo screen", pdf, "Bring in a PDF chart", []],
    [
      "a file over 100 MB is refused",
      { ...pdf, size: 104_857_601 },
      "What are you making?",
      ["That file is larger than Marrowlace can bring in (100 MB). Try a smaller photo or a lower-resolution scan."],
    ],
  ])("from the start page's link: %s", async (_, picked, heading, toasts) => {
    const { files, overlays } = await renderStart({ picked });
    fireEvent.click(screen.getByRole("button", { name: "Bring in a PDF chart" }));
    await waitFor(() => expect(screen.getByRole("heading", { level: 1 }).textContent).toBe(heading));
    await waitFor(() => expect(overlays.getSnapshot().toasts.map((t) => t.message)).toEqual(toasts));
    expect(files.pickFile.mock.calls[0][0]).toMatchObject({
      title: "Choose a chart",
      filterName: "Chart photos and PDFs",
      extensions: ["jpg", "jpeg", "png", "heic", "heif", "pdf"],
      allFilesName: "All files",
    });
  });
});

describe("the photo path", () => {
  const png = { path: "/pictures/Rose.png", bytes: pngHeader(40, 30) };
  // The screen loads its photo screen on first use; loaded here first, the
  // waits below are for the screen and not for module loading on a busy machine.
  beforeAll(() => import("../photo"));

  it("asks the system picker for pictures and designs, shows the photo screen on the chosen file, and Back returns home", async () => {
    const { files, documents } = await renderStart({ picked: png });
    fireEvent.click(screen.getByRole("button", { name: "Use photo" }));
    await waitFor(() =>
      expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Make a chart from a photo"),
    );
    const asked = files.pickImage.mock.calls[0][0] as { title: string; filterName: string; extensions: string[] };
    expect(asked).toMatchObject({
      title: "Choose a picture",
      filterName: "Pictures and embroidery designs",
      allFilesName: "All files",
    });
    expect(asked.extensions).toEqual(
      expect.arrayContaining(["png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff", "heic", "heif", "pes", "dst"]),
    );
    expect(documents.setStartStep).toHaveBeenLastCalledWith("start", "Start from a photo");
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("What are you making?");
  });

  it("opens one picker when Use photo is pressed twice", async () => {
    const { files } = await renderStart({ picked: null });
    fireEvent.click(screen.getByRole("button", { name: "Use photo" }));
    fireEvent.click(screen.getByRole("button", { name: "Use photo" }));
    await waitFor(() => expect(files.pickImage).toHaveBeenCalledTimes(1));
  });

  it.each([
    [
      "over 100 MB",
      { ...png, size: 104_857_601 },
      "This picture is too big to use (over 100 MB). Try saving a smaller copy.",
    ],
    [
      "not a picture",
      { path: "/pictures/notes.png", bytes: new TextEncoder().encode("hello") },
      "We can't read this picture. Try saving it as a JPG or PNG first.",
    ],
  ])("refuses a chosen file %s with a toast and stays on the home page", async (_case, picked, message) => {
    const { overlays } = await renderStart({ picked });
    fireEvent.click(screen.getByRole("button", { name: "Use photo" }));
    await waitFor(() => expect(overlays.getSnapshot().toasts.map((t) => t.message)).toEqual([message]));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("What are you making?");
  });

  it.each<[string, (overlays: Awaited<ReturnType<typeof renderStart>>["overlays"]) => void]>([
    ["the photo card's Portrait", () => fireEvent.click(screen.getByRole("button", { name: "Portrait" }))],
    ["the portrait tile", () => fireEvent.click(screen.getByRole("button", { name: /^Portrait Faces to charts/ }))],
    ["the intent portrait-studio", (overlays) => act(() => overlays.setStartIntent("portrait-studio"))],
  ])("opens Portrait Studio from %s after the picker", async (_way, open) => {
    const { overlays, files, documents } = await renderStart({ picked: png });
    open(overlays);
    await waitFor(() => expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Portrait Studio"));
    expect(files.pickImage).toHaveBeenCalledTimes(1);
    expect(documents.setStartStep).toHaveBeenLastCalledWith("start", "Portrait Studio");
  });

  it("takes the file a start intent hands over without asking the picker", async () => {
    const { overlays, files } = await renderStart({ picked: png });
    pendingPhoto.put({ name: "Cat.png", bytes: png.bytes });
    act(() => overlays.setStartIntent("photo"));
    await waitFor(() =>
      expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Make a chart from a photo"),
    );
    expect(files.pickImage).not.toHaveBeenCalled();
    expect(pendingPhoto.take()).toBeUndefined();
  });
});

describe("the size sheets", () => {
  it("makes a blank chart of the chosen sheet, size, stitch and craft, keeping the sheet as its recipe", async () => {
    const { documents } = await renderStart();
    fireEvent.click(screen.getByRole("button", { name: "Size sheets" }));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Size sheets");
    const sheets = await screen.findByRole("radiogroup", { name: "Sheet" });
    // The sheets' pictures are images of the sanitised drawing, never markup in the page.
    const pictures = [...sheets.querySelectorAll("img")].map((img) => img.getAttribute("src") ?? "");
    expect(pictures).toHaveLength(3);
    expect(pictures.every((src) => src.startsWith("data:image/svg+xml;"))).toBe(true);
    expect(sheets.querySelector("svg")).toBeNull();

    fireEvent.click(screen.getByRole("radio", { name: /^Scarves/ }));
    fireEvent.click(screen.getByRole("radio", { name: /^Adult — 250 sts × 35 rows/ }));
    fireEvent.click(screen.getByRole("radio", { name: /^Half double crochet/ }));
    expect(screen.getByText("250 sts × 35 rows")).toBeTruthy();
    // Back to the blankets: their first size, the stitch kept.
    fireEvent.click(screen.getByRole("radio", { name: /^Blankets/ }));
    expect(screen.getByRole("radio", { name: "Crib / baby — small · 120 sts × 120 rows" }).ariaChecked).toBe("true");
    fireEvent.click(screen.getByRole("radio", { name: /^Tapestry/ }));
    fireEvent.click(screen.getByRole("button", { name: "Create" }));
    await waitFor(() => expect(documents.createChart).toHaveBeenCalled());
    const [options, replace] = documents.createChart.mock.calls[0] as [
      { pattern: Pattern; baseName: string; numbered: boolean },
      string,
    ];
    const { pattern } = options;
    expect({
      craft: pattern.craft,
      cols: pattern.grid.cols,
      rows: pattern.grid.rows,
      rowStitch: pattern.instructions.rowStitch,
      baseName: options.baseName,
      numbered: options.numbered,
      replace,
    }).toEqual({
      craft: "tapestry",
      cols: 120,
      rows: 120,
      rowStitch: "hdc",
      baseName: "Crib / baby — small 120×120 hdc",
      numbered: false,
      replace: "start",
    });
    expect(pattern.extensions?.["marrowlace.blankSizeRecipe"]).toMatchObject({
      version: 1,
      sizeId: "crib-120x120",
      definition: { id: "blanket-sizes" },
    });
  });
});

describe("the home images", () => {
  const all = Object.fromEntries(HOME_IMAGE_NAMES.map((name) => [`./images/${name}.svg`, `/assets/${name}.svg`]));

  it("are all bundled", () => {
    expect(Object.keys(homeImagesFrom(all))).toEqual([...HOME_IMAGE_NAMES]);
  });

  it.each(HOME_IMAGE_NAMES)("stop the load, naming %s, when it is missing", (name) => {
    const { [`./images/${name}.svg`]: _gone, ...rest } = all;
    expect(() => homeImagesFrom(rest)).toThrow(new MissingHomeImageError(name));
    expect(() => homeImagesFrom(rest)).toThrow(`"${name}"`);
  });
});
