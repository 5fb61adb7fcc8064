import { describe, expect, it } from "vitest";
import {
  addPhotoLayer,
  ChartDocument,
  createPattern,
  listLayers,
  readChartArchive,
  setLayerVisible,
  writeChartArchive,
} from "../../document";
import { pngHeader, samplePicture } from "../../photo/intake/testing/pictures";
import { editorHarness } from "../testing/harness";
import { syncReferences, usePictureDecoder } from "./references";
import { MAX_TRACING_DATA_URL_CHARS, tracingPicture } from "./tracing-source";

const base64 = (bytes: Uint8Array): string => btoa(String.fromCharCode(...bytes));
const dataUrl = (type: string, bytes: Uint8Array) => `data:image/${type};base64,${base64(bytes)}`;
const PNG = dataUrl("png", samplePicture("png"));

describe("a tracing photo's picture", () => {
  it.each([
    ["an inline PNG", PNG, { type: "image/png", width: 5, height: 3 }],
    ["an inline JPEG", dataUrl("jpeg", samplePicture("jpeg")), { type: "image/jpeg", width: 5, height: 3 }],
    ["an inline GIF", dataUrl("gif", samplePicture("gif")), { type: "image/gif", width: 5, height: 3 }],
    ["an inline WebP", dataUrl("webp", samplePicture("webpLossy")), { type: "image/webp", width: 5, height: 3 }],
  ])("takes %s", (_, url, expected) => {
    const picture = tracingPicture(url);
    expect(picture && { type: picture.type, width: picture.header.width, height: picture.header.height }).toEqual(
      expected,
    );
  });

  it.each([
    ["a remote address", "https://example.com/cat.png"],
    ["a file address", "file:///etc/passwd"],
    ["a data URL without base64", `data:image/png,${samplePicture("png").join(",")}`],
    [
      "an SVG picture",
      `data:image/svg+xml;base64,${btoa("<svg xmlns='http://www.w3.org/2000/svg'><image href='https://example.com/x'/></svg>")}`,
    ],
    ["a BMP picture", dataUrl("bmp", samplePicture("bmp"))],
    ["JPEG bytes declared as PNG", dataUrl("png", samplePicture("jpeg"))],
    ["a PNG whose header is cut short", dataUrl("png", samplePicture("png").slice(0, 12))],
    ["a PNG of 5,000 × 4,000 pixels", dataUrl("png", pngHeader(5000, 4000))],
    ["a PNG of 100,000 × 100,000 pixels", dataUrl("png", pngHeader(100_000, 100_000))],
    ["text that is not base64", "data:image/png;base64,%%%"],
    ["a data URL over the size cap", `data:image/png;base64,${"A".repeat(MAX_TRACING_DATA_URL_CHARS)}`],
    ["something that is not text", 42],
  ])("refuses %s", (_, url) => {
    expect(tracingPicture(url)).toBeNull();
  });
});

describe("tracing photos drawn from a chart file", () => {
  /** A chart file whose tracing photos carry the given picture addresses, written and read back. */
  async function crafted(urls: readonly string[]) {
    const doc = new ChartDocument(createPattern({ craft: "crossStitch", cols: 10, rows: 8 }));
    urls.forEach((url, i) =>
      doc.execute(
        addPhotoLayer({
          reference: {
            image: { dataUrl: url, width: 5, height: 3 },
            placement: { x: i, y: 0, w: 5, h: 3 },
            opacity: 0.5,
          },
          name: `Photo ${i}`,
        }),
      ),
    );
    const read = readChartArchive(await writeChartArchive(doc.pattern));
    return editorHarness({ pattern: read.pattern });
  }

  it("decodes only the checked picture and never an address; hidden photos are not drawn", async () => {
    const h = await crafted(["https://example.com/track.png", PNG, "file:///home/me/secret.png"]);
    const decoded: string[] = [];
    const decode = async (bytes: Uint8Array, type: string) => {
      decoded.push(`${type} ${bytes.length}`);
      return { width: 5, height: 3 } as ImageBitmap;
    };
    usePictureDecoder(h.ctl.core, decode);
    syncReferences(h.ctl.core);
    await Promise.resolve();
    await Promise.resolve();
    expect(decoded).toEqual([`image/png ${samplePicture("png").length}`]);
    const drawn = (h.renderer.calls.filter((c) => c.name === "setReferenceImages").at(-1)?.args[0] ?? []) as {
      x: number;
      opacity: number;
    }[];
    expect(drawn.map((r) => [r.x, r.opacity])).toEqual([[1, 0.5]]);
    const photo = listLayers(h.doc.pattern).find((l) => l.name === "Photo 1")!;
    h.doc.execute(setLayerVisible(photo.id, false));
    expect(h.renderer.calls.filter((c) => c.name === "setReferenceImages").at(-1)?.args[0]).toEqual([]);
  });
});
