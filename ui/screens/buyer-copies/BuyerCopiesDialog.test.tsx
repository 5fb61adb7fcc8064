// @vitest-environment jsdom
import { readFileSync } from "node:fs";
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildPrintDocument, printFontSetFromBytes, type PrintDocument, type PrintPdfRequest } from "../../print";
import { patternSettings, ringChart } from "../../print/testing/pattern-document";
import { BUYER_COPY_LOG, DEFAULT_BUYER_COPIES_CONFIG, type BuyerMark } from "../../seller";
import { createTranslator } from "../../shell/text";
import { BuyerCopiesDialog } from "./BuyerCopiesDialog";
import { BUYER_COPIES_TEXT_EN } from "./text.en";

afterEach(cleanup);

const t = createTranslator({ ...BUYER_COPIES_TEXT_EN, "action.close": "Close" });
const font = (file: string) => new Uint8Array(readFileSync(`${process.cwd()}/node_modules/@expo-google-fonts/${file}`));
const sans = font("schibsted-grotesk/400Regular/SchibstedGrotesk_400Regular.ttf");
const input = {
  pattern: { id: "p-1", meta: { title: "Harvest" } },
  settings: { sections: { cover: true, chart: true } },
  fontBytes: { sans, sansBold: sans, mono: sans, monoBold: sans },
} as unknown as PrintPdfRequest;

function openDialog(
  options: {
    input?: PrintPdfRequest;
    advanced?: boolean;
    buildDocuments?: (mark: BuyerMark) => readonly PrintDocument[];
  } = {},
) {
  const log = new Map<string, string>();
  const written: string[] = [];
  let release: (() => void) | undefined;
  const close = vi.fn();
  const makePdf = vi.fn(
    (_: PrintPdfRequest, mark: BuyerMark) =>
      new Promise<Uint8Array>((resolve) => {
        release = () => resolve(new TextEncoder().encode(mark.copyId));
      }),
  );
  const props = {
    input: "input" in options ? options.input : input,
    chart: { name: "Harvest tab", path: null, patternId: "p-1" },
    makePdf,
    close,
    startCopies: (request: PrintPdfRequest) => ({ pdf: (mark: BuyerMark) => makePdf(request, mark), close }),
    files: {
      pickFile: vi.fn(async () => null),
      read: vi.fn(),
      stat: vi.fn(),
      pickExportFolder: vi.fn(async () => "/out/Copies"),
      existingInExportFolder: vi.fn(async () => []),
      writeExportInFolder: vi.fn(async (_f: string, name: string, _bytes: Uint8Array) => void written.push(name)),
      releaseExportFolder: vi.fn(async () => undefined),
      pickExportLocation: vi.fn(async () => null),
      writeExport: vi.fn(),
      basename: (p: string) => p.split("/").pop() ?? p,
      dirname: (p: string) => p,
      reveal: null,
    },
    storage: {
      readText: vi.fn(async (_s: string, name: string) => log.get(name) ?? null),
      writeText: vi.fn(async (_s: string, name: string, text: string) => void log.set(name, text)),
      remove: vi.fn(async (_s: string, name: string) => void log.delete(name)),
      keepAside: vi.fn(async () => null),
    },
    config: DEFAULT_BUYER_COPIES_CONFIG,
    advanced: options.advanced ?? false,
    ...(options.buildDocuments ? { buildDocuments: options.buildDocuments } : {}),
    log: { info: vi.fn() },
    showToast: vi.fn(),
    openPrint: vi.fn(),
    onClose: vi.fn(),
    t,
  };
  render(<BuyerCopiesDialog {...props} />);
  return { props, written, log, next: () => act(() => release?.()) };
}

const paste = (text: string) => {
  fireEvent.click(screen.getByRole("radio", { name: "Paste a list" }));
  fireEvent.change(screen.getByRole("textbox", { name: "Paste a list" }), { target: { value: text } });
};
const makeButton = () => screen.getByRole("button", { name: /^Make/ }) as HTMLButtonElement;
const names = (n: number) => Array.from({ length: n }, (_, i) => `Buyer ${i + 1}`).join("\n");

describe("the buyer copies dialog", () => {
  it.each([
    [2001, "One batch makes at most 2,000 copies. Split the list and make the rest after.", true],
    [501, "That's a lot of copies. It'll take a few minutes.", false],
  ])("with %i buyers shows %j", async (count, note, blocked) => {
    openDialog();
    paste(names(count));
    expect(screen.getAllByText(note).length).toBeGreaterThan(0);
    expect(makeButton().disabled).toBe(blocked);
  });

  it("notes WREN as a repeat of Wren with the same order, and makes both", async () => {
    const { written, next } = openDialog();
    const field = (label: string) => screen.getByRole("textbox", { name: label });
    fireEvent.change(field("Buyer 1 name"), { target: { value: "Wren" } });
    fireEvent.change(field("Buyer 1 order number"), { target: { value: "1" } });
    fireEvent.keyDown(field("Buyer 1 name"), { key: "Enter" });
    fireEvent.change(field("Buyer 2 name"), { target: { value: "WREN" } });
    fireEvent.change(field("Buyer 2 order number"), { target: { value: "1" } });
    expect(screen.getAllByText("Already in the list.")).toHaveLength(1);
    expect(screen.getByText("Licensed to Wren · Order 1")).toBeTruthy();
    fireEvent.click(makeButton());
    await waitFor(() => expect(written).toHaveLength(0));
    await screen.findByText("Making copy 1 of 2…");
    next();
    await screen.findByText("Making copy 2 of 2…");
    next();
    await waitFor(() => expect(written).toEqual(["Harvest – Wren – 1.pdf", "Harvest – WREN – 1 (2).pdf"]));
  });

  it("stops after two of five, keeps the dialog open and counts the two in the log", async () => {
    const { props, written, log, next } = openDialog();
    paste(names(5));
    fireEvent.click(makeButton());
    await screen.findByText("Making copy 1 of 5…");
    next();
    await screen.findByText("Making copy 2 of 5…");
    next();
    // Stopped while the third copy is built: it is dropped, not written.
    await screen.findByText("Making copy 3 of 5…");
    fireEvent.click(screen.getByRole("button", { name: "Stop" }));
    next();
    await screen.findByText("Stopped after 2 copies. The rest weren't made.");
    expect(written).toHaveLength(2);
    // The batch's copy maker (its worker) ends with the batch.
    expect(props.close).toHaveBeenCalledTimes(1);
    expect((JSON.parse(log.get(BUYER_COPY_LOG)!) as { copies: unknown[] }).copies).toHaveLength(2);
    expect(props.onClose).not.toHaveBeenCalled();
    expect(props.log.info).toHaveBeenCalledWith("buyers.made", {
      made: 2,
      total: 5,
      stopped: true,
      placement: "bottom",
    });
    fireEvent.click(screen.getByRole("button", { name: "More options" }));
    expect(screen.getByText("See copies made (2)")).toBeTruthy();
  });

  it("without pages says so, blocks making and leads back to Print / Export", () => {
    const { props } = openDialog({ input: undefined });
    const panel = screen.getByText("Choose what to include in Print / Export first.").parentElement!;
    expect(makeButton().disabled).toBe(true);
    fireEvent.click(within(panel).getByRole("button", { name: "Change pages in Print / Export" }));
    expect(props.onClose).toHaveBeenCalled();
    expect(props.openPrint).toHaveBeenCalled();
  });

  it("shows bottom in the main choice while top is chosen in the advanced one, and a dash for hidden", () => {
    openDialog({ advanced: true });
    fireEvent.click(screen.getByRole("button", { name: "More options" }));
    const advanced = screen.getByRole("combobox", { name: "Where the line goes" });
    fireEvent.change(advanced, { target: { value: "top" } });
    expect(screen.getByRole("radio", { name: "Bottom of each page" }).getAttribute("aria-checked")).toBe("true");
    fireEvent.change(advanced, { target: { value: "hidden" } });
    expect(screen.getByText("—")).toBeTruthy();
    expect(screen.getByText(BUYER_COPIES_TEXT_EN["buyers.placement.hidden.note"])).toBeTruthy();
  });

  it("writes each copy from the documents built for its mark when the print brings a builder", async () => {
    const fonts = printFontSetFromBytes(input.fontBytes);
    const pattern = ringChart(6, 4, 2);
    const buildDocuments = vi.fn((mark: BuyerMark) =>
      ["Front", "Front: bust"].map((title) =>
        buildPrintDocument({ pattern, settings: patternSettings(6.35), fonts, info: { title }, buyerMark: mark }),
      ),
    );
    const { props, written } = openDialog({ buildDocuments });
    paste("Wren, 7");
    fireEvent.click(makeButton());
    await waitFor(() => expect(written).toEqual(["Harvest – Wren – 7.pdf"]), { timeout: 20_000 });
    expect(props.makePdf).not.toHaveBeenCalled();
    expect(buildDocuments.mock.calls[0][0]).toMatchObject({ name: "Wren", order: "7", title: "Harvest" });
    const pdf = new TextDecoder("latin1").decode(props.files.writeExportInFolder.mock.calls[0][2]);
    const docs: readonly PrintDocument[] = buildDocuments.mock.results[0].value;
    const pages = docs.reduce((sum, doc) => sum + doc.pages.length, 0);
    expect(pdf.startsWith("%PDF-")).toBe(true);
    expect(pdf).toContain(`/Count ${pages}`);
  });

  it("logs a failure by its kind, never its words, and shows the save panel", async () => {
    const { props } = openDialog();
    props.makePdf.mockImplementation(() => Promise.reject(new TypeError("Łucja's copy failed")));
    paste("Łucja, 7");
    fireEvent.click(makeButton());
    await screen.findByText("Couldn't save to this folder. Choose another one.");
    expect(props.log.info).toHaveBeenCalledWith("buyers.failed", { error: "TypeError" });
  });
});
