// The print dialog drawn for tests: the makers' print fonts read from the
// installed packages, a translator that shows keys and values, and the
// dialog's callbacks as mocks.
import { readFileSync } from "node:fs";
import { fireEvent, render, screen } from "@testing-library/react";
import { vi } from "vitest";
import { ChartDocument, type Pattern } from "../../../document";
import { printFontSetFromBytes } from "../../../print";
import { normalizeBrand } from "../../../shell/settings";
import { PrintDialog, type PrintDialogProps } from "../PrintDialog";

// The makers' files among the installed packages (jsdom cannot resolve them beside the test helpers).
const read = (file: string) => new Uint8Array(readFileSync(`${process.cwd()}/node_modules/@expo-google-fonts/${file}`));
const fontBytes = {
  sans: read("schibsted-grotesk/400Regular/SchibstedGrotesk_400Regular.ttf"),
  sansBold: read("schibsted-grotesk/600SemiBold/SchibstedGrotesk_600SemiBold.ttf"),
  mono: read("ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf"),
  monoBold: read("ibm-plex-mono/700Bold/IBMPlexMono_700Bold.ttf"),
};
// The preview's stage is measured; jsdom lays nothing out, so it stays unmeasured and draws nothing.
globalThis.ResizeObserver ??= class {
  observe() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

export const loadFonts = async () => ({ bytes: fontBytes, fonts: printFontSetFromBytes(fontBytes) });

/** Keys as they are, with their values after them. */
export const t = (key: string, values?: Readonly<Record<string, string | number>>) =>
  values ? `${key} ${JSON.stringify(values)}` : key;

/** The print dialog of a new document of `pattern`, its callbacks mocks; `props` replace any of them. */
export function openDialog(pattern: Pattern, props: Partial<PrintDialogProps> = {}) {
  const doc = new ChartDocument(pattern);
  const mocks = {
    onClose: vi.fn(),
    showToast: vi.fn(),
    onBuyerCopies: vi.fn<PrintDialogProps["onBuyerCopies"]>(),
    onBrandKit: vi.fn(),
    onOpenSettings: vi.fn(),
    log: { info: vi.fn(), warn: vi.fn() },
  };
  render(
    <PrintDialog
      doc={doc}
      tabName="Owl"
      tabPath={null}
      locale="en-US"
      files={{
        inMemory: true,
        pickExportLocation: vi.fn(async () => null),
        writeExport: vi.fn(),
        basename: (p: string) => p,
        dirname: (p: string) => p,
      }}
      reveal={null}
      t={t}
      systemPrint={null}
      brandKit={normalizeBrand({ businessName: "Moss" })}
      loadFonts={loadFonts}
      {...mocks}
      {...props}
    />,
  );
  return { doc, ...mocks };
}

/** Runs `look` with More options open, then closes it with Done. */
export async function inMoreOptions<T>(look: () => T | Promise<T>): Promise<T> {
  fireEvent.click(await screen.findByRole("button", { name: "print.more.open" }));
  try {
    return await look();
  } finally {
    fireEvent.click(screen.getByRole("button", { name: "print.more.done" }));
  }
}
