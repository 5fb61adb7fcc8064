// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { recordingFactory } from "../../render/testing/recording-context";
import { testPrintDocument } from "../testing/test-print-document";
import { JobCancelled } from "../core/cancel";
import { endIssuedPrint, PRINT_ROOT_ID, PRINTING_CLASS, printWithSystem, type SystemPrintPage } from "./system-print";

/** A canvas factory whose canvases encode to a tiny blob and note their width at each encoding. */
function pngFactory() {
  const inner = recordingFactory();
  const encodedWidths: number[] = [];
  const canvases: { width: number; height: number }[] = [];
  return {
    made: inner.made,
    encodedWidths,
    canvases,
    create(width: number, height: number) {
      const canvas = inner.create(width, height) as unknown as { width: number; height: number; toBlob?: unknown };
      canvas.toBlob = (done: (blob: Blob) => void) => {
        encodedWidths.push(canvas.width);
        done(new Blob(["png"], { type: "image/png" }));
      };
      canvases.push(canvas);
      return canvas as unknown as HTMLCanvasElement;
    },
  };
}

/** The jsdom page with a recorded print command and numbered object URLs. */
function testPage(onPrint: () => void = () => undefined) {
  const events = new EventTarget();
  let next = 0;
  const made: string[] = [];
  const revoked: string[] = [];
  const page: SystemPrintPage = {
    document,
    print: vi.fn(onPrint),
    addEventListener: (type, listener) => events.addEventListener(type, listener),
    removeEventListener: (type, listener) => events.removeEventListener(type, listener),
    urls: {
      createObjectURL: () => {
        const url = `blob:page-${++next}`;
        made.push(url);
        return url;
      },
      revokeObjectURL: (url) => void revoked.push(url),
    },
  };
  return { page, made, revoked, afterPrint: () => events.dispatchEvent(new Event("afterprint")) };
}

const roots = () => document.querySelectorAll(`#${PRINT_ROOT_ID}`);
const pageStyles = () => [...document.head.querySelectorAll("style")].map((s) => s.textContent);

beforeEach(() => {
  HTMLImageElement.prototype.decode = () => Promise.resolve();
});

afterEach(() => {
  document.head.innerHTML = "";
  document.body.innerHTML = "";
  document.documentElement.className = "";
});

describe("printWithSystem", () => {
  it.each([
    ["24 pages at 300 dpi", 24, 300],
    ["25 pages at 200 dpi", 25, 200],
    ["101 pages at 150 dpi", 101, 150],
  ])("renders %s on one canvas and prints them once as letter pages", async (_name, count, dpi) => {
    const factory = pngFactory();
    const { page, made } = testPage();
    const progress: number[] = [];
    const result = await printWithSystem([testPrintDocument({}, count)], {
      page,
      canvasFactory: factory,
      onProgress: (done, total) => progress.push(done * 1000 + total),
    });

    expect(result).toEqual({ pages: count, dpi });
    expect(factory.made).toHaveLength(1);
    expect(new Set(factory.encodedWidths)).toEqual(new Set([Math.round((612 * dpi) / 72)]));
    expect(factory.canvases[0]).toMatchObject({ width: 0, height: 0 });
    expect(progress.at(-1)).toBe(count * 1000 + count);
    expect(page.print).toHaveBeenCalledTimes(1);
    expect(page.print).toHaveBeenCalledWith({ width: 612, height: 792 });
    expect(document.documentElement.classList.contains(PRINTING_CLASS)).toBe(true);
    expect(pageStyles()).toEqual(["@page { size: 8.500in 11.000in; margin: 0; }"]);
    const images = [...roots()[0].querySelectorAll("img")];
    expect(roots()[0].getAttribute("aria-hidden")).toBe("true");
    expect(images.map((img) => img.getAttribute("src"))).toEqual(made);
    expect(images[0]).toMatchObject({ alt: "", decoding: "async" });
    expect([images[0].style.width, images[0].style.height]).toEqual(["8.5in", "11in"]);
  });

  it("prints only the range and the mandatory pages outside it, counted for the resolution", async () => {
    const doc = testPrintDocument({}, 40);
    const pages = doc.pages.map((p, i) => (i === 0 ? { ...p, mandatory: true } : p));
    const { page } = testPage();
    const result = await printWithSystem([{ ...doc, pages }], {
      page,
      canvasFactory: pngFactory(),
      range: { from: 11, to: 30 },
    });
    expect(result).toEqual({ pages: 21, dpi: 300 });
    expect(roots()[0].querySelectorAll("img")).toHaveLength(21);
  });

  it.each([
    ["documents without pages", [testPrintDocument({}, 0)]],
    ["no documents", []],
  ])("prints nothing and opens no print window for %s", async (_name, documents) => {
    const factory = pngFactory();
    const { page, made } = testPage();
    expect(await printWithSystem(documents, { page, canvasFactory: factory, range: { from: 1, to: 3 } })).toEqual({
      pages: 0,
      dpi: 300,
    });
    expect(page.print).not.toHaveBeenCalled();
    expect([factory.made.length, made.length, roots().length, pageStyles().length]).toEqual([0, 0, 0, 0]);
  });

  it("cleans up once on afterprint: root, style, class and every picture", async () => {
    const { page, made, revoked, afterPrint } = testPage();
    await printWithSystem([testPrintDocument({}, 3)], { page, canvasFactory: pngFactory() });
    afterPrint();
    afterPrint();
    expect([roots().length, pageStyles().length, document.documentElement.className]).toEqual([0, 0, ""]);
    expect(revoked).toEqual(made);
  });

  it("removes a pending print's root and pictures before the next print builds its own", async () => {
    const first = testPage();
    await printWithSystem([testPrintDocument({}, 2)], { page: first.page, canvasFactory: pngFactory() });
    const second = testPage();
    const seenAtFirstPage: number[] = [];
    await printWithSystem([testPrintDocument({}, 3)], {
      page: second.page,
      canvasFactory: pngFactory(),
      onProgress: (done) => done === 1 && seenAtFirstPage.push(roots().length, first.revoked.length),
    });
    expect(seenAtFirstPage).toEqual([0, 2]);
    expect(roots()).toHaveLength(1);
    expect(roots()[0].querySelectorAll("img")).toHaveLength(3);
    expect(pageStyles()).toHaveLength(1);
  });

  describe("the host's word that a print ended (a cancel in the system's dialog sends no afterprint)", () => {
    it("cleans up the print once its command is issued, even before the command answers, and only once", async () => {
      let answer = () => undefined as void;
      const { page, made, revoked, afterPrint } = testPage();
      vi.mocked(page.print).mockImplementation(() => new Promise<void>((resolve) => (answer = resolve)));
      const endedWhileDecoding: boolean[] = [];
      HTMLImageElement.prototype.decode = () => {
        endedWhileDecoding.push(endIssuedPrint());
        return Promise.resolve();
      };
      const printing = printWithSystem([testPrintDocument({}, 2)], { page, canvasFactory: pngFactory() });
      await vi.waitFor(() => expect(page.print).toHaveBeenCalled());
      expect(endedWhileDecoding).toEqual([false, false]);
      expect(endIssuedPrint()).toBe(true);
      answer();
      await printing;
      afterPrint();
      expect(endIssuedPrint()).toBe(false);
      expect([roots().length, pageStyles().length, document.documentElement.className]).toEqual([0, 0, ""]);
      expect(revoked).toEqual(made);
    });

    it("leaves the next print alone while it is still being prepared", async () => {
      await printWithSystem([testPrintDocument({}, 1)], { page: testPage().page, canvasFactory: pngFactory() });
      const next = testPage();
      HTMLImageElement.prototype.decode = () => {
        endIssuedPrint();
        return Promise.resolve();
      };
      await printWithSystem([testPrintDocument({}, 2)], {
        page: next.page,
        canvasFactory: pngFactory(),
        onProgress: () => endIssuedPrint(),
      });
      expect(next.page.print).toHaveBeenCalledTimes(1);
      expect(roots()[0].querySelectorAll("img")).toHaveLength(2);
      expect([next.revoked.length, document.documentElement.classList.contains(PRINTING_CLASS)]).toEqual([0, true]);
    });
  });

  describe("a print that does not get to the print window leaves nothing behind", () => {
    it("stops with JobCancelled when cancelled between pages, keeping the progress reported", async () => {
      const abort = new AbortController();
      const factory = pngFactory();
      const { page, made, revoked } = testPage();
      const progress: number[] = [];
      const run = printWithSystem([testPrintDocument({}, 5)], {
        page,
        canvasFactory: factory,
        signal: abort.signal,
        onProgress: (done) => {
          progress.push(done);
          if (done === 2) abort.abort();
        },
      });
      await expect(run).rejects.toBeInstanceOf(JobCancelled);
      expect(progress).toEqual([1, 2]);
      expect(revoked).toEqual(made);
      expect(made).toHaveLength(2);
      expect(factory.canvases[0]).toMatchObject({ width: 0, height: 0 });
      expect(roots()).toHaveLength(0);
      expect(page.print).not.toHaveBeenCalled();
    });

    it.each([
      ["a cancel while the pictures are placed", "cancel", JobCancelled],
      ["a picture that cannot be decoded", "decode", Error],
      ["a print command that throws", "print", Error],
    ])("%s removes the root, the style, the class and the pictures", async (_name, fault, expected) => {
      const abort = new AbortController();
      const { page, made, revoked } = testPage(() => {
        if (fault === "print") throw new Error("print refused");
      });
      let decoded = 0;
      HTMLImageElement.prototype.decode = () => {
        decoded++;
        if (fault === "cancel" && decoded === 2) abort.abort();
        return fault === "decode" && decoded === 2 ? Promise.reject(new Error("broken picture")) : Promise.resolve();
      };
      await expect(
        printWithSystem([testPrintDocument({}, 3)], { page, canvasFactory: pngFactory(), signal: abort.signal }),
      ).rejects.toBeInstanceOf(expected);
      expect([roots().length, pageStyles().length, document.documentElement.className]).toEqual([0, 0, ""]);
      expect(revoked).toEqual(made);
      expect(made).toHaveLength(3);
    });
  });
});
