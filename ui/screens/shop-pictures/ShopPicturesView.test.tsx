// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { Pattern } from "../../document";
import { loadTestPrintFonts, printFontBytes } from "../../print/testing/print-font-files";
import { DEFAULT_SHOP_PICTURE_CONFIG, ShopPictureClient, type ShopPictureConfig } from "../../seller";
import { ringChart } from "../../seller/shop/testing";
import { fakeFolder } from "../../seller/shop/testing/folder";
import { SHOP_PICTURES_TEXT_EN } from "./text.en";
import { previewSize, ShopPicturesView } from "./ShopPicturesView";

afterEach(cleanup);
beforeAll(() => {
  // jsdom draws nothing: the stage's canvas has no context.
  HTMLCanvasElement.prototype.getContext = () => null;
});

const TEXT: Readonly<Record<string, string>> = {
  ...SHOP_PICTURES_TEXT_EN,
  "print.doc.previewCaption": "Digital preview",
  "print.error.save": "Couldn't save the file there. Pick another folder and try again.",
  "print.error.dismiss": "Dismiss",
  "print.status.preparing": "Preparing pages…",
  "print.picture.jpeg": "JPEG",
  "print.picture.png": "PNG",
  "a11y.dialogClose": "Close",
};
const t = (k: string, values?: Readonly<Record<string, unknown>>) =>
  (TEXT[k] ?? k).replace(/\{(\w+)\}/g, (_, name: string) => String(values?.[name]));

const fonts = {
  bytes: {
    sans: printFontBytes("sans"),
    sansBold: printFontBytes("sansBold"),
    mono: printFontBytes("mono"),
    monoBold: printFontBytes("monoBold"),
  },
  fonts: loadTestPrintFonts(),
};

/** Small sizes, so that the nine pictures are drawn quickly here. */
const CONFIG: ShopPictureConfig = {
  ...DEFAULT_SHOP_PICTURE_CONFIG,
  sizes: [
    { id: "square", width: 400, height: 400 },
    { id: "wide", width: 540, height: 405 },
    { id: "tall", width: 320, height: 400 },
  ],
  jpegMaxBytes: 100,
};

function open(
  source: Pattern | null,
  existing: readonly string[] = [],
  mark: { businessName: string; watermarkOn: boolean } = { businessName: "", watermarkOn: false },
) {
  const { files, written } = fakeFolder(existing);
  // Files shrink with the quality: the first encoding of each is above the cap, the second under it.
  const encoders = {
    png: vi.fn(async () => new Uint8Array(10)),
    jpeg: vi.fn(async (_p: unknown, q: number) => new Uint8Array(q > 0.9 ? 200 : 50)),
  };
  const showToast = vi.fn();
  const log = { info: vi.fn(), warn: vi.fn() };
  render(
    <ShopPicturesView
      source={source}
      config={CONFIG}
      jpegQuality={0.92}
      brand={{
        ...mark,
        hasLogo: false,
        logo: async () => null,
        watermark: async () => null,
      }}
      files={files}
      reveal={null}
      showToast={showToast}
      log={log}
      t={t}
      locale="en-US"
      loadFonts={async () => fonts}
      createClient={() => new ShopPictureClient(undefined, encoders)}
      onClose={vi.fn()}
      openSettings={vi.fn()}
    />,
  );
  return { files, written, showToast, log };
}

const saveButton = (count: number) => screen.getByRole("button", { name: `Save ${count} pictures…` });

describe("the shop pictures dialog", () => {
  it.each([
    [false, "Part of the chart", /Turn on “Watermark on pictures I save” in Print \/ Export → More options/],
    [true, "Part of the chart, with your mark", /The chart peek puts it in the middle/],
  ])("with the watermark on %s, the chart peek promises a mark only when it has one", async (on, peek, note) => {
    open(ringChart(12, 10, 3), [], { businessName: "Owl and Co", watermarkOn: on });
    expect(await screen.findByText(peek)).toBeTruthy();
    expect(screen.getByText(note)).toBeTruthy();
  });

  it("previews at most 720 pixels across, each side at least 320", () => {
    expect([previewSize(2000, 2000), previewSize(2700, 2025), previewSize(400, 300)]).toEqual([
      { width: 720, height: 720 },
      { width: 720, height: 540 },
      { width: 400, height: 320 },
    ]);
  });

  it("says there is nothing to picture on an empty chart and keeps Save disabled", async () => {
    const chart = ringChart(12, 10, 3);
    open({ ...chart, cells: new Uint16Array(chart.cells.length) });
    expect(await screen.findByText("Add some stitches first. There's nothing to picture yet.")).toBeTruthy();
    expect((saveButton(9) as HTMLButtonElement).disabled).toBe(true);
  });

  it("pages through the pictures, returns to the first when the choice changes, and asks for one picture at least", async () => {
    open(ringChart(12, 10, 3));
    expect(await screen.findByText("Cover · Square · 400 × 400 · 1 of 9")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Next picture" }));
    expect(screen.getByText("Cover · Wide 4:3 · 540 × 405 · 2 of 9")).toBeTruthy();
    fireEvent.click(screen.getByRole("switch", { name: /^Tall 4:5/ }));
    expect(screen.getByText("Cover · Square · 400 × 400 · 1 of 6")).toBeTruthy();
    for (const kind of [/^Cover/, /^Chart peek/, /^Colors/])
      fireEvent.click(screen.getByRole("switch", { name: kind }));
    expect(screen.getByText("Choose at least one picture and one size.")).toBeTruthy();
    expect((saveButton(0) as HTMLButtonElement).disabled).toBe(true);
  });

  it("asks before replacing two pictures, writes nothing when refused and all nine when allowed", async () => {
    const { written, showToast, log } = open(ringChart(12, 10, 3, "Owl"), [
      "owl-cover-square.jpg",
      "owl-colors-tall.jpg",
    ]);
    await waitFor(() => expect((saveButton(9) as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(saveButton(9));
    expect(
      await screen.findByRole("alertdialog", { name: "Replace the 2 pictures already in this folder?" }),
    ).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect((saveButton(9) as HTMLButtonElement).disabled).toBe(false));
    expect(written.size).toBe(0);
    expect(showToast).not.toHaveBeenCalled();

    fireEvent.click(saveButton(9));
    fireEvent.click(await screen.findByRole("button", { name: "Replace" }));
    await waitFor(() => expect(showToast).toHaveBeenCalled(), { timeout: 20_000 });
    expect(written.size).toBe(9);
    expect(written.get("owl-cover-square.jpg")?.replace).toBe(true);
    expect(written.get("owl-chart-square.jpg")?.replace).toBe(false);
    expect(showToast.mock.calls[0][0].message).toBe(
      "Saved 9 pictures. 9 were saved at lower quality to stay under 0 KB.",
    );
    expect(log.info).toHaveBeenCalledWith(
      "shop.saved",
      expect.objectContaining({
        count: 9,
        format: "jpeg",
        lowered: 9,
        downscaled: false,
      }),
    );
  }, 30_000);
});
