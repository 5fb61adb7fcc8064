import { describe, expect, it } from "vitest";
import {
  addLayer,
  addPhotoLayer,
  ChartDocument,
  createPattern,
  listLayers,
  setCells,
  setLayerVisible,
  type PaletteKey,
} from "../../document";
import { layerThumbnail, photoAddress, thumbnailFit } from "./thumbnail";

const CREAM = { r: 250, g: 240, b: 220 };

/** The colour of a thumbnail pixel as "r,g,b". */
const at = (pixels: Uint8ClampedArray, x: number, y: number, size = 28) =>
  [...pixels.slice((y * size + x) * 4, (y * size + x) * 4 + 3)].join(",");

describe("where a chart lies in a layer's thumbnail", () => {
  it.each([
    ["a square chart fills it", [10, 10, 1], { left: 0, top: 0, width: 28, height: 28 }],
    ["a wide chart is centred top to bottom", [20, 10, 1], { left: 0, top: 7, width: 28, height: 14 }],
    [
      "cells half as wide as tall make a 20 × 10 chart square",
      [20, 10, 0.5],
      { left: 0, top: 0, width: 28, height: 28 },
    ],
    ["a chart of one column keeps a pixel's width", [1, 1000, 1], { left: 13, top: 0, width: 1, height: 28 }],
  ] as const)("%s", (_, [cols, rows, aspect], fit) => {
    expect(thumbnailFit(cols, rows, aspect)).toEqual(fit);
  });
});

describe("a layer's thumbnail", () => {
  /** A 2 × 2 chart: black on the background's top-left cell, white on the upper layer's bottom-right one. */
  function twoLayers() {
    const doc = new ChartDocument(createPattern({ craft: "crossStitch", cols: 2, rows: 2 }));
    doc.execute(setCells([0], 2 as PaletteKey));
    doc.execute(addLayer());
    doc.execute(setCells([3], 1 as PaletteKey));
    const [background, upper] = listLayers(doc.pattern);
    return { doc, background: background.id, upper: upper.id };
  }

  it("shows only the layer's own cells, the rest on the backdrop", () => {
    const { doc, background, upper } = twoLayers();
    const own = (id: string) => {
      const pixels = layerThumbnail(doc.pattern, id, CREAM)!;
      return [at(pixels, 3, 3), at(pixels, 24, 24)];
    };
    expect(own(background)).toEqual(["0,0,0", "250,240,220"]);
    expect(own(upper)).toEqual(["250,240,220", "255,255,255"]);
  });

  it("still shows a hidden layer's cells", () => {
    const { doc, upper } = twoLayers();
    doc.execute(setLayerVisible(upper, false));
    expect(at(layerThumbnail(doc.pattern, upper, CREAM)!, 24, 24)).toBe("255,255,255");
  });

  it("reads a chart without layers as its one background layer", () => {
    const doc = new ChartDocument(createPattern({ craft: "crossStitch", cols: 4, rows: 2 }));
    doc.execute(setCells([0], 2 as PaletteKey));
    const pixels = layerThumbnail(doc.pattern, listLayers(doc.pattern)[0].id, CREAM)!;
    expect([at(pixels, 0, 0), at(pixels, 3, 8), at(pixels, 20, 10)]).toEqual(["250,240,220", "0,0,0", "250,240,220"]);
  });

  it("has no cells for a tracing photo, whose picture is shown instead", () => {
    const { doc } = twoLayers();
    const dataUrl = "data:image/png;base64,AAAA";
    doc.execute(
      addPhotoLayer({
        reference: { image: { dataUrl, width: 5, height: 3 }, placement: { x: 0, y: 0, w: 2, h: 1 }, opacity: 0.4 },
      }),
    );
    const photo = listLayers(doc.pattern).at(-1)!.id;
    expect([layerThumbnail(doc.pattern, photo, CREAM), photoAddress(doc.pattern, photo)]).toEqual([null, dataUrl]);
  });
});
