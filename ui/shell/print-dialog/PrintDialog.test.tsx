// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ChartDocument, type Craft } from "../../document";
import { chart } from "../../document/testing/fixtures";
import { printFontSetFromBytes } from "../../print";
import { PrintDialog } from "./PrintDialog";

vi.mock("./fonts", async () => {
  // The makers' files among the installed packages (jsdom cannot resolve them beside the test helpers).
  const { readFileSync } = await import("node:fs");
  const read = (file: string) => new Uint8Array(readFileSync(`${process.cwd()}/node_modules/@expo-google-fonts/${file}`));
  const bytes = {
    sans: read("schibsted-grotesk/400Regular/SchibstedGrotesk_400Regular.ttf"),
    sansBold: read("schibsted-grotesk/600SemiBold/SchibstedGrotesk_600SemiBold.ttf"),
    mono: read("ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf"),
    monoBold: read("ibm-plex-mono/700Bold/IBMPlexMono_700Bold.ttf"),
  };
  return { loadPrintFonts: async () => ({ bytes, fonts: printFontSetFromBytes(bytes) }) };
});

beforeAll(() => {
  // The preview's stage is measured; jsdom lays nothing out, so it stays unmeasured and draws nothing.
  globalThis.ResizeObserver ??= class {
    observe() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
});
afterEach(cleanup);

const t = (key: string, values?: Readonly<Record<string, string | number>>) => (values ? `${key} ${JSON.stringify(values)}` : key);

function open(craft: Craft, cells?: string) {
  const doc = new ChartDocument(chart({ cols: 30, rows: 30, colors: 3, craft, ...(cells ? { cells } : {}) }));
  const onClose = vi.fn();
  const files = { inMemory: true, pickExportLocation: vi.fn(async () => null), writeExport: vi.fn(), basename: (p: string) => p, dirname: (p: string) => p };
  render(<PrintDialog doc={doc} tabName="Owl" tabPath={null} locale="en-US" files={files} reveal={null} log={{ info: vi.fn(), warn: vi.fn() }} t={t} showToast={vi.fn()} systemPrint={null} onClose={onClose} />);
  return { doc, onClose };
}

const close = () => fireEvent.click(screen.getByRole("button", { name: "action.close" }));

describe("the print dialog", () => {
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
    for (const name of ["cover", "notes", "materials", "chart", "terms"]) fireEvent.click(screen.getByRole("switch", { name: `print.include.${name}` }));
    await screen.findByText("print.empty");
    expect((screen.getByRole("button", { name: "print.action.pdf" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("keeps a cross-stitch chart's pages", async () => {
    open("crossStitch");
    const chartPages = await screen.findByRole("switch", { name: "print.include.chart" });
    await waitFor(() => expect((chartPages as HTMLInputElement).disabled || chartPages.getAttribute("aria-disabled") === "true").toBe(true));
    expect(chartPages.getAttribute("aria-checked") ?? String((chartPages as HTMLInputElement).checked)).toBe("true");
  });

  it.each([
    ["a chart with written rows offers them", "graphghan", "123".repeat(300), null],
    ["a chart of empty cells says its rows can't be made", "graphghan", undefined, "print.exportChoice.instructionsUnavailable"],
    ["a cross-stitch chart says it is worked from the chart", "crossStitch", "123".repeat(300), "print.exportChoice.noInstructions"],
  ] as const)("%s", async (_, craft, cells, reason) => {
    open(craft, cells);
    await screen.findByRole("img", { name: /^print\.preview\.alt/ });
    const written = screen.getByRole("radio", { name: /^print\.exportChoice\.pattern/ });
    const instructions = screen.getByRole("switch", { name: "print.include.instructions" }) as HTMLButtonElement;
    const on = (name: string) => screen.getByRole("switch", { name: `print.include.${name}` }).getAttribute("aria-checked");
    expect([written.getAttribute("aria-disabled"), instructions.disabled]).toEqual([String(reason !== null), reason !== null]);
    if (reason !== null) {
      expect(screen.getAllByText(reason).length).toBeGreaterThan(0);
      expect(on("instructions")).toBe("false");
      return;
    }
    fireEvent.click(written);
    await waitFor(() => expect(written.getAttribute("aria-checked")).toBe("true"));
    expect([on("instructions"), on("chart")]).toEqual(["true", "false"]);
    await screen.findByText(/^print\.summary/);
  });
});
