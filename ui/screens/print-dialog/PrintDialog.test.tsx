// @vitest-environment jsdom
import type { Craft } from "../../base/vocabulary";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { chart } from "../../document/testing/fixtures";
import { instructionsForPrint, type WrittenInstructions } from "../../print";
import { inMoreOptions, openDialog } from "./testing/dialog";
import type { SystemPrint } from "./print-job";
import type { WritePrintRows } from "./rows";

afterEach(cleanup);

function open(craft: Craft, cells?: string, writeRows?: WritePrintRows, systemPrint: SystemPrint | null = null) {
  return openDialog(chart({ cols: 30, rows: 30, colors: 3, craft, ...(cells ? { cells } : {}) }), {
    systemPrint,
    ...(writeRows ? { writeRows } : {}),
  });
}

/** A rows writer the test answers for, recording the signal it was given. */
function heldRows() {
  const held: {
    signal?: AbortSignal;
    answer?: (written: WrittenInstructions) => void;
    fail?: (reason: Error) => void;
  } = {};
  const write: WritePrintRows = vi.fn(
    (_pattern, signal) =>
      new Promise<WrittenInstructions>((resolve, reject) => {
        Object.assign(held, { signal, answer: resolve, fail: reject });
      }),
  );
  return { write, held };
}

/** The Written tile, and the Written instructions switch of More options (null where the craft has none). */
const packageState = () =>
  inMoreOptions(() => {
    // The essentials are inert while More options is open: the tile is read where it is hidden.
    const written = screen.getByRole("radio", { name: /^print\.exportChoice\.pattern/, hidden: true });
    const instructions = screen.queryByRole("switch", {
      name: "print.include.instructions",
    }) as HTMLButtonElement | null;
    return {
      locked: written.getAttribute("aria-disabled") === "true",
      switchLocked: instructions ? instructions.disabled : null,
      on: instructions ? instructions.getAttribute("aria-checked") === "true" : null,
    };
  });

/** The sections' switches as More options shows them. */
const sectionsOn = () =>
  inMoreOptions(() =>
    Object.fromEntries(
      ["cover", "materials", "chart", "instructions", "terms"].map((name) => [
        name,
        screen.queryByRole("switch", { name: `print.include.${name}` })?.getAttribute("aria-checked") ?? null,
      ]),
    ),
  );

const close = () => fireEvent.click(screen.getByRole("button", { name: "action.close" }));

describe("the print dialog", () => {
  it("hands its request to the buyer copies dialog and closes itself first", async () => {
    const opened = open("graphghan");
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    fireEvent.click(screen.getByRole("button", { name: "print.action.buyerCopies" }));
    expect(opened.onClose).toHaveBeenCalledTimes(1);
    expect(opened.onBuyerCopies).toHaveBeenCalledTimes(1);
    const input = opened.onBuyerCopies.mock.calls[0][0] as { pattern: unknown; fontBytes: object; settings: object };
    expect(input.pattern).toBe(opened.doc.pattern);
    expect(Object.keys(input.fontBytes)).toContain("sans");
    expect(input.settings).toHaveProperty("sections");
  });

  it("stores nothing when closed unchanged, and one Print settings step when changed", async () => {
    const first = open("graphghan");
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    close();
    expect(first.onClose).toHaveBeenCalledTimes(1);
    expect(first.doc.history.entries).toHaveLength(0);
    cleanup();

    const second = open("graphghan");
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    fireEvent.change(screen.getByLabelText("print.paper"), { target: { value: "a4" } });
    fireEvent.change(screen.getByLabelText("print.orientation"), { target: { value: "landscape" } });
    close();
    expect(second.doc.history.entries.map((e) => e.label)).toEqual(["print.history"]);
  });

  it("with every part off says so and offers no export", async () => {
    open("graphghan");
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    await inMoreOptions(() => {
      for (const name of ["cover", "materials", "chart", "instructions", "terms"])
        fireEvent.click(screen.getByRole("switch", { name: `print.include.${name}` }));
    });
    await screen.findByText("print.empty");
    expect((screen.getByRole("button", { name: "print.action.pdf" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it.each([
    ["plain while the redesign is off", false],
    ["the chart's own edge while it is on", true],
  ])(
    "offers the finished look's picture, which has no picture size of its own: %s",
    async (_name, finishedRedesign) => {
      openDialog(chart({ cols: 30, rows: 30, colors: 3, craft: "graphghan" }), { finishedRedesign });
      await screen.findByRole("radiogroup", { name: "print.look" });
      expect(screen.getByRole("combobox", { name: "print.picture.size" })).toBeTruthy();
      fireEvent.click(screen.getByRole("radio", { name: "print.look.finished" }));
      expect(screen.getByRole("radio", { name: "print.look.finished" }).getAttribute("aria-checked")).toBe("true");
      // the note says the picture is plain, flat and on white, which it is only while the redesign is off
      expect(screen.queryByText("print.look.finished.desc") !== null).toBe(!finishedRedesign);
      expect(screen.queryByRole("combobox", { name: "print.picture.size" })).toBeNull();
    },
  );

  it("the Picture tab shows the picture's format in place of the pages, without the pager", async () => {
    open("graphghan");
    await screen.findByText(/^print\.summary/);
    fireEvent.click(screen.getByRole("tab", { name: "print.preview.tab.picture" }));
    expect(screen.getByRole("tab", { name: "print.preview.tab.picture" }).getAttribute("aria-selected")).toBe("true");
    const summary = () => document.querySelector(".vq-print-dialog__summary")?.textContent;
    expect(summary()).toBe("print.picture.png");
    expect(screen.queryByRole("button", { name: "print.preview.next" })).toBeNull();
    fireEvent.change(screen.getByRole("combobox", { name: "print.picture" }), { target: { value: "jpeg" } });
    expect(summary()).toBe("print.picture.jpeg");
    fireEvent.click(screen.getByRole("tab", { name: "print.preview.tab.pages" }));
    await screen.findByText(/^print\.summary/);
  });

  it("keeps a cross-stitch chart's pages", async () => {
    open("crossStitch");
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    await inMoreOptions(() => {
      const chartPages = screen.getByRole("switch", { name: "print.include.chart" }) as HTMLButtonElement;
      expect(chartPages.disabled).toBe(true);
      expect(chartPages.getAttribute("aria-checked")).toBe("true");
    });
  });

  it.each([
    ["a chart with written rows offers them", "graphghan", "123".repeat(300), null],
    [
      "a chart of empty cells says its rows can't be made",
      "graphghan",
      undefined,
      "print.exportChoice.instructionsUnavailable",
    ],
    [
      "a cross-stitch chart says it is worked from the chart",
      "crossStitch",
      "123".repeat(300),
      "print.exportChoice.noInstructions",
    ],
  ] as const)("%s", async (_, craft, cells, reason) => {
    open(craft, cells);
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    const written = screen.getByRole("radio", { name: /^print\.exportChoice\.pattern/ });
    // A craft worked from the chart has no written rows to switch on.
    const rowsOfItsOwn = craft !== "crossStitch";
    expect(await packageState()).toEqual({
      locked: reason !== null,
      switchLocked: rowsOfItsOwn ? reason !== null : null,
      on: rowsOfItsOwn ? reason === null : null,
    });
    if (reason !== null) {
      expect(screen.getAllByText(reason).length).toBeGreaterThan(0);
      return;
    }
    fireEvent.click(written);
    await waitFor(() => expect(written.getAttribute("aria-checked")).toBe("true"));
    expect(await sectionsOn()).toMatchObject({ instructions: "true", chart: "false" });
    await screen.findByText(/^print\.summary/);
  });
});

describe("the print dialog's written rows", () => {
  it("come from the rows writer: until they do it says it is preparing and offers no choices, then it shows their states", async () => {
    const { write, held } = heldRows();
    const { doc } = open("graphghan", "123".repeat(300), write);
    expect(write).toHaveBeenCalledWith(doc.pattern, expect.any(AbortSignal));
    await screen.findByText("print.status.preparing");
    expect(screen.queryByRole("radio")).toBeNull();
    expect((screen.getByRole("button", { name: "print.action.pdf" }) as HTMLButtonElement).disabled).toBe(true);
    held.answer!(instructionsForPrint(doc.pattern, { section: true }));
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    expect(await packageState()).toEqual({ locked: false, switchLocked: false, on: true });
  });

  it.each([
    [
      "rows the writers cannot make",
      (held: ReturnType<typeof heldRows>["held"]) => held.answer!({ state: "unavailable", text: "", rows: [] }),
      false,
    ],
    [
      "a worker that stopped",
      (held: ReturnType<typeof heldRows>["held"]) =>
        held.fail!(new Error("The print preparation worker stopped unexpectedly.")),
      true,
    ],
  ])("%s lock Written and Both with the reason and leave the chart printable", async (_, answer, logged) => {
    const { write, held } = heldRows();
    const { log } = open("graphghan", "123".repeat(300), write);
    answer(held);
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    expect(await packageState()).toEqual({ locked: true, switchLocked: true, on: false });
    expect(screen.getAllByText("print.exportChoice.instructionsUnavailable").length).toBeGreaterThan(0);
    expect(log.warn.mock.calls.some(([event]) => event === "print.rows.failed")).toBe(logged);
  });

  it("closing before the rows come ends their writing and stores nothing", async () => {
    const { write, held } = heldRows();
    const { doc, onClose } = open("graphghan", "123".repeat(300), write);
    await screen.findByText("print.status.preparing");
    close();
    expect(onClose).toHaveBeenCalledTimes(1);
    cleanup(); // the shell takes the closed dialog away
    expect(held.signal!.aborted).toBe(true);
    expect(doc.history.entries).toHaveLength(0);
  });
});

describe("printing from the print dialog", () => {
  const printButton = () => screen.getByRole("button", { name: "print.action.print" }) as HTMLButtonElement;
  const ready = async () => {
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    await waitFor(() => expect(printButton().disabled).toBe(false));
  };
  const ctrlP = (init: KeyboardEventInit = {}) => fireEvent.keyDown(window, { key: "p", ctrlKey: true, ...init });

  it("is disabled with the reason on a host without system printing", async () => {
    open("graphghan");
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    expect(printButton().disabled).toBe(true);
    expect(screen.getByText("print.action.print.unavailable")).toBeTruthy();
  });

  it("sends the previewed document's pages, then tells how many and logs their resolution", async () => {
    const systemPrint = vi.fn<SystemPrint>(async (_documents, options) => {
      options.onProgress?.(1, 2);
      return { pages: 2, dpi: 300 };
    });
    const { showToast, log } = open("graphghan", undefined, undefined, systemPrint);
    await ready();
    fireEvent.click(printButton());
    await waitFor(() => expect(showToast).toHaveBeenCalledWith({ message: 'print.done.sent {"count":2}' }));
    const [documents, options] = systemPrint.mock.calls[0];
    expect(documents).toHaveLength(1);
    expect(documents[0].pages.length).toBeGreaterThan(0);
    expect(options).toMatchObject({ range: null, signal: expect.any(AbortSignal) });
    expect(log.info).toHaveBeenCalledWith("print.system", { pages: 2, dpi: 300, paper: "letter" });
  });

  it("prints once for a held Ctrl+P and not for Ctrl+Shift+P", async () => {
    let release: () => void = () => undefined;
    const systemPrint = vi.fn<SystemPrint>(
      () => new Promise((resolve) => (release = () => resolve({ pages: 1, dpi: 300 }))),
    );
    open("graphghan", undefined, undefined, systemPrint);
    await ready();
    ctrlP({ shiftKey: true });
    expect(systemPrint).not.toHaveBeenCalled();
    ctrlP();
    ctrlP({ repeat: true });
    await screen.findByText(/^print\.status\.printing/);
    ctrlP();
    release();
    await waitFor(() => expect(printButton().disabled).toBe(false));
    expect(systemPrint).toHaveBeenCalledTimes(1);
  });

  it("stops on Cancel with the cancel toast and no error", async () => {
    const systemPrint = vi.fn<SystemPrint>(
      (_documents, options) =>
        new Promise((_resolve, reject) =>
          options.signal?.addEventListener("abort", () =>
            reject(Object.assign(new Error("cancelled"), { name: "JobCancelled" })),
          ),
        ),
    );
    const { showToast } = open("graphghan", undefined, undefined, systemPrint);
    await ready();
    fireEvent.click(printButton());
    fireEvent.click(await screen.findByRole("button", { name: "print.action.cancel" }));
    await waitFor(() => expect(showToast).toHaveBeenCalledWith({ message: "print.cancelled" }));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("shows a failure with Retry, which prints again", async () => {
    const systemPrint = vi
      .fn<SystemPrint>()
      .mockRejectedValueOnce(new Error("no printer"))
      .mockResolvedValueOnce({ pages: 3, dpi: 300 });
    const { showToast, log } = open("graphghan", undefined, undefined, systemPrint);
    await ready();
    fireEvent.click(printButton());
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("print.error.print");
    expect(log.warn).toHaveBeenCalledWith("print.print.failed", { error: "Error: no printer" });
    fireEvent.click(await screen.findByRole("button", { name: "print.retry" }));
    await waitFor(() => expect(showToast).toHaveBeenCalledWith({ message: 'print.done.sent {"count":3}' }));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("the print dialog's More options", () => {
  it("covers the essentials, which turn inert, writes the brand at once and closes with Done", async () => {
    const { onBrandKit } = open("graphghan");
    fireEvent.click(await screen.findByRole("button", { name: "print.more.open" }));
    const more = screen.getByRole("dialog", { name: "print.more.title" });
    const body = document.querySelector(".vq-print-dialog__body");
    expect(body?.hasAttribute("inert")).toBe(true);
    expect(body?.getAttribute("aria-hidden")).toBe("true");
    fireEvent.click(screen.getByRole("switch", { name: "brand.watermark.on" }));
    expect(onBrandKit).toHaveBeenLastCalledWith(
      expect.objectContaining({ watermark: expect.objectContaining({ on: true }) }),
    );
    expect(screen.getByText("brand.watermark.settings")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "print.more.done" }));
    expect(more.isConnected).toBe(false);
    expect(body?.hasAttribute("inert")).toBe(false);
  });

  it("Open Settings closes the dialog first", async () => {
    const { onClose, onOpenSettings } = open("graphghan");
    fireEvent.click(await screen.findByRole("button", { name: "print.more.open" }));
    fireEvent.click(screen.getByRole("button", { name: "print.more.settings" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onOpenSettings).toHaveBeenCalledTimes(1);
    expect(onClose.mock.invocationCallOrder[0]).toBeLessThan(onOpenSettings.mock.invocationCallOrder[0]);
  });
});
