import { describe, expect, it, vi } from "vitest";
import { listLayers, tracingPhotos } from "../../document";
import { pngHeader, samplePicture } from "../../photo/intake/testing/pictures";
import type { PictureKit } from "../helpers";
import { editorHarness } from "../testing/harness";
import { addMenuItems } from "./menus";
import { addTracingPhoto, addTracingPhotoFrom, photoPlacement, type PhotoFile } from "./tracing-photo";

const JPEG_URL = `data:image/jpeg;base64,${btoa(String.fromCharCode(...samplePicture("jpeg")))}`;

/** A picture kit that decodes any picture at the size its header gives and encodes the sample JPEG; it counts what it decoded and drew. */
function fakeKit(size: { width: number; height: number }, encoded = JPEG_URL) {
  const drawn: [number, number][] = [];
  const decoded: string[] = [];
  const kit: PictureKit = {
    decode: async (blob) => {
      decoded.push(blob.type);
      return { ...size, image: {} as CanvasImageSource, close: () => undefined };
    },
    canvas: () => ({
      getContext: () => ({
        imageSmoothingEnabled: false,
        imageSmoothingQuality: "low",
        drawImage: (_i, _x, _y, w, h) => void drawn.push([w, h]),
      }),
      toJpegDataUrl: async () => encoded,
    }),
  };
  return { kit, drawn, decoded };
}

const file = (name: string, bytes: Uint8Array, type = "image/png"): PhotoFile => ({ name, bytes, type });

describe("where a tracing photo lies on the chart", () => {
  it.each([
    [
      "a wide photo on a square chart fills its width, centred top to bottom",
      [100, 100, 1, 1000 / 500],
      { x: 0, y: 25, w: 100, h: 50 },
    ],
    [
      "a tall photo on a square chart fills its height, centred side to side",
      [100, 100, 1, 500 / 1000],
      { x: 25, y: 0, w: 50, h: 100 },
    ],
    ["cells half as wide as tall make the photo fewer rows tall", [100, 100, 0.5, 2], { x: 0, y: 37.5, w: 100, h: 25 }],
    ["a photo of the chart's own shape covers it exactly", [40, 20, 1, 2], { x: 0, y: 0, w: 40, h: 20 }],
  ])("%s", (_, [cols, rows, cellAspect, aspect], expected) => {
    expect(photoPlacement(cols, rows, cellAspect, aspect)).toEqual(expected);
  });
});

describe("adding a tracing photo from a file", () => {
  it("adds the picture scaled to 2 megapixels as a locked photo on top, named after the file, 40 % see-through, in one undo step", async () => {
    const h = editorHarness({ cols: 100, rows: 100 });
    const { kit, drawn, decoded } = fakeKit({ width: 4000, height: 2000 });
    expect(await addTracingPhotoFrom(h.ctl.core, file("garden at dusk.png", pngHeader(4000, 2000)), kit)).toBe(true);
    expect(decoded).toEqual(["image/png"]);
    expect(drawn).toEqual([[2000, 1000]]);
    const [photo] = tracingPhotos(h.doc.pattern);
    expect({ name: photo.name, locked: photo.locked, ...photo.reference }).toEqual({
      name: "garden at dusk",
      locked: true,
      image: { dataUrl: JPEG_URL, width: 2000, height: 1000 },
      placement: { x: 0, y: 25, w: 100, h: 50 },
      opacity: 0.4,
    });
    expect(listLayers(h.doc.pattern).at(-1)!.id).toBe(photo.id);
    expect(h.doc.history.entries.map((e) => e.label)).toEqual(["Added tracing photo"]);
    h.doc.undo();
    expect(tracingPhotos(h.doc.pattern)).toEqual([]);
  });

  it.each([
    ["a name of only an extension", ".png", "Tracing photo…"],
    ["a long name", `${"n".repeat(80)}.jpeg`, "n".repeat(60)],
  ])("names the photo from %s", async (_, name, expected) => {
    const h = editorHarness();
    await addTracingPhotoFrom(h.ctl.core, file(name, samplePicture("png")), fakeKit({ width: 5, height: 3 }).kit);
    expect(tracingPhotos(h.doc.pattern)[0].name).toBe(expected);
  });

  it.each([
    [
      "an SVG named like a PNG",
      file(
        "cat.png",
        new TextEncoder().encode(
          "<svg xmlns='http://www.w3.org/2000/svg'><image href='https://example.com/x.png'/></svg>",
        ),
      ),
    ],
    [
      "a web page",
      file("cat.jpg", new TextEncoder().encode("<!doctype html><img src=file:///etc/passwd>"), "image/jpeg"),
    ],
    ["a PNG cut off inside its header", file("cat.png", samplePicture("png").slice(0, 12))],
    ["a PNG declaring 100,000 × 100,000 pixels", file("bomb.png", pngHeader(100_000, 100_000))],
    ["a TIFF picture", file("scan.png", samplePicture("tiffLittle"))],
    ["an empty file", file("empty.png", new Uint8Array())],
  ])("refuses %s without decoding it, and says so", async (_, bad) => {
    const h = editorHarness();
    const { kit, decoded } = fakeKit({ width: 5, height: 3 });
    expect(await addTracingPhotoFrom(h.ctl.core, bad, kit)).toBe(false);
    expect(decoded).toEqual([]);
    expect(tracingPhotos(h.doc.pattern)).toEqual([]);
    expect(h.toastTexts()).toEqual(["That file isn’t a photo Marrowlace can read. Try a JPG or PNG."]);
  });

  it.each([
    [
      "the decoder fails",
      { ...fakeKit({ width: 5, height: 3 }).kit, decode: () => Promise.reject(new Error("broken")) },
    ],
    [
      "the encoder answers something that is not an inline JPEG",
      fakeKit({ width: 5, height: 3 }, "https://example.com/x.jpg").kit,
    ],
  ])("adds nothing when %s", async (_, kit) => {
    const h = editorHarness();
    expect(await addTracingPhotoFrom(h.ctl.core, file("cat.png", samplePicture("png")), kit)).toBe(false);
    expect(tracingPhotos(h.doc.pattern)).toEqual([]);
    expect(h.toastTexts()).toEqual(["That file isn’t a photo Marrowlace can read. Try a JPG or PNG."]);
  });
});

describe("the add menu's tracing photo", () => {
  const photoItem = (h: ReturnType<typeof editorHarness>) => addMenuItems(h.ctl.core).find((i) => i.id === "photo")!;

  it("asks the host's picture dialog and adds what it gives", async () => {
    const pick = vi.fn(async () => file("leaf.png", samplePicture("png")));
    const h = editorHarness({ props: { pickTracingPhoto: pick } });
    expect(photoItem(h).reason).toBeNull();
    expect(await addTracingPhoto(h.ctl.core, fakeKit({ width: 5, height: 3 }).kit)).toBe(true);
    expect(pick).toHaveBeenCalledTimes(1);
    expect(tracingPhotos(h.doc.pattern).map((p) => p.name)).toEqual(["leaf"]);
  });

  it.each([
    ["without the host's dialog", {}, ["Tracing photos need the desktop app."]],
    ["when the dialog is cancelled", { pickTracingPhoto: async () => undefined }, []],
    [
      "when the file cannot be read",
      { pickTracingPhoto: () => Promise.reject(new Error("gone")) },
      ["That file isn’t a photo Marrowlace can read. Try a JPG or PNG."],
    ],
  ])("adds nothing %s", async (_, props, toasts) => {
    const h = editorHarness({ props });
    expect(await addTracingPhoto(h.ctl.core, fakeKit({ width: 5, height: 3 }).kit)).toBe(false);
    expect(tracingPhotos(h.doc.pattern)).toEqual([]);
    expect(h.toastTexts()).toEqual(toasts);
  });

  it("is disabled on a read-only chart and never opens the dialog there", async () => {
    const pick = vi.fn(async () => file("leaf.png", samplePicture("png")));
    const h = editorHarness({ props: { pickTracingPhoto: pick, readOnly: true } });
    expect(photoItem(h).reason).not.toBeNull();
    expect(await addTracingPhoto(h.ctl.core)).toBe(false);
    expect(pick).not.toHaveBeenCalled();
  });
});
